#pragma once
// The readout of one frame in the acquisition loop, by readout mode: both
// fields of one exposure (Progressive), a second exposure for the odd lines
// (Interlaced), both fields summed with the odd lines interpolated (Binned
// 2x1), or the binned read (Binned 2x2).

#include <cstdint>

#include "acquisition/acquisition_request.h"
#include "acquisition/acquisition_view.h"
#include "camera/camera_operations.h"

namespace vesperin {

// The second field's selector in the loop's High Res(Interlaced) read.
inline constexpr std::uint8_t kSecondExposureField = 0x83;

struct ReadoutResult {
    CameraResult transfers = CameraResult::Ok;  // the first failure; the frame is not new then
    bool aborted = false;                       // a press during the second exposure: the odd lines were not read
    bool complete() const { return transfers == CameraResult::Ok && !aborted; }
};

// Reads the frame of an exposure of `ms` into the raw frame buffer.
ReadoutResult readOutFrame(AcquisitionParts& parts, AcquisitionView& view, const AcquisitionRequest& request,
                           std::int64_t ms);

// The readout of a self-guided exposure: the even lines are the first half's
// field, read at half time into `firstHalfField`; the second field, which
// integrated during the second half, is read into the odd lines and matched
// to the first when "Interlaced Images Smoothing" is on.
ReadoutResult readOutSelfGuidedFrame(AcquisitionParts& parts, AcquisitionView& view, const AcquisitionRequest& request,
                                     std::int64_t ms, const Plane16& firstHalfField);

// High Res(Progressive): each line 0 to 578 becomes itself plus the line below,
// saturating; line 579 keeps what it held.
void combineFieldLines(Plane16& frame);

}  // namespace vesperin
