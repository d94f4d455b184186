#pragma once
// The rules of the "Set Program Defaults" dialog, apart from its widgets: what
// each control shows, what a click changes, how typed numbers are read back,
// and the autosave directory check.

#include <functional>
#include <string>

#include "core/platform.h"
#include "core/program_defaults_controls.h"
#include "core/settings_record.h"

namespace vesperin {

class ProgramDefaults {
public:
    ProgramDefaults(SettingsRecord& record, const Platform& platform) : r_(record), platform_(platform) {}

    // Check boxes and radio buttons: shown ticked?
    bool checked(int id) const;
    // A click on a check box or radio button (after the number fields were read back).
    void click(int id);

    // What a number field shows (the read-only "Last Num" too).
    std::string numberText(int id) const;
    // Reads a typed number back into the record; false when the text is not accepted.
    bool readBackNumber(int id, const std::string& text);
    // Reads every editable number field back, `typed` giving each one's text.
    void readBackNumbers(const std::function<std::string(int id)>& typed);

    std::string autosaveDirectoryText() const { return r_.autosaveDirectoryField; }
    // "Set AutoSave Dir": false (message 52 shown, nothing changed) when the folder is invalid.
    bool setAutosaveDirectory(const std::string& text);

private:
    SettingsRecord& r_;
    const Platform& platform_;
};

}  // namespace vesperin
