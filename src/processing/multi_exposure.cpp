/*
 * Adds each new frame of a run onto a running result. combineOnStar tracks a star centroid and
 * shifts the running result onto the new frame's grid. combineOnProfiles matches the row and
 * column sums of a 100 x 100 window, and keeps the result in the first frame's grid. Each method
 * treats a zero field of its state as "no frame yet". After every call the raw frame buffer shows
 * the result.
 */
#include "processing/multi_exposure.h"

#include <algorithm>
#include <cstdlib>

#include "stars/find_centre.h"

namespace vesperin {

namespace {

constexpr int W = kFullWidth, H = kFullHeight;

std::uint16_t scaled(std::uint16_t v, const RunOptions& run) {
    // Averaging with N = 4 turns 1000 into 250. The first frame is scaled the same way, so the sum
    // becomes a mean.
    return run.averaging && run.frameCount > 1 ? static_cast<std::uint16_t>(v / run.frameCount) : v;
}

void centreThreeTimes(CoreWorkspace& ws, CentroidState& stars, int& x, int& y) {
    const int r = ws.settings.starMaskRadius;
    for (int pass = 0; pass < 3; ++pass) {
        // Failure or nothing found: the position stays (the stored centre is an older measurement).
        if (mainFindCentre(ws, stars, x, y, ws.images.rawFrameBuffer.data(), r) != CentreResult::Measured) break;
        x = stars.mainCentre.x;
        y = stars.mainCentre.y;
    }
}

void profiles(const Plane16& frame, int j, int background, std::array<std::int32_t, 100>& rows,
              std::array<std::int32_t, 100>& columns) {
    rows.fill(0);
    columns.fill(0);
    for (int i = 0; i < 100; ++i)
        for (int c = 0; c < 100; ++c) {
            // A pixel at or below the background gives a sample of 0 or less and is skipped. Only
            // the excess over the background builds the profiles.
            const int sample = (frame[static_cast<std::size_t>(200 + c + W * (j + 100 + i))] - background) * 16;
            if (sample <= 15) continue;
            rows[static_cast<std::size_t>(i)] += sample;
            columns[static_cast<std::size_t>(c)] += sample;
        }
}

// For example, 3 becomes 2, -3 becomes -2, and 4 stays 4.
int evenTowardsZero(int shift) { return shift % 2 != 0 ? shift - (shift > 0 ? 1 : -1) : shift; }

}  // namespace

CombineResult combineOnStar(CoreWorkspace& ws, StarAlignState& align, CentroidState& stars, const RunOptions& run,
                            int startX, int startY) {
    auto& im = ws.images;
    // The centre is found in the frame's own geometry; a binned frame is
    // stored densely with its own row length, so it is indexed and shifted by it.
    const int width = ws.geometry.width, height = ws.geometry.height;
    if (align.x0 == 0) {
        for (std::size_t i = 0; i < kFullPixels; ++i) im.filterScratchBuffer[i] = scaled(im.rawFrameBuffer[i], run);
        int x = startX, y = startY;
        centreThreeTimes(ws, stars, x, y);
        align.x0 = x;
        align.y0 = y;
        // The frame is indexed with its own row length (width), not the full width.
        align.referenceBrightness = im.rawFrameBuffer[static_cast<std::size_t>(x + width * y)];
        return CombineResult::Added;
    }
    int x = align.x0, y = align.y0;
    centreThreeTimes(ws, stars, x, y);
    const int p = im.rawFrameBuffer[static_cast<std::size_t>(x + width * y)];
    // With a reference of 1000, only values from 300 to 3000 are accepted. On a rejection, the
    // scratch copy puts the running result back on display.
    if (3 * align.referenceBrightness < p || 0.3 * align.referenceBrightness > p) {
        copyFrame(im.filterScratchBuffer, im.rawFrameBuffer);
        return CombineResult::NotAdded;
    }
    int dx = x - align.x0, dy = y - align.y0;
    // Odd shifts up to 9 are made even (by subtracting one); larger ones stay.
    if (dx % 2 != 0 && std::abs(dx) <= 9) dx -= 1;
    if (dy % 2 != 0 && std::abs(dy) <= 9) dy -= 1;
    // Storing the new centre makes the next frame's shift relative to this one.
    align.x0 = x;
    align.y0 = y;
    // The running result, shifted onto the new frame, plus the new frame's
    // share (a 1/N share when averaging).
    for (int py = std::max(0, dy + 1); py < std::min(height, height + dy); ++py)
        for (int px = std::max(0, dx + 1); px < std::min(width, width + dx); ++px) {
            const std::size_t i = static_cast<std::size_t>(px + width * py);
            const int sum = im.filterScratchBuffer[static_cast<std::size_t>(px - dx + width * (py - dy))] +
                            scaled(im.rawFrameBuffer[i], run);
            im.rawFrameBuffer[i] = static_cast<std::uint16_t>(std::min(sum, 65535));
        }
    // The combined frame becomes the new running result, now in this frame's grid.
    copyFrame(im.rawFrameBuffer, im.filterScratchBuffer);
    return CombineResult::Added;
}

ShiftSearch searchShift(const std::array<std::int32_t, 100>& reference, const std::array<std::int32_t, 100>& next) {
    ShiftSearch s{};
    int best = 0;
    for (int d = 0; d <= 20; ++d) {
        std::int64_t cost = 0;
        for (int k = 0; k < 80; ++k)
            cost += std::llabs(static_cast<std::int64_t>(reference[static_cast<std::size_t>(10 + k)]) -
                               next[static_cast<std::size_t>(d + k)]);
        s.costs[static_cast<std::size_t>(d)] = cost;
        // The strict comparison keeps the earliest d on ties. Trial d compares next[d..d + 79]
        // with reference[10..89], so d = 10 means no shift.
        if (cost < s.costs[static_cast<std::size_t>(best)]) best = d;
    }
    // For example, best = 13 gives 3, which becomes 2.
    s.shift = evenTowardsZero(best - 10);
    return s;
}

CombineResult combineOnProfiles(CoreWorkspace& ws, ProfileAlignState& align, const RunOptions& run) {
    auto& im = ws.images;
    const Plane16& f = im.rawFrameBuffer;
    std::array<std::uint32_t, 256> histogram{};
    for (std::size_t i = 0; i < kFullPixels; ++i) ++histogram[f[i] >> 8];
    const int m = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    // If the most common high byte is 4, the background is 2048.
    const int background = 256 * m + 1024;

    if (align.referenceLevel == 0) {
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < kFullPixels; ++i) im.filterScratchBuffer[i] = scaled(f[i], run);
        // referenceLevel, the mean of the first 10000 pixels, also serves as the flag that the
        // first frame has been taken.
        for (std::size_t i = 0; i < 10000; ++i) sum += f[i];
        align.referenceLevel = static_cast<int>(static_cast<double>(sum) * 0.0001);
        for (int j = 0; j <= 30; j += 10) {
            int peak = 0;
            for (int y = j + 100; y <= j + 199; ++y)
                for (int x = 200; x <= 299; ++x) peak = std::max<int>(peak, f[static_cast<std::size_t>(x + W * y)]);
            // When m is 0, any peak passes.
            if (peak < 400 * m) continue;
            // A bright window at j = 30 still counts as nothing found, so only offsets 0, 10 and
            // 20 can be chosen.
            if (j == 30) break;
            align.windowOffset = j;
            profiles(f, j, background, align.rowProfile, align.columnProfile);
            align.ax = align.ay = 0;
            return CombineResult::Added;
        }
        // Nothing to align on: the next frame starts the run again.
        align.referenceLevel = 0;
        return CombineResult::NothingFound;
    }

    std::array<std::int32_t, 100> rows{}, columns{};
    profiles(f, align.windowOffset, background, rows, columns);
    const ShiftSearch vertical = searchShift(align.rowProfile, rows);
    const ShiftSearch horizontal = searchShift(align.columnProfile, columns);
    // This sums the horizontal costs for shifts -1, 0 and 1 (d = 9, 10 and 11). Below 5000, the
    // frame is rejected and the result is shown again.
    if (horizontal.costs[9] + horizontal.costs[10] + horizontal.costs[11] < 5000) {
        copyFrame(im.filterScratchBuffer, im.rawFrameBuffer);
        return CombineResult::NotAdded;
    }
    // The new profiles replace the reference, so the next frame is matched against this one. ax
    // and ay carry the total drift.
    align.rowProfile = rows;
    align.columnProfile = columns;
    const int sx = horizontal.shift + align.ax, sy = vertical.shift + align.ay;
    for (int y = 0; y < H; ++y) {
        const int ty = y + sy;
        if (ty <= 0 || ty >= H) continue;
        for (int x = 0; x < W; ++x) {
            const int tx = x + sx;
            if (tx <= 0 || tx >= W) continue;
            const std::size_t i = static_cast<std::size_t>(x + W * y);
            // Result pixel (x, y) takes the new frame's pixel at (x + sx, y + sy). Targets on row
            // or column 0, or outside the frame, are skipped.
            const int sum = im.filterScratchBuffer[i] + scaled(f[static_cast<std::size_t>(tx + W * ty)], run);
            im.filterScratchBuffer[i] = static_cast<std::uint16_t>(sum > 65534 ? 65535 : sum);
        }
    }
    align.ax += horizontal.shift;
    align.ay += vertical.shift;
    copyFrame(im.filterScratchBuffer, im.rawFrameBuffer);
    return CombineResult::Added;
}

}  // namespace vesperin
