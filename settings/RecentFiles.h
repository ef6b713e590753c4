#pragma once
// The recent files list (the settings' `reopen`, entry 1 = the most recent): adding a name, clearing,
// and the text a menu entry shows.

#include "settings/Params.h"

#include <QString>

namespace kelmora {

// Puts `name` at entry 1. An entry that names the same file, ignoring letter case, moves up instead
// of appearing twice; when the list is full the oldest entry drops out.
void addRecentFile(reopenarr_t& recent, const QString& name);
void clearRecentFiles(reopenarr_t& recent);
// The menu text of an entry: trimmed, without folder and extension; empty for an empty entry.
QString recentFileCaption(const QString& entry);
bool hasRecentFiles(const reopenarr_t& recent);

} // namespace kelmora
