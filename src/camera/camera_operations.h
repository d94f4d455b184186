#pragma once
// The camera operations built on the box's command blocks: clear, synchronise,
// model query, the image reads of both heads, the guide port and the box's
// serial ports. Every one writes one block and, where stated, reads the reply.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/workspace.h"

namespace vesperin {

// What went wrong in a sequence of transfers (the first failure is kept). The
// messages were shown already; a caller that sees a failure must not take the
// frame as new data.
enum class CameraResult { Ok, WriteFailed, ReadFailed, ShortRead, TextTooLong };

inline CameraResult firstFailure(CameraResult a, CameraResult b) { return a != CameraResult::Ok ? a : b; }

inline constexpr std::size_t kFieldBytes = 436160;        // 752 x 290 x 2
inline constexpr std::size_t kBinnedFieldBytes = 218080;  // 376 x 290 x 2
inline constexpr std::size_t kFocusFrameBytes = 32768;    // 128 x 128 x 2
inline constexpr std::size_t kGuiderFrameBytes = 145000;  // 500 x 290 x 1
inline constexpr std::int64_t kBoxTimedLimitMs = 1000;    // up to this the box times the exposure
// Time allowed for the box to read out a block, beyond any exposure it times.
inline constexpr std::uint32_t kReadoutAllowanceMs = 10000;

// 1. Clear (value 0 starts an exposure, value 8 keeps the exposing image).
CameraResult clearCamera(Workspace& ws, std::uint8_t value, std::uint16_t camera);
// 2. Synchronise: the one-byte reply is read and ignored.
CameraResult synchroniseCamera(Workspace& ws);
// 3. The camera-model word into the camera state.
CameraResult queryCameraModel(Workspace& ws);
// 4. A full-width field into the even (odd-line flag 0) or odd lines of the raw frame.
CameraResult readField(Workspace& ws);
// 5. The binned 376 x 290 frame, packed at the start of the raw frame.
CameraResult readBinned2x2(Workspace& ws);
// 6. The 128 x 128 focus sub-frame at the focus frame origin, packed.
CameraResult readFocusSubFrame(Workspace& ws, std::int64_t exposureMs);
// 7. Read and discard a guider frame, then clear the guider twice.
CameraResult flushGuider(Workspace& ws);
// 8. A guider frame into the guider image: each byte becomes a pixel's high byte.
CameraResult readGuiderFrame(Workspace& ws);
// Command 9: the guide-port relays (west 1, south 2, north 4, east 8; 0 all open).
CameraResult setGuidePort(Workspace& ws, std::uint8_t bits);
// Command 10: bytes to one of the box's serial ports (at most 56 a block).
CameraResult writeBoxSerial(Workspace& ws, std::uint16_t port, std::string_view text);
// Command 11: up to `length` bytes queued at a box serial port; a short reply
// is normal (nothing queued) and gives Ok with fewer bytes.
CameraResult readBoxSerial(Workspace& ws, std::uint16_t port, std::uint8_t length, std::string& reply);

}  // namespace vesperin
