/*
 * Builds an acquisition request by copying the user's choices field by field from the settings
 * record, the camera dialog's options and the files state, plus the readout mode and picked star
 * the caller passes.
 */
#include "acquisition/acquisition_request.h"

namespace vesperin {

std::time_t systemWallClock() { return std::time(nullptr); }

AcquisitionRequest acquisitionRequestFrom(const SettingsRecord& settings, const ExposureOptions& options,
                                          ReadoutMode mode, const FilesState& files, int starX, int starY) {
    // Fields not set here keep their defaults: continuousRuns stays 0, so no run count ends
    // continuous mode; colourOptions stays empty and darkFrame false.
    AcquisitionRequest r;
    r.exposure = ExposureSetting{settings.exposureUnit, settings.exposureCount};
    r.mode = mode;
    r.frames = options.numberOfExposures;
    r.continuous = settings.continuousMode;
    r.countdown = settings.delayBeforeExposure;
    r.pauseMinutes = settings.delayBetweenExposures;
    r.alternativeCombination = options.alternativeSlewMethod;
    r.average = options.averageMultipleExposures;
    r.starX = starX;
    r.starY = starY;
    r.autoDark = settings.autoRemoveDark;
    r.darkFileName = files.darkFrameFile;
    r.autoColour = options.automaticColour;
    r.autoSave = settings.autoSaveImage;
    r.beepAfterExposure = settings.beepAfterExposure;
    r.interlacedSmoothing = settings.interlacedSmoothing;
    r.blockInterrupts = settings.disableInterruptsDuringDownload;
    return r;
}

}  // namespace vesperin
