/*
 * Applies the dialog's clicks and typed text to the settings record. Each control id is looked up
 * in the shared control table, and the code acts on whichever of the entry's member pointers or
 * callbacks is set.
 */
#include "core/program_defaults.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "core/messages.h"
#include "core/paths.h"

namespace vesperin {

bool ProgramDefaults::checked(int id) const {
    const DefaultsControl* c = defaultsControl(id);
    if (!c) return false;
    // A flag is tested first, then a radio tied to a number field, then the isChecked callback. An
    // unknown id, or a control with none of these, reads as unticked.
    if (c->flag) return r_.*(c->flag);
    if (c->kind == DefaultsControlKind::Radio && c->number) return r_.*(c->number) == c->choice;
    return c->isChecked && c->isChecked(r_);
}

void ProgramDefaults::click(int id) {
    const DefaultsControl* c = defaultsControl(id);
    if (!c) return;
    if (c->flag) r_.*(c->flag) = !(r_.*(c->flag));
    else if (c->kind == DefaultsControlKind::Radio && c->number) r_.*(c->number) = static_cast<std::int16_t>(c->choice);
    else if (c->onClick) c->onClick(r_);
}

std::string ProgramDefaults::numberText(int id) const {
    const DefaultsControl* c = defaultsControl(id);
    if (!c) return {};
    if (c->number && c->kind != DefaultsControlKind::Radio) return std::to_string(r_.*(c->number));
    return c->value ? std::to_string(c->value(r_)) : std::string();
}

bool ProgramDefaults::readBackNumber(int id, const std::string& text) {
    const DefaultsControl* c = defaultsControl(id);
    if (!c || c->kind != DefaultsControlKind::Number) return false;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // from_chars must consume the whole text, so "12a", " 12" or an empty field is refused and the
    // record keeps its value. The value must also fit an int16.
    if (ec != std::errc() || p != end || value < -32768 || value > 32767) return false;
    if (c->take) return c->take(r_, value);
    // Only an upper cap applies: with a cap of 20, "25" stores 20 while "-5" is stored as it is.
    r_.*(c->number) = static_cast<std::int16_t>(std::min(value, c->cap));
    return true;
}

void ProgramDefaults::readBackNumbers(const std::function<std::string(int id)>& typed) {
    // Each refused field is simply skipped, so one bad entry does not stop the rest from being
    // read back.
    for (const DefaultsControl& c : defaultsControls())
        if (c.kind == DefaultsControlKind::Number) readBackNumber(c.id, typed(c.id));
}

bool ProgramDefaults::setAutosaveDirectory(const std::string& typed) {
    std::string text = typed.substr(0, 79);
    std::string path;
    if (!text.empty() && text[0] == '/') {
        path = text;  // a folder of this machine, taken as it is
    } else if (isDrivePath(text)) {
        if (!platform_.paths.driveExists(text[0])) {
            showMessage(platform_.messenger, msg::kAutosaveDirectoryInvalid);
            return false;
        }
        path = text;
    } else {
        // Text without a drive goes under drive c:, with a separator added when missing. "images"
        // becomes "c:\images", "\img" becomes "c:\img", and an empty entry becomes "c:\", the data
        // root itself.
        path = std::string("c:") + (text.empty() || (text[0] != '\\' && text[0] != '/') ? "\\" : "") + text;
    }
    std::error_code ec;
    std::filesystem::path host = platform_.paths.map(path);
    bool ok = std::filesystem::is_directory(host, ec);
    if (!ok) ok = std::filesystem::create_directories(host, ec) && !ec;
    if (!ok) {
        showMessage(platform_.messenger, msg::kAutosaveDirectoryInvalid);
        return false;
    }
    // An empty entry clears the shown field but sets the default directory; otherwise both hold
    // the full path.
    r_.autosaveDirectoryField = text.empty() ? std::string() : path;
    r_.autosaveDirectory = text.empty() ? std::string(kDefaultAutosaveDirectory) : path;
    return true;
}

}  // namespace vesperin
