#pragma once
// The processing history of the current image: 15 lines of up to 39
// characters, used lines forming a prefix of the list.

#include <string>
#include <string_view>

#include "core/core_workspace.h"

namespace vesperin {

// The text goes into the first empty line (cut to 39 characters); a full
// history drops it silently.
void appendHistory(ProcessingHistory& history, std::string_view text);
inline void appendHistory(CoreWorkspace& ws, std::string_view text) { appendHistory(ws.image.processingHistory, text); }

// Empties all 15 lines.
void resetHistory(ProcessingHistory& history);
inline void resetHistory(CoreWorkspace& ws) { resetHistory(ws.image.processingHistory); }

// Empties the last used line; nothing changes when all 15 are in use or none is.
void dropLastHistory(ProcessingHistory& history);
inline void dropLastHistory(CoreWorkspace& ws) { dropLastHistory(ws.image.processingHistory); }

// The text of the Processing History box: line 0 and " \n", then each next
// line and " \n" while it is longer than one character.
std::string processingHistoryText(const ProcessingHistory& history);

inline constexpr const char* kHistoryCaption = "ZAVUZOZUD - PROCESSING HISTORY";

}  // namespace vesperin
