// The contrast-stretch pass against a plain 16-bit table loop over the same
// star-field frame, with a full 65,536-entry table of the same curve.
//
// The pass works in place, so every iteration of both sides first copies the
// star field into the raw frame buffer: the copy is timed on both sides alike.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench_workspace.h"
#include "star_field.h"
#include "processing/contrast_stretch.h"
#include "processing/stretch_tables.h"

using namespace vesperin;

namespace {

// Background with a gradient and noise, a few hundred stars, one saturated.
struct StretchBench : bench::BenchWorkspace {
    Plane16 field = Plane16(kFrameElements, 0);
    std::vector<std::uint16_t> plainTable = std::vector<std::uint16_t>(65536);

    StretchBench() {
        bench::fillStarField(field);
        fillSineStretch(ws.images.stretchLookupTable);
        for (std::size_t v = 0; v < 65536; ++v)
            plainTable[v] = static_cast<std::uint16_t>(2u * ws.images.stretchLookupTable[v / 2]);
    }
    void restore() { std::memcpy(ws.images.rawFrameBuffer.data(), field.data(), kFullPixels * 2); }
};

StretchBench& bench() {
    static StretchBench b;
    return b;
}

void bytes(benchmark::State& s) {
    s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) * static_cast<std::int64_t>(kFullPixels) * 2);
}

void oursStretchPass(benchmark::State& s) {
    StretchBench& b = bench();
    NoProgress none;
    for (auto _ : s) {
        b.restore();
        contrastStretchPass(b.ws, none);
        benchmark::DoNotOptimize(b.ws.images.rawFrameBuffer.data());
    }
    bytes(s);
}

void anchorStretchPass(benchmark::State& s) {
    StretchBench& b = bench();
    const std::uint16_t* table = b.plainTable.data();
    for (auto _ : s) {
        b.restore();
        const std::uint16_t* in = b.ws.images.rawFrameBuffer.data();
        std::uint16_t* out = b.ws.images.filterScratchBuffer.data();
        for (std::size_t i = 0; i < kFullPixels; ++i) out[i] = table[in[i]];
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    bytes(s);
}

}  // namespace

BENCHMARK(oursStretchPass)->Name("ours/stretch_pass")->Unit(benchmark::kMicrosecond);
BENCHMARK(anchorStretchPass)->Name("anchor/stretch_pass")->Unit(benchmark::kMicrosecond);
