#include <algorithm>
#include <cctype>
#include <map>

#include "cli/camera_cli.h"
#include "cli/scope_cli.h"

namespace vesperin::cli {

namespace {

const std::map<std::string, GuideDirection> kDirections = {{"n", GuideDirection::North},
                                                           {"s", GuideDirection::South},
                                                           {"e", GuideDirection::East},
                                                           {"w", GuideDirection::West}};

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool bad(std::ostream& err, const std::string& what) {
    err << "vesperin-cli: scope: " << what << "\n";
    return false;
}

bool direction(const std::string& word, ScopeAction& a) {
    auto it = kDirections.find(word);
    if (it == kDirections.end()) return false;
    a.direction = it->second;
    return true;
}

bool amount(const std::string& word, ScopeAction& a, long highest) {
    auto v = parseNumberIn(word, 0, highest);
    if (!v) return false;
    a.amount = static_cast<int>(*v);
    return true;
}

// "HH:MM" into two fields as the dialog's edit fields would hold them.
bool split(const std::string& text, std::string& first, std::string& second) {
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    first = text.substr(0, colon);
    second = text.substr(colon + 1);
    auto number = [](const std::string& s, bool sign) {
        std::size_t i = sign && (s[0] == '+' || s[0] == '-') ? 1 : 0;
        return i < s.size() && std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(),
                                           [](unsigned char c) { return std::isdigit(c); });
    };
    return number(first, true) && number(second, false);
}

bool parseGoTo(const std::vector<std::string>& w, ScopeAction& a, std::ostream& err) {
    if (w.size() < 3) return bad(err, "goto takes messier N, cngc N, planet NAME or radec HH:MM +DD:MM");
    const std::string what = lowered(w[1]);
    if ((what == "messier" || what == "cngc") && w.size() == 3) {
        if (!parseNumberIn(w[2], -2147483647, 2147483647)) return bad(err, "goto " + what + " takes a number");
        a.kind = what == "messier" ? ScopeAction::Kind::GoToMessier : ScopeAction::Kind::GoToCngc;
        a.number = w[2];
        return true;
    }
    if (what == "planet" && w.size() == 3) {
        for (const PlanetButton& p : kPlanetButtons)
            if (lowered(p.caption) == lowered(w[2])) {
                a.kind = ScopeAction::Kind::GoToPlanet;
                a.planetControl = p.controlId;
                return true;
            }
        return bad(err, "goto planet takes mercury, venus, mars, jupiter, saturn, uranus, neptune or pluto");
    }
    if (what == "radec" && w.size() == 4) {
        CoordinateFields& f = a.coordinates;
        if (!split(w[2], f.raHours, f.raMinutes) || !split(w[3], f.decDegrees, f.decMinutes))
            return bad(err, "goto radec takes HH:MM and +DD:MM (or -DD:MM)");
        a.kind = ScopeAction::Kind::GoToRaDec;
        return true;
    }
    return bad(err, "goto takes messier N, cngc N, planet NAME or radec HH:MM +DD:MM");
}

bool parseAo(const std::vector<std::string>& w, ScopeAction& a, std::ostream& err) {
    if (w.size() == 2 && w[1] == "centre") {
        a.kind = ScopeAction::Kind::AoCentre;
        return true;
    }
    if (w.size() == 2 && w[1] == "centralise") {
        a.kind = ScopeAction::Kind::AoCentralise;
        return true;
    }
    if (w.size() == 4 && (w[1] == "step" || w[1] == "mount") && direction(w[2], a) && amount(w[3], a, 99999)) {
        a.kind = w[1] == "step" ? ScopeAction::Kind::AoStep : ScopeAction::Kind::AoMount;
        return true;
    }
    return bad(err, "ao takes step n|s|e|w N, mount n|s|e|w N, centre or centralise");
}

}  // namespace

std::optional<ScopeAction> parseScopeAction(const std::vector<std::string>& w, std::ostream& err) {
    ScopeAction a;
    if (w.empty()) {
        bad(err, "no action given");
        return std::nullopt;
    }
    const std::string& verb = w[0];
    bool ok = false;
    if (verb == "goto") {
        ok = parseGoTo(w, a, err);
    } else if (verb == "info" && w.size() == 1) {
        a.kind = ScopeAction::Kind::Info;
        ok = true;
    } else if (verb == "stop" && w.size() == 1) {
        a.kind = ScopeAction::Kind::Stop;
        ok = true;
    } else if ((verb == "move" || verb == "pulse") && w.size() == 3) {
        a.kind = verb == "move" ? ScopeAction::Kind::Move : ScopeAction::Kind::Pulse;
        ok = (direction(w[1], a) && amount(w[2], a, 600000)) ||
             bad(err, verb + " takes n|s|e|w and a duration in milliseconds");
    } else if (verb == "focus" && w.size() == 4) {
        a.kind = ScopeAction::Kind::Focus;
        a.focusDirection = w[1] == "in" ? FocusDirection::In : FocusDirection::Out;
        a.focusSpeed = w[2] == "fast" ? FocusSpeed::Fast : FocusSpeed::Slow;
        ok = ((w[1] == "in" || w[1] == "out") && (w[2] == "fast" || w[2] == "slow") && amount(w[3], a, 600000)) ||
             bad(err, "focus takes in|out, fast|slow and a duration in milliseconds");
    } else if (verb == "ao") {
        ok = parseAo(w, a, err);
    } else if (verb == "accessory" && w.size() == 2 && (w[1] == "first" || w[1] == "next" || w[1] == "prev")) {
        a.kind = ScopeAction::Kind::Accessory;
        a.accessory = w[1] == "first"  ? AccessoryStep::First
                      : w[1] == "next" ? AccessoryStep::Next
                                       : AccessoryStep::Previous;
        ok = true;
    } else {
        bad(err, "unknown action '" + verb + "'");
    }
    if (!ok) return std::nullopt;
    return a;
}

std::optional<ScopeRouting> parseScopeRouting(const Args& args, std::ostream& err) {
    ScopeRouting r;
    if (auto route = args.value("--route")) {
        if (*route == "box0")
            r.route = 0;
        else if (*route == "box1")
            r.route = 1;
        else if (*route == "pc")
            r.route = kPcRoute;
        else {
            bad(err, "--route takes box0, box1 or pc");
            return std::nullopt;
        }
    }
    if (auto port = args.value("--port")) {
        if (port->empty() || (r.route && *r.route != kPcRoute)) {
            bad(err, "--port takes a device and goes with the PC route");
            return std::nullopt;
        }
        r.device = *port;
        r.route = kPcRoute;
    }
    if (auto drive = args.value("--drive")) {
        if (*drive == "lx200")
            r.drive = DriveMethod::Lx200;
        else if (*drive == "guideport")
            r.drive = DriveMethod::GuidePort;
        else {
            bad(err, "--drive takes lx200 or guideport");
            return std::nullopt;
        }
    }
    if (auto rate = args.value("--rate")) {
        static const std::map<std::string, Lx200Rate> kRates = {{"slew", Lx200Rate::Slew},
                                                                {"find", Lx200Rate::Find},
                                                                {"centre", Lx200Rate::Centre},
                                                                {"guide", Lx200Rate::Guide}};
        auto it = kRates.find(*rate);
        if (it == kRates.end()) {
            bad(err, "--rate takes slew, find, centre or guide");
            return std::nullopt;
        }
        r.rate = it->second;
    }
    return r;
}

}  // namespace vesperin::cli
