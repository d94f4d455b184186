// Fuzz target: the header part of `read FITS` on any bytes. The input is laid
// over a header as this system writes it, so that a short input still passes
// the checks of the fixed cards behind it. Whatever is read must make a header
// of printable characters only, and a header written from what was read must,
// once it has settled, read back to itself.

#include <algorithm>
#include <cstring>

#include "files/files_state.h"
#include "files/fits_file.h"
#include "fuzz_support.h"

using namespace vesperin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Workspace& ws = fuzz::world().ws();
    static const FitsHeader kWritten = fitsHeader(ws, FitsFields{}, false);
    FitsHeader header = kWritten;
    std::memcpy(header.data(), data, std::min(size, header.size()));

    FitsFields fields;
    if (readFitsHeader(ws, fields, header) != FitsReadResult::Ok) return 0;
    const bool colour = header[2 * kFitsCardChars + 29] == '6';
    const FitsHeader written = fitsHeader(ws, fields, colour);
    if (!fuzz::allPrintable(written.data(), written.size()))
        fuzz::fail("a header written from what was read holds a byte that is not printable");

    // Texts longer than their cards are cut on the first round: the second
    // header written is the one that must stay.
    FitsFields again;
    if (readFitsHeader(ws, again, written) != FitsReadResult::Ok) fuzz::fail("a written header is refused");
    const FitsHeader settled = fitsHeader(ws, again, colour);
    FitsFields last;
    if (readFitsHeader(ws, last, settled) != FitsReadResult::Ok || fitsHeader(ws, last, colour) != settled)
        fuzz::fail("a written header does not read back to itself");
    return 0;
}
