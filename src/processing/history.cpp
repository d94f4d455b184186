/*
 * Keeps the processing history as a fixed table of text lines, where an empty first character
 * marks a free line; lines are filled front to back and emptied from the back.
 */
#include "processing/history.h"

#include <algorithm>
#include <cstring>

namespace vesperin {

void appendHistory(ProcessingHistory& history, std::string_view text) {
    for (auto& entry : history.entries) {
        if (entry[0] != '\0') continue;
        // Appending empty text leaves the line empty, so the next append takes the same line.
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kHistoryEntryChars - 1));
        std::memcpy(entry.data(), text.data(), n);
        entry[n] = '\0';
        return;
    }
}

void resetHistory(ProcessingHistory& history) {
    for (auto& entry : history.entries) entry.fill('\0');
}

void dropLastHistory(ProcessingHistory& history) {
    const int used = history.used();
    if (used == 0 || used == kHistoryEntries) return;
    history.entries[static_cast<std::size_t>(used - 1)].fill('\0');
}

std::string processingHistoryText(const ProcessingHistory& history) {
    std::string text = history.line(0) + " \n";
    for (int i = 1; i < kHistoryEntries; ++i) {
        std::string line = history.line(i);
        if (line.size() <= 1) break;
        text += line + " \n";
    }
    return text;
}

}  // namespace vesperin
