#pragma once
// The guide log: one text file per guiding run (and per training) in the
// autosave folder, laid out as the guide logs that the common log viewers and
// analysis scripts read: a header, a calibration section for a training, and
// a guiding section of one comma-separated line per pass between its
// "Guiding Begins" and "Guiding Ends" lines. Every line is flushed as it is
// written, so a run that ends badly still leaves a readable log.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vesperin {

// What the header and the section openings tell about the set-up. Times
// ("at") are the wall time as "YYYY-MM-DD HH:MM:SS".
struct GuideLogSetup {
    std::string camera = "Guider";   // "Guider" or "Main camera"
    std::string mount = "Guide port"; // "Guide port", "LX200" or "AO unit"
    double exposureMs = 1000;
    double pixelScale = 0;           // arc-seconds per pixel; 0 when unknown
    int frameWidth = 500, frameHeight = 290;
    double lockX = 0, lockY = 0;     // the reference, pixels
    double starX = 0, starY = 0;     // the star when the section begins
    // Calibration as the corrections use it: angles of the RA and Dec axes
    // on the sensor in degrees, rates in pixels per second.
    double raAngleDeg = 0, decAngleDeg = 90;
    double raRate = 0, decRate = 0;
    // What the corrections use (dead bands, backlash), as lines of
    // "key = value, ..." such as "X guide algorithm = Dead band, Minimum move = 0.050".
    std::string parameters;
};

struct CalibrationLogStep {
    char direction = 'W';  // 'W', 'E', 'N', 'S', or 'B' (backlash) as the logs name them
    int step = 0;          // 0-based within its direction
    double dx = 0, dy = 0; // from where the direction began, pixels
    double x = 0, y = 0;   // the star, pixels
    double dist = 0;       // sqrt(dx² + dy²)
};

struct GuideLogStep {
    int frame = 0;
    double timeS = 0;             // since the section began
    char mount = 'M';             // 'M' mount, 'A' AO unit
    double dx = 0, dy = 0;        // measured minus reference on the sensor, pixels
    double raRaw = 0, decRaw = 0;     // the same on the mount's axes
    double raGuide = 0, decGuide = 0; // what the correction acted on
    int raDurationMs = 0;
    char raDirection = 0;         // 'E', 'W' or 0 for no move
    int decDurationMs = 0;
    char decDirection = 0;        // 'N', 'S' or 0
    std::optional<int> xStep, yStep;  // AO steps, when the AO unit guides
    double starMass = 0;
    double snr = 0;
    // 0 fine; any other code drops the frame: its line names no mount, no
    // error and no move, and the viewers leave it out of their figures.
    int errorCode = 0;
    std::string errorText;        // e.g. "Star lost" (quoted in the line)
};

// The code and text the logs give a frame whose star was lost.
inline constexpr int kGuideLogStarLost = 2;
inline constexpr const char* kGuideLogStarLostText = "Star lost";

class GuideLog {
public:
    // Creates the file and writes the log's header (the program's name and
    // version, the date and time). False when it cannot be created.
    bool open(const std::filesystem::path& path, const std::string& startedAt);
    bool isOpen() const { return out_.is_open(); }
    const std::filesystem::path& path() const { return path_; }

    void calibrationBegins(const GuideLogSetup& setup, const std::string& at);
    void calibrationStep(const CalibrationLogStep& step);
    // The RA (West) and Dec (North) axes as measured, then the section's end;
    // this layout dates a calibration by its start only.
    void calibrationEnds(const GuideLogSetup& result, const std::string& at);
    void calibrationFailed(const std::string& why, const std::string& at);

    void guidingBegins(const GuideLogSetup& setup, const std::string& at);
    void guideStep(const GuideLogStep& step);
    // An event line inside the guiding section, e.g. "INFO: ..." 
    void info(const std::string& text);
    void guidingEnds(const std::string& at);
    void close();

private:
    void line(const std::string& text);
    std::ofstream out_;
    std::filesystem::path path_;
    bool guiding_ = false;
};

// "vesperin_GuideLog_2026-12-13_031500.txt": one name per run, from the wall time given.
std::string guideLogFileName(const std::string& dateTimeForName);

}  // namespace vesperin
