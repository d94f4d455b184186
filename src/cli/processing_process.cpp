// vesperin-cli process IN OUT OP [ARGS] [OP [ARGS]]... [--to FORMAT]: the
// image commands of the Contrast, Filters, Merge and Edit menus on a file.

#include <cmath>
#include <ctime>
#include <functional>
#include <map>

#include "cli/files_cli.h"
#include "cli/process_operations.h"
#include "cli/processing_cli.h"
#include "processing/mirror.h"
#include "core/messages.h"
#include "files/hot_pixels.h"
#include "files/raw_file.h"
#include "processing/colour_overload.h"
#include "processing/contrast_stretch.h"
#include "processing/convolution.h"
#include "processing/label.h"
#include "processing/median.h"
#include "processing/merge.h"
#include "processing/second_image.h"
#include "processing/second_image_loader.h"
#include "processing/smoothing.h"
#include "processing/undo.h"
#include "processing/unsharp.h"

namespace vesperin::cli {

std::optional<long> wholeInRange(const std::string& s, long lo, long hi) {
    auto v = parseWholeNumber(s);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

namespace {

std::optional<long> whole(const std::string& s, long lo, long hi) { return wholeInRange(s, lo, hi); }

template <typename F>
std::function<OpStatus(ProcessRun&, const OpArgs&)> simple(F f) {
    return [f](ProcessRun& run, const OpArgs&) {
        f(run);
        return OpStatus::Done;
    };
}

OpStatus stretchStatus(StretchOutcome outcome) {
    return outcome == StretchOutcome::Cancelled ? OpStatus::Refused : OpStatus::Done;
}

OpStatus secondImage(ProcessRun& run, const std::string& path, bool flat) {
    if (loadSecondImage(run.ws, run.files, path) != SecondImageResult::Loaded) return OpStatus::Refused;
    if (!flat) {
        subtractDarkFrame(run.ws);
        return OpStatus::Done;
    }
    return applyFlatField(run.ws, run.progress) == PassResult::Done ? OpStatus::Done : OpStatus::Refused;
}

// The Merge command as the dialog runs it: mark the base image, open the
// merge image in merging mode, mark it, press "Merge".
OpStatus mergeWith(ProcessRun& run, const OpArgs& a) {
    auto x1 = whole(a[1], 0, 751), y1 = whole(a[2], 0, 579), x2 = whole(a[3], 0, 751), y2 = whole(a[4], 0, 579);
    if (!x1 || !y1 || !x2 || !y2) return OpStatus::BadArguments;
    bool average = false;
    for (std::size_t i = 5; i < a.size(); ++i) {
        if (a[i] == "average") average = true;
        else if (a[i] == "centre") run.merge.centreOnStar = true;
        else return OpStatus::BadArguments;
    }
    Workspace& ws = run.ws;
    startMerge(run.merge, false);
    run.merge.average = average;
    markMergePosition(ws, run.merge, run.stars, static_cast<int>(*x1), static_cast<int>(*y1));
    prepareMergeImageLoad(ws, run.merge);
    run.files.mergeActive = true;
    const LoadOutcome loaded = loadImageFile(ws, run.files, a[0], ws.images.rawFrameBuffer);
    run.files.mergeActive = false;
    if (loaded.status != LoadStatus::Image) {
        cancelMerge(run.merge);
        return OpStatus::Refused;
    }
    refreshForCli(ws);
    takeUndoCopy(ws);
    markMergePosition(ws, run.merge, run.stars, static_cast<int>(*x2), static_cast<int>(*y2));
    finishMerge(ws, run.merge);
    return OpStatus::Done;
}

const std::vector<Operation>& operations() {
    static const std::vector<Operation> ops = {
        {"normal-stretch", 2, "normal-stretch BLACK WHITE (0..255, 1..300, BLACK < WHITE)",
         [](ProcessRun& run, const OpArgs& a) {
             auto b = whole(a[0], 0, 255), w = whole(a[1], 1, 300);
             if (!b || !w || *b >= *w) return OpStatus::BadArguments;
             return stretchStatus(normalStretch(run.ws, static_cast<int>(*b), static_cast<int>(*w), run.progress));
         }},
        {"power-stretch", 1, "power-stretch P (0.1..3.0)",
         [](ProcessRun& run, const OpArgs& a) {
             char* end = nullptr;
             const double p = std::strtod(a[0].c_str(), &end);
             const long tenths = std::lround(p * 10.0);
             if (a[0].empty() || *end != '\0' || tenths < 1 || tenths > 30) return OpStatus::BadArguments;
             return stretchStatus(powerStretch(run.ws, static_cast<double>(tenths) / 10.0, run.progress));
         }},
        {"sine-stretch", 0, "sine-stretch", [](ProcessRun& run, const OpArgs&) { return stretchStatus(sineStretch(run.ws, run.progress)); }},
        {"remove-background", 0, "remove-background",
         [](ProcessRun& run, const OpArgs&) { return stretchStatus(removeBackground(run.ws, run.progress)); }},
        {"nonlinear-stretch", 1, "nonlinear-stretch K (1..50)",
         [](ProcessRun& run, const OpArgs& a) {
             auto k = whole(a[0], 1, 50);
             if (!k) return OpStatus::BadArguments;
             return stretchStatus(nonLinearStretch(run.ws, static_cast<int>(*k), run.progress));
         }},
        {"log-stretch", 0, "log-stretch", [](ProcessRun& run, const OpArgs&) { return stretchStatus(logStretch(run.ws, run.progress)); }},
        {"antilog-stretch", 0, "antilog-stretch",
         [](ProcessRun& run, const OpArgs&) { return stretchStatus(antiLogStretch(run.ws, run.progress)); }},
        {"invert", 0, "invert", [](ProcessRun& run, const OpArgs&) { return stretchStatus(invertImage(run.ws, run.progress)); }},
        {"unsharp", 2, "unsharp RADIUS POWER (1..7, 1..7)",
         [](ProcessRun& run, const OpArgs& a) {
             auto r = whole(a[0], 1, 7), p = whole(a[1], 1, 7);
             if (!r || !p) return OpStatus::BadArguments;
             unsharpMask(run.ws, static_cast<int>(*r), static_cast<int>(*p));
             return OpStatus::Done;
         }},
        {"high-pass-low", 0, "high-pass-low", simple([](ProcessRun& run) { highPassLowPower(run.ws); })},
        {"high-pass-high", 0, "high-pass-high", simple([](ProcessRun& run) { highPassHighPower(run.ws); })},
        {"smoother-sharper", 0, "smoother-sharper", simple([](ProcessRun& run) { smootherSharper(run.ws); })},
        {"median", 2, "median RADIUS POWER_TENTHS (1..3, 1..10)",
         [](ProcessRun& run, const OpArgs& a) {
             auto r = whole(a[0], 1, 3), p = whole(a[1], 1, 10);
             if (!r || !p) return OpStatus::BadArguments;
             adaptiveMedian(run.ws, static_cast<int>(*r), static_cast<int>(*p));
             return OpStatus::Done;
         }},
        {"gaussian", 0, "gaussian", simple([](ProcessRun& run) { gaussianSmoother(run.ws); })},
        {"lowpass", 0, "lowpass", simple([](ProcessRun& run) { lowPassSmoother(run.ws); })},
        {"bas-relief", 0, "bas-relief", simple([](ProcessRun& run) { basRelief(run.ws); })},
        {"gradient", 0, "gradient", simple([](ProcessRun& run) { gradientRemoval(run.ws); })},
        {"vertical-smooth", 0, "vertical-smooth", simple([](ProcessRun& run) { verticalSmoothing(run.ws, run.vertical); })},
        {"colour-overload", 0, "colour-overload", simple([](ProcessRun& run) { colourOverloadSmoothing(run.ws); })},
        {"lowpass-colour", 0, "lowpass-colour",
         [](ProcessRun& run, const OpArgs&) {
             if (lowPassColour(run.ws) == ColourFilterResult::Done) return OpStatus::Done;
             showMessage(run.ws.platform.messenger, msg::kImageNotColourConverted);
             return OpStatus::Refused;
         }},
        {"mirror", 0, "mirror", simple([](ProcessRun& run) { mirrorImage(run.ws); })},
        {"label", 1, "label TEXT",
         [](ProcessRun& run, const OpArgs& a) {
             LabelRequest request;
             request.text = a[0];
             const std::time_t now = std::time(nullptr);
             std::tm utc{};
             gmtime_r(&now, &utc);
             burnLabel(run.ws, labelLine(request, utc));
             return OpStatus::Done;
         }},
        {"dark", 1, "dark FILE", [](ProcessRun& run, const OpArgs& a) { return secondImage(run, a[0], false); }},
        {"flat", 1, "flat FILE", [](ProcessRun& run, const OpArgs& a) { return secondImage(run, a[0], true); }},
        {"merge", 5, "merge FILE X1 Y1 X2 Y2 [average] [centre]", mergeWith, 2},
        {"hot-pixel-map", 1, "hot-pixel-map FILE",
         [](ProcessRun& run, const OpArgs& a) {
             if (loadHotPixelMap(run.ws, run.files.hotPixels, a[0]) != HotPixelLoadResult::Loaded) return OpStatus::Refused;
             return applyHotPixelMap(run.ws, run.files.hotPixels) == HotPixelApplyResult::Applied ? OpStatus::Done
                                                                                                  : OpStatus::Refused;
         }},
        {"undo", 0, "undo", simple([](ProcessRun& run) { undoLastFilter(run.ws); })},
        {"undo-colour", 0, "undo-colour", simple([](ProcessRun& run) { undoLastColourFilter(run.ws); })},
    };
    return ops;
}

const Operation* findOperation(const std::string& name) {
    for (const auto* table : {&operations(), &colourOperations()})
        for (const Operation& op : *table)
            if (name == op.name) return &op;
    return nullptr;
}

void usage(std::ostream& err) {
    printUsage(err, "process");
    err << "operations:\n";
    for (const auto* table : {&operations(), &colourOperations()})
        for (const Operation& op : *table) err << "  " << op.usage << "\n";
}

struct Step {
    const Operation* op;
    OpArgs args;
};

// Splits the words after IN and OUT into operations and their arguments.
std::optional<std::vector<Step>> parseSteps(const std::vector<std::string>& words, std::ostream& err) {
    std::vector<Step> steps;
    for (std::size_t i = 2; i < words.size();) {
        const Operation* op = findOperation(words[i]);
        if (!op) {
            err << "vesperin-cli: unknown operation '" << words[i] << "'\n";
            return std::nullopt;
        }
        ++i;
        if (i + static_cast<std::size_t>(op->arguments) > words.size()) {
            err << "vesperin-cli: " << op->name << " needs its arguments: " << op->usage << "\n";
            return std::nullopt;
        }
        Step step{op, OpArgs(words.begin() + static_cast<std::ptrdiff_t>(i),
                             words.begin() + static_cast<std::ptrdiff_t>(i) + op->arguments)};
        i += static_cast<std::size_t>(op->arguments);
        for (int more = 0; more < op->optionalArguments && i < words.size() && !findOperation(words[i]); ++more)
            step.args.push_back(words[i++]);
        steps.push_back(std::move(step));
    }
    if (steps.empty()) {
        err << "vesperin-cli: no operation given\n";
        return std::nullopt;
    }
    return steps;
}

}  // namespace

int runProcess(const Args& args) {
    CliContext ctx(args);
    if (args.positional.size() < 3) {
        usage(ctx.err());
        return 2;
    }
    auto steps = parseSteps(args.positional, ctx.err());
    if (!steps) return 2;
    ctx.loadSettings();  // a failure is reported; the defaults then stand
    ProcessRun run{ctx, ctx.workspace(), {}, ConsoleProgress(ctx.err()), {}, {}, {}};
    Workspace& ws = run.ws;
    if (!loadImageForCli(ctx, run.files, args.positional[0])) return 1;
    // As after File/Open: the display is rebuilt and the undo copy taken.
    refreshForCli(ws);
    takeUndoCopy(ws);
    for (const Step& step : *steps) {
        const OpStatus status = step.op->run(run, step.args);
        if (status == OpStatus::BadArguments) {
            ctx.err() << "vesperin-cli: bad arguments for " << step.op->usage << "\n";
            return 2;
        }
        if (status == OpStatus::Refused) {
            ctx.err() << "vesperin-cli: " << step.op->name << " refused; " << args.positional[1] << " not written\n";
            return 1;
        }
        refreshForCli(ws);
    }
    return writeImageForCli(ws, run.files.fits, args.positional[1], args.value("--to"), ctx.err());
}

}  // namespace vesperin::cli
