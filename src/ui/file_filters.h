#pragma once
#include <QString>

namespace vesperin::ui {

// Turns a filter list of the form "Name|pattern|Name|pattern|" into Qt's
// "Name (pattern);;Name (pattern)".
QString qtFileFilter(const char* pairs);

// The Qt filter string of entry `index` (0-based) of such a list.
QString qtFilterEntry(const char* pairs, int index);

}  // namespace vesperin::ui
