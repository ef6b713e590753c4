#include "settings/FileNames.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>

namespace kelmora {

std::optional<QString> fileNameFromBytes(const QByteArray& bytes) {
    QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) != bytes)
        return std::nullopt;
    return name;
}

bool nameMayStandForAnother(const QString& path) {
    // Only a name with a replacement character can be the reading of another name.
    if (!path.contains(QChar(QChar::ReplacementCharacter)))
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    DIR* folder = ::opendir(QFile::encodeName(info.absolutePath()).constData());
    if (!folder)
        return false; // then there is no file of either name to open or overwrite
    bool found = false;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray bytes(entry->d_name);
        if (!fileNameFromBytes(bytes) && QFile::decodeName(bytes) == name) {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

} // namespace kelmora
