/*
 * Reads and writes the text form of the simulated faults from one table of names, each entry
 * pointing at either a switch or a count member of SimulatedFaults. Parsing splits the text at
 * commas, trims each item, finds its name in the table and sets the member through that pointer.
 * Writing and the help text walk the same table, so all three keep its order.
 */
#include "sim/simulated_faults.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace vesperin::sim {

namespace {

using F = SimulatedFaults;

// Each entry sets just one of flag or count, and the parser and writer use whichever is non-null
// to decide whether a value follows.
constexpr std::array<FaultName, 5> kFaultNames{{
    {"unplug", &F::unplugged, nullptr, "the box is unplugged from the start: discovery does not find it"},
    {"unplug-after", nullptr, &F::unplugAfter, "the box is unplugged once N transfers were made"},
    {"timeout-after", nullptr, &F::timeoutAfter, "transfer N+1 hangs until its timeout, then fails"},
    {"short-read-after", nullptr, &F::shortReadAfter, "the first read after N transfers brings half its bytes"},
    {"serial-silent", &F::serialSilent, nullptr, "the telescope on the box's serial ports hears and answers nothing"},
}};

// Only spaces and tabs are stripped, so " unplug-after = 5 " gives the name "unplug-after" and the
// digits "5".
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

const FaultName* findName(std::string_view name) {
    for (const FaultName& f : kFaultNames)
        if (name == f.name) return &f;
    return nullptr;
}

FaultParseResult parseItem(std::string_view item, SimulatedFaults& faults) {
    auto fail = [&](FaultParseResult::Error e) { return FaultParseResult{e, std::string(item)}; };
    if (item.empty()) return fail(FaultParseResult::Error::Empty);
    auto eq = item.find('=');
    const std::string_view name = trimmed(item.substr(0, eq));
    const FaultName* f = findName(name);
    if (!f) return {FaultParseResult::Error::UnknownName, std::string(name)};
    if (f->flag) {
        if (eq != std::string_view::npos) return fail(FaultParseResult::Error::SwitchWithValue);
        faults.*(f->flag) = true;
        return {};
    }
    if (eq == std::string_view::npos) return fail(FaultParseResult::Error::CountMissing);
    std::string_view digits = trimmed(item.substr(eq + 1));
    std::uint64_t n = 0;
    // from_chars takes no sign and fails on values beyond 64 bits, so "-1", "+3" and a 20-digit
    // count all end as BadCount; the end check catches "5x".
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        return fail(FaultParseResult::Error::BadCount);
    faults.*(f->count) = n;
    return {};
}

}  // namespace

std::span<const FaultName> faultNames() { return kFaultNames; }

FaultParseResult parseFaults(std::string_view text, SimulatedFaults& faults) {
    // Items go into a copy that is written back only once all have parsed, so "unplug,bogus"
    // leaves `faults` untouched; an empty text or a trailing comma gives an empty item and fails
    // as Empty.
    SimulatedFaults changed = faults;
    for (;;) {
        auto comma = text.find(',');
        FaultParseResult r = parseItem(trimmed(text.substr(0, comma)), changed);
        if (!r.ok()) return r;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    faults = changed;
    return {};
}

std::string faultParseErrorText(const FaultParseResult& r) {
    using E = FaultParseResult::Error;
    switch (r.error) {
        case E::None: return "";
        case E::Empty: return "an empty fault name";
        case E::UnknownName: return "unknown fault '" + r.item + "'";
        case E::CountMissing: return "'" + r.item + "' needs a count: " + r.item + "=N";
        case E::BadCount: return "'" + r.item + "': the count must be a whole number of 0 or more";
        case E::SwitchWithValue: return "'" + r.item + "' takes no value";
    }
    return "";
}

std::string faultsText(const SimulatedFaults& faults) {
    std::string text;
    for (const FaultName& f : kFaultNames) {
        std::string item;
        if (f.flag && faults.*(f.flag)) item = f.name;
        // The test is on the optional being set, so a count of 0 is written too, as
        // "timeout-after=0".
        if (f.count && faults.*(f.count)) item = std::string(f.name) + "=" + std::to_string(*(faults.*(f.count)));
        if (item.empty()) continue;
        if (!text.empty()) text += ',';
        text += item;
    }
    return text;
}

std::string faultsHelp() {
    std::string help;
    for (const FaultName& f : kFaultNames) {
        std::string name = std::string(f.name) + (f.count ? "=N" : "");
        // Every name is padded to 20 characters; "short-read-after=N" (18) plus two spaces lands
        // there too.
        name.resize(std::max<std::size_t>(name.size() + 2, 20), ' ');
        help += "  " + name + f.help + "\n";
    }
    return help;
}

}  // namespace vesperin::sim
