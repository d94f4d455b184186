#include "cli/guiding_sim_options.h"

#include <cmath>

#include "cli/camera_cli.h"

namespace vesperin::cli {

namespace {

std::optional<double> realIn(const std::string& text, double lo, double hi) {
    auto v = parseReal(text);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

// "A,B" as two reals within their ranges.
std::optional<std::pair<double, double>> pairIn(const std::string& text, double loA, double hiA, double loB,
                                                double hiB) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto a = realIn(text.substr(0, comma), loA, hiA);
    auto b = realIn(text.substr(comma + 1), loB, hiB);
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

}  // namespace

std::optional<sim::SimulatorConfig> guidingSimulatorConfigFrom(const Args& args, CameraHead guidingCamera,
                                                               std::ostream& err) {
    auto c = simulatorConfigFrom(args, err);
    if (!c) return std::nullopt;
    // The mount model works in main-camera pixels and the main camera's angle;
    // the guider sees each main pixel as guiderScale of its own, turned by its offset.
    const bool guider = guidingCamera == CameraHead::Guider;
    const double toMainPixels = guider ? 1.0 / c->guiderScale : 1.0;
    if (auto s = args.value("--sim-angle")) {
        auto v = realIn(*s, -360, 360);
        if (!v) {
            err << "vesperin-cli: --sim-angle takes the angle of RA on the sensor in degrees, -360 to 360\n";
            return std::nullopt;
        }
        // One turn more or less is the same sensor: kept within a half turn either way.
        c->cameraAngleDeg = std::remainder(guider ? *v - c->guiderAngleDeg : *v, 360.0);
    }
    if (auto s = args.value("--sim-guide-rate")) {
        auto v = realIn(*s, 0.1, 100);
        if (!v) {
            err << "vesperin-cli: --sim-guide-rate takes the guide rate in pixels per second of the guiding "
                   "camera, 0.1 to 100\n";
            return std::nullopt;
        }
        c->mount.guideRateRa = c->mount.guideRateDec = *v * toMainPixels;
    }
    if (auto s = args.value("--sim-backlash")) {
        auto v = realIn(*s, 0, 10000);
        if (!v) {
            err << "vesperin-cli: --sim-backlash takes the Dec backlash in milliseconds of guiding, 0 to 10000\n";
            return std::nullopt;
        }
        // The play is the distance the Dec guide rate covers in that time.
        c->mount.decBacklash = *v / 1000.0 * c->mount.guideRateDec;
    }
    if (auto s = args.value("--sim-pe")) {
        auto v = pairIn(*s, 0, 50, 1, 100000);
        if (!v) {
            err << "vesperin-cli: --sim-pe takes PIXELS,SECONDS: the periodic error's amplitude in pixels of the "
                   "guiding camera (0 to 50) and its period in seconds (1 to 100000)\n";
            return std::nullopt;
        }
        c->mount.periodicAmplitude = v->first * toMainPixels;
        c->mount.periodicPeriodS = v->second;
    }
    return c;
}

}  // namespace vesperin::cli
