// The colour operations of `vesperin-cli process`: the synthesis with the
// options of its dialog named on the command line, the colour filters, and
// the display channel of the colour bitmap.

#include <array>
#include <sstream>

#include "cli/colour_options.h"
#include "cli/process_operations.h"
#include "core/messages.h"
#include "processing/chromatism.h"
#include "processing/colour_balance.h"
#include "processing/colour_histogram.h"
#include "processing/colour_synthesis.h"
#include "processing/colour_synthesis_command.h"

namespace vesperin::cli {

namespace {

std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

OpStatus synthesize(ProcessRun& run, const OpArgs& a) {
    const auto options = parseSynthesisOptions(a[0], colourSynthesisOptions(run.ws.settings, false));
    if (!options) return OpStatus::BadArguments;
    if (synthesizeColourImage(run.ws, *options, run.progress) == SynthesisResult::AlreadyColour) {
        showMessage(run.ws.platform.messenger, msg::kAlreadyColourConverted);
        return OpStatus::Refused;
    }
    return OpStatus::Done;
}

OpStatus notColour(ProcessRun& run) {
    showMessage(run.ws.platform.messenger, msg::kColourNotConverted);
    return OpStatus::Refused;
}

// MIN:MAX:START on the 8-bit scale, as the balance dialog takes them.
std::optional<ChannelBalance> parseChannel(const std::string& text) {
    const auto parts = splitOn(text, ':');
    if (parts.size() != 3) return std::nullopt;
    const auto lo = wholeInRange(parts[0], -10, 255), hi = wholeInRange(parts[1], 1, 300),
               start = wholeInRange(parts[2], -10, 100);
    if (!lo || !hi || !start) return std::nullopt;
    return ChannelBalance{static_cast<int>(*lo), static_cast<int>(*hi), static_cast<int>(*start)};
}

OpStatus colourBalance(ProcessRun& run, const OpArgs& a) {
    const auto r = parseChannel(a[0]), g = parseChannel(a[1]), b = parseChannel(a[2]);
    std::optional<long> saturation = run.ws.settings.colourSaturation;
    if (a.size() > 3) saturation = wholeInRange(a[3], kSaturationMin, kSaturationMax);
    if (!r || !g || !b || !saturation) return OpStatus::BadArguments;
    const ColourBalanceOutcome outcome =
        setColourBalance(run.ws, ColourBalanceParameters{*r, *g, *b}, static_cast<int>(*saturation), run.progress);
    return outcome.result == ColourBalanceResult::NotColour ? notColour(run) : OpStatus::Done;
}

OpStatus chromatism(ProcessRun& run, const OpArgs& a) {
    std::array<int, 4> shift{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto v = wholeInRange(a[i], -kChromaticShiftLimit, kChromaticShiftLimit);
        if (!v) return OpStatus::BadArguments;
        shift[i] = static_cast<int>(*v);
    }
    const ChromaticShifts shifts{shift[0], shift[1], shift[2], shift[3]};
    return adjustChromatism(run.ws, shifts) == ChromatismResult::Done ? OpStatus::Done : notColour(run);
}

OpStatus chooseView(ProcessRun& run, const OpArgs& a) {
    static constexpr std::pair<const char*, char> kViews[] = {
        {"normal", 'N'}, {"red", 'R'}, {"green", 'G'}, {"blue", 'B'}, {"lumens", 'L'}};
    for (const auto& [name, mode] : kViews)
        if (a[0] == name) {
            run.ws.display.colourDisplayMode = mode;
            return OpStatus::Done;
        }
    return OpStatus::BadArguments;
}

}  // namespace

// "none" or a comma-separated list; options not named are off. A stretch may
// be named once; a number out of its range, an unknown word or a repeated
// stretch is refused.
std::optional<ColourSynthesisOptions> parseSynthesisOptions(const std::string& text, ColourSynthesisOptions o) {
    o.daylightImage = o.lightPollutionCorrection = o.colourSmoothing = o.irFilterUsed = false;
    o.removeBackground = o.highPassLowPower = o.unsharpMask = o.antiAlias = false;
    o.stretch = ColourStretch::None;
    if (text == "none") return o;
    bool stretchNamed = false;
    auto stretch = [&](ColourStretch s) {
        if (stretchNamed) return false;
        stretchNamed = true;
        o.stretch = s;
        return true;
    };
    for (const std::string& word : splitOn(text, ',')) {
        bool ok = true;
        if (word == "light-pollution") o.lightPollutionCorrection = true;
        else if (word == "smoothing") o.colourSmoothing = true;
        else if (word == "ir-filter") o.irFilterUsed = true;
        else if (word == "daylight") o.daylightImage = true;
        else if (word == "weak") ok = stretch(ColourStretch::Weak);
        else if (word == "strong") ok = stretch(ColourStretch::Strong);
        else if (word.rfind("user:", 0) == 0) {
            const auto k = wholeInRange(word.substr(5), 2, 29);
            ok = k && stretch(ColourStretch::User);
            if (k) o.userPower = static_cast<int>(*k);
        } else if (word == "remove-background") o.removeBackground = true;
        else if (word == "high-pass") o.highPassLowPower = true;
        else if (word.rfind("unsharp:", 0) == 0) {
            const auto parts = splitOn(word.substr(8), ':');
            const auto d = parts.size() == 2 ? wholeInRange(parts[0], 2, 6) : std::nullopt;
            const auto p = parts.size() == 2 ? wholeInRange(parts[1], 1, 6) : std::nullopt;
            ok = d && p;
            if (ok) {
                o.unsharpMask = true;
                o.unsharpDiameter = static_cast<int>(*d);
                o.unsharpPower = static_cast<int>(*p);
            }
        } else if (word == "anti-alias") o.antiAlias = true;
        else ok = false;
        if (!ok) return std::nullopt;
    }
    return o;
}

const std::vector<Operation>& colourOperations() {
    static const std::vector<Operation> ops = {
        {"synthesize-colour", 1,
         "synthesize-colour OPTIONS (none, or a comma-separated list of light-pollution, smoothing, ir-filter, "
         "daylight, weak, strong, user:K (2..29), remove-background, high-pass, unsharp:D:P (2..6, 1..6), "
         "anti-alias)",
         synthesize},
        {"anti-alias", 0, "anti-alias",
         [](ProcessRun& run, const OpArgs&) {
             return antiAliasCommand(run.ws, run.progress) == AntiAliasResult::Done ? OpStatus::Done
                                                                                     : OpStatus::Refused;
         }},
        {"balance-histogram", 0, "balance-histogram",
         [](ProcessRun& run, const OpArgs&) {
             return balanceColourHistogram(run.ws).result == HistogramBalanceResult::Done ? OpStatus::Done
                                                                                            : notColour(run);
         }},
        {"colour-balance", 3,
         "colour-balance R G B [SATURATION] (each MIN:MAX:START on the 8-bit scale: -10..255, 1..300, -10..100; "
         "SATURATION 1..9)",
         colourBalance, 1},
        {"chromatism", 4, "chromatism HR VR HB VB (red and blue shifts, -3..3)", chromatism},
        {"view", 1, "view normal|red|green|blue|lumens", chooseView},
    };
    return ops;
}

}  // namespace vesperin::cli
