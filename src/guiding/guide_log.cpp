#include "guiding/guide_log.h"

// Placeholder until the guide log's writer lands: opens nothing, writes nothing.
namespace vesperin {

bool GuideLog::open(const std::filesystem::path& path, const std::string&) {
    path_ = path;
    return false;
}
void GuideLog::calibrationBegins(const GuideLogSetup&, const std::string&) {}
void GuideLog::calibrationStep(const CalibrationLogStep&) {}
void GuideLog::calibrationEnds(const GuideLogSetup&, const std::string&) {}
void GuideLog::calibrationFailed(const std::string&, const std::string&) {}
void GuideLog::guidingBegins(const GuideLogSetup&, const std::string&) {}
void GuideLog::guideStep(const GuideLogStep&) {}
void GuideLog::info(const std::string&) {}
void GuideLog::guidingEnds(const std::string&) {}
void GuideLog::close() {}
void GuideLog::line(const std::string&) {}
std::string guideLogFileName(const std::string& dateTimeForName) {
    return "vesperin_GuideLog_" + dateTimeForName + ".txt";
}

}  // namespace vesperin
