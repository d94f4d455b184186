#include "processing/second_image.h"

#include <algorithm>
#include <cctype>

#include "core/label_marker.h"
#include "processing/contrast_stretch.h"
#include "processing/history.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace vesperin {

// The extension after the last dot is compared in upper case. For example, "m42.fit" gives 2.
// Otherwise a '~' anywhere gives 1, so "a~b.bmp" gives 1, and any other title gives 3.
int secondImageFilterFor(const std::string& title) {
    const auto dot = title.rfind('.');
    if (dot != std::string::npos) {
        std::string ext = title.substr(dot + 1);
        for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ext == "FIT") return 2;
    }
    return title.find('~') != std::string::npos ? 1 : 3;
}

void subtractDarkFrame(CoreWorkspace& ws) {
    // The undo copy is taken before the subtraction changes the raw frame.
    takeUndoCopy(ws);
    std::uint16_t* p = ws.images.rawFrameBuffer.data();
    const std::uint16_t* d = ws.images.filterScratchBuffer.data();
    for (std::size_t i = 0; i < kFullPixels; ++i) {
        const std::uint16_t v = p[i];
        // For example, 1200 less a dark value of 300 gives 900, while 200 less 300 floors at 0
        // instead of wrapping.
        const std::uint16_t less = v > d[i] ? static_cast<std::uint16_t>(v - d[i]) : 0;
        p[i] = v >= 65500 ? v : less;  // saturated stars stay white
    }
    appendHistory(ws, "Dark Frame Subtracted");
}

double flatLevel(const Plane16& flat) {
    // The samples step 580 pixels from one sample row to the next.
    std::int64_t sum = 0;
    for (int r = 9; r <= 19; ++r)
        for (int k = 0; k <= 490; ++k) sum += flat[static_cast<std::size_t>(9 + k + 580 * r)];
    // There are 11 rows of 491 samples each (5401 samples). Scaling by 0.0002 makes the level
    // about 1.08 times their mean.
    return 0.0002 * static_cast<double>(sum);
}

PassResult applyFlatField(CoreWorkspace& ws, Progress& progress) {
    // The level is measured before any change, from the flat frame held in the filter scratch
    // buffer.
    const double level = flatLevel(ws.images.filterScratchBuffer);
    progress.begin(kFlatFieldTitle);
    takeUndoCopy(ws);
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    const std::uint16_t* flat = ws.images.filterScratchBuffer.data();
    for (int y = firstRow + 1; y < kFullHeight; ++y) {
        progress.step(y / 2, kProgressRange);
        if (progress.cancelRequested()) {
            // On cancel, the undo copy restores every row already corrected.
            copyFrame(ws.images.undoBuffer, ws.images.rawFrameBuffer);
            progress.end();
            return PassResult::Cancelled;
        }
        std::uint16_t* row = raw + static_cast<std::ptrdiff_t>(y) * kFullWidth;
        const std::uint16_t* f = flat + static_cast<std::ptrdiff_t>(y) * kFullWidth;
        for (int x = 5; x <= 750; ++x) {
            const std::uint16_t p = row[x];
            if (f[x] == 0 || p >= 65534) continue;
            // For example, a pixel of 1000 over a flat of 2000, with a level of 1500, becomes 750.
            // Flat zeros and near-saturated pixels are left as they are.
            const double v = static_cast<double>(p) / f[x] * level;
            row[x] = v >= 65535.0 ? 65535 : static_cast<std::uint16_t>(v);
        }
    }
    progress.end();
    appendHistory(ws, "Flat Field Subtracted");
    return PassResult::Done;
}

}  // namespace vesperin
