/*
 * Writes the current image as a standard FITS file. standardFitsHeader builds the cards from the
 * workspace settings, the geometry and the FitsFields. writeStandardFits then sends that header,
 * each plane encoded into the file scratch area, and zero fill to a whole block, through a durable
 * SafeFileWriter that is committed only at the end. Samples go out either as big-endian 16-bit
 * values offset by 32768 or as 32-bit floats scaled to 0..1, bottom row first. paddedDataBytes
 * lets the header builder know the whole file length in advance, so it can add a block when
 * layoutForLength would take that length for one of the system's own files.
 */
#include "files/fits_standard_writer.h"

#include <bit>
#include <cctype>
#include <cstring>

#include "core/safe_file.h"
#include "files/fits_standard_cards.h"
#include "files/raw_file.h"

namespace vesperin {

namespace {

using fits::kBlockBytes;

// True only when s has n characters from position `at` and every one is a decimal digit; a string
// too short for the span gives false, so callers need no separate length check.
bool digitsAt(const std::string& s, std::size_t at, std::size_t n) {
    if (s.size() < at + n) return false;
    for (std::size_t i = at; i < at + n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// Month 01..12 and day 01..31 are checked by comparing two-digit text, which orders like numbers
// because both sides are two digits.
bool isIsoDate(const std::string& d) {
    return d.size() == 10 && digitsAt(d, 0, 4) && d[4] == '-' && digitsAt(d, 5, 2) && d[7] == '-' &&
           digitsAt(d, 8, 2) && d.compare(5, 2, "00") != 0 && d.compare(5, 2, "12") <= 0 &&
           d.compare(8, 2, "00") != 0 && d.compare(8, 2, "31") <= 0;
}

// HH:MM:SS with hours up to 23 and minutes and seconds up to 59, compared as text in the same way
// as the date.
bool isTime(const std::string& t) {
    return t.size() == 8 && digitsAt(t, 0, 2) && t[2] == ':' && digitsAt(t, 3, 2) && t[5] == ':' && digitsAt(t, 6, 2) &&
           t.compare(0, 2, "23") <= 0 && t.compare(3, 2, "59") <= 0 && t.compare(6, 2, "59") <= 0;
}

// Big-endian 16-bit values of one plane, bottom row first.
void encodeInteger(const std::uint16_t* plane, int width, int height, std::uint8_t* out) {
    // Source rows are walked from the last to the first, so the output starts with the bottom row
    // as the header's ROWORDER BOTTOM-UP says.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint16_t* row = plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            // The subtraction wraps modulo 65,536: a sample of 0 becomes 0x8000 (-32,768 as
            // signed) and 65,535 becomes 0x7FFF, so a reader adding BZERO 32,768 gets the sample
            // back. Each value is then written high byte first.
            const auto v = static_cast<std::uint16_t>(row[x] - 32768);
            *out++ = static_cast<std::uint8_t>(v >> 8);
            *out++ = static_cast<std::uint8_t>(v);
        }
    }
}

// Big-endian 32-bit floats from 0 to 1, bottom row first.
void encodeFloat(const std::uint16_t* plane, int width, int height, std::uint8_t* out) {
    for (int y = height - 1; y >= 0; --y) {
        const std::uint16_t* row = plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            // Scaled to 0..1 in double, narrowed to float, then its IEEE bits are written most
            // significant byte first; 65,535 gives 1.0f and 0 gives 0.0f.
            const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(row[x] / 65535.0));
            *out++ = static_cast<std::uint8_t>(bits >> 24);
            *out++ = static_cast<std::uint8_t>(bits >> 16);
            *out++ = static_cast<std::uint8_t>(bits >> 8);
            *out++ = static_cast<std::uint8_t>(bits);
        }
    }
}

}  // namespace

// An invalid date gives an empty string, so the caller leaves DATE-OBS out; an invalid time only
// drops the time part.
std::string isoObservationTime(const FitsFields& f) {
    if (!isIsoDate(f.dateObs)) return {};
    return isTime(f.timeObs) ? f.dateObs + "T" + f.timeObs : f.dateObs;
}

namespace {

// The data section exactly as writeStandardFits writes it: width x height x 2 or 4 bytes per
// sample x 3 planes for colour, rounded up to whole blocks.
std::size_t paddedDataBytes(const CoreWorkspace& ws, StandardFitsSample sample) {
    const std::size_t bytes = static_cast<std::size_t>(ws.geometry.width) *
                              static_cast<std::size_t>(ws.geometry.height) *
                              (sample == StandardFitsSample::Integer16 ? 2 : 4) * (ws.image.colourImage ? 3 : 1);
    // A grey 752 x 580 Integer16 image is 872,320 bytes, which is 302.9 blocks, so this returns
    // 303 x 2,880 = 872,640.
    return (bytes + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
}

}  // namespace

std::string standardFitsHeader(const CoreWorkspace& ws, const FitsFields& f, StandardFitsSample sample) {
    const SettingsRecord& s = ws.settings;
    const bool colour = ws.image.colourImage;
    // A width equal to kBinnedWidth counts as a 2x2 binned frame; the factor scales the pixel
    // sizes below and goes into both binning keywords.
    const int binning = ws.geometry.width == kBinnedWidth ? 2 : 1;
    fits::StandardHeaderWriter h;
    h.logical("SIMPLE", true, "conforms to the FITS standard");
    h.integer("BITPIX", sample == StandardFitsSample::Integer16 ? 16 : -32,
              sample == StandardFitsSample::Integer16 ? "16-bit samples, unsigned through BZERO"
                                                      : "32-bit floats, 0 black to 1 white");
    h.integer("NAXIS", colour ? 3 : 2);
    h.integer("NAXIS1", ws.geometry.width, "columns");
    h.integer("NAXIS2", ws.geometry.height, "rows");
    if (colour) h.integer("NAXIS3", 3, "planes: red, green, blue");
    // BZERO and BSCALE are written only for integers, because floats are stored directly as 0..1.
    if (sample == StandardFitsSample::Integer16) {
        h.integer("BZERO", 32768, "stored value + 32768 = sample");
        h.integer("BSCALE", 1);
    }
    h.text("ROWORDER", "BOTTOM-UP", "the first row is the bottom of the image");
    if (!s.fitsObject.empty()) h.text("OBJECT", s.fitsObject);
    if (!s.fitsTelescope.empty()) h.text("TELESCOP", s.fitsTelescope);
    if (!s.fitsInstrument.empty()) h.text("INSTRUME", s.fitsInstrument);
    if (!s.fitsObserver.empty()) h.text("OBSERVER", s.fitsObserver);
    if (!s.fitsOrigin.empty()) h.text("ORIGIN", s.fitsOrigin);
    if (const std::string when = isoObservationTime(f); !when.empty())
        h.text("DATE-OBS", when, "UTC, middle of the exposure");
    h.real("EXPTIME", f.exposureSeconds, "seconds");
    // The focal length field is converted from inches to millimetres; a zero or negative value
    // leaves the card out, as with the pixel sizes.
    if (f.focalLength > 0) h.real("FOCALLEN", f.focalLength * kMillimetresPerInch, "mm");
    if (f.pixelWidth > 0) h.real("XPIXSZ", f.pixelWidth * 1000.0 * binning, "micrometres, binning included");
    if (f.pixelHeight > 0) h.real("YPIXSZ", f.pixelHeight * 1000.0 * binning, "micrometres, binning included");
    h.integer("XBINNING", binning);
    h.integer("YBINNING", binning);
    // A filter named "None" is treated as no filter.
    if (!f.filter.empty() && f.filter != "None") h.text("FILTER", f.filter);
    // Each processing step becomes its own HISTORY card, ahead of the user's history text.
    for (int i = 0; i < ws.image.processingHistory.used(); ++i)
        h.commentary("HISTORY", ws.image.processingHistory.line(i));
    // Trailing spaces are stripped, so a text made only of spaces writes no card.
    std::string historyText = s.fitsHistory, commentText = s.fitsComment;
    while (!historyText.empty() && historyText.back() == ' ') historyText.pop_back();
    while (!commentText.empty() && commentText.back() == ' ') commentText.pop_back();
    // An empty HISTORY card parts the processing steps from the history text.
    if (!historyText.empty()) {
        h.commentary("HISTORY", "");
        h.commentary("HISTORY", historyText);
    }
    if (!commentText.empty()) h.commentary("COMMENT", commentText);
    // This system tells its own files by their length: a standard file must
    // never have one of those lengths (a two-block header over a 752 x 580
    // plane would be 878,400 bytes), so such a header gets a block more.
    fits::StandardHeaderWriter longer = h;
    const std::string& header = h.finish();
    // With a two-block header over that grey plane the total is 5,760 + 872,640 = 878,400 bytes;
    // only when layoutForLength sees no image of its own in the total is this header kept.
    if (layoutForLength(header.size() + paddedDataBytes(ws, sample)) == FileLayout::NotAnImage) return header;
    // The extra block moves the total length by 2,880 bytes.
    return longer.finish(1);
}

FitsWriteResult writeStandardFits(CoreWorkspace& ws, const FitsFields& fields, const std::filesystem::path& path,
                                  StandardFitsSample sample) {
    SafeFileWriter out(path, /*durable=*/true);
    if (!out.open()) return FitsWriteResult::Failed;
    // The same header function is used, so the length check done there matches what is written.
    const std::string header = standardFitsHeader(ws, fields, sample);
    if (!out.write(header.data(), header.size())) return FitsWriteResult::Failed;

    const int width = ws.geometry.width, height = ws.geometry.height;
    const std::size_t sampleBytes = sample == StandardFitsSample::Integer16 ? 2 : 4;
    const std::size_t planeBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sampleBytes;
    // The scratch area must hold one encoded plane: 752 x 580 x 4 = 1,744,640 bytes for floats.
    std::uint8_t* scratch = ws.images.fileScratchArea.data();
    auto writePlane = [&](const Plane16& plane) {
        if (sample == StandardFitsSample::Integer16)
            encodeInteger(plane.data(), width, height, scratch);
        else
            encodeFloat(plane.data(), width, height, scratch);
        return out.write(scratch, planeBytes);
    };
    std::size_t dataBytes = planeBytes;
    if (ws.image.colourImage) {
        dataBytes *= 3;
        // The colour cube goes out red, green, blue, matching the NAXIS3 comment.
        for (ColourPlane p : {kRed, kGreen, kBlue})
            if (!writePlane(ws.images.colourPlanes[p])) return FitsWriteResult::Failed;
    } else if (!writePlane(ws.images.rawFrameBuffer)) {
        return FitsWriteResult::Failed;
    }
    // The data ends on a whole block, filled with zeros.
    const std::size_t fill = (kBlockBytes - dataBytes % kBlockBytes) % kBlockBytes;
    // The scratch area can be reused for zeros because every plane has already been written from
    // it.
    std::memset(scratch, 0, fill);
    if (!out.write(scratch, fill)) return FitsWriteResult::Failed;
    return out.commit() ? FitsWriteResult::Ok : FitsWriteResult::Failed;
}

}  // namespace vesperin
