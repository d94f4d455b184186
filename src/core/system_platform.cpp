/*
 * Clock and console message implementations that work without a window system.
 */
#include "core/system_platform.h"

#include <chrono>
#include <ostream>
#include <thread>

namespace vesperin {

std::uint32_t SteadyClock::milliseconds() {
    // Truncated to 32 bits, the count wraps about every 49.7 days.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::sleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Every box's text is added to shown, but only non-empty text is printed, and the answer is always
// 1.
int StreamMessenger::show(const MessageBoxRequest& box) {
    shown.push_back(box.text);
    if (!box.text.empty()) out_ << box.text << '\n';
    return 1;
}

}  // namespace vesperin
