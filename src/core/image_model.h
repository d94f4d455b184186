#pragma once
// The fixed image arrays of the process, the image flags and the geometry.
// Every array is allocated once, at its fixed size, when the workspace is made;
// nothing is allocated per image.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vesperin {

inline constexpr int kFullWidth = 752;
inline constexpr int kFullHeight = 580;
inline constexpr int kBinnedWidth = 376;
inline constexpr int kBinnedHeight = 290;
inline constexpr std::size_t kFullPixels = 436160;      // 752 x 580
inline constexpr std::size_t kBinnedPixels = 109040;    // 376 x 290
inline constexpr std::size_t kFrameElements = 436164;   // raw, scratch and undo arrays
inline constexpr std::size_t kDisplayBufferBytes = 1308484;
inline constexpr std::size_t kColourDisplayBytes = 1308480;  // 752 x 580 x 3
inline constexpr std::size_t kPlaneElements = 436161;
inline constexpr int kGuiderWidth = 500;
inline constexpr int kGuiderHeight = 290;
inline constexpr std::size_t kGuiderPixels = 145000;
inline constexpr std::size_t kGuideFrameElements = 145080;
inline constexpr std::size_t kStretchTableSize = 65536;
inline constexpr std::size_t kHotPixelCapacity = 100000;
inline constexpr std::size_t kFileScratchBytes = 1744640;
// The median filter's sorted row segments: up to 10 source rows of 7 ranks.
inline constexpr std::size_t kMedianWorkElements = 10 * 7 * kFullWidth;
inline constexpr int kFocusSize = 128;
inline constexpr std::size_t kFocusPixels = 16384;

enum class ReadoutMode { Binned2x2, Binned2x1, HighResProgressive, HighResInterlaced };

const char* readoutModeName(ReadoutMode mode);  // "Binned 2x2", ...

using Plane16 = std::vector<std::uint16_t>;
using Plane8 = std::vector<std::uint8_t>;

// Colour planes are stored in the order red, blue, green.
enum ColourPlane { kRed = 0, kBlue = 1, kGreen = 2 };

struct ImageArrays {
    ImageArrays();
    Plane16 rawFrameBuffer;
    Plane16 filterScratchBuffer;
    Plane16 undoBuffer;
    Plane8 displayBuffer;
    Plane8 colourDisplayBuffer;
    std::array<Plane16, 3> colourPlanes;
    std::array<Plane16, 3> colourUndoPlanes;
    std::array<Plane16, 3> colourFilterUndoPlanes;
    std::array<Plane16, 3> colourWorkPlanes;
    std::array<Plane8, 3> eightBitColourPlanes;
    std::array<Plane16, 3> guideFrameBuffers;
    Plane16 stretchLookupTable;
    // The stretch curve widened to one final value per 16-bit value, made by
    // each contrast-stretch pass from the stretch lookup table.
    Plane16 stretchPassTable;
    std::vector<std::uint32_t> hotPixelList;
    std::size_t hotPixelCount = 0;
    Plane8 fileScratchArea;
    Plane16 medianWorkBuffer;
};

inline constexpr int kHistoryEntries = 15;
inline constexpr int kHistoryEntryChars = 40;  // 39 characters and the terminator

struct ProcessingHistory {
    std::array<std::array<char, kHistoryEntryChars>, kHistoryEntries> entries{};
    int used() const;
    std::string line(int i) const { return std::string(entries[static_cast<std::size_t>(i)].data()); }
};

struct ImageGeometry {
    int width = kFullWidth;
    int tenRows = 7520;
    int lastColumn = 751;
    int bytesPerRow = 1504;
    double widthReal = 752.0;
    int height = kFullHeight;
    int lastRow = 579;
    double lastRowReal = 579.0;
    double heightReal = 580.0;
    int arrayLength = 436164;
    int sixteenthOfPixels = 27260;
};

struct ImageState {
    ReadoutMode readoutMode = ReadoutMode::Binned2x1;
    bool binnedFrame = false;
    bool colourImage = false;
    bool focusMode = false;
    bool displayNeedsRebuild = false;
    bool colourUndoValid = false;
    ProcessingHistory processingHistory;
    // "(Untitled)" until a file is opened or saved; then the file's title in lower case.
    std::string imageName = "(Untitled)";
};

ImageGeometry geometryFor(ReadoutMode mode);

}  // namespace vesperin
