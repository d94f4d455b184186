/*
 * Runs the Contrast commands on the raw frame. Each command first checks its arguments. It then
 * fills the 32,768-entry stretch lookup table with its tone curve, and runAndRecord runs
 * contrastStretchPass. That pass widens the table, copies each pixel to the undo buffer and maps
 * it in place, block by block. A history line is added only when the pass was not cancelled.
 */
#include "processing/contrast_stretch.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/label_marker.h"
#include "processing/contrast_stretch_kernel.h"
#include "processing/history.h"
#include "processing/stretch_tables.h"

namespace vesperin {

namespace {

// Ten rows of 752 pixels at the start of the frame; together with 20 blocks of kStretchBlockPixels
// this covers all 436,160 pixels.
constexpr std::size_t kLabelBandPixels = 7520;

// A cancelled pass adds no history line, so the history only lists curves that were applied.
StretchOutcome runAndRecord(CoreWorkspace& ws, Progress& progress, const std::string& line) {
    if (contrastStretchPass(ws, progress) == PassResult::Cancelled) return StretchOutcome::Cancelled;
    appendHistory(ws, line);
    return StretchOutcome::Applied;
}

}  // namespace

PassResult contrastStretchPass(CoreWorkspace& ws, Progress& progress) {
    progress.begin(kContrastStretchTitle);
    // The undo copy is taken as the pass goes: each block is copied to the undo
    // buffer in the same loop that maps it, and the table holds the final values.
    ws.image.colourUndoValid = false;
    std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    std::uint16_t* undo = ws.images.undoBuffer.data();
    std::uint16_t* table = ws.images.stretchPassTable.data();
    expandStretchTable(ws.images.stretchLookupTable.data(), table);
    // With a label marker the band is copied to undo unchanged, so the label keeps its pixel
    // values.
    if (hasLabelMarker(ws))
        std::memcpy(undo, raw, kLabelBandPixels * sizeof *raw);
    else
        stretchPixels(raw, undo, kLabelBandPixels, table);
    std::size_t done = kLabelBandPixels;
    int position = 0;
    for (int block = 0; block < kStretchBlocks; ++block) {
        progress.step(position, kProgressRange);
        if (progress.cancelRequested()) {
            // The undo buffer holds the original up to `done`; the rest of the
            // image is still the original. Both end up whole again.
            std::memcpy(undo + done, raw + done, (kFullPixels - done) * sizeof *raw);
            std::memcpy(raw, undo, done * sizeof *raw);
            progress.end();
            return PassResult::Cancelled;
        }
        stretchPixels(raw + done, undo + done, kStretchBlockPixels, table);
        done += kStretchBlockPixels;
        position += 16;
    }
    progress.end();
    return PassResult::Done;
}

StretchOutcome normalStretch(CoreWorkspace& ws, int black, int white, Progress& progress) {
    // Returns before the table is touched, so a rejected range changes nothing; for example, black
    // 10 and white 200 record "Normal Stretch : max 200 ,min 10".
    if (black >= white || black < 0 || white > 300) return StretchOutcome::NothingDone;
    fillNormalStretch(ws.images.stretchLookupTable, black, white);
    return runAndRecord(ws, progress,
                        "Normal Stretch : max " + std::to_string(white) + " ,min " + std::to_string(black));
}

StretchOutcome powerStretch(CoreWorkspace& ws, double exponent, Progress& progress) {
    // Only an exponent of exactly 1.0 is refused; 0.5 records "Power Stretch : 0.5".
    if (exponent == 1.0) return StretchOutcome::NothingDone;
    fillPowerStretch(ws.images.stretchLookupTable, exponent);
    char line[40];
    std::snprintf(line, sizeof line, "Power Stretch : %1.1f", exponent);
    return runAndRecord(ws, progress, line);
}

StretchOutcome sineStretch(CoreWorkspace& ws, Progress& progress) {
    fillSineStretch(ws.images.stretchLookupTable);
    return runAndRecord(ws, progress, "Sine Stretch");
}

StretchOutcome removeBackground(CoreWorkspace& ws, Progress& progress) {
    const int m = ws.display.displayBlackLevel;
    // The history records m - 2; for example, a black level of 12 records "min 10".
    if (m <= 2) return StretchOutcome::NothingDone;
    fillBackgroundRemoval(ws.images.stretchLookupTable, m);
    return runAndRecord(ws, progress, "Background Removed : min " + std::to_string(m - 2));
}

StretchOutcome nonLinearStretch(CoreWorkspace& ws, int power, Progress& progress) {
    fillNonLinearStretch(ws.images.stretchLookupTable, power);
    return runAndRecord(ws, progress, "Non-Linear Stretch : power " + std::to_string(power));
}

StretchOutcome logStretch(CoreWorkspace& ws, Progress& progress) {
    fillLogStretch(ws.images.stretchLookupTable);
    return runAndRecord(ws, progress, "Log Stretch");
}

StretchOutcome antiLogStretch(CoreWorkspace& ws, Progress& progress) {
    fillAntiLogStretch(ws.images.stretchLookupTable);
    return runAndRecord(ws, progress, "Anti-Log Stretch");
}

StretchOutcome invertImage(CoreWorkspace& ws, Progress& progress) {
    fillInversion(ws.images.stretchLookupTable);
    return runAndRecord(ws, progress, "Invert Image to Negative");
}

}  // namespace vesperin
