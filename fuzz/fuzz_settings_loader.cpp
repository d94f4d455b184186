// Fuzz target: `load settings` on any bytes as the settings file.

#include "core/settings_file.h"
#include "fuzz_support.h"

using namespace vesperin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = fuzz::world();
    world.put("autosave/VESPRINC.ini", data, size);
    SettingsRecord record;
    loadSettings(record, world.ws().platform);
    return 0;
}
