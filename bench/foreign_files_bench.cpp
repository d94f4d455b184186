// The doors to other programs on a full frame: write standard FITS (16-bit
// and float), load standard FITS, this program's 16-bit TIFF and PNG
// (inflated a row at a time), and the fingerprint that the Save changes
// prompt compares.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/paths.h"
#include "core/system_platform.h"
#include "files/fits_standard_writer.h"
#include "files/raw_file.h"
#include "files/tiff_file.h"
#include "files/unsaved_changes.h"
#include "bench_workspace.h"
#include "workspace/workspace.h"

namespace {

using namespace vesperin;
namespace fs = std::filesystem;

struct World : bench::FileBenchWorld {
    World() {
        writeStandardFits(*ws, fields, root / "frame.fits", StandardFitsSample::Integer16);
        writeStandardFits(*ws, fields, root / "float.fits", StandardFitsSample::Float32);
        writeTiff(*ws, root / "frame.tif", false, true);
    }
};

World& world() {
    static World w;
    return w;
}

void BM_WriteStandardFits(benchmark::State& state) {
    World& w = world();
    const auto sample = state.range(0) == 16 ? StandardFitsSample::Integer16 : StandardFitsSample::Float32;
    for (auto _ : state) benchmark::DoNotOptimize(writeStandardFits(*w.ws, w.fields, w.root / "out.fits", sample));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFullPixels) *
                            (state.range(0) == 16 ? 2 : 4));
}
BENCHMARK(BM_WriteStandardFits)->Arg(16)->Arg(-32)->ArgName("bitpix")->Unit(benchmark::kMillisecond);

void load(benchmark::State& state, const fs::path& file) {
    World& w = world();
    for (auto _ : state) benchmark::DoNotOptimize(loadImageFile(*w.ws, w.files, file, w.ws->images.rawFrameBuffer));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(file)));
}

void BM_LoadStandardFits16(benchmark::State& state) { load(state, world().root / "frame.fits"); }
BENCHMARK(BM_LoadStandardFits16)->Unit(benchmark::kMillisecond);

// Floats are read twice: the largest value says whether they run from 0 to 1.
void BM_LoadStandardFitsFloat(benchmark::State& state) { load(state, world().root / "float.fits"); }
BENCHMARK(BM_LoadStandardFitsFloat)->Unit(benchmark::kMillisecond);

void BM_LoadOwnTiff16(benchmark::State& state) { load(state, world().root / "frame.tif"); }
BENCHMARK(BM_LoadOwnTiff16)->Unit(benchmark::kMillisecond);

// PNG files written by PIL (the fuzz seeds): a checkerboard, so mostly back-references.
void BM_LoadPng(benchmark::State& state) {
    load(state, fs::path(VESPERIN_SOURCE_DIR) / "fuzz/corpus/foreign_image" /
                    (state.range(0) == 16 ? "png_grey16.png" : "png_rgb8.png"));
}
BENCHMARK(BM_LoadPng)->Arg(16)->Arg(8)->ArgName("grey16_or_rgb8")->Unit(benchmark::kMillisecond);

void BM_ImageFingerprint(benchmark::State& state) {
    World& w = world();
    w.ws->image.colourImage = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(imageFingerprint(*w.ws));
    w.ws->image.colourImage = false;
}
BENCHMARK(BM_ImageFingerprint)->Arg(0)->Arg(1)->ArgName("colour")->Unit(benchmark::kMillisecond);

}  // namespace
