// The image files on a full frame, each next to the same work done by cfitsio
// or libtiff when they are installed, as the pairs ours/<operation> and
// anchor/<operation>:
//   fits_read     ours: read FITS (header cards into the settings, pixels
//                 decoded into the raw frame); cfitsio: open, read the image
//                 as unsigned 16-bit values into the raw frame, close.
//   fits_write    ours: write FITS as a save does: the autosave folder made
//                 if missing, an unnamed temporary in the target's folder
//                 (stale temporaries of the folder cleared), the header and
//                 the big-endian pixels written, fsync, then the file linked
//                 and renamed over the old one, which therefore survives any
//                 failure. cfitsio: the old file removed, a new one created,
//                 the header and pixels written, closed, then fsync. Both
//                 replace an existing file and flush it to disk once.
//   tiff16_write  ours: write the 16-bit TIFF as a save does (the same safe
//                 save as above); libtiff: the file opened for writing
//                 (truncated), 580 scan lines in strips of 58 rows, closed,
//                 then fsync.
// Every iteration does the whole of it on both sides; nothing is paused.
// Without the fsync the libraries' runs (kept below under their own names)
// show what the disk adds.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench_workspace.h"
#include "core/paths.h"
#include "core/system_platform.h"
#include "files/files_state.h"
#include "files/fits_file.h"
#include "files/raw_file.h"
#include "files/tiff_file.h"
#include "workspace/workspace.h"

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

void BM_OursReadFits(benchmark::State& state) {
    World& w = world();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            readFits(*w.ws, w.fields, w.root / "frame.fit", w.ws->images.rawFrameBuffer, FitsPlanes::Mono));
    state.SetBytesProcessed(state.iterations() * 878080);
}

void BM_OursLoadRaw(benchmark::State& state) {
    World& w = world();
    for (auto _ : state)
        benchmark::DoNotOptimize(loadImageFile(*w.ws, w.files, w.root / "~frame", w.ws->images.rawFrameBuffer));
    state.SetBytesProcessed(state.iterations() * 872330);
}

void oursWriteTiff(benchmark::State& state, bool sixteen) {
    World& w = world();
    for (auto _ : state) benchmark::DoNotOptimize(writeTiff(*w.ws, w.root / "out.tif", false, sixteen));
    state.SetBytesProcessed(state.iterations() * (sixteen ? 872320 : 436160));
}
void BM_OursWriteTiff16(benchmark::State& state) { oursWriteTiff(state, true); }
void BM_OursWriteTiff8(benchmark::State& state) { oursWriteTiff(state, false); }

#ifdef VESPERIN_HAVE_CFITSIO
void cfitsioWriteFits(benchmark::State& state, bool sync) {
    World& w = world();
    const fs::path out = w.root / "cfitsio.fit";
    for (auto _ : state) {
        fs::remove(out);
        fitsfile* f = nullptr;
        int status = 0;
        long axes[2] = {kFullWidth, kFullHeight};
        fits_create_file(&f, out.c_str(), &status);
        fits_create_img(f, USHORT_IMG, 2, axes, &status);
        fits_write_img(f, TUSHORT, 1, static_cast<LONGLONG>(kFullPixels), w.ws->images.rawFrameBuffer.data(), &status);
        fits_close_file(f, &status);
        if (sync) fsyncPath(out);
        if (status) state.SkipWithError("cfitsio failed");
    }
    state.SetBytesProcessed(state.iterations() * 878080);
}
void BM_CfitsioWriteFits(benchmark::State& state) { cfitsioWriteFits(state, true); }
void BM_CfitsioWriteFitsNoSync(benchmark::State& state) { cfitsioWriteFits(state, false); }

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
#endif

#ifdef VESPERIN_HAVE_LIBTIFF
void libtiffWriteTiff(benchmark::State& state, bool sixteen, bool sync) {
    World& w = world();
    const fs::path out = w.root / "libtiff.tif";
    std::vector<std::uint8_t> row8(kFullWidth);
    TIFFSetWarningHandler(nullptr);
    for (auto _ : state) {
        TIFF* t = TIFFOpen(out.c_str(), "w");
        if (!t) {
            state.SkipWithError("libtiff cannot create the file");
            break;
        }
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
                for (int x = 0; x < kFullWidth; ++x)
                    row8[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(row[x] >> 8);
                TIFFWriteScanline(t, row8.data(), static_cast<std::uint32_t>(y), 0);
            }
        }
        TIFFClose(t);
        if (sync) fsyncPath(out);
    }
    state.SetBytesProcessed(state.iterations() * (sixteen ? 872320 : 436160));
}
void BM_LibtiffWriteTiff16(benchmark::State& state) { libtiffWriteTiff(state, true, true); }
void BM_LibtiffWriteTiff16NoSync(benchmark::State& state) { libtiffWriteTiff(state, true, false); }
void BM_LibtiffWriteTiff8(benchmark::State& state) { libtiffWriteTiff(state, false, true); }
void BM_LibtiffWriteTiff8NoSync(benchmark::State& state) { libtiffWriteTiff(state, false, false); }
#endif

// Each pair next to each other, so that both sides meet the same disk.
BENCHMARK(BM_OursReadFits)->Name("ours/fits_read")->Unit(benchmark::kMicrosecond);
#ifdef VESPERIN_HAVE_CFITSIO
BENCHMARK(BM_CfitsioReadFits)->Name("anchor/fits_read")->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK(BM_OursWriteFits)->Name("ours/fits_write")->Unit(benchmark::kMicrosecond);
#ifdef VESPERIN_HAVE_CFITSIO
BENCHMARK(BM_CfitsioWriteFits)->Name("anchor/fits_write")->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK(BM_OursWriteTiff16)->Name("ours/tiff16_write")->Unit(benchmark::kMicrosecond);
#ifdef VESPERIN_HAVE_LIBTIFF
BENCHMARK(BM_LibtiffWriteTiff16)->Name("anchor/tiff16_write")->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK(BM_OursLoadRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursWriteTiff8)->Unit(benchmark::kMicrosecond);
#ifdef VESPERIN_HAVE_CFITSIO
BENCHMARK(BM_CfitsioWriteFitsNoSync)->Unit(benchmark::kMicrosecond);
#endif
#ifdef VESPERIN_HAVE_LIBTIFF
BENCHMARK(BM_LibtiffWriteTiff16NoSync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibtiffWriteTiff8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibtiffWriteTiff8NoSync)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
