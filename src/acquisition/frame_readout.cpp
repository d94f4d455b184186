/*
 * Reads one exposed frame into the raw frame buffer according to the request's readout mode. Every
 * path starts with startReadout, which sets the caption and resets the progress bar, and ends with
 * endReadout, which pumps messages and beeps if asked. This happens even when a transfer failed.
 * Interlaced mode adds a second exposure and read for the odd lines. The self-guided path instead
 * reuses the field read at half time.
 */
#include "acquisition/frame_readout.h"

#include <algorithm>
#include <string>

#include "acquisition/acquisition_pump.h"
#include "acquisition/exposure_wait.h"
#include "acquisition/field_matching.h"
#include "camera/command_block.h"
#include "camera/exposure_routines.h"

namespace vesperin {

namespace {

std::string readCaption(int remainingFrames) {
    // For example, 3 frames left gives "READ KV CAMERA (Left - 3)". Fewer than 2 gives the timing
    // note instead.
    if (remainingFrames < 2) return "READ KV CAMERA - takes 3 - 4 seconds";
    return "READ KV CAMERA (Left - " + std::to_string(remainingFrames) + ")";
}

// The second exposure of High Res(Interlaced) and its read into the odd lines.
ReadoutResult secondExposure(AcquisitionParts& parts, AcquisitionView& view, const AcquisitionRequest& request,
                             std::int64_t ms) {
    CoreWorkspace& ws = parts.ws;
    CameraSystem& cs = parts.camera;
    ReadoutResult out;
    // Both fields are selected before the keep clear and the full clear that start the second
    // exposure. The first failed clear ends the read.
    cs.state.fieldSelector = kFieldBoth;
    out.transfers = clearCamera(ws, cs, kClearKeep, kMainCamera);
    if (out.transfers == CameraResult::Ok) out.transfers = clearCamera(ws, cs, kClearFull, kMainCamera);
    if (out.transfers != CameraResult::Ok) return out;
    out.transfers = waitSecondExposure(parts, view, request.exposure, ms);
    if (out.transfers != CameraResult::Ok) return out;
    // A press during the second wait leaves the odd lines unread, and the result is marked
    // aborted.
    if (parts.state.abort) {
        out.aborted = true;
        return out;
    }
    view.setProgressCaption("READ KV CAMERA - Interlaced(2nd Exposure)");
    out.transfers = readField(ws, cs, FieldRead{kSecondExposureField, true}, ms);
    // Field matching runs only when the odd-line read succeeded and smoothing was requested.
    if (out.transfers == CameraResult::Ok && request.interlacedSmoothing)
        matchInterlacedFields(ws.images.rawFrameBuffer);
    return out;
}

void startReadout(AcquisitionParts& parts, AcquisitionView& view) {
    view.setProgressCaption(readCaption(parts.state.remainingFrames));
    parts.state.progressPosition = 0;
    view.setProgressPosition(0);
}

void endReadout(AcquisitionParts& parts, const AcquisitionRequest& request) {
    // The pump runs after the read so that a press made during it is seen.
    pollAcquisitionPump(parts);
    if (request.beepAfterExposure) parts.ws.platform.beeper.beep();
}

}  // namespace

void combineFieldLines(Plane16& frame) {
    // Rows are processed top to bottom. Each row is summed with a row below that has not yet been
    // changed, so every sum uses original values. For example, 40000 + 30000 saturates to 65535.
    for (int line = 0; line < kFullHeight - 1; ++line) {
        std::uint16_t* row = frame.data() + static_cast<std::size_t>(line) * kFullWidth;
        const std::uint16_t* below = row + kFullWidth;
        for (int x = 0; x < kFullWidth; ++x) row[x] = static_cast<std::uint16_t>(std::min(row[x] + below[x], 65535));
    }
}

ReadoutResult readOutFrame(AcquisitionParts& parts, AcquisitionView& view, const AcquisitionRequest& request,
                           std::int64_t ms) {
    CoreWorkspace& ws = parts.ws;
    CameraSystem& cs = parts.camera;
    startReadout(parts, view);
    // Interrupts are never blocked around the reads here: the option concerned
    // an old desktop platform only (see the link's legacy-platform flag).
    ReadoutResult out;
    switch (request.mode) {
        case ReadoutMode::Binned2x2:
            // The binned read, packed 376 x 290, as the dialog's own exposures give it.
            out.transfers = readBinned2x2(ws, cs, ms);
            break;
        case ReadoutMode::Binned2x1:
            out.transfers = readField(ws, cs, FieldRead{kFieldBoth, false}, ms);
            // The odd lines are interpolated only after a successful read.
            if (out.transfers == CameraResult::Ok) interpolateOddLines(ws.images.rawFrameBuffer);
            break;
        case ReadoutMode::HighResProgressive:
            out.transfers = readField(ws, cs, FieldRead{kFieldFirst, false}, ms);
            if (out.transfers != CameraResult::Ok) break;
            view.setProgressCaption("READ KV CAMERA - Interlaced");
            // The second field is read only if the first succeeded, and the lines are combined
            // only if both reads succeeded.
            out.transfers = readField(ws, cs, FieldRead{kFieldSecond, true}, ms);
            if (out.transfers == CameraResult::Ok) combineFieldLines(ws.images.rawFrameBuffer);
            break;
        case ReadoutMode::HighResInterlaced:
            out.transfers = readField(ws, cs, FieldRead{kFieldBoth, false}, ms);
            // On success the second exposure's result replaces the first read's result entirely,
            // including its aborted flag.
            if (out.transfers == CameraResult::Ok) out = secondExposure(parts, view, request, ms);
            break;
    }
    // This runs for every mode, whether or not its transfers succeeded.
    endReadout(parts, request);
    return out;
}

ReadoutResult readOutSelfGuidedFrame(AcquisitionParts& parts, AcquisitionView& view, const AcquisitionRequest& request,
                                     std::int64_t ms, const Plane16& firstHalfField) {
    CoreWorkspace& ws = parts.ws;
    startReadout(parts, view);
    // The half-time field is copied in first, so the second field's read lands on top of it.
    copyFrame(firstHalfField, ws.images.rawFrameBuffer);
    ReadoutResult out;
    out.transfers = readField(ws, parts.camera, FieldRead{kFieldSecond, true}, ms);
    if (out.transfers == CameraResult::Ok && request.interlacedSmoothing)
        matchInterlacedFields(ws.images.rawFrameBuffer);
    endReadout(parts, request);
    return out;
}

}  // namespace vesperin
