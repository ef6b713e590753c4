#include "settings/RecentFiles.h"

#include <QFileInfo>

#include <algorithm>

namespace kelmora {

void addRecentFile(reopenarr_t& recent, const QString& name) {
    auto same = std::find_if(recent.begin(), recent.end(), [&](const QString& entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
    // Closing the gap of the old entry, or dropping the last one, then shifting down to make room.
    auto last = same != recent.end() ? same : recent.end() - 1;
    std::move_backward(recent.begin(), last, last + 1);
    recent.front() = name;
}

void clearRecentFiles(reopenarr_t& recent) {
    recent.fill(QString());
}

QString recentFileCaption(const QString& entry) {
    const QString trimmed = entry.trimmed();
    if (trimmed.isEmpty())
        return {};
    return QFileInfo(trimmed).completeBaseName();
}

bool hasRecentFiles(const reopenarr_t& recent) {
    return std::any_of(recent.begin(), recent.end(),
                       [](const QString& entry) { return !entry.trimmed().isEmpty(); });
}

} // namespace kelmora
