/*
 * Subtracts a dark frame from the raw frame. readDark reads the file into a plane that the caller
 * keeps. It checks the exact file size and the binning flag in the header first, then decodes 580
 * rows of little-endian 16-bit pixels. subtractDarkFile reads the file only while the caller's
 * alreadyLoaded flag is false. Every later call reuses the plane.
 */
#include "processing/dark_file.h"

#include <array>
#include <cstdio>
#include <fstream>

namespace vesperin {

const char* darkFileMessage(DarkFileResult result) {
    switch (result) {
        case DarkFileResult::CannotOpen: return "Failed to Open Darkframe KV File";
        case DarkFileResult::NotKvFile: return "Sorry, chosen Darkframe is not a KV File";
        case DarkFileResult::BinnedDark: return "Darkframe is binned, image is not";
        case DarkFileResult::UnbinnedDark: return "Darkframe is not binned, image is binned";
        case DarkFileResult::Ok: break;
    }
    // Ok has no message, so the empty string is returned for it.
    return "";
}

namespace {

DarkFileResult readDark(CoreWorkspace& ws, const std::string& fileName, Plane16& dark) {
    std::ifstream in(ws.platform.paths.map(fileName), std::ios::binary);
    if (!in) return DarkFileResult::CannotOpen;
    in.seekg(0, std::ios::end);
    // A file is refused unless its size is exactly 10 header bytes plus 580 rows of 1,504 bytes.
    if (static_cast<std::size_t>(in.tellg()) != kDarkFileBytes) return DarkFileResult::NotKvFile;
    in.seekg(0);
    std::array<char, 10> header{};
    in.read(header.data(), header.size());
    // The first header byte being 'B' marks a binned dark; it must match the current frame's
    // binning in either direction.
    const bool binnedDark = header[0] == 'B';
    if (ws.image.binnedFrame && !binnedDark) return DarkFileResult::UnbinnedDark;
    if (!ws.image.binnedFrame && binnedDark) return DarkFileResult::BinnedDark;
    std::array<unsigned char, 1504> row{};
    for (int y = 0; y < kFullHeight; ++y) {
        if (!in.read(reinterpret_cast<char*>(row.data()), row.size())) return DarkFileResult::NotKvFile;
        for (int x = 0; x < kFullWidth; ++x)
            dark[static_cast<std::size_t>(x + kFullWidth * y)] =
                static_cast<std::uint16_t>(row[static_cast<std::size_t>(2 * x)] |
                                           (row[static_cast<std::size_t>(2 * x + 1)] << 8));
    }
    return DarkFileResult::Ok;
}

}  // namespace

DarkFileResult subtractDarkFile(CoreWorkspace& ws, bool& alreadyLoaded, const std::string& fileName, Plane16& dark) {
    if (!alreadyLoaded) {
        const DarkFileResult result = readDark(ws, fileName, dark);
        // On failure the flag stays false, so the file is read again on the next call. The dark
        // plane may already be partly overwritten.
        if (result != DarkFileResult::Ok) {
            MessageBoxRequest box;
            box.text = darkFileMessage(result);
            box.caption = kDarkFileCaption;
            ws.platform.messenger.show(box);
            return result;
        }
        alreadyLoaded = true;
    }
    std::uint16_t* p = ws.images.rawFrameBuffer.data();
    const std::uint16_t* d = dark.data();
    // Equal or larger dark values give 0; for example, a pixel of 1000 with a dark value of 1200
    // becomes 0 rather than wrapping.
    for (std::size_t i = 0; i < kFullPixels; ++i) p[i] = p[i] > d[i] ? static_cast<std::uint16_t>(p[i] - d[i]) : 0;
    return DarkFileResult::Ok;
}

}  // namespace vesperin
