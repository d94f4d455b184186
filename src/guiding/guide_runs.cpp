/*
 * Runs the autoguiding workflows: training the mount or AO unit, guiding with the guider camera,
 * guiding with the main camera through its guiding frame, and self-guiding between the halves of a
 * main exposure. Each run builds a GuideCamera for the chosen head and a GuideOutput for the mount
 * or AO unit. It then repeats expose, find centre, compute a correction and pulse; correctionPass
 * does the last three for every guiding run and reports each pass to the view and, when given, the
 * guide log. The runs share the guiding, star, camera and settings state held in GuidingParts.
 * prepareOnce must come before the first use of the telescope link, and beginRun resets the
 * per-run state. startGuiderGuiding must succeed before guiderGuidingPass is repeated, and
 * startSelfGuiding before selfGuidingPass and switchGuidingFrame.
 */
#include "guiding/guide_runs.h"

#include <cmath>
#include <ctime>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "camera/camera_operations.h"
#include "camera/camera_system.h"
#include "camera/command_block.h"
#include "camera/exposure_routines.h"
#include "core/messages.h"
#include "core/settings_file.h"
#include "guiding/dialog_training.h"
#include "guiding/guide_log.h"
#include "guiding/guide_star_state.h"
#include "guiding/guiding_frame.h"
#include "guiding/star_pick.h"
#include "telescope/guide_output.h"
#include "telescope/telescope_link.h"

namespace vesperin {

namespace {

// Converts the atan2 results in logSetup from radians to degrees for the log header.
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// The settings hold the direction letters north, south, east, west; the
// moves name +x, -x, +y, -y: +x is the third letter, -x the fourth, +y the
// first, -y the second.
DirectionMap axisMapOf(const SettingsRecord& s) {
    return {s.serialDirections[2], s.serialDirections[3], s.serialDirections[0], s.serialDirections[1]};
}

// The mount's timed moves: LX200 guide-rate moves with the LX200 drive, the
// box's guide port otherwise.
std::unique_ptr<GuideOutput> mountOutput(GuidingParts& p) {
    // Every drive method other than LX200 gets the guide-port output, so callers check for
    // DriveMethod::None themselves before moving the mount.
    if (p.ws.settings.driveMethod == DriveMethod::Lx200) return std::make_unique<Lx200GuideOutput>(p.telescope);
    return std::make_unique<GuidePortOutput>(p.telescope);
}

std::unique_ptr<GuideOutput> aoOutput(GuidingParts& p) {
    // The AO options are rebuilt from the current settings on each call, and each correction pass
    // asks for a fresh output.
    return std::make_unique<AoGuideOutput>(p.telescope, aoOptionsFrom(p.ws.settings));
}

void waitMs(GuidingParts& p, int ms) {
    // Zero and negative waits are skipped, so a negative duration never reaches the unsigned sleep
    // call.
    if (ms > 0) p.ws.platform.clock.sleepMs(static_cast<std::uint32_t>(ms));
}

void say(GuidingParts& p, int number) { showMessage(p.ws.platform.messenger, number); }
void sayText(GuidingParts& p, const std::string& text) { showMessage(p.ws.platform.messenger, kCallerTextMessage, text); }

// The first use of the telescope link in a run loads the settings (rewriting
// a file that cannot be read) and prepares the link.
void prepareOnce(GuidingParts& p) {
    // The prepared flag makes this run once per link; later calls return at once, and a settings
    // file edited afterwards is not read again.
    if (p.telescope.prepared) return;
    if (loadSettings(p.ws.settings, p.ws.platform) != SettingsResult::Ok) {
        say(p, msg::kSettingsNotLoaded);
        // Writing back the settings in memory leaves a readable file for the next load.
        saveSettings(p.ws.settings, p.ws.platform);
    }
    prepareLink(p.telescope, p.ws.settings);
    p.telescope.prepared = true;
}

bool cameraFound(const GuidingParts& p) { return p.camera.link.cameraFound; }

std::unique_ptr<GuideCamera> cameraFor(GuidingParts& p, CameraHead head) {
    return head == CameraHead::Guider ? makeGuiderCamera(p) : makeGuidingFrameCamera(p);
}

// A centre in pixels with its tenths.
std::pair<double, double> precise(const StarCentre& c) { return {c.x + c.xTenths / 10.0, c.y + c.yTenths / 10.0}; }

char compassLetter(GuideDirection d) {
    switch (d) {
        case GuideDirection::North: return 'N';
        case GuideDirection::South: return 'S';
        case GuideDirection::East: return 'E';
        case GuideDirection::West: return 'W';
    }
    return 0;
}

// Errors are kept in thousandths of a pixel: 1500 becomes 1.5 px.
double pixels(int thousandths) { return thousandths / 1000.0; }

// The error on the mount's axes: turned onto the trained RA and Dec vectors
// when a training gave them, else the sensor's x and y.
void mountAxes(const GuidingState& g, double x, double y, double& ra, double& dec) {
    const TrainedRecord& t = g.trained;
    // The lengths normalise the trained vectors, so only their directions matter. The zero checks
    // keep an empty training out of the division.
    const double rLen = std::hypot(t.rx, t.ry), dLen = std::hypot(t.dx, t.dy);
    if (!g.trainedAvailable || rLen == 0 || dLen == 0) {
        ra = x;
        dec = y;
        return;
    }
    // Dot product with each unit vector. With a trained RA vector of (1, 1), an error of x = 1, y
    // = 0 gives ra = 1/√2 ≈ 0.707.
    ra = (x * t.rx + y * t.ry) / rLen;
    dec = (x * t.dx + y * t.dy) / dLen;
}

// The wall time of the workspace clock's now: the host's time when guiding
// first asked, moved on by the workspace clock since, so that a run on the
// simulator's virtual clock is dated as the time it simulates.
std::time_t wallTimeNow(GuidingParts& p) {
    GuidingState& g = p.guiding;
    const std::uint32_t now = p.ws.platform.clock.milliseconds();
    // A zero origin marks that no wall time was taken yet; the first call pins the host time to
    // the current clock reading.
    if (g.wallOrigin == 0) {
        g.wallOrigin = std::time(nullptr);
        g.clockOrigin = now;
    }
    // The unsigned difference gives the elapsed milliseconds even across one wrap of the 32-bit
    // counter. Integer division drops the part second: an origin of 5000 and a now of 12500 add 7
    // s.
    return g.wallOrigin + static_cast<std::time_t>((now - g.clockOrigin) / 1000);
}

std::string wallText(GuidingParts& p, const char* format) {
    const std::time_t t = wallTimeNow(p);
    std::tm local{};
    // localtime_r is the POSIX reentrant form and fills the local copy rather than shared static
    // storage.
    localtime_r(&t, &local);
    char text[40];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// "2026-12-13 03:15:00": how the guide log dates its sections.
std::string nowText(GuidingParts& p) { return wallText(p, "%Y-%m-%d %H:%M:%S"); }

// ---- moves --------------------------------------------------------------

// One move with a beep before and after, as every correction makes it.
GuideResult pulse(GuidingParts& p, GuideOutput& out, const AxisPulse& move) {
    // The beeps bracket the move, so each correction is audible even when it is tiny.
    p.ws.platform.beeper.beep();
    const GuideResult r = out.guide(move.direction, move.amount);
    p.ws.platform.beeper.beep();
    return r;
}

GuideResult makeMoves(GuidingParts& p, GuideOutput& out, const Correction& c) {
    // Done is the result when the correction has no moves at all.
    GuideResult r = GuideResult::Done;
    if (c.x) r = pulse(p, out, *c.x);
    // A failed x move skips the pause and the y move, and its failure is returned.
    if (r == GuideResult::Failed) return r;
    // The pause comes after x whenever either axis moves, so a y-only correction still waits
    // before its move.
    if (c.x || c.y) waitMs(p, c.pauseBetweenMs);
    if (c.y) r = pulse(p, out, *c.y);
    // When y ran, its result is returned; otherwise x's. An x that is Done followed by a y that
    // Failed gives Failed.
    return r;
}

// ---- the correction pass --------------------------------------------------

enum class CameraKindForCorrection { Guider, MainFrame };

std::optional<int> ignoreDriftBelow(const SettingsRecord& s) {
    // No threshold unless Ignore Drift is on; minimumDrift is passed through unchanged.
    return s.ignoreDrift ? std::optional<int>(s.minimumDrift) : std::nullopt;
}

Correction computeCorrection(GuidingParts& p, CameraHead head, GuideError e, bool& ao) {
    const SettingsRecord& s = p.ws.settings;
    GuidingState& g = p.guiding;
    // AO mode takes precedence over the camera head: it uses only the AO gains and the AO unit's
    // own direction map, never the settings' axis map.
    ao = s.guidingMode == GuidingMode::AoUnit;
    if (ao) return correctAo(e, s.aoGainX1, s.aoGainY1, p.telescope.ao.aoDirections);
    const DirectionMap map = axisMapOf(s);
    // "Ignore Backlash" (on as the program starts) leaves the backlash out of
    // every correction: a backlash measured from whole-pixel positions is
    // mostly measuring noise, and taking it up on every reversal makes the
    // star swing from side to side.
    const bool backlash = !s.ignoreBacklash;
    // The main camera corrects with the main telescope's rates, backlash and hysteresis, plus the
    // drift and north/south restrictions.
    if (head == CameraHead::Main) {
        const MountGuideParameters params{s.raPixelsPerSec,
                                          s.decPixelsPerSec,
                                          backlash ? s.raBacklash : std::int16_t{0},
                                          backlash ? s.decBacklash : std::int16_t{0},
                                          s.raHysteresis,
                                          s.decHysteresis};
        const DriftOptions drift{ignoreDriftBelow(s), s.noNorthCorrections, s.noSouthCorrections};
        return correctMainTelescope(e, params, drift, map, g.memory);
    }
    // The guider falls back to per-axis rates when no training is in use or the RA angle is set to
    // be ignored.
    if (!g.useTrained || s.ignoreRaAngle) {
        const MountGuideParameters params{s.guideRaPixelsPerSec,
                                          s.guideDecPixelsPerSec,
                                          backlash ? s.guideRaBacklash : std::int16_t{0},
                                          backlash ? s.guideDecBacklash : std::int16_t{0},
                                          s.guideRaHysteresis,
                                          s.guideDecHysteresis};
        return correctGuiderDefault(e, params, ignoreDriftBelow(s), map, g.memory);
    }
    // A copy, so zeroing its backlash leaves the stored training untouched.
    TrainedRecord trained = g.trained;
    if (!backlash) trained.raBacklash = trained.decBacklash = 0;
    return correctGuiderTrained(e, trained, s.guideRaHysteresis, s.guideDecHysteresis, map, g.memory);
}

GuideLogStep logStepOf(const GuidePassReport& r, const GuidingState& g) {
    GuideLogStep step;
    // The report's pass count becomes the log's frame number; the time is turned from milliseconds
    // to seconds.
    step.frame = static_cast<int>(r.pass);
    step.timeS = r.timeMs / 1000.0;
    step.mount = r.ao ? 'A' : 'M';
    // The log counts the star's offset from the lock position.
    step.dx = -pixels(r.error.dx);
    step.dy = -pixels(r.error.dy);
    mountAxes(g, step.dx, step.dy, step.raRaw, step.decRaw);
    // No separate guided value is computed; the guide columns repeat the raw RA and Dec.
    step.raGuide = step.raRaw;
    step.decGuide = step.decRaw;
    // A lost step records only the error code and text. The correction, star mass and SNR keep
    // their defaults.
    if (r.lost) {
        step.errorCode = kGuideLogStarLost;
        step.errorText = kGuideLogStarLostText;
        return step;
    }
    // AO corrections are logged as step counts; mount corrections as a duration in milliseconds
    // with a compass letter.
    if (r.correction.x) {
        if (r.ao)
            step.xStep = r.correction.x->amount;
        else {
            step.raDurationMs = r.correction.x->amount;
            step.raDirection = compassLetter(r.correction.x->direction);
        }
    }
    if (r.correction.y) {
        if (r.ao)
            step.yStep = r.correction.y->amount;
        else {
            step.decDurationMs = r.correction.y->amount;
            step.decDirection = compassLetter(r.correction.y->direction);
        }
    }
    step.starMass = r.starMass;
    step.snr = r.snr;
    return step;
}

// The star's light in the search square above its edge's level, and how far
// its peak stands above the noise of that edge: what the guide log records
// beside the error.
void starFigures(const FrameView& f, const StarCentre& c, int radius, double& mass, double& snr) {
    // Both figures stay zero when the search square would reach the frame's edge.
    mass = 0;
    snr = 0;
    // The square is at least 7×7 pixels: with a radius of 3 its edge ring holds 24 of its 49
    // pixels.
    const int r = std::max(radius, 3);
    if (c.x - r < 0 || c.y - r < 0 || c.x + r >= f.width || c.y + r >= f.height) return;
    double edgeSum = 0, edgeSq = 0, peak = 0;
    int edgeCount = 0;
    for (int y = c.y - r; y <= c.y + r; ++y)
        for (int x = c.x - r; x <= c.x + r; ++x) {
            const double v = f.data[y * f.width + x];
            peak = std::max(peak, v);
            if (std::abs(x - c.x) == r || std::abs(y - c.y) == r) {
                edgeSum += v;
                edgeSq += v * v;
                ++edgeCount;
            }
        }
    // The edge ring's mean is the background, and its standard deviation is the noise.
    const double background = edgeSum / edgeCount;
    // The variance is floored at 1 so a perfectly flat edge gives a noise of 1 rather than
    // dividing by zero.
    const double noise = std::sqrt(std::max(1.0, edgeSq / edgeCount - background * background));
    for (int y = c.y - r; y <= c.y + r; ++y)
        for (int x = c.x - r; x <= c.x + r; ++x) mass += std::max(0.0, f.data[y * f.width + x] - background);
    snr = (peak - background) / noise;
}

// What a pass tells its run: lost ends guiding with a lost star; linkFailed means a move failed
// while the measurement still went to the stats and log.
struct PassResult {
    bool lost = false;
    bool linkFailed = false;
};

// Measures the star at the reference, works out the correction and makes it.
// The main camera's telescope correction never loses the star: its find
// centre's result is not looked at.
PassResult correctionPass(GuidingParts& p, GuideCamera& camera, GuideView& view, const GuideRunOptions& options) {
    GuidingState& g = p.guiding;
    PassResult out;
    // Guiding looks for the star where it must stay; measuring alone follows
    // it wherever it drifts, so that an unguided run measures the star's
    // real excursion rather than losing it.
    const bool follow = options.measureOnly && g.passes > 0;
    const CentreResult found = camera.findCentre(follow ? PixelPoint{g.measured.x, g.measured.y}
                                                        : PixelPoint{g.reference.x, g.reference.y});
    GuidePassReport report;
    // The pass is counted before the lost check, so lost passes are numbered too.
    report.pass = ++g.passes;
    // Time since beginRun, for the log and the error statistics.
    report.timeMs = p.ws.platform.clock.milliseconds() - g.runStartMs;
    report.reference = g.reference;
    const bool mainTelescope =
        camera.head() == CameraHead::Main && p.ws.settings.guidingMode == GuidingMode::Telescope;
    // A non-zero centre code means the star was not found; it is ignored for the main camera in
    // telescope mode, as the function comment says.
    if (centreCode(found) != 0 && !mainTelescope) {
        g.lost = true;
        report.lost = true;
        out.lost = true;
        if (options.log) options.log->guideStep(logStepOf(report, g));
        view.passDone(report);
        return out;
    }
    g.measured = camera.centre();
    report.measured = g.measured;
    g.error = guideError(g.reference, g.measured);
    report.error = g.error;
    report.correction = computeCorrection(p, camera.head(), g.error, report.ao);
    // The last computed durations are kept even in measure-only runs, where the moves are then
    // dropped.
    if (report.correction.xDurationMs) g.slewTimeX = *report.correction.xDurationMs;
    if (report.correction.yDurationMs) g.slewTimeY = *report.correction.yDurationMs;
    // Measuring alone still computes the correction but removes both moves. The view and log see
    // no correction, while the error still reaches the statistics.
    if (options.measureOnly) {
        report.correction.x.reset();
        report.correction.y.reset();
    } else {
        std::unique_ptr<GuideOutput> output = report.ao ? aoOutput(p) : mountOutput(p);
        // A failed move does not stop the pass: the stars, stats and log are still updated, and
        // the caller ends the run.
        if (makeMoves(p, *output, report.correction) == GuideResult::Failed) out.linkFailed = true;
    }
    // The working search radius is the same one set at the start of each run from the star mask
    // radius.
    starFigures(camera.frame(), g.measured, p.stars.workingSearchRadius, report.starMass, report.snr);
    GuideErrorSample sample;
    sample.timeS = report.timeMs / 1000.0;
    sample.x = pixels(g.error.dx);
    sample.y = pixels(g.error.dy);
    mountAxes(g, sample.x, sample.y, sample.ra, sample.dec);
    // The stats get the error as the star's displacement from the reference, unlike the log, which
    // negates it.
    g.stats.add(sample);
    if (options.log) options.log->guideStep(logStepOf(report, g));
    view.passDone(report);
    return out;
}

void beginRun(GuidingParts& p, GuideRunKind kind) {
    GuidingState& g = p.guiding;
    // The reference, measurement and training are kept; only the per-run counters, error, lost
    // flag and stats are reset.
    g.run = kind;
    g.lost = false;
    g.passes = 0;
    g.slewTimeX = g.slewTimeY = 0;
    g.error = {};
    g.stats.clear();
    g.runStartMs = p.ws.platform.clock.milliseconds();
}

bool timeIsUp(GuidingParts& p, const GuideRunOptions& options) {
    // With no duration set a run never times out. The elapsed time uses the same unsigned
    // difference as the run's other times.
    return options.durationMs && p.ws.platform.clock.milliseconds() - p.guiding.runStartMs >= *options.durationMs;
}

GuideLogSetup logSetup(GuidingParts& p, const GuideCamera& camera) {
    GuideLogSetup s;
    const GuidingState& g = p.guiding;
    s.camera = camera.head() == CameraHead::Guider ? "Guider" : "Main camera";
    s.mount = p.ws.settings.guidingMode == GuidingMode::AoUnit      ? "AO unit"
              : p.ws.settings.driveMethod == DriveMethod::Lx200 ? "LX200"
                                                                   : "Guide port";
    // The guider's exposure comes from its unit and count settings; the main camera's from the
    // guide exposure in the guiding state.
    s.exposureMs = camera.head() == CameraHead::Guider
                       ? static_cast<double>(guiderExposureMilliseconds(p.camera.state.guiderUnit, p.camera.state.guiderCount))
                       : static_cast<double>(g.guideExposureMs);
    s.frameWidth = camera.frame().width;
    s.frameHeight = camera.frame().height;
    s.lockX = g.reference.x + g.reference.xTenths / 10.0;
    s.lockY = g.reference.y + g.reference.yTenths / 10.0;
    // The star is logged as sitting on the lock position when guiding begins.
    s.starX = s.lockX;
    s.starY = s.lockY;
    const TrainedRecord& t = g.trained;
    // Without a training the angle and rate fields keep their defaults.
    if (g.trainedAvailable) {
        s.raAngleDeg = std::atan2(t.ry, t.rx) * kDegreesPerRadian;
        s.decAngleDeg = std::atan2(t.dy, t.dx) * kDegreesPerRadian;
        s.raRate = t.raSpeed;
        s.decRate = t.decSpeed;
    }
    const SettingsRecord& st = p.ws.settings;
    // Matches computeCorrection's choice: only the guider, with a training in use and the RA angle
    // not ignored, corrects along the trained angle.
    const bool trained = camera.head() == CameraHead::Guider && g.useTrained && !st.ignoreRaAngle;
    char text[200];
    // For example "corrections = rates per axis, ignore drift = off, backlash RA = 3 px, Dec = 2
    // px".
    std::snprintf(text, sizeof text, "corrections = %s, ignore drift = %s, backlash RA = %d px, Dec = %d px",
                  trained ? "trained RA angle" : "rates per axis",
                  st.ignoreDrift ? std::to_string(st.minimumDrift).c_str() : "off",
                  trained ? t.raBacklash : (camera.head() == CameraHead::Guider ? st.guideRaBacklash : st.raBacklash),
                  trained ? t.decBacklash : (camera.head() == CameraHead::Guider ? st.guideDecBacklash : st.decBacklash));
    s.parameters = text;
    return s;
}

// The picked star of a camera, from a position in that camera's frame (the
// main camera's is its guiding frame, whose corner is the focus frame's).
void movePickedStar(GuidingParts& p, CameraHead head, PixelPoint at) {
    // The guider's star is stored as given, in its own frame.
    if (head == CameraHead::Guider) {
        p.stars.guiderStarX = at.x;
        p.stars.guiderStarY = at.y;
        return;
    }
    // The main camera's x is offset by the focus frame's corner, and its y is stored doubled: at
    // (10, 20) with the corner at (100, 50), the result is x = 110, y = 140.
    p.stars.guideStarX = p.camera.state.focusFrameX + at.x;
    p.stars.guideStarY = 2 * (p.camera.state.focusFrameY + at.y);
}

}  // namespace

std::string trainingCaptionPrefix(CameraHead head) {
    // The step caption from the training is appended to this prefix.
    return head == CameraHead::Guider ? "Auto Guider Camera Control - Training / " : "Camera Control - Training / ";
}

// ---- Training -------------------------------------------------------------

TrainingOutcome trainFromMainWindow(GuidingParts p, GuideView& view, GuideLog* log) {
    TrainingOutcome outcome;
    SettingsRecord& s = p.ws.settings;
    // No drive or no camera refuses training, and the outcome keeps its default end.
    if (s.driveMethod == DriveMethod::None || !cameraFound(p)) {
        say(p, msg::kTakeImageAndPickStar);
        return outcome;
    }
    prepareOnce(p);
    std::unique_ptr<GuideOutput> output = mountOutput(p);
    const DirectionMap map = axisMapOf(s);
    // The wake-up pulses run once per pending flag, and their results are not checked.
    if (s.driveMethod == DriveMethod::GuidePort && p.guiding.guidePortWakeUpPending) {
        p.guiding.guidePortWakeUpPending = false;
        for (AxisMove m : kGuidePortWakeUp) output->guide(directionFor(m, map), kWakeUpPulseMs);
    }
    p.stars.workingSearchRadius = s.starMaskRadius;
    std::unique_ptr<GuideCamera> camera = makeGuidingFrameCamera(p);
    // The main training is driven by its duration, the hysteresis settings and the picked star's
    // position.
    MainTraining training(s.mainTrainingTime, s.raHysteresis, s.decHysteresis, camera->pickedStar());
    if (log) log->calibrationBegins(logSetup(p, *camera), nowText(p));
    // Only a training that yields a result turns this into Completed; a link failure sets
    // LinkFailed.
    outcome.end = TrainingEnd::Failed;
    while (training.running()) {
        const MainTrainingMove move = training.next();
        if (output->guide(directionFor(move.move, map), move.durationMs) == GuideResult::Failed) {
            outcome.end = TrainingEnd::LinkFailed;
            break;
        }
        PixelPoint found;
        // A failed exposure or centring ends the loop after telling the training, so result() can
        // report the failure.
        if (!camera->expose() || !centreStar(*camera, move.searchStart, {}, found)) {
            training.findCentreFailed();
            break;
        }
        view.frameTaken();
        training.measured(found);
    }
    if (std::optional<MainTrainingResult> r = training.result()) {
        outcome.end = TrainingEnd::Completed;
        outcome.main = r;
        outcome.message = r->message;
        sayText(p, r->message);
        // The measured rates and backlash are truncated to 16-bit integers when stored in the
        // settings.
        s.raPixelsPerSec = static_cast<std::int16_t>(r->raRate);
        s.decPixelsPerSec = static_cast<std::int16_t>(r->decRate);
        s.raBacklash = static_cast<std::int16_t>(r->raBacklash);
        s.decBacklash = static_cast<std::int16_t>(r->decBacklash);
        saveSettings(s, p.ws.platform);
    }
    if (log) {
        if (outcome.end == TrainingEnd::Completed)
            log->calibrationEnds(logSetup(p, *camera), nowText(p));
        else
            log->calibrationFailed("the star was not found", nowText(p));
    }
    // Training, guiding-frame and focus-frame mode end; the star must be picked again.
    p.stars.guidingFrameActive = false;
    // Leaving guiding-frame mode recentres the focus frame, so the previous star pick no longer
    // holds.
    defaultFocusFrameCentre(p.camera.state);
    p.stars.starPicked = false;
    return outcome;
}

TrainingOutcome trainInDialog(GuidingParts p, CameraHead head, GuideView& view, GuideLog* log) {
    TrainingOutcome outcome;
    std::unique_ptr<GuideCamera> camera = cameraFor(p, head);
    // With no picked star nothing is moved or logged.
    if (!camera->starPicked()) return outcome;
    prepareOnce(p);
    SettingsRecord& s = p.ws.settings;
    GuidingState& g = p.guiding;
    // trainingStep lets other code follow the dialog's progress while trainingActive is set.
    g.trainingActive = true;
    g.trainingStep = 0;
    std::unique_ptr<GuideOutput> output = mountOutput(p);
    const DirectionMap map = axisMapOf(s);
    const int seconds = head == CameraHead::Guider ? s.guideTrainingTime : s.mainTrainingTime;
    // The star is measured afresh where it was picked, as every step will
    // measure it: the first search lead is nine times the first short move,
    // and would otherwise be nine times the difference between the picking's
    // centring and the training's.
    PixelPoint start = camera->pickedStar();
    if (camera->expose()) centreStar(*camera, start, {}, start);
    // The training gets both the integer start and the precise centre including tenths.
    DialogTraining training(seconds, start, precise(camera->centre()).first, precise(camera->centre()).second);
    const std::string prefix = trainingCaptionPrefix(head);
    if (log) log->calibrationBegins(logSetup(p, *camera), nowText(p));
    outcome.end = TrainingEnd::Failed;
    // Log steps are numbered from 0 again each time the compass direction changes.
    int logStep = 0;
    char lastLetter = 0;
    // directionStart is never moved, so each logged distance is measured from the star's first
    // centre.
    PixelPoint directionStart = start;
    PixelPoint lastFound = start;
    while (training.status() == TrainingStatus::Running) {
        const TrainingStep step = training.step();
        view.setCaption(prefix + step.caption);
        // Waiting steps only pause; they move nothing and take no frame.
        if (!step.measures) {
            waitMs(p, step.durationMs);
            training.waited();
            continue;
        }
        const GuideDirection direction = directionFor(*step.move, map);
        if (output->guide(direction, step.durationMs) == GuideResult::Failed) {
            outcome.end = TrainingEnd::LinkFailed;
            training.failed();
            break;
        }
        // The settle time lets the mount stop before the frame is exposed.
        waitMs(p, step.settleMs);
        PixelPoint found;
        // The second search offset gives centreStar a second place to look if the first fails.
        if (!camera->expose() || !centreStar(*camera, step.searchStart, step.secondSearchOffset, found)) {
            training.failed();
            break;
        }
        view.frameTaken();
        if (log) {
            const char letter = compassLetter(direction);
            if (letter != lastLetter) {
                lastLetter = letter;
                logStep = 0;
            }
            CalibrationLogStep c;
            c.direction = letter;
            c.step = logStep++;
            c.x = found.x;
            c.y = found.y;
            c.dx = found.x - directionStart.x;
            c.dy = found.y - directionStart.y;
            c.dist = std::hypot(c.dx, c.dy);
            log->calibrationStep(c);
        }
        // The training gets the found point and the precise centre, and it decides the next step.
        training.measured(found, precise(camera->centre()).first, precise(camera->centre()).second);
        lastFound = found;
        g.trainingStep = training.trainingStep();
        view.trainingStepDone();
    }
    // Both a Done status and a result are needed; a Done training without a result stays Failed.
    if (training.status() == TrainingStatus::Done && training.result()) {
        outcome.end = TrainingEnd::Completed;
        outcome.trained = training.result();
        g.trained = *training.result();
        g.trainedAvailable = true;
        // A fresh training is put to use at once: computeCorrection takes the trained path for the
        // guider.
        g.useTrained = true;
        outcome.message = trainingMessage(g.trained);
        // The moves leave the star 2.1 T of West and 0.2 T of North away from
        // where it was picked: guiding starts from where it was last found,
        // not from empty sky.
        movePickedStar(p, head, lastFound);
        sayText(p, outcome.message);
        saveSettings(s, p.ws.platform);
    }
    if (log) {
        if (outcome.end == TrainingEnd::Completed)
            log->calibrationEnds(logSetup(p, *camera), nowText(p));
        else
            log->calibrationFailed("the star was not found", nowText(p));
    }
    // Training mode ends whatever the outcome, and the caption returns to the dialog's plain
    // title.
    g.trainingActive = false;
    view.setCaption(head == CameraHead::Guider ? "Auto Guider Camera Control" : "Camera Control");
    // Only the main camera used the guiding frame, so only it resets the frame and the focus
    // frame.
    if (head == CameraHead::Main) {
        p.stars.guidingFrameActive = false;
        defaultFocusFrameCentre(p.camera.state);
    }
    return outcome;
}

TrainingOutcome trainAo(GuidingParts p, CameraHead head, GuideView& view, GuideLog* log) {
    (void)log;
    TrainingOutcome outcome;
    std::unique_ptr<GuideCamera> camera = cameraFor(p, head);
    if (!camera->starPicked()) return outcome;
    prepareOnce(p);
    std::unique_ptr<GuideOutput> output = aoOutput(p);
    const DirectionMap& aoMap = p.telescope.ao.aoDirections;
    AoTraining training(camera->pickedStar());
    outcome.end = TrainingEnd::Failed;
    while (training.running()) {
        const AoTrainingMove move = training.next();
        view.setCaption(move.caption);
        // aoMapIndex picks one of the AO unit's directions; each move drives a fixed number of
        // steps.
        const GuideResult r = output->guide(aoMap[static_cast<std::size_t>(move.aoMapIndex)], kAoTrainingSteps);
        if (r == GuideResult::Failed) {
            outcome.end = TrainingEnd::LinkFailed;
            break;
        }
        // The settle time lets the AO unit stop before the frame is exposed.
        waitMs(p, move.settleMs);
        PixelPoint found;
        if (!camera->expose() || !centreStar(*camera, move.searchStart, {}, found)) {
            training.findCentreFailed();
            break;
        }
        view.frameTaken();
        training.measured(found);
    }
    if (std::optional<AoTrainingResult> r = training.result()) {
        outcome.end = TrainingEnd::Completed;
        outcome.ao = r;
        outcome.message = r->message;
        // The latest gains are stored in the guiding state and marked as available and in use.
        p.guiding.aoLatestX = r->gainX;
        p.guiding.aoLatestY = r->gainY;
        p.guiding.aoTrainedAvailable = true;
        p.guiding.useAoTrained = true;
        sayText(p, r->message);
        saveSettings(p.ws.settings, p.ws.platform);
    }
    view.setCaption(head == CameraHead::Guider ? "Auto Guider Camera Control" : "Camera Control");
    if (head == CameraHead::Main) {
        p.stars.guidingFrameActive = false;
        defaultFocusFrameCentre(p.camera.state);
    }
    return outcome;
}

// ---- Guider guiding ---------------------------------------------------------

bool startGuiderGuiding(GuidingParts p, GuideView& view, GuideCamera& camera, const GuideRunOptions& options) {
    // Returns false on refusal, failed exposure or a lost star; g.lost tells the caller which of
    // these was a lost star.
    GuidingState& g = p.guiding;
    if (p.ws.settings.driveMethod == DriveMethod::None || !cameraFound(p)) {
        say(p, msg::kNoTelescopeInterface);
        return false;
    }
    if (!camera.starPicked()) {
        say(p, msg::kTakeImageAndPickStar);
        return false;
    }
    prepareOnce(p);
    beginRun(p, GuideRunKind::GuiderCamera);
    view.setCaption("Guiding Info - Creating Guiding Frame");
    p.stars.workingSearchRadius = p.ws.settings.starMaskRadius;
    // Two frames are exposed and shown before the star is centred.
    for (int i = 0; i < 2; ++i) {
        if (!camera.expose()) return false;
        view.frameTaken();
    }
    const PixelPoint star = camera.pickedStar();
    // A non-zero code means the picked star was not found.
    if (centreCode(camera.findCentre(star)) != 0) {
        g.lost = true;
        return false;
    }
    // The lock position is the star's first precise centre, and the measurement starts on it.
    g.reference = camera.centre();
    g.measured = g.reference;
    if (options.log) options.log->guidingBegins(logSetup(p, camera), nowText(p));
    view.setCaption("Guiding Info - stabilising");
    if (view.stopRequested()) g.guiderGuidingActive = false;
    // Three correction passes settle the guiding before the caption says guiding has begun; their
    // moves are made unless the run only measures.
    for (int i = 0; i < 3; ++i) {
        if (!camera.expose()) return false;
        view.frameTaken();
        if (correctionPass(p, camera, view, options).lost) return false;
    }
    view.setCaption(kGuidingInfoCaption);
    if (!camera.expose()) return false;
    view.frameTaken();
    return true;
}

bool guiderGuidingPass(GuidingParts p, GuideView& view, GuideCamera& camera, const GuideRunOptions& options) {
    if (!camera.expose()) return false;
    view.frameTaken();
    const PassResult r = correctionPass(p, camera, view, options);
    // A lost star or a failed move ends the run; the caller tells them apart through g.lost.
    return !r.lost && !r.linkFailed;
}

namespace {

// A run that was given no log writes its own, one file per run in the
// autosave folder.
struct RunLog {
    // Holds the run's own log, so a pointer to it in options stays valid for the run's whole life.
    GuideLog own;
    GuideRunOptions options;
    RunLog(GuidingParts& p, const GuideRunOptions& given) : options(given) {
        // A given log is used as is, and no file is written unless logging to the autosave folder
        // is asked for.
        if (options.log || !options.logToAutosave) return;
        // The file is named from the wall time, so a simulated run is named by the time it
        // simulates.
        const std::string name = guideLogFileName(wallText(p, "%Y-%m-%d_%H%M%S"));
        const std::filesystem::path path = p.ws.platform.paths.map(p.ws.settings.autosaveDirectory + "\\" + name);
        // If the file cannot be opened, options.log stays empty and the run goes on without a log.
        if (own.open(path, nowText(p))) options.log = &own;
    }
};

}  // namespace

GuideEnd runGuiderGuiding(GuidingParts p, GuideView& view, const GuideRunOptions& given) {
    RunLog runLog(p, given);
    // These options may point at runLog's own log, so they must not outlive runLog.
    const GuideRunOptions& options = runLog.options;
    GuidingState& g = p.guiding;
    std::unique_ptr<GuideCamera> camera = makeGuiderCamera(p);
    g.guiderGuidingActive = true;
    // The refusal checks are repeated here so that a refusal can be told apart from a start that
    // failed.
    const bool refused = p.ws.settings.driveMethod == DriveMethod::None || !cameraFound(p) || !camera->starPicked();
    GuideEnd end = GuideEnd::Stopped;
    if (!startGuiderGuiding(p, view, *camera, options)) {
        // A refusal wins over lost, and lost wins over any other failure.
        end = refused ? GuideEnd::Refused : g.lost ? GuideEnd::Lost : GuideEnd::Failed;
    } else {
        // The loop stops on a stop request, a timeout, a lost star or a failed pass.
        while (g.guiderGuidingActive && !g.lost) {
            if (timeIsUp(p, options)) break;
            if (!guiderGuidingPass(p, view, *camera, options)) {
                end = g.lost ? GuideEnd::Lost : GuideEnd::Failed;
                break;
            }
            if (view.stopRequested()) g.guiderGuidingActive = false;
        }
    }
    // A refused run never began its log section, so it is not closed.
    if (options.log && options.log->isOpen() && end != GuideEnd::Refused) options.log->guidingEnds(nowText(p));
    g.guiderGuidingActive = false;
    g.run = GuideRunKind::None;
    return end;
}

// ---- Main-camera guiding ------------------------------------------------------

GuideEnd runMainCameraGuiding(GuidingParts p, GuideView& view, const GuideRunOptions& given) {
    GuidingState& g = p.guiding;
    SettingsRecord& s = p.ws.settings;
    // Refusals come before the log is opened, so a refused run writes no file.
    if (s.driveMethod == DriveMethod::None || !cameraFound(p)) {
        say(p, msg::kNoTelescopeInterface);
        return GuideEnd::Refused;
    }
    if (!p.stars.starPicked) {
        say(p, msg::kTakeImageAndPickStar);
        return GuideEnd::Refused;
    }
    RunLog runLog(p, given);
    const GuideRunOptions& options = runLog.options;
    prepareOnce(p);
    beginRun(p, GuideRunKind::MainCamera);
    g.guidingActive = true;
    g.firstPass = true;
    p.stars.workingSearchRadius = s.starMaskRadius;
    // The main camera's centre is saved and restored when the run ends, since guiding overwrites
    // it.
    g.keptCentre = p.stars.mainCentre;
    std::unique_ptr<GuideCamera> camera = makeGuidingFrameCamera(p);
    // The reference starts at the picked star with no tenths, until the first pass refines it.
    g.reference = StarCentre{camera->pickedStar().x, camera->pickedStar().y, 0, 0};
    GuideEnd end = GuideEnd::Stopped;
    bool infoOpen = false;
    while (g.guidingActive) {
        if (view.stopRequested() || timeIsUp(p, options)) {
            g.guidingActive = false;
            break;
        }
        if (!camera->expose()) {
            end = GuideEnd::Failed;
            break;
        }
        view.frameTaken();
        if (g.firstPass) {
            g.firstPass = false;
            // The first frame searches at the picked star; failing there ends the run as lost
            // before any correction.
            if (centreCode(camera->findCentre({g.reference.x, g.reference.y})) != 0) {
                g.guidingActive = false;
                sayText(p, "lost guide star");
                g.lost = true;
                end = GuideEnd::Lost;
            } else {
                // A second search, started from the first centre, refines the reference; its
                // result code is not checked.
                camera->findCentre({camera->centre().x, camera->centre().y});
                g.reference = camera->centre();
                view.openGuidingInfo();
                infoOpen = true;
                view.setCaption(kGuidingInfoCaption);
                if (options.log) options.log->guidingBegins(logSetup(p, *camera), nowText(p));
            }
        }
        if (view.stopRequested()) g.guidingActive = false;
        // The first pass also corrects, measuring against the reference it has just set.
        if (!g.lost && g.guidingActive) {
            const PassResult r = correctionPass(p, *camera, view, options);
            if (r.lost) {
                g.guidingActive = false;
                end = GuideEnd::Lost;
            }
        }
    }
    // The log and the info window are closed only if the first pass opened them.
    if (options.log && infoOpen) options.log->guidingEnds(nowText(p));
    if (infoOpen) view.closeGuidingInfo();
    // The AO unit is centred after every main-camera run in AO mode, whatever the outcome.
    if (s.guidingMode == GuidingMode::AoUnit) centraliseAo(p.telescope, aoOptionsFrom(s));
    g.firstPass = true;
    // Lost and firstPass are reset so the next run starts clean.
    g.lost = false;
    g.guidingActive = false;
    g.run = GuideRunKind::None;
    p.stars.guidingFrameActive = false;
    defaultFocusFrameCentre(p.camera.state);
    // The saved main-camera centre is put back.
    p.stars.mainCentre = g.keptCentre;
    return end;
}

// ---- Self-guiding -------------------------------------------------------------

namespace {

// One guiding-frame exposure between the halves of a main exposure: clear the
// sensor, let the guide exposure pass (the camera times anything shorter than
// a second itself), then read the focus sub-frame of the field in use.
bool selfGuidingFrameExposure(GuidingParts& p, bool oddField) {
    // Clear 8 leaves the exposing image in the other field as it is.
    if (clearCamera(p.ws, p.camera, kClearKeep, kMainCamera) != CameraResult::Ok) return false;
    const std::int64_t ms = p.guiding.guideExposureMs;
    // Exposures of a second or more are timed here; shorter ones are left to the camera.
    if (ms >= 1000) waitMs(p, static_cast<int>(ms));
    // The odd field reads the first field and the even field the second; the exposure length goes
    // with the read.
    return readFocusSubFrame(p.ws, p.camera, oddField ? kFieldFirst : kFieldSecond, ms) == CameraResult::Ok;
}

// A GuideCamera over the main camera's focus sub-frame during self-guiding: exposing reads the
// field set in the guiding state, and the star found lands in the main centre.
class SelfGuidingFrame : public GuideCamera {
public:
    explicit SelfGuidingFrame(GuidingParts p) : p_(p) {}
    CameraHead head() const override { return CameraHead::Main; }
    bool expose() override { return selfGuidingFrameExposure(p_, p_.guiding.selfGuidingOddField); }
    CentreResult findCentre(PixelPoint at) override {
        return mainFindCentreIn(p_.ws, p_.stars, at.x, at.y, frame(), p_.stars.workingSearchRadius, true);
    }
    const StarCentre& centre() const override { return p_.stars.mainCentre; }
    FrameView frame() const override { return {p_.ws.images.rawFrameBuffer.data(), kFocusSize, kFocusSize}; }
    // The "picked" star is the current reference, so it follows each update of the lock position.
    PixelPoint pickedStar() const override { return {p_.guiding.reference.x, p_.guiding.reference.y}; }
    bool starPicked() const override { return p_.stars.starPicked; }

private:
    GuidingParts p_;
};

}  // namespace

// Returns false on refusal, failed exposure or a lost star, with g.lost set only for the lost
// star.
bool startSelfGuiding(GuidingParts p, GuideView& view) {
    GuidingState& g = p.guiding;
    if (p.ws.settings.driveMethod == DriveMethod::None || !cameraFound(p) || !p.stars.starPicked) {
        say(p, msg::kTakeImageAndPickStar);
        return false;
    }
    prepareOnce(p);
    beginRun(p, GuideRunKind::SelfGuiding);
    g.guidingActive = true;
    view.setCaption("Guiding Info - Creating Guiding Frame");
    view.setCaption("Guiding Info - stabilising");
    p.stars.workingSearchRadius = p.ws.settings.starMaskRadius;
    g.keptCentre = p.stars.mainCentre;
    const PixelPoint star = makeGuidingFrameCamera(p)->pickedStar();  // places the frame
    // The frame is made after the guiding-frame camera has placed the frame.
    SelfGuidingFrame frame(p);
    // Three frames are exposed and shown before the star is centred.
    for (int i = 0; i < 3; ++i) {
        if (!frame.expose()) return false;
        view.frameTaken();
    }
    if (centreCode(frame.findCentre(star)) != 0) {
        g.lost = true;
        return false;
    }
    g.reference = frame.centre();
    view.setCaption(kGuidingInfoCaption);
    if (!frame.expose()) return false;
    view.frameTaken();
    // One more frame refines the reference; if the star is missed there, the earlier reference
    // stays.
    if (centreCode(frame.findCentre({g.reference.x, g.reference.y})) == 0) g.reference = frame.centre();
    return true;
}

bool selfGuidingPass(GuidingParts p, GuideView& view) {
    GuidingState& g = p.guiding;
    // A run that has ended refuses further passes.
    if (!g.guidingActive) return false;
    SelfGuidingFrame frame(p);
    view.setCaption("Guiding Info - guiding exposure");
    if (!frame.expose()) return false;
    view.frameTaken();
    view.setCaption("Guiding Info - moving telescope");
    // While a dark frame is being taken, the guiding frame is still read but no correction is
    // made.
    if (!p.camera.options.takingDarkFrame) {
        const PassResult r = correctionPass(p, frame, view, {});
        if (r.lost || r.linkFailed) return false;
    }
    view.setCaption(kGuidingInfoCaption);
    // A pass keeps the run going only if no stop was asked for and guiding is still active.
    return !view.stopRequested() && g.guidingActive;
}

void switchGuidingFrame(GuidingParts p, GuideView& view) {
    GuidingState& g = p.guiding;
    view.setCaption(p.camera.options.takingDarkFrame ? "Guiding Info - Darkframe in Progress"
                                                     : "Guiding Info - Switching Guiding Frame");
    // Each switch alternates between the two fields. The reference is updated from the new field,
    // and kept as it was if the exposure or the search fails.
    g.selfGuidingOddField = !g.selfGuidingOddField;
    SelfGuidingFrame frame(p);
    if (frame.expose() && centreCode(frame.findCentre({g.reference.x, g.reference.y})) == 0) {
        view.frameTaken();
        g.reference = frame.centre();
    }
    view.setCaption(kGuidingInfoCaption);
}

}  // namespace vesperin
