#include "processing/colour_synthesis.h"

#include <cmath>
#include <string>

#include "core/background_level.h"
#include "core/label_marker.h"
#include "processing/colour_calculation.h"
#include "processing/colour_post_processing.h"
#include "processing/contrast_stretch.h"
#include "processing/convolution.h"
#include "processing/history.h"
#include "processing/light_pollution.h"
#include "processing/stretch_tables.h"
#include "processing/unsharp.h"

namespace vesperin {

namespace {

// A synthesis runs to its end once started: the passes of its chain show
// their progress but are never cancelled half way.
class UninterruptedProgress : public Progress {
public:
    explicit UninterruptedProgress(Progress& shown) : shown_(shown) {}
    void begin(const std::string& title) override { shown_.begin(title); }
    void step(int done, int total) override { shown_.step(done, total); }
    void end() override { shown_.end(); }
    bool cancelRequested() override { return false; }

private:
    Progress& shown_;
};

double stretchPower(const ColourSynthesisOptions& o) {
    switch (o.stretch) {
        case ColourStretch::Weak:
            return 2.0;
        case ColourStretch::Strong:
            return 18.0;
        default:
            return o.userPower;
    }
}

void stretchLuminance(CoreWorkspace& ws, const ColourSynthesisOptions& o, Progress& progress) {
    ws.display.displayBlackLevel = colourBackgroundLevel(ws);
    // The background removal applies its own table once; the same table then
    // goes over the image a second time. A level of 2 or less removes nothing,
    // and then there is no table of its own to apply again.
    if (o.removeBackground && removeBackground(ws, progress) == StretchOutcome::Applied)
        contrastStretchPass(ws, progress);
    const double power = stretchPower(o);
    fillColourStretch(ws.images.stretchLookupTable, power);
    appendHistory(ws, "Non-Linear Stretch : power " + std::to_string(static_cast<int>(std::trunc(power))));
    contrastStretchPass(ws, progress);
}

}  // namespace

ColourSynthesisOptions colourSynthesisOptions(const SettingsRecord& s, bool daylightImage) {
    ColourSynthesisOptions o;
    o.daylightImage = daylightImage;
    o.lightPollutionCorrection = s.lightPollutionCorrection;
    o.colourSmoothing = s.colourSmoothingFilter;
    o.irFilterUsed = s.irFilterUsed;
    o.colourWeight = s.colourWeight;
    o.stretch = s.weakStretch       ? ColourStretch::Weak
                : s.strongStretch   ? ColourStretch::Strong
                : s.userAutoStretch ? ColourStretch::User
                                    : ColourStretch::None;
    o.userPower = s.userAutoStretchValue;
    o.removeBackground = s.colourRemoveBackground;
    o.highPassLowPower = s.colourHighPassLowPower;
    o.unsharpMask = s.colourUnsharpMask;
    o.unsharpDiameter = s.unsharpDiameter;
    o.unsharpPower = s.unsharpPower;
    o.antiAlias = s.applyAntiAlias;
    o.pixelOffset = s.pixelOffset;
    o.lineOffset = s.lineOffset;
    return o;
}

void storeColourSynthesisOptions(SettingsRecord& s, const ColourSynthesisOptions& o) {
    s.lightPollutionCorrection = o.lightPollutionCorrection;
    s.colourSmoothingFilter = o.colourSmoothing;
    s.irFilterUsed = o.irFilterUsed;
    s.weakStretch = o.stretch == ColourStretch::Weak;
    s.strongStretch = o.stretch == ColourStretch::Strong;
    s.userAutoStretch = o.stretch == ColourStretch::User;
    s.userAutoStretchValue = static_cast<std::int16_t>(o.userPower);
    s.colourRemoveBackground = o.removeBackground;
    s.colourHighPassLowPower = o.highPassLowPower;
    s.colourUnsharpMask = o.unsharpMask;
    s.unsharpDiameter = static_cast<std::int16_t>(o.unsharpDiameter);
    s.unsharpPower = static_cast<std::int16_t>(o.unsharpPower);
    s.applyAntiAlias = o.antiAlias;
}

void colourCalculationAndRepair(CoreWorkspace& ws, const ColourSynthesisOptions& o, Progress& progress) {
    const ColourWeightSet weights = colourWeightSet(o.irFilterUsed, o.daylightImage || o.colourWeight);
    progress.begin(kColourCalculationTitle);
    progress.step(0, 579);
    colourCalculation(ws, weights, MosaicPhase{o.pixelOffset ? 1 : 0, o.lineOffset ? 1 : 0}, progress);
    colourPostProcessing(ws, hasLabelMarker(ws) ? 10 : 0, o.colourSmoothing);
    progress.end();
}

SynthesisResult synthesizeColourImage(CoreWorkspace& ws, const ColourSynthesisOptions& o, Progress& shown) {
    if (ws.image.colourImage) return SynthesisResult::AlreadyColour;
    UninterruptedProgress progress(shown);
    colourCalculationAndRepair(ws, o, progress);
    // The colour balance keeps no levels between its runs (each starts from its
    // defaults), so there is nothing of it to reset here.
    ws.image.colourImage = true;
    if (o.lightPollutionCorrection) correctLightPollution(ws);
    // From here on the raw frame holds the luminance, no longer the mosaic.
    copyFrame(ws.images.filterScratchBuffer, ws.images.rawFrameBuffer);
    if (o.stretch != ColourStretch::None) stretchLuminance(ws, o, progress);
    if (o.highPassLowPower) highPassLowPower(ws);
    if (o.unsharpMask) unsharpMask(ws, o.unsharpDiameter, o.unsharpPower);
    if (o.antiAlias) antiAlias(ws, progress);
    return SynthesisResult::Done;
}

}  // namespace vesperin
