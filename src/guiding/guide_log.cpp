/*
 * Writes the guide log as plain text lines. open truncates the file and writes the header. Each
 * section starts with a blank line, its set-up lines and its column line, and each calibration or
 * guiding step becomes one comma-separated line built by CsvLine. Every write goes through line,
 * which does nothing while no file is open and flushes after each line. Numbers go through
 * to_chars, so a decimal point is written whatever the locale.
 */
#include "guiding/guide_log.h"

#include <charconv>
#include <string_view>

namespace vesperin {

namespace {

// The log version of the layout the viewers read.
constexpr const char* kLogVersion = "2.5";

constexpr const char* kCalibrationColumns = "Direction,Step,dx,dy,x,y,Dist";
constexpr const char* kGuidingColumns =
    "Frame,Time,mount,dx,dy,RARawDistance,DECRawDistance,RAGuideDistance,DECGuideDistance,RADuration,"
    "RADirection,DECDuration,DECDirection,XStep,YStep,StarMass,SNR,ErrorCode,ErrorDescription";

// A number with a point and `decimals` places, whatever the locale (a desktop
// locale with a decimal comma would break every comma-separated line).
std::string fixed(double v, int decimals) {
    char buffer[400];  // room for any double in fixed notation
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    // On a conversion error the field is written as "0", not as a cut-off number.
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    // A value that rounds to zero is written as zero, never "-0.000".
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// Fields joined by commas, empty ones included.
class CsvLine {
public:
    CsvLine& operator<<(std::string_view field) {
        // A comma goes before every field but the first, so an empty field still takes its place:
        // "a", an empty field and "b" give "a,,b".
        if (fields_++ > 0) text_ += ',';
        text_ += field;
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    int fields_ = 0;
};

std::string pixels(double v) { return fixed(v, 3); }

std::string whole(double v) { return fixed(v, 0); }

std::string quoted(const std::string& text) {
    std::string q = "\"";
    // Quotes inside the text are doubled, so a"b is written as "a""b".
    for (char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

const char* directionName(char d) {
    switch (d) {
        case 'W':
            return "West";
        case 'E':
            return "East";
        case 'N':
            return "North";
        case 'S':
            return "South";
        default:
            // Any other code, 'B' included, is logged as a backlash step.
            return "Backlash";
    }
}

// A zero direction means no move and leaves the field empty.
std::string direction(char d) { return d ? std::string(1, d) : std::string(); }

std::string pixelScale(double scale) {
    // A scale of zero or less, the unknown case, is written as N/A.
    return "Pixel scale = " + (scale > 0 ? fixed(scale, 2) + " arc-sec/px" : std::string("N/A")) + ", Binning = 1";
}

std::string camera(const GuideLogSetup& s) {
    return "Camera = " + s.camera + ", full size = " + std::to_string(s.frameWidth) + " x " +
           std::to_string(s.frameHeight);
}

std::string positions(const GuideLogSetup& s) {
    return "Lock position = " + pixels(s.lockX) + ", " + pixels(s.lockY) + ", Star position = " + pixels(s.starX) +
           ", " + pixels(s.starY);
}

std::string axisComplete(const char* axis, double angleDeg, double rate) {
    return std::string(axis) + " calibration complete. Angle = " + fixed(angleDeg, 1) +
           " deg, Rate = " + fixed(rate, 3) + " px/sec, Parity = N/A";
}

}  // namespace

bool GuideLog::open(const std::filesystem::path& path, const std::string& startedAt) {
    // Closing first means a second open ends the earlier file. Binary mode keeps each line ending
    // a bare newline on every platform.
    close();
    out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out_.is_open()) return false;
    path_ = path;
    line(std::string("VESPERIN_C version ") + VESPERIN_VERSION + ", Log version " + kLogVersion + ". Log enabled at " +
         startedAt);
    // The result reflects the header write as well as the open.
    return static_cast<bool>(out_);
}

void GuideLog::line(const std::string& text) {
    if (!out_.is_open()) return;
    out_ << text << '\n';
    out_.flush();
}

void GuideLog::calibrationBegins(const GuideLogSetup& setup, const std::string& at) {
    line("");
    line("Calibration Begins at " + at);
    line(pixelScale(setup.pixelScale));
    line(camera(setup));
    line("Exposure = " + whole(setup.exposureMs) + " ms");
    line("Mount = " + setup.mount);
    line(positions(setup));
    line(kCalibrationColumns);
}

void GuideLog::calibrationStep(const CalibrationLogStep& s) {
    CsvLine l;
    l << directionName(s.direction) << std::to_string(s.step) << pixels(s.dx) << pixels(s.dy) << pixels(s.x)
      << pixels(s.y) << pixels(s.dist);
    line(l.text());
}

// The time is not written; the section is dated only by calibrationBegins.
void GuideLog::calibrationEnds(const GuideLogSetup& result, const std::string&) {
    line(axisComplete("West", result.raAngleDeg, result.raRate));
    line(axisComplete("North", result.decAngleDeg, result.decRate));
    line("Calibration complete, mount = " + result.mount + ".");
}

void GuideLog::calibrationFailed(const std::string& why, const std::string& at) {
    // An event line: every reader passes over it, wherever it stands.
    line("INFO: Calibration failed at " + at + ", " + why);
}

void GuideLog::guidingBegins(const GuideLogSetup& setup, const std::string& at) {
    guiding_ = true;
    line("");
    line("Guiding Begins at " + at);
    line("Dither = none");
    line(pixelScale(setup.pixelScale));
    line(camera(setup));
    line("Exposure = " + whole(setup.exposureMs) + " ms");
    line("Mount = " + setup.mount + ", connected, guiding enabled, xAngle = " + fixed(setup.raAngleDeg, 1) +
         ", xRate = " + fixed(setup.raRate, 3) + ", yAngle = " + fixed(setup.decAngleDeg, 1) +
         ", yRate = " + fixed(setup.decRate, 3) + ", parity = ?/?");
    if (!setup.parameters.empty()) line(setup.parameters);
    line(positions(setup));
    line(kGuidingColumns);
}

void GuideLog::guideStep(const GuideLogStep& s) {
    CsvLine l;
    l << std::to_string(s.frame) << fixed(s.timeS, 3);
    if (s.errorCode != 0) {
        // A dropped frame: nothing measured, nothing moved; only its star is told.
        l << "\"DROP\"";
        // Twelve empty fields fill dx through YStep, so StarMass, SNR and the error code still
        // land in their own columns.
        for (int i = 0; i < 12; ++i) l << "";
    } else {
        l << (s.mount == 'A' ? "\"AO\"" : "\"Mount\"") << pixels(s.dx) << pixels(s.dy) << pixels(s.raRaw)
          << pixels(s.decRaw) << pixels(s.raGuide) << pixels(s.decGuide) << std::to_string(s.raDurationMs)
          << direction(s.raDirection) << std::to_string(s.decDurationMs) << direction(s.decDirection)
          << (s.xStep ? std::to_string(*s.xStep) : "") << (s.yStep ? std::to_string(*s.yStep) : "");
    }
    l << whole(s.starMass) << fixed(s.snr, 2) << std::to_string(s.errorCode);
    // The description column is written only for a dropped frame; a good frame's line ends at the
    // error code.
    if (s.errorCode != 0) l << quoted(s.errorText);
    line(l.text());
}

void GuideLog::info(const std::string& text) { line("INFO: " + text); }

void GuideLog::guidingEnds(const std::string& at) {
    guiding_ = false;
    line("Guiding Ends at " + at);
}

void GuideLog::close() {
    if (out_.is_open()) out_.close();
    guiding_ = false;
}

std::string guideLogFileName(const std::string& dateTimeForName) {
    // The caller supplies the time text; only the prefix and the extension are added here.
    return "vesperin_GuideLog_" + dateTimeForName + ".txt";
}

}  // namespace vesperin
