/*
 * Applies the colour balance to the 16-bit colour planes one channel at a time. setColourBalance
 * checks the image and the saturation factor, takes the undo copy, then passes each non-default
 * channel to balanceChannel. balanceChannel either offsets the plane directly or maps it through a
 * lookup table that it writes into the workspace's stretch table, which each channel overwrites in
 * turn.
 */
#include "processing/colour_balance.h"

#include <algorithm>
#include <cstdint>

#include "processing/undo.h"

namespace vesperin {

namespace {

// s is start x 256, so a start of 10 takes 2,560 off (1,000 becomes 0) and a start of -10 adds
// 2,560 (64,000 clips to 65,535); the 32-bit difference holds either sign before the clip.
void shiftChannel(std::uint16_t* plane, std::int32_t s) {
    for (std::size_t i = 0; i < kFullPixels; ++i) {
        if (plane[i] == 65535) continue;  // saturated pixels stay saturated
        const std::int32_t v = plane[i] - s;
        plane[i] = static_cast<std::uint16_t>(v <= 0 ? 0 : v >= 65535 ? 65535 : v);
    }
}

// Three runs share the index i: zeros below m, then the ramp up to top or the end of the table,
// whichever comes first, then 65,535. When top <= m the ramp runs no iteration, so top - m is
// never a zero divisor. Example: m 2,560, top 65,280, entry 33,920 gives 31,360 x 65,535 / 62,720
// = 32,767.
void fillBalanceTable(std::uint16_t* table, std::int64_t m, std::int64_t top) {
    // m is 0..65,280 here; the maximum can lie beyond the table (up to 300 x 256).
    const std::int64_t end = std::min<std::int64_t>(top, 65536);
    std::int64_t i = 0;
    for (; i < std::min<std::int64_t>(m, 65536); ++i) table[i] = 0;
    for (; i < end; ++i) {
        // Up to 76,799 x 65,535: past 32 bits, hence the 64-bit product.
        const std::int64_t v = (i - m) * 65535 / (top - m);
        table[i] = static_cast<std::uint16_t>(v > 65535 ? 65535 : v);
    }
    for (; i < 65536; ++i) table[i] = 65535;
}

}  // namespace

void balanceChannel(Plane16& plane16, Plane16& table16, ChannelBalance balance) {
    std::uint16_t* plane = plane16.data();
    std::int64_t m = std::int64_t{balance.minimum} * 256;
    const std::int64_t top = std::int64_t{balance.maximum} * 256;
    const std::int32_t s = balance.start * 256;
    if (s != 0) {
        shiftChannel(plane, s);
        return;
    }
    // The largest raise is 2,560, and only pixels below 62,720 get it, so results stay at or under
    // 65,279 and cannot wrap; the stretch then starts from 0.
    if (m < 0) {
        const auto raise = static_cast<std::uint16_t>(-m);
        for (std::size_t i = 0; i < kFullPixels; ++i)
            if (plane[i] < 0xF500) plane[i] = static_cast<std::uint16_t>(plane[i] + raise);
        m = 0;
    }
    std::uint16_t* table = table16.data();
    fillBalanceTable(table, m, top);
    for (std::size_t i = 0; i < kFullPixels; ++i) plane[i] = table[plane[i]];
}

ColourBalanceOutcome setColourBalance(CoreWorkspace& ws, const ColourBalanceParameters& parameters, int saturation,
                                      Progress& progress) {
    ColourBalanceOutcome outcome;
    // A grey image returns the default outcome, NotColour, before the settings record or the
    // planes are touched.
    if (!ws.image.colourImage) return outcome;
    const auto factor = static_cast<std::int16_t>(std::clamp(saturation, kSaturationMin, kSaturationMax));
    outcome.saturationChanged = factor != ws.settings.colourSaturation;
    if (parameters.isDefault() && !outcome.saturationChanged) {
        outcome.result = ColourBalanceResult::NothingToDo;
        return outcome;
    }
    ws.settings.colourSaturation = factor;
    progress.begin(kColourBalanceTitle);
    // The copy is taken before any plane changes, so the undo planes hold the state on entry.
    takeColourFilterUndoCopy(ws);
    const struct {
        ColourPlane plane;
        const ChannelBalance& balance;
        int position;
    } order[] = {{kGreen, parameters.green, 0}, {kRed, parameters.red, 80}, {kBlue, parameters.blue, 160}};
    for (const auto& c : order) {
        progress.step(c.position, 256);
        if (!c.balance.isDefault())
            balanceChannel(ws.images.colourPlanes[static_cast<std::size_t>(c.plane)], ws.images.stretchLookupTable,
                           c.balance);
    }
    progress.end();
    outcome.result = ColourBalanceResult::Applied;
    return outcome;
}

}  // namespace vesperin
