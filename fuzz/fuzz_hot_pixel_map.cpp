// Fuzz target: the hot pixel map loader on any bytes, read from memory. A map
// must be taken exactly when the magic is there, and its entries must be the
// ones the bytes hold, as many as the count says but no more than the bytes
// hold or the list takes.

#include <algorithm>
#include <cstring>
#include <span>

#include "files/byte_order.h"
#include "files/hot_pixels.h"
#include "fuzz_support.h"

using namespace vesperin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Workspace& ws = fuzz::world().ws();
    HotPixelSettings hot;
    FileReader in(std::span(data, size));
    const bool isMap = size >= kHotPixelHeaderBytes && std::memcmp(data, kHotPixelMagic, kHotPixelMagicBytes) == 0;
    const HotPixelLoadResult result = loadHotPixelMap(ws, hot, in);
    if ((result == HotPixelLoadResult::Loaded) != isMap) fuzz::fail("a map is taken or refused wrongly");
    if (!isMap) return 0;

    const std::size_t count = std::min<std::size_t>(
        {getLe32(data + kHotPixelMagicBytes), (size - kHotPixelHeaderBytes) / 4, kHotPixelCapacity});
    if (ws.images.hotPixelCount != count) fuzz::fail("the map's count is not what the file holds");
    for (std::size_t i = 0; i < count; ++i)
        if (ws.images.hotPixelList[i] != getLe32(data + kHotPixelHeaderBytes + 4 * i)) fuzz::fail("an entry differs");
    return 0;
}
