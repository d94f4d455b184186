// Fuzz target: the choice of layout by length that `load image file` makes:
// eight bytes of length (little-endian), then a byte whose bit 0 is the
// colour image and bit 1 the merge dialog. Checked against the table of
// lengths, written out here once more.

#include <cstring>

#include "files/raw_file.h"
#include "fuzz_support.h"

using namespace vesperin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr struct {
        std::uint64_t length;
        FileLayout layout;
        bool colour;
    } kTable[] = {
        {872320, FileLayout::RawPlain, false},    {872330, FileLayout::RawHeader, false},
        {2180810, FileLayout::RawColour8, true},  {3489290, FileLayout::RawColour16, true},
        {878080, FileLayout::FitsMono, false},    {878400, FileLayout::FitsMonoBinned, false},
        {2186560, FileLayout::FitsColour8, true}, {3495040, FileLayout::FitsColour16, true},
    };
    std::uint8_t bytes[9] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    std::uint64_t length = 0;
    for (int i = 7; i >= 0; --i) length = (length << 8) | bytes[i];
    const bool colourImage = bytes[8] & 1;
    const bool mergeActive = bytes[8] & 2;

    FileLayout byLength = FileLayout::NotAnImage;
    bool colourLength = false;
    for (const auto& row : kTable)
        if (row.length == length) byLength = row.layout, colourLength = row.colour;
    if (layoutForLength(length) != byLength) fuzz::fail("a length gives the wrong layout");
    if (isColourLayout(byLength) != colourLength) fuzz::fail("a layout is taken for colour wrongly");
    // While merging into a colour image only a colour file is an image.
    const FileLayout expected = colourImage && mergeActive && !colourLength ? FileLayout::NotAnImage : byLength;
    if (layoutToLoad(length, colourImage, mergeActive) != expected)
        fuzz::fail("a length is loaded as the wrong layout");
    return 0;
}
