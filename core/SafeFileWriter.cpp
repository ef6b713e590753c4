#include "core/SafeFileWriter.h"

#include "resources/StringTable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmora {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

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

// Writing through a symbolic link replaces the file it points to, not the link.
std::string resolveTarget(const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved))
            return resolved;
    }
    return target;
}

} // namespace

SafeFileWriter::SafeFileWriter(std::string target, const WriteFaults* faults)
    : target_(resolveTarget(target)), faults_(faults) {}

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
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool SafeFileWriter::open() {
    if (injected(WriteStep::CreateTemp))
        return fail(saveText(Str::SaveCannotCreateTemporary, target_), 0);
    std::string pattern = folderOf(target_) + "/." + baseNameOf(target_) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0)
        return fail(saveText(Str::SaveCannotCreateTemporary, target_), errno);
    tempPath_ = name.data();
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

bool SafeFileWriter::commit() {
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
    if (injected(WriteStep::CloseFile))
        return fail(saveText(Str::SaveCannotClose, target_), 0);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(saveText(Str::SaveCannotClose, target_), errno);
    // Keep a second name for the old file until the new one is durable, so that a failure to flush
    // the folder can still put the old file back.
    std::string backup;
    if (::access(target_.c_str(), F_OK) == 0) {
        backup = tempPath_ + ".old";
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
        error_ = saveText(Str::SaveCannotFlushFolder, folder) + ": " +
                 (syncError > 0 ? std::strerror(syncError) : "injected failure");
        if (!backup.empty())
            ::rename(backup.c_str(), target_.c_str()); // the old file takes its name back
        else
            ::unlink(target_.c_str()); // there was no old file
        return false;
    }
    dropBackup();
    committed_ = true;
    return true;
}

} // namespace kelmora
