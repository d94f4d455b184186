/*
 * Turns a '|'-separated list of name and pattern pairs into Qt's filter strings.
 */
#include "ui/file_filters.h"

#include <QStringList>

namespace vesperin::ui {

namespace {
QStringList entries(const char* pairs) {
    QStringList parts = QString::fromUtf8(pairs).split('|');
    QStringList out;
    // Reads whole pairs only: a lone last part, such as the empty one after a final '|', is
    // dropped, and a pair with an empty name is skipped, so indices count only kept entries.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString patterns = parts[i + 1];
        // e.g. "*.fit;*.fts" becomes "*.fit *.fts".
        patterns.replace(';', ' ');
        out << parts[i] + " (" + patterns + ")";
    }
    return out;
}
}  // namespace

QString qtFileFilter(const char* pairs) { return entries(pairs).join(";;"); }

QString qtFilterEntry(const char* pairs, int index) {
    QStringList e = entries(pairs);
    return index >= 0 && index < e.size() ? e[index] : QString();
}

}  // namespace vesperin::ui
