/*
 * Turns each camera operation into one encoded command block, written over the link. For queries
 * and image reads, a reply is then read into the link's input buffer. The helpers do the
 * transfers: send and receive set the link's transfer count and map link outcomes to CameraResult,
 * and requestImage picks command 2 or 3 and sets the reply timeout. The public operations chain
 * steps with firstFailure, so the earliest failure is returned while later steps still run. They
 * then unpack little-endian 16-bit samples or guider bytes into the workspace image buffers.
 */
#include "camera/camera_operations.h"

#include <algorithm>
#include <cstdio>

#include "camera/command_block.h"
#include "core/messages.h"

namespace vesperin {

namespace {

inline constexpr std::uint32_t kReplyTimeoutMs = 2000;

CameraResult send(CameraSystem& cs, CoreWorkspace& ws, int count) {
    // The caller has already encoded the block, since the count argument is the encoder's return
    // value; without a backend only the write is skipped.
    if (!cs.backend) return CameraResult::WriteFailed;
    cs.link.transferCount = count;
    return writeCommandBlock(cs.link, *cs.backend, ws.platform.messenger).ok() ? CameraResult::Ok
                                                                               : CameraResult::WriteFailed;
}

CameraResult receive(CameraSystem& cs, CoreWorkspace& ws, std::size_t count, std::uint32_t timeoutMs) {
    if (!cs.backend) return CameraResult::ReadFailed;
    cs.link.transferCount = static_cast<int>(count);
    // The link reads up to transferCount bytes into inputBuffer and records bytesRead; any result
    // other than Ok or ShortRead ends as ReadFailed.
    LinkTransfer t = readDataBlock(cs.link, *cs.backend, ws.platform.messenger, timeoutMs);
    switch (t.result) {
        case LinkResult::Ok: return CameraResult::Ok;
        case LinkResult::ShortRead: return CameraResult::ShortRead;
        case LinkResult::Failed: break;
    }
    return CameraResult::ReadFailed;
}

// An image block that arrived short leaves stale bytes behind its end; say so once.
CameraResult receiveImage(CameraSystem& cs, CoreWorkspace& ws, std::size_t count, std::uint32_t timeoutMs) {
    CameraResult r = receive(cs, ws, count, timeoutMs);
    if (r == CameraResult::ShortRead) {
        char text[96];
        std::snprintf(text, sizeof text, "Short read from ZEBIO: %u of %u bytes\n",
                      static_cast<unsigned>(cs.link.bytesRead), static_cast<unsigned>(count));
        showMessage(ws.platform.messenger, kCallerTextMessage, text);
    }
    return r;
}

std::uint16_t sampleAt(const ZeroedVector<std::uint8_t>& in, std::size_t i) {
    // Sample i is the little-endian byte pair at 2i and 2i+1: bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(in[2 * i] | (in[2 * i + 1] << 8));
}

// Sends the read of `window` timed by the box (command 2) up to one second, else at once (command 3).
CameraResult requestImage(CameraSystem& cs, CoreWorkspace& ws, std::uint8_t selector, std::uint16_t camera,
                          const ImageWindow& window, std::int64_t exposureMs, std::uint32_t& timeoutMs) {
    // Example: 700 ms sends command 2 with delay 700 and a 10700 ms timeout; 5000 ms sends command
    // 3 with a 10000 ms timeout. A negative exposure gives delay 0.
    if (exposureMs <= kBoxTimedLimitMs) {
        auto delay = static_cast<std::uint16_t>(std::max<std::int64_t>(0, exposureMs));
        timeoutMs = delay + kReadoutAllowanceMs;
        return send(cs, ws, encodeDelayedRead(cs.link.commandBlock, selector, camera, window, delay));
    }
    timeoutMs = kReadoutAllowanceMs;
    return send(cs, ws, encodeImmediateRead(cs.link.commandBlock, selector, camera, window));
}

ImageWindow guiderWindow() { return ImageWindow{0, 0, kGuiderWidth, kGuiderHeight, 1, 1}; }

}  // namespace

CameraResult clearCamera(CoreWorkspace& ws, CameraSystem& cs, std::uint8_t value, std::uint16_t camera) {
    return send(cs, ws, encodeClear(cs.link.commandBlock, value, camera));
}

CameraResult clearCameraUntil(CoreWorkspace& ws, CameraSystem& cs, std::uint8_t value, std::uint16_t camera,
                              std::uint32_t gapMs, std::uint32_t untilMs) {
    if (!cs.backend) return CameraResult::WriteFailed;
    cs.link.transferCount = encodeClear(cs.link.commandBlock, value, camera);
    return writeCommandBlockRun(cs.link, *cs.backend, ws.platform.messenger, ws.platform.clock, gapMs, untilMs).ok()
               ? CameraResult::Ok
               : CameraResult::WriteFailed;
}

CameraResult synchroniseCamera(CoreWorkspace& ws, CameraSystem& cs) {
    CameraResult r = send(cs, ws, encodeSynchronise(cs.link.commandBlock));
    // The reply is read even when the write failed; firstFailure still returns the write's
    // failure.
    return firstFailure(r, receive(cs, ws, 1, kReplyTimeoutMs));
}

CameraResult queryCameraModel(CoreWorkspace& ws, CameraSystem& cs) {
    CameraResult r = send(cs, ws, encodeModelQuery(cs.link.commandBlock));
    r = firstFailure(r, receive(cs, ws, 2, kReplyTimeoutMs));
    // The word is taken from the first two buffer bytes whatever r is, so the caller must check r
    // before trusting it.
    cs.state.cameraModelWord = sampleAt(cs.link.inputBuffer, 0);
    return r;
}

CameraResult readField(CoreWorkspace& ws, CameraSystem& cs, FieldRead field, std::int64_t exposureMs) {
    ImageWindow w{0, 0, kFullWidth, kBinnedHeight, 1, 1};
    std::uint32_t timeout = 0;
    cs.state.fieldSelector = field.selector;
    CameraResult r = requestImage(cs, ws, field.selector, kMainCamera, w, exposureMs, timeout);
    r = firstFailure(r, receiveImage(cs, ws, kFieldBytes, timeout));
    // Whatever the buffer holds is copied, as the box's data always was; the
    // result tells the caller whether it is new.
    auto& frame = ws.images.rawFrameBuffer;
    const int firstLine = field.oddLines ? 1 : 0;
    for (int line = 0; line < kBinnedHeight; ++line) {
        std::size_t dst = static_cast<std::size_t>(firstLine + 2 * line) * kFullWidth;
        std::size_t src = static_cast<std::size_t>(line) * kFullWidth;
        for (int x = 0; x < kFullWidth; ++x) frame[dst + x] = sampleAt(cs.link.inputBuffer, src + x);
    }
    return r;
}

CameraResult readBinned2x2(CoreWorkspace& ws, CameraSystem& cs, std::int64_t exposureMs) {
    cs.state.fieldSelector = kFieldBoth;
    // Horizontal binning 2 over the full width gives the 376 x 290 block of kBinnedFieldBytes,
    // unpacked contiguously from frame index 0.
    ImageWindow w{0, 0, kFullWidth, kBinnedHeight, 2, 1};
    std::uint32_t timeout = 0;
    CameraResult r = requestImage(cs, ws, kFieldBoth, kMainCamera, w, exposureMs, timeout);
    r = firstFailure(r, receiveImage(cs, ws, kBinnedFieldBytes, timeout));
    auto& frame = ws.images.rawFrameBuffer;
    for (std::size_t i = 0; i < kBinnedPixels; ++i) frame[i] = sampleAt(cs.link.inputBuffer, i);
    return r;
}

CameraResult readFocusSubFrame(CoreWorkspace& ws, CameraSystem& cs, std::uint8_t selector, std::int64_t exposureMs) {
    // The origin comes from the camera state and is narrowed to 16 bits; the 128 x 128 window is
    // packed at the start of the raw frame.
    ImageWindow w{static_cast<std::uint16_t>(cs.state.focusFrameX), static_cast<std::uint16_t>(cs.state.focusFrameY),
                  kFocusSize, kFocusSize, 1, 1};
    std::uint32_t timeout = 0;
    cs.state.fieldSelector = selector;
    CameraResult r = requestImage(cs, ws, selector, kMainCamera, w, exposureMs, timeout);
    r = firstFailure(r, receiveImage(cs, ws, kFocusFrameBytes, timeout));
    auto& frame = ws.images.rawFrameBuffer;
    for (std::size_t i = 0; i < kFocusPixels; ++i) frame[i] = sampleAt(cs.link.inputBuffer, i);
    return r;
}

CameraResult flushGuider(CoreWorkspace& ws, CameraSystem& cs) {
    // The guider frame is read into the input buffer and left there unused; both clears run even
    // after an earlier failure.
    CameraResult r = send(cs, ws, encodeImmediateRead(cs.link.commandBlock, kFieldBoth, kGuiderCamera, guiderWindow()));
    r = firstFailure(r, receiveImage(cs, ws, kGuiderFrameBytes, kReadoutAllowanceMs));
    r = firstFailure(r, clearCamera(ws, cs, kClearFull, kGuiderCamera));
    return firstFailure(r, clearCamera(ws, cs, kClearFull, kGuiderCamera));
}

CameraResult readGuiderFrame(CoreWorkspace& ws, CameraSystem& cs) {
    CameraResult r = send(cs, ws, encodeImmediateRead(cs.link.commandBlock, kFieldBoth, kGuiderCamera, guiderWindow()));
    r = firstFailure(r, receiveImage(cs, ws, kGuiderFrameBytes, kReadoutAllowanceMs));
    // The target buffer is chosen by guiderImageIndex modulo 3: index 4 writes buffer 1.
    auto& image = ws.images.guideFrameBuffers[static_cast<std::size_t>(cs.options.guiderImageIndex % 3)];
    for (std::size_t i = 0; i < kGuiderPixels; ++i)
        image[i] = static_cast<std::uint16_t>(cs.link.inputBuffer[i] << 8);
    return r;
}

CameraResult setGuidePort(CoreWorkspace& ws, CameraSystem& cs, std::uint8_t bits) {
    return send(cs, ws, encodeGuidePort(cs.link.commandBlock, bits));
}

CameraResult writeBoxSerial(CoreWorkspace& ws, CameraSystem& cs, std::uint16_t port, std::string_view text) {
    auto count = encodeSerialWrite(cs.link.commandBlock, port, text);
    if (!count) return CameraResult::TextTooLong;
    return send(cs, ws, *count);
}

CameraResult readBoxSerial(CoreWorkspace& ws, CameraSystem& cs, std::uint16_t port, std::uint8_t length, std::string& reply) {
    CameraResult r = send(cs, ws, encodeSerialRead(cs.link.commandBlock, port, length));
    CameraResult got = receive(cs, ws, length, kReplyTimeoutMs);
    // The reply keeps exactly the bytes received, so a short read yields a shorter string and is
    // mapped to Ok; a failed write still wins.
    reply.assign(reinterpret_cast<const char*>(cs.link.inputBuffer.data()), cs.link.bytesRead);
    return firstFailure(r, got == CameraResult::ShortRead ? CameraResult::Ok : got);
}

}  // namespace vesperin
