#include "processing/median.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <utility>

#include "core/display_pipeline.h"
#include "processing/history.h"
#include "processing/median_network.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace vesperin {

namespace {

// Output rows worked on together (they share most of their windows), per radius.
constexpr int kGroupRows[3] = {2, 4, 4};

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

using FilterImage = void (*)(const std::uint16_t*, std::uint16_t*, int, int, int, std::uint16_t*);

template <int N, int G>
FilterImage pick() {
#ifdef VESPERIN_MEDIAN_WIDE
    if (const char* e = std::getenv("MEDIAN_ISA")) { if (e[0]=='s') return sse2::filterImage<N, G>; if (e[0]=='a') return avx2::filterImage<N, G>; }
    if (__builtin_cpu_supports("avx512bw")) return avx512::filterImage<N, G>;
    if (__builtin_cpu_supports("avx2")) return avx2::filterImage<N, G>;
#endif
    return sse2::filterImage<N, G>;
}

FilterImage filterFor(int r) {
    static const FilterImage filters[3] = {pick<3, kGroupRows[0]>(), pick<5, kGroupRows[1]>(),
                                           pick<7, kGroupRows[2]>()};
    return filters[r - 1];
}

}  // namespace

void adaptiveMedian(Workspace& ws, int r, int powerTenths) {
    // The undo copy is the unfiltered image: the filter reads it and writes the
    // raw frame in place. The scratch buffer holds the sorted row segments
    // meanwhile and the filtered image at the end.
    takeUndoCopy(ws);
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    filterFor(r)(ws.images.undoBuffer.data(), ws.images.rawFrameBuffer.data(), firstRow + r, kFullHeight - r,
                 powerTenths, ws.images.filterScratchBuffer.data());
    copyFrame(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer);
    char line[40];
    std::snprintf(line, sizeof line, "Median Filter : rad %d ,power %1.1f", r, powerTenths / 10.0);
    appendHistory(ws, line);
}

}  // namespace vesperin
