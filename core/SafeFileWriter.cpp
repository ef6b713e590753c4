#include "core/SafeFileWriter.h"

#include "resources/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmora {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
// Temporary names: ".NAME" + kTempTag + six letters or digits, the old file's second name + kBackupTag.
constexpr std::string_view kTempTag = ".kelmora-";
constexpr std::string_view kBackupTag = ".old";
constexpr std::size_t kRandomLength = 6;

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// What failed, for the user: "cannot write /home/me/card.klmr".
std::string saveText(Str what, const std::string& path) {
    return std::string(str(what)) + " " + path;
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The longest name a file in `folder` may have.
std::size_t longestName(const std::string& folder) {
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? std::size_t(longest) : std::size_t(NAME_MAX);
}

// ".NAME" + kTempTag, with NAME cut short where the whole temporary name (and the old file's second
// name) would be longer than the folder allows: every name the user may give must be writable.
std::string tempHead(const std::string& base, std::size_t longest) {
    const std::size_t added = 1 + kTempTag.size() + kRandomLength + kBackupTag.size();
    const std::size_t keep = longest > added ? longest - added : 0;
    return "." + base.substr(0, keep) + std::string(kTempTag);
}

std::string tempPrefix(const std::string& target) {
    const std::string folder = folderOf(target);
    return folder + "/" + tempHead(baseNameOf(target), longestName(folder));
}

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether `entry` is one of our temporary names for a target called `base`. Other programs' names
// (rsync's ".NAME.XXXXXX", say) never match.
bool isTempNameOf(std::string_view entry, const std::string& base, std::size_t longest) {
    const std::string head = tempHead(base, longest);
    if (entry.substr(0, head.size()) != head)
        return false;
    std::string_view rest = entry.substr(head.size());
    if (rest.size() == kRandomLength + kBackupTag.size() && rest.substr(kRandomLength) == kBackupTag)
        rest = rest.substr(0, kRandomLength);
    return rest.size() == kRandomLength && std::all_of(rest.begin(), rest.end(), isLetterOrDigit);
}

// Removes the temporary files of `target` that no writer holds any more: a living writer holds a lock
// on its file, which the system lets go when the process ends, however it ends.
void removeStaleTemps(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string base = baseNameOf(target);
    const std::size_t longest = longestName(folder);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!isTempNameOf(name, base, longest))
            continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

void closeIfOpen(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Writing through a symbolic link replaces the file it points to, not the link; a link that points to
// no file yet makes that file.
std::string resolveTarget(const std::string& target) {
    std::string path = target;
    // As many links as the system follows before it calls a chain a loop.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            return resolved;
        // A dangling link: follow its text, relative to the link's own folder.
        std::vector<char> text(PATH_MAX);
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size() - 1);
        if (length <= 0)
            return path;
        const std::string next(text.data(), std::size_t(length));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return target;
}

// A pipe, a terminal or a device (/dev/stdout, a FIFO, /proc/self/fd/N) is written to as it is: put
// in its place, a new file would take the name from whatever reads there, and nobody would get the
// bytes.
bool isStreamTarget(const std::string& target) {
    struct stat st {};
    return ::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

} // namespace

SafeFileWriter::SafeFileWriter(std::string target, const WriteFaults* faults)
    : target_(isStreamTarget(target) ? target : resolveTarget(target)), faults_(faults), stream_(isStreamTarget(target)) {}

SafeFileWriter::~SafeFileWriter() {
    if (!committed_)
        discardTemp();
}

bool SafeFileWriter::injected(WriteStep step) const {
    return faults_ && faults_->failStep && *faults_->failStep == step;
}

bool SafeFileWriter::fail(const std::string& what, int errorNumber) {
    failed_ = true;
    error_ = what + ": " + (errorNumber ? std::strerror(errorNumber) : "injected failure");
    discardTemp();
    return false;
}

void SafeFileWriter::discardTemp() {
    closeIfOpen(fd_);
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
    closeIfOpen(lockFd_);
}

bool SafeFileWriter::createTemp() {
#ifdef O_TMPFILE
    if (!(faults_ && faults_->namedTemp)) {
        fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            return true;
    }
#endif
    std::string pattern = tempPrefix(target_) + std::string(kRandomLength, 'X');
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        return false;
    tempPath_ = name.data();
    return true;
}

// Gives an unnamed temporary file its name beside the target, for the rename.
bool SafeFileWriter::nameTemp() {
    if (!tempPath_.empty())
        return true;
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = tempPrefix(target_);
        for (std::size_t i = 0; i < kRandomLength; ++i)
            name += kLetters[pick(random)];
        int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) // no /proc: this way needs a privilege, but may work
            linked = ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        if (linked == 0) {
            tempPath_ = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool SafeFileWriter::open() {
    if (stream_) {
        // Without a reader a pipe would keep the program waiting: it is refused at once instead.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0)
            return fail(saveText(Str::SaveCannotWrite, target_), errno);
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        buffer_.reserve(kBufferSize);
        return true;
    }
    if (injected(WriteStep::CreateTemp))
        return fail(saveText(Str::SaveCannotCreateTemporary, target_), 0);
    removeStaleTemps(target_);
    if (!createTemp())
        return fail(saveText(Str::SaveCannotCreateTemporary, target_), errno);
    // The lock marks the file as in use for the cleaning of a later save; the second descriptor keeps
    // it from the close of the written file to the rename.
    ::flock(fd_, LOCK_SH);
    lockFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    // Keep the permissions of the file we replace; a new file gets the usual ones.
    struct stat st {};
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    buffer_.reserve(kBufferSize);
    return true;
}

bool SafeFileWriter::write(const void* data, std::size_t size) {
    if (failed_ || fd_ < 0)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const std::size_t room = kBufferSize - buffer_.size();
        const std::size_t n = std::min(room, size);
        buffer_.insert(buffer_.end(), bytes, bytes + n);
        bytes += n;
        size -= n;
        if (buffer_.size() == kBufferSize && !flushBuffer())
            return false;
    }
    return true;
}

bool SafeFileWriter::flushBuffer() {
    std::size_t count = buffer_.size();
    bool injectFailure = false;
    if (injected(WriteStep::Write) && faults_->failAtByte < written_ + count) {
        count = faults_->failAtByte > written_ ? std::size_t(faults_->failAtByte - written_) : 0;
        injectFailure = true;
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(saveText(Str::SaveCannotWrite, target_), errno);
        }
        done += std::size_t(n);
    }
    written_ += done;
    if (injectFailure)
        return fail(saveText(Str::SaveCannotWrite, target_), 0);
    buffer_.clear();
    return true;
}

// Everything but the rename: the bytes flushed to disk under the temporary file's name, the file closed.
bool SafeFileWriter::finishTemp() {
    if (failed_ || fd_ < 0)
        return false;
    if (!flushBuffer())
        return false;
    // A write fault placed at the very end of the file fails here, with everything else written.
    if (injected(WriteStep::Write) && faults_->failAtByte >= written_)
        return fail(saveText(Str::SaveCannotWrite, target_), 0);
    if (injected(WriteStep::SyncFile))
        return fail(saveText(Str::SaveCannotFlush, target_), 0);
    if (::fsync(fd_) != 0)
        return fail(saveText(Str::SaveCannotFlush, target_), errno);
    if (!nameTemp())
        return fail(saveText(Str::SaveCannotCreateTemporary, target_), errno);
    if (injected(WriteStep::CloseFile))
        return fail(saveText(Str::SaveCannotClose, target_), 0);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(saveText(Str::SaveCannotClose, target_), errno);
    std::vector<std::uint8_t>().swap(buffer_);
    return true;
}

bool SafeFileWriter::stageInto(SafeFileSet& set) {
    if (stream_)
        return commit(); // a stream cannot wait for the others: it has what it was given
    if (!finishTemp())
        return false;
    closeIfOpen(lockFd_);
    set.staged_.push_back({target_, tempPath_, {}});
    tempPath_.clear();
    committed_ = true; // the set owns the file now
    return true;
}

bool SafeFileWriter::commit() {
    if (stream_) {
        // A stream keeps what it was given; there is nothing to flush to disk or rename.
        if (failed_ || fd_ < 0 || !flushBuffer())
            return false;
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0)
            return fail(saveText(Str::SaveCannotClose, target_), errno);
        committed_ = true;
        return true;
    }
    if (!finishTemp())
        return false;
    // Keep a second name for the old file until the new one is durable, so that a failure to flush
    // the folder can still put the old file back.
    // The old file is locked before its second name appears, so no cleaning takes that for a leftover.
    std::string backup;
    struct BackupLock {
        int fd = -1;
        ~BackupLock() { closeIfOpen(fd); }
    } backupLock;
    if (::access(target_.c_str(), F_OK) == 0) {
        backup = tempPath_ + std::string(kBackupTag);
        backupLock.fd = ::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (backupLock.fd >= 0)
            ::flock(backupLock.fd, LOCK_SH);
        if (::link(target_.c_str(), backup.c_str()) != 0)
            backup.clear();
    }
    auto dropBackup = [&backup] {
        if (!backup.empty())
            ::unlink(backup.c_str());
    };
    if (injected(WriteStep::Rename)) {
        dropBackup();
        return fail(saveText(Str::SaveCannotReplace, target_), 0);
    }
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        const int renameError = errno;
        dropBackup();
        return fail(saveText(Str::SaveCannotReplace, target_), renameError);
    }
    tempPath_.clear();
    const std::string folder = folderOf(target_);
    int syncError = 0;
    if (injected(WriteStep::SyncFolder)) {
        syncError = -1;
    } else {
        errno = 0;
        const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (dirFd < 0 || ::fsync(dirFd) != 0)
            syncError = errno ? errno : -1;
        if (dirFd >= 0)
            ::close(dirFd);
    }
    if (syncError != 0) {
        failed_ = true;
        closeIfOpen(lockFd_);
        error_ = saveText(Str::SaveCannotFlushFolder, folder) + ": " +
                 (syncError > 0 ? std::strerror(syncError) : "injected failure");
        if (!backup.empty())
            ::rename(backup.c_str(), target_.c_str()); // the old file takes its name back
        else
            ::unlink(target_.c_str()); // there was no old file
        return false;
    }
    if (previousPath_.empty() || backup.empty() || ::rename(backup.c_str(), previousPath_.c_str()) != 0)
        dropBackup();
    closeIfOpen(lockFd_);
    committed_ = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Several files together

SafeFileSet::~SafeFileSet() {
    if (!committed_)
        removeTemps();
}

void SafeFileSet::removeTemps() {
    for (Staged& file : staged_) {
        if (!file.temp.empty())
            ::unlink(file.temp.c_str());
        file.temp.clear();
    }
}

bool SafeFileSet::fail(const std::string& what, int errorNumber) {
    error_ = what + ": " + (errorNumber ? std::strerror(errorNumber) : "injected failure");
    return false;
}

// Undoes the renames of the first `replaced` files, last first: where two names reach the same file
// the earliest bytes come back last.
void SafeFileSet::putBack(std::size_t replaced) {
    for (std::size_t k = replaced; k-- > 0;) {
        Staged& file = staged_[k];
        if (!file.previous.empty()) {
            ::rename(file.previous.c_str(), file.target.c_str());
            // Where the target is still the old file (its own rename failed), the rename of its second
            // name does nothing: that name goes.
            ::unlink(file.previous.c_str());
        } else if (file.temp.empty()) {
            ::unlink(file.target.c_str());
        }
        file.previous.clear();
    }
    removeTemps();
}

bool SafeFileSet::commit() {
    if (committed_ || !error_.empty())
        return committed_;
    std::size_t replaced = 0;
    for (; replaced < staged_.size(); ++replaced) {
        Staged& file = staged_[replaced];
        // The file replaced keeps a second name until every rename is done, to be put back if one fails.
        struct stat st {};
        if (::lstat(file.target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) {
                putBack(replaced);
                return fail(saveText(Str::SaveCannotReplace, file.target), EISDIR);
            }
            const std::string previous = file.temp + std::string(kBackupTag);
            if (::link(file.target.c_str(), previous.c_str()) != 0 &&
                ::rename(file.target.c_str(), previous.c_str()) != 0) { // a file system without hard links
                const int error = errno;
                putBack(replaced);
                return fail(saveText(Str::SaveCannotReplace, file.target), error);
            }
            file.previous = previous;
        }
        const bool lastFails = faults_ && faults_->failStep == WriteStep::Rename && replaced + 1 == staged_.size();
        if (lastFails || ::rename(file.temp.c_str(), file.target.c_str()) != 0) {
            const int error = lastFails ? 0 : errno;
            putBack(replaced + 1);
            return fail(saveText(Str::SaveCannotReplace, file.target), error);
        }
        file.temp.clear();
    }
    // The renames reach the disk with their folders.
    std::vector<std::string> folders;
    for (const Staged& file : staged_)
        if (std::find(folders.begin(), folders.end(), folderOf(file.target)) == folders.end())
            folders.push_back(folderOf(file.target));
    for (const std::string& folder : folders) {
        errno = 0;
        const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool injectedFailure = faults_ && faults_->failStep == WriteStep::SyncFolder;
        const bool synced = dirFd >= 0 && ::fsync(dirFd) == 0 && !injectedFailure;
        const int error = errno;
        if (dirFd >= 0)
            ::close(dirFd);
        if (!synced) {
            putBack(replaced);
            return fail(saveText(Str::SaveCannotFlushFolder, folder), error);
        }
    }
    for (Staged& file : staged_)
        if (!file.previous.empty())
            ::unlink(file.previous.c_str());
    committed_ = true;
    return true;
}

} // namespace kelmora
