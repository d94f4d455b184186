#pragma once
// The controls of "Set Program Defaults", each described once: its id, where
// the dialog puts it, and what it shows and changes in the settings record.
// The dialog lays itself out from this table and the model's rules read it.

#include <cstdint>
#include <span>

#include "core/settings_record.h"

namespace vesperin {

enum class DefaultsControlKind { Check, Radio, Number, ReadOnlyNumber };

struct DefaultsControl {
    int id;
    DefaultsControlKind kind;
    const char* group;    // the group box it sits in
    const char* caption;
    int row, column;      // its place in the group's grid
    // A check box over a flag: ticked when set, a click flips it.
    bool SettingsRecord::*flag = nullptr;
    // A radio button over a 16-bit number: ticked when it holds `choice`, a click
    // sets it. A number field over one: shown, and typed numbers taken up to `cap`.
    std::int16_t SettingsRecord::*number = nullptr;
    int choice = 0;
    int cap = 32767;
    // Any other control: what it shows and what it changes (false: refused).
    bool (*isChecked)(const SettingsRecord&) = nullptr;
    void (*onClick)(SettingsRecord&) = nullptr;
    int (*value)(const SettingsRecord&) = nullptr;
    bool (*take)(SettingsRecord&, int) = nullptr;
};

// The controls in the dialog's order, group by group.
std::span<const DefaultsControl> defaultsControls();
// The control of an id, or null.
const DefaultsControl* defaultsControl(int id);

// The dialog's other controls, which the table does not describe.
namespace defaults_id {
inline constexpr int kAutosaveDirectory = 17146;
inline constexpr int kSetAutosaveDirectory = 17147;
inline constexpr int kSetManually = 17141;
inline constexpr int kSaveChanges = 1;
inline constexpr int kCancel = 2;
}  // namespace defaults_id

// The group boxes, in the dialog's three columns.
inline constexpr const char* kDefaultsColumns[3][5] = {
    {"Camera", "Files", nullptr, nullptr, nullptr},
    {"Star Mask Size", "Background", "Telescope Drive", "AO Unit", nullptr},
    {"Main Camera Training", "Guide Camera Training", "Guiding", nullptr, nullptr},
};

}  // namespace vesperin
