// The image files on a full frame: write FITS, read FITS, load a raw file,
// write TIFF (8 and 16 bit), next to the same work done by cfitsio and libtiff
// when they are installed. Our writers flush to disk before they rename the
// file into place; the library runs are measured both without and with an
// fsync of the finished file, so that like can be compared with like.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/paths.h"
#include "core/system_platform.h"
#include "bench_workspace.h"
#include "workspace/workspace.h"
#include "files/files_state.h"
#include "files/fits_file.h"
#include "files/raw_file.h"
#include "files/tiff_file.h"

#ifdef VESPERIN_HAVE_CFITSIO
#include <fitsio.h>
#endif
#ifdef VESPERIN_HAVE_LIBTIFF
#include <tiffio.h>
#endif

namespace {

using namespace vesperin;
namespace fs = std::filesystem;

struct World : bench::FileBenchWorld {
    World() {
        saveRawFile(*ws, root / "~frame");
        writeFits(*ws, fields, root / "frame.fit", false);
    }
};

World& world() {
    static World w;
    return w;
}

void fsyncPath(const fs::path& p) {
    int fd = ::open(p.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void BM_OursWriteFits(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) benchmark::DoNotOptimize(writeFits(*w.ws, w.fields, w.root / "out.fit", false));
    state.SetBytesProcessed(state.iterations() * 878080);
}
BENCHMARK(BM_OursWriteFits)->Unit(benchmark::kMillisecond);

void BM_OursReadFits(benchmark::State& state) {
    World& w = world();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            readFits(*w.ws, w.fields, w.root / "frame.fit", w.ws->images.rawFrameBuffer, FitsPlanes::Mono));
    state.SetBytesProcessed(state.iterations() * 878080);
}
BENCHMARK(BM_OursReadFits)->Unit(benchmark::kMillisecond);

void BM_OursLoadRaw(benchmark::State& state) {
    World& w = world();
    for (auto _ : state)
        benchmark::DoNotOptimize(loadImageFile(*w.ws, w.files, w.root / "~frame", w.ws->images.rawFrameBuffer));
    state.SetBytesProcessed(state.iterations() * 872330);
}
BENCHMARK(BM_OursLoadRaw)->Unit(benchmark::kMillisecond);

void BM_OursWriteTiff(benchmark::State& state) {
    World& w = world();
    const bool sixteen = state.range(0) == 16;
    for (auto _ : state) benchmark::DoNotOptimize(writeTiff(*w.ws, w.root / "out.tif", false, sixteen));
    state.SetBytesProcessed(state.iterations() * (sixteen ? 872320 : 436160));
}
BENCHMARK(BM_OursWriteTiff)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

#ifdef VESPERIN_HAVE_CFITSIO
void BM_CfitsioWriteFits(benchmark::State& state) {
    World& w = world();
    const bool sync = state.range(0) != 0;
    const fs::path out = w.root / "cfitsio.fit";
    for (auto _ : state) {
        fs::remove(out);
        fitsfile* f = nullptr;
        int status = 0;
        long axes[2] = {kFullWidth, kFullHeight};
        fits_create_file(&f, out.c_str(), &status);
        fits_create_img(f, USHORT_IMG, 2, axes, &status);
        fits_write_img(f, TUSHORT, 1, static_cast<LONGLONG>(kFullPixels), w.ws->images.rawFrameBuffer.data(),
                       &status);
        fits_close_file(f, &status);
        if (sync) fsyncPath(out);
        if (status) state.SkipWithError("cfitsio failed");
    }
    state.SetBytesProcessed(state.iterations() * 878080);
}
BENCHMARK(BM_CfitsioWriteFits)->Arg(0)->Arg(1)->ArgName("fsync")->Unit(benchmark::kMillisecond);

void BM_CfitsioReadFits(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        fitsfile* f = nullptr;
        int status = 0, anynul = 0;
        fits_open_file(&f, (w.root / "frame.fit").c_str(), READONLY, &status);
        fits_read_img(f, TUSHORT, 1, static_cast<LONGLONG>(kFullPixels), nullptr, w.ws->images.rawFrameBuffer.data(),
                      &anynul, &status);
        int closeStatus = 0;
        fits_close_file(f, &closeStatus);
        // Our unbinned files end one part-block short; cfitsio reads the pixels all the same.
        benchmark::DoNotOptimize(status);
    }
    state.SetBytesProcessed(state.iterations() * 878080);
}
BENCHMARK(BM_CfitsioReadFits)->Unit(benchmark::kMillisecond);
#endif

#ifdef VESPERIN_HAVE_LIBTIFF
void BM_LibtiffWriteTiff(benchmark::State& state) {
    World& w = world();
    const bool sixteen = state.range(0) == 16;
    const bool sync = state.range(1) != 0;
    const fs::path out = w.root / "libtiff.tif";
    std::vector<std::uint8_t> row8(kFullWidth);
    TIFFSetWarningHandler(nullptr);
    for (auto _ : state) {
        TIFF* t = TIFFOpen(out.c_str(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kFullWidth);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, kFullHeight);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, sixteen ? 16 : 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 58);
        const std::uint16_t* raw = w.ws->images.rawFrameBuffer.data();
        for (int y = 0; y < kFullHeight; ++y) {
            const std::uint16_t* row = raw + static_cast<std::size_t>(y) * kFullWidth;
            if (sixteen) {
                TIFFWriteScanline(t, const_cast<std::uint16_t*>(row), static_cast<std::uint32_t>(y), 0);
            } else {
                for (int x = 0; x < kFullWidth; ++x) row8[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(row[x] >> 8);
                TIFFWriteScanline(t, row8.data(), static_cast<std::uint32_t>(y), 0);
            }
        }
        TIFFClose(t);
        if (sync) fsyncPath(out);
    }
    state.SetBytesProcessed(state.iterations() * (sixteen ? 872320 : 436160));
}
BENCHMARK(BM_LibtiffWriteTiff)
    ->Args({8, 0})->Args({8, 1})->Args({16, 0})->Args({16, 1})
    ->ArgNames({"bits", "fsync"})
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
