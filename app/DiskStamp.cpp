/*
 * Stamps a file from stat with its device, inode, size and modification time in nanoseconds; a
 * blank path or a failed stat leaves it not present.
 */
#include "app/DiskStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace kelmora {

DiskStamp DiskStamp::of(const QString& path) {
    DiskStamp stamp;
    struct stat st {};
    if (path.trimmed().isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.present = true;
    stamp.device = std::uint64_t(st.st_dev);
    stamp.inode = std::uint64_t(st.st_ino);
    stamp.size = std::int64_t(st.st_size);
    stamp.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

} // namespace kelmora
