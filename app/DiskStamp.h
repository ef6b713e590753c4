#pragma once
// What a document's file looked like on disk when its window last read or wrote it: which file it was
// and when and how large. Save compares it with the file as it is now, so that a file another program
// changed (or replaced) meanwhile is not overwritten without a question. Also tells whether two names
// lead to one file, so that a document is never open in two windows.

#include <QString>

#include <cstdint>

namespace kelmora {

struct DiskStamp {
    bool present = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    // The file at `path` now; not present when there is none.
    static DiskStamp of(const QString& path);
    bool sameFileAs(const DiskStamp& other) const {
        return present && other.present && device == other.device && inode == other.inode;
    }
    friend bool operator==(const DiskStamp&, const DiskStamp&) = default;
};

} // namespace kelmora
