#pragma once
// Guiding during a main-camera exposure, as the acquisition loop drives it.
// The guiding library implements it with its guide runs and displays; the
// loop knows only these steps and when to take them. A run without guiding
// during the exposure carries no such object.

#include <string>

namespace vesperin {

enum class ExposureGuidingKind {
    // The main camera's guiding frame, read from one field while the other
    // integrates the image; the fields change over at half time.
    SelfGuiding,
    // The guider camera: one guider pass in every pass of the exposure wait.
    GuiderCamera,
};

enum class GuidingStep { Going, Stopped };

class ExposureGuiding {
public:
    virtual ~ExposureGuiding() = default;
    virtual ExposureGuidingKind kind() const = 0;
    // The caption of the guiding window, e.g. "Guiding Info - Checking
    // Telescope"; the window opens with the first caption it is given.
    virtual void showCaption(const std::string& caption) = 0;
    // Before a frame's exposure. Self-guiding places its guiding frame and
    // takes its reference for every frame; guider guiding starts once and
    // keeps going from frame to frame. Stopped: guiding could not start (any
    // refusal was shown).
    virtual GuidingStep start() = 0;
    // One guiding pass during the wait. In a dark frame the guide frames are
    // read but nothing is moved. Stopped: the star was lost or the user
    // stopped guiding.
    virtual GuidingStep pass(bool darkFrame) = 0;
    // Self-guiding at half time: the guiding frame moves to the field that
    // was just read, and its reference is taken afresh.
    virtual void switchGuidingFrame(bool darkFrame) = 0;
    // Closes the guiding window when it is open.
    virtual void close() = 0;
    // Guiding failed, or the user aborted the exposure: the window closes and
    // every flag that armed guiding during the exposure is cleared.
    virtual void abandon() = 0;
    // End of the camera interface command: the guide-star positions and
    // flags that guiding changed are put back.
    virtual void restore() = 0;
};

}  // namespace vesperin
