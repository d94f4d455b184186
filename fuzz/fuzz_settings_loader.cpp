// Fuzz target: the settings loader on any bytes as the settings file, read
// from memory; a record read, or one to be saved anew, is encoded again as
// the save would.

#include <span>

#include "core/settings_file.h"
#include "fuzz_support.h"

using namespace vesperin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SettingsRecord record;
    if (decodeSettings(record, std::span(data, size), fuzz::world().ws().platform) != SettingsDecode::Failed)
        encodeSettings(record);
    return 0;
}
