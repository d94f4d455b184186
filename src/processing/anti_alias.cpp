// The anti-alias filter of the colour planes: the mosaic leaves a fine
// chequer of colour noise. Each plane is replaced by its 5 x 5 median, plus a
// little of the detail that stands above the local mean in all three planes.
// The passes themselves are in anti_alias_kernel.simd.cpp.

#include <cstddef>
#include <cstdint>

#include "processing/anti_alias_kernel.h"
#include "processing/colour_synthesis.h"

namespace vesperin {

namespace {

std::uint16_t* rowOf(Plane16& p, int y) { return p.data() + static_cast<std::ptrdiff_t>(y) * kFullWidth; }

}  // namespace

AntiAliasResult antiAlias(CoreWorkspace& ws, Progress& progress) {
    return antiAlias(ws, progress, widestInstructionSet());
}

AntiAliasResult antiAlias(CoreWorkspace& ws, Progress& progress, InstructionSet set) {
    static constexpr auto detailRow = VESPERIN_SIMD_KERNELS(antiAliasDetailRow);
    static constexpr auto medianPlane = VESPERIN_SIMD_KERNELS(antiAliasMedianPlane);
    static constexpr auto combineRow = VESPERIN_SIMD_KERNELS(antiAliasCombineRow);
    if (!ws.image.colourImage) return AntiAliasResult::NotColour;
    auto& planes = ws.images.colourPlanes;
    progress.begin(kAntiAliasTitle);
    // The progress position: a row counter from 3 on, through passes 1 and 2, divided by 4.
    int counter = kAntiAliasFirst;
    progress.step(counter / 4, 256);
    for (int y = kAntiAliasFirst; y <= kAntiAliasLastRow; ++y) {
        for (std::size_t c = 0; c < 3; ++c)
            detailRow.on(set)(planes[c].data(), y, rowOf(ws.images.colourWorkPlanes[c], y));
        progress.step(++counter / 4, 256);
    }
    // Pass 2 keeps its sorted runs in the median filter's work area. It works
    // plane by plane, each row of a plane a third of a row of the counter.
    struct MedianProgress {
        Progress& progress;
        int counter;
        int rowsDone = 0;
    } medianProgress{progress, counter};
    const AntiAliasRowTick onRow{[](void* context) {
                                     auto& p = *static_cast<MedianProgress*>(context);
                                     p.progress.step((p.counter + ++p.rowsDone / 3) / 4, 256);
                                 },
                                 &medianProgress};
    for (std::size_t c = 0; c < 3; ++c)
        medianPlane.on(set)(planes[c].data(), ws.images.colourUndoPlanes[c].data(), ws.images.medianWorkBuffer.data(),
                            onRow);
    for (int y = kAntiAliasFirst; y <= kAntiAliasLastRow; ++y) {
        const std::uint16_t* detail[3] = {rowOf(ws.images.colourWorkPlanes[0], y),
                                          rowOf(ws.images.colourWorkPlanes[1], y),
                                          rowOf(ws.images.colourWorkPlanes[2], y)};
        for (std::size_t c = 0; c < 3; ++c)
            combineRow.on(set)(detail, rowOf(ws.images.colourUndoPlanes[c], y), rowOf(planes[c], y));
    }
    progress.end();
    return AntiAliasResult::Done;
}

}  // namespace vesperin
