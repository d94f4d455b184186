#pragma once
// The rules of the "Set Program Defaults" dialog, apart from its widgets: what
// each control shows, what a click changes, how typed numbers are read back,
// and the autosave directory check.

#include <array>
#include <optional>
#include <string>

#include "core/platform.h"
#include "core/settings_record.h"

namespace vesperin {

class ProgramDefaults {
public:
    ProgramDefaults(SettingsRecord& record, const Platform& platform) : r_(record), platform_(platform) {}

    // Check boxes and radio buttons: shown ticked?
    bool checked(int id) const;
    // A click on a check box or radio button (after the number fields were read back).
    void click(int id);

    // The twelve number fields (17135..17140, 17180..17185), the AO port (17169) and "Last Num" (17122).
    std::string numberText(int id) const;
    // Reads a typed number back into the record; false when the text is not accepted.
    bool readBackNumber(int id, const std::string& text);

    std::string autosaveDirectoryText() const { return r_.autosaveDirectoryField; }
    // "Set AutoSave Dir": false (message 52 shown, nothing changed) when the folder is invalid.
    bool setAutosaveDirectory(const std::string& text);

    static const std::array<int, 12>& numberFieldIds();
    static bool isCheckOrRadio(int id);

private:
    std::int16_t* numberField(int id) const;
    SettingsRecord& r_;
    const Platform& platform_;
};

}  // namespace vesperin
