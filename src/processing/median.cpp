#include "processing/median.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/label_marker.h"
#include "processing/history.h"
#include "processing/median_network.h"
#include "processing/median_threshold.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace vesperin {

namespace {

// Output rows worked on together (they share most of their windows), per radius.
constexpr int kGroupRows[3] = {2, 4, 4};
// The sorted row segments of the latest source rows: up to 10 rows x 7 ranks.
constexpr std::size_t kWorkElements = 10 * 7 * kFullWidth;

// The image filtered in place, its undo copy, and the scratch frame that ends
// up holding the filtered image too.
struct MedianFrames {
    std::uint16_t* image;
    std::uint16_t* undo;
    std::uint16_t* scratch;
};

namespace sse2 {
constexpr int kVectorBytes = 16;
#include "processing/median_rows.inc"
}  // namespace sse2

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VESPERIN_MEDIAN_WIDE 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
constexpr int kVectorBytes = 32;
#include "processing/median_rows.inc"
}  // namespace avx2
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
namespace avx512 {
constexpr int kVectorBytes = 64;
#include "processing/median_rows.inc"
}  // namespace avx512
#pragma GCC pop_options
#endif

using FilterImage = void (*)(const MedianFrames&, int, int, std::uint16_t*);

template <int N, int G>
FilterImage pick(MedianInstructionSet set) {
#ifdef VESPERIN_MEDIAN_WIDE
    if (set == MedianInstructionSet::Avx512) return avx512::filterImage<N, G>;
    if (set == MedianInstructionSet::Avx2) return avx2::filterImage<N, G>;
#endif
    (void)set;
    return sse2::filterImage<N, G>;
}

FilterImage filterFor(int r, MedianInstructionSet set) {
    switch (r) {
        case 1: return pick<3, kGroupRows[0]>(set);
        case 2: return pick<5, kGroupRows[1]>(set);
        default: return pick<7, kGroupRows[2]>(set);
    }
}

MedianInstructionSet widestAvailable() {
    for (auto set : {MedianInstructionSet::Avx512, MedianInstructionSet::Avx2})
        if (medianInstructionSetAvailable(set)) return set;
    return MedianInstructionSet::Sse2;
}

}  // namespace

bool medianInstructionSetAvailable(MedianInstructionSet set) {
#ifdef VESPERIN_MEDIAN_WIDE
    __builtin_cpu_init();  // in case this runs before the library's own start-up code
#endif
    switch (set) {
        case MedianInstructionSet::Sse2: return true;
#ifdef VESPERIN_MEDIAN_WIDE
        case MedianInstructionSet::Avx2: return __builtin_cpu_supports("avx2");
        case MedianInstructionSet::Avx512: return __builtin_cpu_supports("avx512bw");
#endif
        default: return false;
    }
}

void adaptiveMedian(CoreWorkspace& ws, int r, int powerTenths) {
    static const MedianInstructionSet widest = widestAvailable();
    adaptiveMedian(ws, r, powerTenths, widest);
}

void adaptiveMedian(CoreWorkspace& ws, int r, int powerTenths, MedianInstructionSet set) {
    if (!medianInstructionSetAvailable(set)) set = MedianInstructionSet::Sse2;
    // The undo copy, the filtering and the copy into the scratch frame happen
    // row by row in one pass (see filterImage); as with takeUndoCopy, the
    // colour undo copy is no longer valid.
    ws.image.colourUndoValid = false;
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    thread_local std::vector<std::uint16_t> work(kWorkElements);
    filterFor(r, set)({ws.images.rawFrameBuffer.data(), ws.images.undoBuffer.data(),
                       ws.images.filterScratchBuffer.data()},
                      firstRow, powerTenths, work.data());
    char line[40];
    std::snprintf(line, sizeof line, "Median Filter : rad %d ,power %1.1f", r, powerTenths / 10.0);
    appendHistory(ws, line);
}

}  // namespace vesperin
