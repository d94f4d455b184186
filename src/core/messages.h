#pragma once
// The numbered messages: every error, warning and notice of the program's own
// logic is shown through showMessage, which ties a number to its fixed text.

#include <string>
#include <string_view>

#include "core/platform.h"

namespace vesperin {

inline constexpr const char* kMessageCaption = "ZAVUZOZUD";
inline constexpr int kCallerTextMessage = 50;
inline constexpr std::size_t kMessageBufferChars = 500;
inline constexpr std::size_t kCallerTextLimit = 498;

// The text that message `number` shows; `text` is used by number 50 only.
std::string messageText(int number, const char* text = nullptr);

// Shows the numbered message in a modal box captioned "ZAVUZOZUD" with an OK
// button. Returns 2 when the box was cancelled, else 0.
int showMessage(Messenger& messenger, int number, const char* text = nullptr);
inline int showMessage(Messenger& messenger, int number, const std::string& text) {
    return showMessage(messenger, number, text.c_str());
}

}  // namespace vesperin
