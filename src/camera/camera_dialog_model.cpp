/*
 * The camera control dialog's rules, applied straight to the settings record, the image state and
 * the camera system. Range buttons, arrows and the typed edit all write settings_.exposureCount,
 * and acceptTyped_ decides whether the next refresh may replace a value that a button or arrow has
 * just set. takePhoto checks the typed value when the dialog is left, and startGuiding builds on
 * it. A readout-mode change redoes the geometry and drops the dark frame, which keepDarkFrame
 * fills again. The preview helpers map between the half-size preview area and the sensor's
 * co-ordinates.
 */
#include "camera/camera_dialog_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "camera/camera_dialog_ids.h"

namespace vesperin {

namespace {

// The order matters: kRanges[3] is the seconds rule, which exposureRangeRule falls back to. For
// example, choosing hundredths sets the value to 5, with 500 as its largest value.
constexpr ExposureRangeRule kRanges[] = {
    {zb_id::kThousandths, ExposureUnit::Thousandths, 1000, 5},
    {zb_id::kHundredths, ExposureUnit::Hundredths, 500, 5},
    {zb_id::kTenths, ExposureUnit::Tenths, 100, 1},
    {zb_id::kSeconds, ExposureUnit::Seconds, 300, 1},
    {zb_id::kMinutes, ExposureUnit::Minutes, 90, 1},
};

// One arrow step of a count between its limits; the thumb places it directly.
int stepped(int value, DialogScroll s, int minimum, int maximum) {
    // An arrow never moves the value past a limit but leaves it where it is. The thumb is clamped:
    // position 150 with limits 1..99 gives 99. PageUp, PageDown and Other leave the value
    // unchanged.
    switch (s.step) {
        case ScrollStep::LineUp:
            return value > minimum ? value - 1 : value;
        case ScrollStep::LineDown:
            return value < maximum ? value + 1 : value;
        case ScrollStep::Thumb:
            return std::clamp(s.position, minimum, maximum);
        default:
            return value;
    }
}

// The spaces are part of each word, so keepDarkFrame can append it to a "%2d" count: 5 hundredths
// gives " 5 hundredth ". Seconds and minutes both give " second ".
const char* unitWord(ExposureUnit unit) {
    switch (unit) {
        case ExposureUnit::Hundredths:
            return " hundredth ";
        case ExposureUnit::Tenths:
            return " tenth ";
        case ExposureUnit::Thousandths:
            return " thousandth ";
        default:
            return " second ";
    }
}

}  // namespace

const char* const kCameraHelpText =
    "Select exposure range using Radio buttons on left of dialog Window \nSelect anti-smear status using "
    "checkbox\nVary exposure time using scroll arrows,and take exposure by pressing the 'Take Photo' button\n\nThe "
    "Focus mode allows repeated exposures of 0.01 to 10 seconds to be made, and displays the value of the most "
    "saturated pixel. In a starfield, altering the focus until the maximum value is returned will give a good "
    "indication of best focus.\n\nIt is posssible to use an 'slew and sum' mode, which will automatically sum images "
    "together, taking into account small amounts of drift in the telescope drive. To do this simply change the "
    "number of exposures from 1 to any value less than 100.\n\nPress Right Hand mouse button anywhere in Vesperin "
    "Window to pematurely terminate an exposure.\n\nThe delay option gives an audible 10 second countdown to the "
    "exposure start\n\nIf multiple is used to control Continuous mode Slew&Sum is disabled";

const ExposureRangeRule& exposureRangeRule(ExposureUnit unit) {
    for (const ExposureRangeRule& r : kRanges)
        if (r.unit == unit) return r;
    // A unit that is not in the table gets the seconds rule (largest value 300).
    return kRanges[3];
}

const char* previewBitmapFailureText(int code) {
    switch (code) {
        case 1:
            return "Failed to create temp bitmap";
        case 2:
            return "Unable to create temp bitmap file header";
        case 3:
            return "Unable to create temp bitmap file";
        default:
            return nullptr;
    }
}

long typedNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The loop stops as soon as the value passes 1,000,000, so "12345678" gives 1234567.
        if (value > 1000000) break;  // far past every range; no overflow
    }
    return negative ? -value : value;
}

CameraDialogModel::CameraDialogModel(CoreWorkspace& ws, CameraSystem& cs) : ws_(ws), settings_(ws.settings), cs_(cs) {
    // Each opening of the dialog clears the last measured star peak.
    cs_.state.star.peak = 0;
}

void CameraDialogModel::chooseRange(int control) {
    for (const ExposureRangeRule& r : kRanges) {
        // Only the button whose id matches applies, and the minutes rule is never chosen here.
        // Clearing acceptTyped_ keeps the next refresh from overwriting the new value with the
        // edit's old text.
        if (r.control != control || r.unit == ExposureUnit::Minutes) continue;
        settings_.exposureUnit = r.unit;
        settings_.exposureCount = static_cast<std::int16_t>(r.valueWhenChosen);
        acceptTyped_ = false;
    }
}

void CameraDialogModel::scrollExposure(DialogScroll s) {
    settings_.exposureCount =
        static_cast<std::int16_t>(stepped(settings_.exposureCount, s, exposureMinimum(), exposureMaximum()));
    // As in chooseRange, the refresh that follows must not take the edit's text in place of the
    // stepped value.
    acceptTyped_ = false;
}

void CameraDialogModel::refresh(std::string_view typedValue) {
    const long typed = typedNumber(typedValue);
    // Only 1 to maximum - 1 is taken here: in the seconds range "299" is taken but "300" is not.
    // acceptTyped_ is then set again, so only the single refresh right after a button or arrow is
    // skipped.
    if (acceptTyped_ && typed > 0 && typed < exposureMaximum())
        settings_.exposureCount = static_cast<std::int16_t>(typed);
    acceptTyped_ = true;
}

DialogExit CameraDialogModel::takePhoto(std::string_view typedValue) {
    const long typed = typedNumber(typedValue);
    // A value past the range's maximum would make an exposure the range does
    // not offer (or overflow the stored count): it is refused like an empty one.
    if (typed <= 0 || typed > exposureMaximum()) return DialogExit::Stay;
    settings_.exposureCount = static_cast<std::int16_t>(typed);
    return DialogExit::TakePhoto;
}

DialogExit CameraDialogModel::startGuiding(std::string_view typedValue, bool starPicked) {
    const DialogExit exit = takePhoto(typedValue);
    // This uses takePhoto's check and its stored value. Without a picked star the result stays
    // TakePhoto, and guiding is not asked for.
    if (exit == DialogExit::Stay || !starPicked) return exit;
    // The length is measured with the flag set to true, unlike switchShortProgressive, and the
    // geometry is redone to fit the interlaced mode.
    if (readoutMode() == ReadoutMode::HighResProgressive &&
        exposureMilliseconds(unit(), exposureValue(), true) < cs_.state.readoutTimeMs) {
        ws_.image.readoutMode = ReadoutMode::HighResInterlaced;
        setGeometry(ws_);
    }
    return DialogExit::StartGuiding;
}

void CameraDialogModel::chooseReadoutMode(ReadoutMode mode) {
    // Choosing the current mode returns early, so the dark frame is kept. Only a real change
    // clears both flags.
    if (mode == ws_.image.readoutMode) return;
    ws_.image.readoutMode = mode;
    setGeometry(ws_);
    // A dark frame of another mode does not fit the frames to come.
    cs_.options.darkFrameAvailable = false;
    cs_.options.applyDarkFrame = false;
}

int CameraDialogModel::readoutControl(ReadoutMode mode) {
    switch (mode) {
        case ReadoutMode::Binned2x1:
            return zb_id::kBinned2x1;
        case ReadoutMode::HighResProgressive:
            return zb_id::kHighResProgressive;
        case ReadoutMode::HighResInterlaced:
            return zb_id::kHighResInterlaced;
        // Binned 2x2 and any other mode map to the Binned 2x2 button.
        default:
            return zb_id::kBinned2x2;
    }
}

void CameraDialogModel::scrollExposures(DialogScroll s) {
    // The count stays between 1 and 99.
    cs_.options.numberOfExposures = stepped(cs_.options.numberOfExposures, s, 1, kMaxExposures);
}

void CameraDialogModel::scrollPause(DialogScroll s) {
    // The pause stays between 0 and 20 minutes.
    settings_.delayBetweenExposures =
        static_cast<std::int16_t>(stepped(settings_.delayBetweenExposures, s, 0, kMaxPauseMinutes));
}

bool CameraDialogModel::checked(int control) const {
    const ExposureOptions& c = cs_.options;
    // Some boxes read the settings record, others read the in-memory options. An id not listed
    // here reads as unchecked.
    switch (control) {
        case zb_id::kContinuousMode:
            return settings_.continuousMode;
        case zb_id::kDelayBeforeExposure:
            return settings_.delayBeforeExposure;
        case zb_id::kAlternativeSlew:
            return c.alternativeSlewMethod;
        case zb_id::kAverageExposures:
            return c.averageMultipleExposures;
        case zb_id::kSeriesExposure:
            return c.seriesExposure;
        case zb_id::kAutoSave:
            return settings_.autoSaveImage;
        case zb_id::kAutoRemoveDark:
            return settings_.autoRemoveDark;
        case zb_id::kAutoFlatfield:
            return c.autoApplyFlatfield;
        case zb_id::kAutoColour:
            return c.automaticColour;
        case zb_id::kPauseBetweenFrames:
            return c.pauseBetweenFrames;
        case zb_id::kApplyDarkFrame:
            return cs_.options.applyDarkFrame;
        default:
            return false;
    }
}

void CameraDialogModel::toggle(int control) {
    ExposureOptions& c = cs_.options;
    switch (control) {
        case zb_id::kContinuousMode:
            settings_.continuousMode = !settings_.continuousMode;
            break;
        case zb_id::kDelayBeforeExposure:
            settings_.delayBeforeExposure = !settings_.delayBeforeExposure;
            break;
        case zb_id::kAlternativeSlew:
            c.alternativeSlewMethod = !c.alternativeSlewMethod;
            break;
        case zb_id::kAverageExposures:
            c.averageMultipleExposures = !c.averageMultipleExposures;
            break;
        case zb_id::kSeriesExposure:
            c.seriesExposure = !c.seriesExposure;
            // autoSaveImage is forced on only when a series is switched on; switching the series
            // off leaves auto-save as it is.
            if (c.seriesExposure) settings_.autoSaveImage = true;  // a series is kept on disk
            break;
        case zb_id::kAutoSave:
            settings_.autoSaveImage = !settings_.autoSaveImage;
            break;
        case zb_id::kAutoRemoveDark:
            settings_.autoRemoveDark = !settings_.autoRemoveDark;
            break;
        case zb_id::kAutoFlatfield:
            c.autoApplyFlatfield = !c.autoApplyFlatfield;
            break;
        case zb_id::kAutoColour:
            c.automaticColour = !c.automaticColour;
            break;
        case zb_id::kPauseBetweenFrames:
            c.pauseBetweenFrames = !c.pauseBetweenFrames;
            break;
        case zb_id::kApplyDarkFrame:
            // Without a dark frame there is nothing to subtract: it stays off.
            cs_.options.applyDarkFrame = !cs_.options.applyDarkFrame && cs_.options.darkFrameAvailable;
            break;
        default:
            break;
    }
}

int CameraDialogModel::previewStretch() const {
    // The stored strength is rounded to the nearest whole number, with halves rounded away from
    // zero (2.5 shows as 3).
    return static_cast<int>(std::lround(ws_.display.displayStretchStrength));
}

void CameraDialogModel::scrollStretch(DialogScroll s) {
    int v = previewStretch();
    // PageUp jumps to 1 and PageDown to 50. After any scroll the stored strength is a whole
    // number.
    if (s.step == ScrollStep::PageUp)
        v = kMinPreviewStretch;
    else if (s.step == ScrollStep::PageDown)
        v = kMaxPreviewStretch;
    else
        v = stepped(v, s, kMinPreviewStretch, kMaxPreviewStretch);
    ws_.display.displayStretchStrength = v;
}

std::string CameraDialogModel::cameraModeText() const {
    const bool several = numberOfExposures() != 1;
    // Continuous mode is checked first, so an armed self-guide shows only outside it. A count
    // other than 1 changes the wording.
    if (settings_.continuousMode) return several ? "Series Imaging" : "Continuous Imaging";
    if (cs_.options.guidingDuringExposure) return "Selfguide Next Image";
    return several ? "Auto Merging" : "Single Image";
}

std::string CameraDialogModel::darkText() const {
    // The description is shown only while a dark frame is available and the description is not
    // empty.
    return cs_.options.darkFrameAvailable && !cs_.options.darkDescription.empty() ? cs_.options.darkDescription
                                                                                  : kNoDarkFrameText;
}

const char* CameraDialogModel::guidingMethodText() const {
    return settings_.guidingMode == GuidingMode::AoUnit ? "AO Unit" : "Telescope Drives";
}

bool CameraDialogModel::dialogExposuresAllowed() const {
    // For example, 120 seconds is allowed, but any minutes value is not.
    return unit() != ExposureUnit::Minutes && exposureValue() < kDialogExposureCountLimit;
}

void CameraDialogModel::switchShortProgressive() {
    if (readoutMode() == ReadoutMode::HighResProgressive &&
        exposureMilliseconds(unit(), exposureValue(), false) < cs_.state.readoutTimeMs) {
        ws_.image.readoutMode = ReadoutMode::HighResInterlaced;
        setGeometry(ws_);
    }
}

ExposureRequest CameraDialogModel::exposureRequest(bool darkFrame) const {
    // A dark frame is never dark-subtracted; a light frame is only when "Apply Dark Frame" is on.
    return ExposureRequest{{unit(), exposureValue()}, readoutMode(), !darkFrame && cs_.options.applyDarkFrame};
}

void CameraDialogModel::keepDarkFrame() {
    const std::size_t pixels = static_cast<std::size_t>(ws_.geometry.width) * ws_.geometry.height;
    // This copies width × height pixels of the current geometry, so the dark frame buffer must
    // hold at least that many.
    std::copy_n(ws_.images.rawFrameBuffer.begin(), pixels, cs_.darkFrame.begin());
    char count[16];
    // "%2d" pads single digits: 5 gives " 5", while 300 gives "300".
    std::snprintf(count, sizeof count, "%2d", exposureValue());
    cs_.options.darkDescription = std::string(count) + unitWord(unit());
    cs_.options.darkFrameAvailable = true;
}

bool CameraDialogModel::insidePreview(int x, int y) {
    // The edges themselves are outside: x = 14 or y = 380 returns false.
    return x > kPreviewLeft && x < kPreviewRight && y > kPreviewTop && y < kPreviewBottom;
}

bool CameraDialogModel::pointerMoved(int x, int y) {
    if (!insidePreview(x, y)) return false;
    // For example, the client point (114, 190) is (100, 100) in the preview. For a full-size image
    // that becomes (200, 200), read at row 200 of kFullWidth pixels.
    int px = x - kPreviewLeft, py = y - kPreviewTop;
    int width = kBinnedWidth;
    if (ws_.geometry.width != kBinnedWidth) {
        // The preview shows a full-size image at half size.
        px *= 2;
        py *= 2;
        width = kFullWidth;
    }
    pointer_ = {px, py, ws_.images.rawFrameBuffer[static_cast<std::size_t>(py) * width + px]};
    return true;
}

const std::uint16_t* previewFrame(const CoreWorkspace& ws, std::uint16_t* scratch) {
    const std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    // A binned image is returned as it is, and scratch is not touched.
    if (ws.geometry.width == kBinnedWidth) return raw;
    for (int y = 0; y < kBinnedHeight; ++y) {
        const std::uint16_t* top = raw + static_cast<std::size_t>(2 * y) * kFullWidth;
        const std::uint16_t* bottom = top + kFullWidth;
        std::uint16_t* out = scratch + static_cast<std::size_t>(y) * kBinnedWidth;
        for (int x = 0; x < kBinnedWidth; ++x)
            out[x] = static_cast<std::uint16_t>((top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1]) / 4);
    }
    return scratch;
}

PreviewCross CameraDialogModel::cross(bool starPicked, int starX, int starY) {
    if (!starPicked) return {};
    // Star co-ordinates are halved and then offset: a star at (200, 100) draws at (114, 140).
    return {true, starX / 2 + kPreviewLeft, starY / 2 + kPreviewTop};
}

}  // namespace vesperin
