/*
 * Writes and reads this system's own FITS layout. fitsHeader fills a 72-card header, two
 * 2,880-byte blocks, with every keyword at a fixed card number. writeFits then streams the raw
 * frame, plus three colour planes or a 320-byte pad, as big-endian 16-bit values through the file
 * scratch area. readFitsHeader recognises a file only by exact text at a few columns, then takes
 * each value from its card number. readFits decodes the planes that the caller's FitsPlanes asks
 * for. Reader and writer share the BZERO rule: the unsigned setting gives offset 0, otherwise
 * 32768.
 */
#include "files/fits_file.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "core/safe_file.h"
#include "files/fits_cards.h"
#include "files/pixel_codec.h"

namespace vesperin {

namespace {

using namespace fits;

// From the header lengths, a full frame is 752 × 580 = 436,160 pixels, so a 16-bit plane takes
// 872,320 bytes.
constexpr std::size_t kPlaneBytes = kFullPixels * 2;
constexpr std::size_t kPlane8Bytes = kFullPixels;
// The planes after the pixel block, in the order the file holds them.
constexpr std::array<ColourPlane, 3> kFilePlaneOrder{kRed, kGreen, kBlue};

// Card numbers start at 1. Card n begins at byte (n-1) × kCardChars.
char* card(FitsHeader& h, int number) { return h.data() + static_cast<std::size_t>(number - 1) * kCardChars; }
const char* card(const FitsHeader& h, int number) {
    return h.data() + static_cast<std::size_t>(number - 1) * kCardChars;
}

// Compares raw bytes at a zero-based offset; `from` 28 is FITS column 29.
bool columnsAre(const char* c, std::size_t from, std::string_view text) {
    return std::memcmp(c + from, text.data(), text.size()) == 0;
}

// A plane goes out in pieces of 58 rows (87,232 bytes), each converted into the
// scratch area and written at once: the piece is still in the cache when the
// kernel copies it, where a whole converted plane would have left it.
constexpr std::size_t kPiecePixels = 58 * kFullWidth;
// With 58 rows × 752 = 43,616 pixels per piece, a plane is exactly 10 pieces, so no partial piece
// is ever written.
static_assert(kFullPixels % kPiecePixels == 0);

bool writeBigEndianPlane(SafeFileWriter& out, const std::uint16_t* values, std::uint16_t offset,
                         std::uint8_t* scratch) {
    // The scratch area must hold at least 2 × kPiecePixels bytes.
    for (std::size_t done = 0; done < kFullPixels; done += kPiecePixels) {
        encodeBigEndianPlane(values + done, offset, scratch, kPiecePixels);
        if (!out.write(scratch, 2 * kPiecePixels)) return false;
    }
    return true;
}

}  // namespace

FitsHeader fitsHeader(const CoreWorkspace& ws, const FitsFields& f, bool colour) {
    const SettingsRecord& s = ws.settings;
    const bool unsignedFormat = s.fitsUnsignedInteger;
    FitsHeader h;
    // A colour file declares SIMPLE = F and NAXIS = 6. readFitsHeader accepts either '2' or '6' in
    // column 30 of card 3.
    fixedCard(card(h, 1), colour ? "SIMPLE  =                    F /" : "SIMPLE  =                    T /");
    fixedCard(card(h, 2), "BITPIX  =                   16 /");
    fixedCard(card(h, 3), colour ? "NAXIS   =                    6 /" : "NAXIS   =                    2 /");
    fixedCard(card(h, 4), "NAXIS1  =                  752 /");
    fixedCard(card(h, 5), "NAXIS2  =                  580 /");
    stringCard(card(h, 6), "OBJECT  = '", s.fitsObject);
    stringCard(card(h, 7), "TELESCOP= '", s.fitsTelescope);
    stringCard(card(h, 8), "INSTRUME= '", s.fitsInstrument);
    stringCard(card(h, 9), "OBSERVER= '", s.fitsObserver);
    stringCard(card(h, 10), "ORIGIN  = '", s.fitsOrigin);
    stringCard(card(h, 11), "DATE-OBS= '", f.dateObs, kFitsDateChars);
    stringCard(card(h, 12), "TIME-OBS= '", f.timeObs, kFitsTimeChars);
    // History entries are cut one short of their buffer, the same limit readFitsHeader uses, so a
    // stored entry keeps a terminating zero.
    for (int i = 0; i < kHistoryEntries; ++i)
        stringCard(card(h, 13 + i), "HISTORY = '", ws.image.processingHistory.line(i), kHistoryEntryChars - 1);
    fourTextCards(card(h, 28), "HISTORY = '", s.fitsHistory);
    fourTextCards(card(h, 32), "COMMENT = '", s.fitsComment);
    // BZERO matches the offset writeFits and readFits use. readFitsHeader infers the unsigned
    // setting from this exact text.
    fixedCard(card(h, 36), unsignedFormat ? "BZERO   =   +0.0000000000E+00" : "BZERO   =   +3.2768000000E+04");
    fixedCard(card(h, 37), "BSCALE  =   +1.0000000000E+00");
    realCard(card(h, 38), "PIXWIDTH=", f.pixelWidth);
    realCard(card(h, 39), "PIXHEIGH=", f.pixelHeight);
    fixedCard(card(h, 40), unsignedFormat ? "SATURATE=                65535" : "SATURATE=                32768");
    realCard(card(h, 41), "EXPTIME =", f.exposureSeconds);
    realCard(card(h, 42), "FOCALLEN=", f.focalLength);
    realCard(card(h, 43), "APERTURE=", f.aperture);
    stringCard(card(h, 44), "FILTER  = '", f.filter);
    stringCard(card(h, 45), "FILETYPE= '", ws.image.binnedFrame ? "BINNED" : "NORMAL");
    fixedCard(card(h, 46), "END");
    // Every card after END is blank, so the header always fills its full fixed size.
    for (int i = 47; i <= kFitsCards; ++i) blankCard(card(h, i));
    return h;
}

FitsWriteResult writeFits(CoreWorkspace& ws, const FitsFields& fields, const std::filesystem::path& path, bool colour) {
    std::error_code ec;
    // Creates the mapped autosave directory whatever `path` is. An error here is ignored, and a
    // failing open below reports it instead.
    std::filesystem::create_directories(ws.platform.paths.map(ws.settings.autosaveDirectory), ec);
    SafeFileWriter out(path, /*durable=*/true);
    if (!out.open()) return FitsWriteResult::Failed;
    const FitsHeader header = fitsHeader(ws, fields, colour);
    if (!out.write(header.data(), header.size())) return FitsWriteResult::Failed;

    // A signed file stores each value minus 32768. The codec applies this offset so readers apply
    // BZERO to get it back.
    const std::uint16_t offset = ws.settings.fitsUnsignedInteger ? 0 : 32768;
    std::uint8_t* scratch = ws.images.fileScratchArea.data();
    if (!writeBigEndianPlane(out, ws.images.rawFrameBuffer.data(), offset, scratch)) return FitsWriteResult::Failed;
    if (colour) {
        // Colour planes follow the raw frame in red, green, blue order. A colour file is 5,760 + 4
        // × 872,320 = 3,495,040 bytes.
        for (ColourPlane p : kFilePlaneOrder)
            if (!writeBigEndianPlane(out, ws.images.colourPlanes[p].data(), offset, scratch))
                return FitsWriteResult::Failed;
    } else if (ws.image.binnedFrame) {
        // The 320-byte pad makes a binned mono file 878,400 bytes instead of 878,080, so the two
        // can be told apart by length.
        char spaces[kBinnedFitsPadBytes];
        std::memset(spaces, ' ', sizeof spaces);
        if (!out.write(spaces, sizeof spaces)) return FitsWriteResult::Failed;
    }
    // Only commit makes the file final. Each earlier return abandons it.
    return out.commit() ? FitsWriteResult::Ok : FitsWriteResult::Failed;
}

FitsReadResult readFitsHeader(CoreWorkspace& ws, FitsFields& f, const FitsHeader& h) {
    // The file is accepted only with BITPIX "16" in columns 29–30, '2' or '6' in column 30 of
    // NAXIS, and 752 and 580 right-justified in columns 28–30. Any other file returns before
    // anything is changed.
    if (!columnsAre(card(h, 2), 28, "16") || (card(h, 3)[29] != '2' && card(h, 3)[29] != '6') ||
        !columnsAre(card(h, 4), 27, "752") || !columnsAre(card(h, 5), 27, "580"))
        return FitsReadResult::NotOurs;

    SettingsRecord& s = ws.settings;
    auto cut = [](std::string text, std::size_t n) {
        if (text.size() > n) text.resize(n);
        return text;
    };
    s.fitsObject = cardValue(card(h, 6));
    s.fitsTelescope = cardValue(card(h, 7));
    s.fitsInstrument = cardValue(card(h, 8));
    s.fitsObserver = cardValue(card(h, 9));
    s.fitsOrigin = cardValue(card(h, 10));
    f.dateObs = cut(cardValue(card(h, 11)), kFitsDateChars);
    f.timeObs = cut(cardValue(card(h, 12)), kFitsTimeChars);
    auto& history = ws.image.processingHistory.entries;
    for (int i = 0; i < kHistoryEntries; ++i) {
        const std::string line = cut(cardValue(card(h, 13 + i)), kHistoryEntryChars - 1);
        auto& entry = history[static_cast<std::size_t>(i)];
        // Zeroes the whole entry before the copy, so a shorter line leaves no earlier text behind
        // and stays zero-terminated.
        entry.fill('\0');
        std::memcpy(entry.data(), line.data(), line.size());
    }
    s.fitsHistory = fourCardsValue(card(h, 28));
    s.fitsComment = fourCardsValue(card(h, 32));
    // Only the exact zero-BZERO text counts as unsigned. Any other card 36 means signed.
    s.fitsUnsignedInteger = columnsAre(card(h, 36), 0, "BZERO   =   +0.0000000000E+00");
    f.pixelWidth = realValue(card(h, 38));
    f.pixelHeight = realValue(card(h, 39));
    f.exposureSeconds = realValue(card(h, 41));
    f.focalLength = realValue(card(h, 42));
    f.aperture = realValue(card(h, 43));
    f.filter = cardValue(card(h, 44));
    // FILETYPE "BINNED" sets the mark. "NORMAL" or an empty value clears it.
    ws.image.binnedFrame = cardValue(card(h, 45)).starts_with('B');
    return FitsReadResult::Ok;
}

FitsReadResult readFits(CoreWorkspace& ws, FitsFields& f, FileReader& in, Plane16& target, FitsPlanes planes) {
    // The target must hold a full frame. A reader that failed to open is reported as a read
    // failure, not as a foreign file.
    if (target.size() < kFullPixels || !in.isOpen()) return FitsReadResult::ReadFailure;
    FitsHeader header;
    if (!in.read(header.data(), header.size())) return FitsReadResult::ReadFailure;
    if (const FitsReadResult r = readFitsHeader(ws, f, header); r != FitsReadResult::Ok) return r;

    // The offset is taken only after readFitsHeader has set the unsigned setting from this file's
    // BZERO card.
    const std::uint16_t offset = ws.settings.fitsUnsignedInteger ? 0 : 32768;
    std::uint8_t* scratch = ws.images.fileScratchArea.data();
    if (!in.read(scratch, kPlaneBytes)) return FitsReadResult::ReadFailure;
    decodeBigEndianPlane(scratch, offset, target.data(), kFullPixels);
    // Eight-bit colour planes are read straight into their own buffers and then widened into the
    // 16-bit planes. For example, 5,760 + 872,320 + 3 × 436,160 = 2,186,560 bytes.
    if (planes == FitsPlanes::Colour8) {
        for (ColourPlane p : kFilePlaneOrder) {
            Plane8& plane8 = ws.images.eightBitColourPlanes[p];
            if (!in.read(plane8.data(), kPlane8Bytes)) return FitsReadResult::ReadFailure;
            widenEightBitPlane(plane8.data(), ws.images.colourPlanes[p].data(), kFullPixels);
        }
    } else if (planes == FitsPlanes::Colour16) {
        for (ColourPlane p : kFilePlaneOrder) {
            if (!in.read(scratch, kPlaneBytes)) return FitsReadResult::ReadFailure;
            decodeBigEndianPlane(scratch, offset, ws.images.colourPlanes[p].data(), kFullPixels);
        }
    }
    return FitsReadResult::Ok;
}

FitsReadResult readFits(CoreWorkspace& ws, FitsFields& f, const std::filesystem::path& path, Plane16& target,
                        FitsPlanes planes) {
    FileReader in(path);
    return readFits(ws, f, in, target, planes);
}

}  // namespace vesperin
