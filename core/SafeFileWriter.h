#pragma once
// Writes a file so that the previous file survives any failure: the bytes go to a temporary file in
// the same folder, which is flushed to disk and then renamed over the target, and the folder is
// flushed too. Until commit() succeeds the target is untouched; a writer that is destroyed without a
// successful commit removes its temporary file.
//
// A process killed while writing cannot remove anything, so the temporary file has no name while it is
// written where the file system allows (O_TMPFILE); it gets one just before the rename. Where a name
// is unavoidable (".NAME.kelmora-XXXXXX", and ".NAME.kelmora-XXXXXX.old" for the old file while the
// folder is flushed; NAME cut short when that would pass the longest name the folder allows) the writer
// holds a lock on the file, and the next save of the same target removes every such file that nobody
// holds: the leftovers of a writer that was killed.
//
// A target that is a pipe or a device (a FIFO, /dev/stdout, /proc/self/fd/N) is written to directly,
// never replaced. A link is written through: the file it points to is replaced, or made when the link
// points to no file yet.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelmora {

enum class WriteStep { CreateTemp, Write, SyncFile, CloseFile, Rename, SyncFolder };

// Failure injection for tests: make one step fail. With WriteStep::Write the write that reaches byte
// `failAtByte` fails after writing the bytes before it.
struct WriteFaults {
    std::optional<WriteStep> failStep;
    std::uint64_t failAtByte = 0;
    // Behave as on a file system without unnamed temporary files.
    bool namedTemp = false;
};

class SafeFileSet;

class SafeFileWriter {
public:
    explicit SafeFileWriter(std::string target, const WriteFaults* faults = nullptr);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool open();
    // Buffered; false once anything has failed.
    bool write(const void* data, std::size_t size);
    bool commit();
    // Finishes the file as commit() does, flushed to disk under its temporary name beside the target,
    // but leaves the target alone: `set` renames it over the target together with the other files of
    // the set. False with error() set when the file cannot be finished.
    bool stageInto(SafeFileSet& set);
    // On a successful commit the replaced file keeps its bytes under `path` (NAME.klmr~): the old
    // file's second name is renamed there, so it is never a copy that could be half written.
    void keepPreviousAs(std::string path) { previousPath_ = std::move(path); }

    // What went wrong, for the caller's message.
    const std::string& error() const { return error_; }

private:
    bool finishTemp();
    bool flushBuffer();
    bool injected(WriteStep step) const;
    bool fail(const std::string& what, int errorNumber);
    void discardTemp();
    bool createTemp();
    bool nameTemp();

    std::string target_;
    std::string tempPath_;
    std::string previousPath_;
    const WriteFaults* faults_;
    int fd_ = -1;
    int lockFd_ = -1; // keeps the temporary file's lock after fd_ is closed, until the rename is done
    bool stream_ = false; // a pipe or device, written to directly
    bool failed_ = false;
    bool committed_ = false;
    std::uint64_t written_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::string error_;
};

// Several files that replace their targets all together or not at all, as a job that writes one
// file for each record: each file is written in full under a temporary name beside its target
// (SafeFileWriter::stageInto), and only once every one is written does commit() rename them over
// their targets, keeping a second name for each file it replaces. Should a rename or the flush of a
// folder fail, the files it replaced take their names back and the new ones are removed, so a failed
// job leaves the folders as it found them. A set destroyed before commit() removes its files.
//
// The staged files hold no lock (a job may stage more files than a process may keep open); a save of
// the same name meanwhile may take one for a leftover and remove it, and commit() then fails and puts
// everything back.
class SafeFileSet {
public:
    // With WriteStep::Rename or WriteStep::SyncFolder in `faults`, that step fails for the last file.
    explicit SafeFileSet(const WriteFaults* faults = nullptr) : faults_(faults) {}
    ~SafeFileSet();
    SafeFileSet(const SafeFileSet&) = delete;
    SafeFileSet& operator=(const SafeFileSet&) = delete;

    bool commit();
    const std::string& error() const { return error_; }

private:
    friend class SafeFileWriter;
    struct Staged {
        std::string target;
        std::string temp;
        std::string previous; // the replaced file's second name while commit() runs; empty: none
    };
    bool fail(const std::string& what, int errorNumber);
    void putBack(std::size_t replaced);
    void removeTemps();

    std::vector<Staged> staged_;
    std::string error_;
    const WriteFaults* faults_;
    bool committed_ = false;
};

} // namespace kelmora
