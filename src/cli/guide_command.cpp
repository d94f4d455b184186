// vesperin-cli train and guide: a training, or a training and a guiding run,
// on the simulated sky and mount (or real hardware), with figures a user can
// compare: the trained record against the simulated camera, the RMS of the
// guided star against the same star left alone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "camera/camera_system.h"
#include "camera/exposure_routines.h"
#include "cli/camera_cli.h"
#include "cli/guide_cli.h"
#include "cli/guiding_sim_options.h"
#include "core/settings_file.h"
#include "guiding/guide_log.h"
#include "guiding/guide_runs.h"
#include "guiding/star_pick.h"
#include "guiding/star_search.h"
#include "sim/simulated_box.h"
#include "workspace/devices.h"

namespace vesperin::cli {

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

enum class Procedure { Dialog, Menu, Ao };

struct GuideArgs {
    CameraHead head = CameraHead::Guider;
    Procedure procedure = Procedure::Dialog;
    int minutes = 10;
    bool noGuide = false;
    std::optional<std::string> log;
    std::optional<int> trainingSeconds;
    DeviceOptions devices;
    bool guiderDark = true;  // a guider dark frame first (simulated telescope covered)
};

std::optional<GuideArgs> parseGuideArgs(const Args& args, bool guide, std::ostream& err) {
    GuideArgs g;
    if (auto c = args.value("--camera")) {
        if (*c == "guider")
            g.head = CameraHead::Guider;
        else if (*c == "main")
            g.head = CameraHead::Main;
        else {
            err << "vesperin-cli: --camera takes guider or main\n";
            return std::nullopt;
        }
    }
    if (auto p = args.value("--procedure")) {
        if (*p == "dialog")
            g.procedure = Procedure::Dialog;
        else if (*p == "menu")
            g.procedure = Procedure::Menu;
        else if (*p == "ao")
            g.procedure = Procedure::Ao;
        else {
            err << "vesperin-cli: --procedure takes dialog, menu or ao\n";
            return std::nullopt;
        }
    }
    if (g.procedure == Procedure::Menu && g.head == CameraHead::Guider && args.value("--camera")) {
        err << "vesperin-cli: the menu's training uses the main camera (--camera main)\n";
        return std::nullopt;
    }
    if (g.procedure == Procedure::Menu) g.head = CameraHead::Main;
    // The main camera guides on what the menu's training measured.
    if (guide && g.head == CameraHead::Main) g.procedure = Procedure::Menu;
    if (auto m = args.value("--minutes")) {
        auto v = parseNumberIn(*m, 1, 1440);
        if (!v) {
            err << "vesperin-cli: --minutes takes a whole number from 1 to 1440\n";
            return std::nullopt;
        }
        g.minutes = static_cast<int>(*v);
    }
    if (auto t = args.value("--training-time")) {
        auto v = parseNumberIn(*t, 1, 8);
        if (!v || (*v != 1 && *v != 2 && *v != 4 && *v != 8)) {
            err << "vesperin-cli: --training-time takes 1, 2, 4 or 8 seconds\n";
            return std::nullopt;
        }
        g.trainingSeconds = static_cast<int>(*v);
    }
    g.noGuide = args.has("--no-guide");
    g.guiderDark = !args.has("--no-dark");
    g.log = args.value("--log");
    auto config = guidingSimulatorConfigFrom(args, g.head, err);
    if (!config) return std::nullopt;
    g.devices.simulation = *config;
    g.devices.simulator = args.has("--simulator") || simulatorRequestedByEnvironment();
    if (!g.devices.simulator && (config->faults.any())) {
        err << "vesperin-cli: --sim-fault needs the simulated camera (--simulator)\n";
        return std::nullopt;
    }
    return g;
}

// The guider's dark frame, taken as a user takes it before guiding: the
// telescope covered, a guider exposure kept as the dark, then "Apply
// DarkFrame". Without it a hot pixel next to a faint guide star pulls the
// centroid as the star moves during training.
bool takeGuiderDark(Workspace& ws, sim::SimulatedBox& box, bool covered) {
    ExposureOptions& options = ws.camera.options;
    box.setCovered(true);
    options.takingGuiderDark = true;
    const CameraResult r = guiderExposure(ws, ws.camera, {ws.camera.state.guiderUnit, ws.camera.state.guiderCount});
    options.takingGuiderDark = false;
    box.setCovered(covered);
    if (r != CameraResult::Ok) return false;
    const Plane16& image = ws.images.guideFrameBuffers[static_cast<std::size_t>(options.guiderImageIndex % 3)];
    std::copy_n(image.begin(), kGuiderPixels, ws.camera.guiderDark.begin());
    options.guiderDarkAvailable = true;
    options.guiderDarkSubtraction = true;
    return true;
}

// Takes a frame with the camera that guides and picks its brightest star as
// the dialogs' picking does.
bool pickStar(Workspace& ws, CameraHead head, std::ostream& err) {
    GuideStarState& stars = ws.guideStar;
    stars.workingSearchRadius = ws.settings.starMaskRadius;
    if (head == CameraHead::Guider) {
        if (guiderExposure(ws, ws.camera, {ws.camera.state.guiderUnit, ws.camera.state.guiderCount}) !=
            CameraResult::Ok)
            return false;
        const Plane16& image = ws.images.guideFrameBuffers[static_cast<std::size_t>(ws.camera.options.guiderImageIndex)];
        const FrameView frame{image.data(), kGuiderWidth, kGuiderHeight};
        const SearchArea inside{40, 40, kGuiderWidth - 41, kGuiderHeight - 41};
        // A lone star if there is one; else the brightest that is not saturated.
        auto star = brightestStar(frame, inside);
        if (!star) star = brightestStar(frame, inside, kGuideStarPeakLimit, false);
        if (!star) {
            err << "vesperin-cli: no star to guide on in the guider frame\n";
            return false;
        }
        stars.pickingOnGuider = true;
        const PickResult r = pickInGuiderDialog(ws, stars, image.data(), star->x + 10, star->y + 45);
        return r.outcome == PickOutcome::Picked;
    }
    const ExposureRequest request{{ExposureUnit::Seconds, 1}, ReadoutMode::HighResInterlaced, false};
    if (!mainCameraExposure(ws, ws.camera, request).ok()) return false;
    auto star = brightestStar({ws.images.rawFrameBuffer.data(), kFullWidth, kFullHeight}, {100, 100, kFullWidth - 101, kFullHeight - 101});
    if (!star) {
        err << "vesperin-cli: no star to guide on in the main camera's frame\n";
        return false;
    }
    stars.pickingGuideStar = true;
    const PickResult r = pickInMainWindow(ws, stars, ws.camera.state, star->x, star->y);
    stars.pickingGuideStar = false;
    return r.outcome == PickOutcome::Picked && stars.starPicked;
}

// Where the simulated world has the RA axis and the guide rate, in the
// pixels of the camera that guides.
struct SimulatedTruth {
    double angleDeg = 0;
    double rate = 0;
};
SimulatedTruth simulatedTruth(const sim::SimulatorConfig& c, CameraHead head) {
    if (head == CameraHead::Guider)
        return {c.cameraAngleDeg + c.guiderAngleDeg, c.mount.guideRateRa * c.guiderScale};
    return {c.cameraAngleDeg, c.mount.guideRateRa};
}

double wrapDegrees(double a) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360.0;
    return a;
}

// The direction of the star's motion in an East move: the training's West
// moves moved it by (westX, westY) per second.
double eastAngleOf(const TrainedRecord& t) {
    return wrapDegrees(std::atan2(-t.westY, -t.westX) * kDegreesPerRadian);
}

void printRecord(std::ostream& out, const TrainedRecord& t) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "trained: rx %d ry %d RA speed %d | dx %d dy %d Dec speed %d | RA backlash %d,%d,%d | "
                  "Dec backlash %d,%d,%d | Theta %.1f degrees, quadrant %d\n",
                  t.rx, t.ry, t.raSpeed, t.dx, t.dy, t.decSpeed, t.raBacklashX, t.raBacklashY, t.raBacklash,
                  t.decBacklashX, t.decBacklashY, t.decBacklash, t.theta, t.quadrant);
    out << text;
}

class QuietView : public GuideView {};

struct GuideSetup {
    CliContext ctx;
    InstalledDevices installed;
    GuideSetup(const Args& args, const GuideArgs& g) : ctx(args, g.devices.simulator ? CliClock::Virtual : CliClock::Steady) {}
};

// The settings, the devices, the link and the telescope for a run. The
// simulated mount is driven through the box's guide port unless the
// settings choose a drive.
bool prepare(GuideSetup& setup, const GuideArgs& g) {
    Workspace& ws = setup.ctx.workspace();
    setup.ctx.loadSettings();
    if (g.devices.simulator && ws.settings.driveMethod == DriveMethod::None)
        ws.settings.driveMethod = DriveMethod::GuidePort;
    if (ws.settings.driveMethod == DriveMethod::None) {
        std::cerr << "vesperin-cli: Please select a telescope drive method before using autoguider\n";
        return false;
    }
    if (g.trainingSeconds) {
        ws.settings.guideTrainingTime = static_cast<std::int16_t>(*g.trainingSeconds);
        ws.settings.mainTrainingTime = static_cast<std::int16_t>(*g.trainingSeconds);
    }
    setup.installed = installDevices(ws, g.devices);
    if (openCameraLink(ws, ws.camera, g.head == CameraHead::Main) != CameraOpenResult::Open) return false;
    prepareLink(ws.telescope, ws.settings);
    ws.telescope.prepared = true;  // the settings are loaded; the run's choices stand
    if (g.head == CameraHead::Guider && g.guiderDark && setup.installed.simulatedBox &&
        !takeGuiderDark(ws, *setup.installed.simulatedBox, g.devices.simulation.covered)) {
        std::cerr << "vesperin-cli: the guider dark frame could not be taken\n";
        return false;
    }
    return true;
}

TrainingOutcome train(Workspace& ws, const GuideArgs& g, GuideView& view, GuideLog* log) {
    switch (g.procedure) {
        case Procedure::Menu: return trainFromMainWindow(guidingParts(ws), view, log);
        case Procedure::Ao: return trainAo(guidingParts(ws), g.head, view, log);
        case Procedure::Dialog: break;
    }
    return trainInDialog(guidingParts(ws), g.head, view, log);
}

std::string wallTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    char text[64];
    std::strftime(text, sizeof text, format, std::localtime(&now));
    return text;
}

int reportTraining(const TrainingOutcome& outcome, const GuideArgs& g, std::ostream& out) {
    if (outcome.end != TrainingEnd::Completed) {
        std::cerr << "vesperin-cli: the training did not complete\n";
        return 1;
    }
    out << outcome.message << "\n";
    if (outcome.trained) {
        printRecord(out, *outcome.trained);
        if (g.devices.simulator) {
            const SimulatedTruth truth = simulatedTruth(g.devices.simulation, g.head);
            char text[200];
            std::snprintf(text, sizeof text,
                          "simulated: East at %.1f degrees, guide rate %.2f px/s; trained: East at %.1f degrees, "
                          "%.2f px/s measured, RA speed %d px/s\n",
                          wrapDegrees(truth.angleDeg), truth.rate, eastAngleOf(*outcome.trained),
                          std::hypot(outcome.trained->westX, outcome.trained->westY), outcome.trained->raSpeed);
            out << text;
        }
    }
    return 0;
}

}  // namespace

int runTrain(const Args& args) {
    auto g = parseGuideArgs(args, false, std::cerr);
    if (!g) return 2;
    GuideSetup setup(args, *g);
    if (!prepare(setup, *g)) return 1;
    Workspace& ws = setup.ctx.workspace();
    if (!pickStar(ws, g->head, std::cerr)) return 1;
    QuietView view;
    return reportTraining(train(ws, *g, view, nullptr), *g, std::cout);
}

int runGuide(const Args& args) {
    auto g = parseGuideArgs(args, true, std::cerr);
    if (!g) return 2;
    GuideSetup setup(args, *g);
    if (!prepare(setup, *g)) return 1;
    Workspace& ws = setup.ctx.workspace();
    if (!pickStar(ws, g->head, std::cerr)) return 1;

    GuideLog log;
    if (g->log && !log.open(*g->log, wallTimeText("%Y-%m-%d %H:%M:%S"))) {
        std::cerr << "vesperin-cli: cannot write the guide log " << *g->log << "\n";
        return 1;
    }
    GuideLog* logPtr = g->log ? &log : nullptr;
    QuietView view;
    const TrainingOutcome trained = train(ws, *g, view, logPtr);
    if (reportTraining(trained, *g, std::cout) != 0) return 1;
    // The training has just measured the mount: guide on what it measured.
    ws.settings.ignoreRaAngle = false;
    if (g->head == CameraHead::Main) {
        // The menu's training asks for the star to be picked again.
        ws.guideStar.starPicked = true;
    }
    GuideRunOptions options;
    options.durationMs = static_cast<std::uint32_t>(g->minutes) * 60000U;
    options.measureOnly = g->noGuide;
    options.log = logPtr;
    options.logToAutosave = false;
    const GuideEnd end = g->head == CameraHead::Guider ? runGuiderGuiding(guidingParts(ws), view, options)
                                                       : runMainCameraGuiding(guidingParts(ws), view, options);
    log.close();
    const RmsFigures whole = ws.guiding.stats.whole();
    char text[300];
    std::snprintf(text, sizeof text,
                  "%s for %d simulated minutes, %d passes: RMS RA %.3f px, Dec %.3f px, total %.3f px; peak %.3f px\n",
                  g->noGuide ? "unguided" : "guided", g->minutes, whole.passes, whole.ra, whole.dec, whole.total,
                  ws.guiding.stats.peak());
    std::cout << text;
    if (end == GuideEnd::Lost) {
        std::cerr << "vesperin-cli: the guide star was lost\n";
        return 1;
    }
    if (end == GuideEnd::Refused || end == GuideEnd::Failed) return 1;
    return 0;
}

}  // namespace vesperin::cli
