/*
 * Fingerprints the image as a 64-bit hash of its pixel count, its colour and binned flags, the raw
 * plane and, for colour images, the colour planes. markImageSaved stores the fingerprint, and
 * imageChangedSinceSaved compares a fresh one against it.
 */
#include "files/unsaved_changes.h"

namespace vesperin {

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

// Each value is xored in and multiplied, and the hash's own high bits are added, so the order of
// the values matters.
std::uint64_t mix(std::uint64_t hash, std::uint64_t value) { return (hash ^ value) * kMultiplier + (hash >> 29); }

std::uint64_t planeHash(std::uint64_t hash, const Plane16& plane, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) hash = mix(hash, plane[i]);
    return hash;
}

}  // namespace

std::uint64_t imageFingerprint(const CoreWorkspace& ws) {
    const std::size_t pixels =
        static_cast<std::size_t>(ws.geometry.width) * static_cast<std::size_t>(ws.geometry.height);
    std::uint64_t hash =
        mix(mix(0x51ED270B27A3C3B7ull, pixels), (ws.image.colourImage ? 2u : 0u) | (ws.image.binnedFrame ? 1u : 0u));
    hash = planeHash(hash, ws.images.rawFrameBuffer, pixels);
    if (ws.image.colourImage)
        for (const Plane16& plane : ws.images.colourPlanes) hash = planeHash(hash, plane, pixels);
    return hash;
}

void markImageSaved(const CoreWorkspace& ws, FilesState& files) { files.savedImage = imageFingerprint(ws); }

bool imageChangedSinceSaved(const CoreWorkspace& ws, const FilesState& files) {
    // When no fingerprint has been stored, the image counts as changed.
    return !files.savedImage || *files.savedImage != imageFingerprint(ws);
}

std::string saveChangesQuestion(const CoreWorkspace& ws) { return "Save changes to " + ws.image.imageName + "?"; }

NextStep nextStepFor(SaveChangesAnswer answer) {
    switch (answer) {
        case SaveChangesAnswer::Save:
            return NextStep::SaveThenAsk;
        case SaveChangesAnswer::Discard:
            return NextStep::Proceed;
        case SaveChangesAnswer::Cancel:
            break;
    }
    // Cancel, or any value the switch does not list, means stay.
    return NextStep::Stay;
}

}  // namespace vesperin
