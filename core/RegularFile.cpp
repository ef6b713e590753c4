#include "core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmora {

FileReadResult readRegularFile(const std::string& path, std::uint64_t largest) {
    FileReadResult result;
    // Without O_NONBLOCK, opening a pipe that nobody writes waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.errorNumber = errno;
        result.status = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Unreadable;
        return result;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.errorNumber = errno;
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        result.status = FileReadStatus::Folder;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = FileReadStatus::NotRegularFile;
        return result;
    }
    if (st.st_size < 0 || std::uint64_t(st.st_size) > largest) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    // One byte more than the file's size shows whether it grew since fstat; it may grow only up to the
    // limit, and a byte past the limit ends the read.
    std::string bytes(std::size_t(st.st_size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > largest) {
                result.status = FileReadStatus::TooLarge;
                return result;
            }
            const std::uint64_t pastLimit = largest < UINT64_MAX ? largest + 1 : largest;
            bytes.resize(std::size_t(std::min<std::uint64_t>(pastLimit, std::uint64_t(size) * 2)));
        }
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.errorNumber = errno;
            return result;
        }
        if (n == 0)
            break;
        size += std::size_t(n);
    }
    if (size > largest) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    bytes.resize(size);
    result.bytes = std::move(bytes);
    result.status = FileReadStatus::Read;
    return result;
}

} // namespace kelmora
