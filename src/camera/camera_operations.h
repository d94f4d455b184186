#pragma once
// The camera operations built on the box's command blocks: clear, synchronise,
// model query, the image reads of both heads, the guide port and the box's
// serial ports. Every one writes one block and, where stated, reads the reply.

#include <cstdint>
#include <string>
#include <string_view>

#include "camera/camera_system.h"
#include "core/core_workspace.h"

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
CameraResult clearCamera(CoreWorkspace& ws, CameraSystem& cs, std::uint8_t value, std::uint16_t camera);
// 2. Synchronise: the one-byte reply is read and ignored.
CameraResult synchroniseCamera(CoreWorkspace& ws, CameraSystem& cs);
// 3. The camera-model word into the camera state.
CameraResult queryCameraModel(CoreWorkspace& ws, CameraSystem& cs);
// Which field a full-width read asks for and where its lines land.
struct FieldRead {
    std::uint8_t selector = 3;  // 1 first field, 2 second, 3 both summed (kField*)
    bool oddLines = false;      // the lines land on frame lines 1, 3, 5, ... instead of 0, 2, 4, ...
};

// 4. A full-width field into the even or odd lines of the raw frame; the box
// times the exposure when `exposureMs` is one second or less.
CameraResult readField(CoreWorkspace& ws, CameraSystem& cs, FieldRead field, std::int64_t exposureMs);
// 5. The binned 376 x 290 frame, packed at the start of the raw frame.
CameraResult readBinned2x2(CoreWorkspace& ws, CameraSystem& cs, std::int64_t exposureMs);
// 6. The 128 x 128 focus sub-frame at the focus frame origin, packed; `selector`
// is the field the read asks for.
CameraResult readFocusSubFrame(CoreWorkspace& ws, CameraSystem& cs, std::uint8_t selector, std::int64_t exposureMs);
// 7. Read and discard a guider frame, then clear the guider twice.
CameraResult flushGuider(CoreWorkspace& ws, CameraSystem& cs);
// 8. A guider frame into the guider image: each byte becomes a pixel's high byte.
CameraResult readGuiderFrame(CoreWorkspace& ws, CameraSystem& cs);
// Command 9: the guide-port relays (west 1, south 2, north 4, east 8; 0 all open).
CameraResult setGuidePort(CoreWorkspace& ws, CameraSystem& cs, std::uint8_t bits);
// Command 10: bytes to one of the box's serial ports (at most 56 a block).
CameraResult writeBoxSerial(CoreWorkspace& ws, CameraSystem& cs, std::uint16_t port, std::string_view text);
// Command 11: up to `length` bytes queued at a box serial port; a short reply
// is normal (nothing queued) and gives Ok with fewer bytes.
CameraResult readBoxSerial(CoreWorkspace& ws, CameraSystem& cs, std::uint16_t port, std::uint8_t length, std::string& reply);

}  // namespace vesperin
