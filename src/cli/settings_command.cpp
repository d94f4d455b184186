#include <cstdio>

#include "cli/cli_context.h"
#include "core/settings_fields.h"

namespace vesperin::cli {

// Prints the settings record field by field, in file order.
int runSettings(const Args& args) {
    CliContext ctx(args);
    bool loaded = ctx.loadSettings();
    const SettingsRecord& record = ctx.workspace().settings;
    for (const SettingsField& f : settingsFields()) {
        char head[16];
        std::snprintf(head, sizeof head, "%2d %4d ", f.number, f.offset);
        ctx.out() << head << f.name << " = " << settingsFieldText(f, record) << '\n';
    }
    return loaded ? 0 : 1;
}

}  // namespace vesperin::cli
