#pragma once
// Reading a whole file that the program expects to be an ordinary file of a known largest size: a
// settings file, a data file, a template. A pipe would keep the reader waiting for ever and a device
// such as /dev/zero never ends, so only a regular file is read, and never more than the largest size
// the caller allows, whatever the file claims or grows to while it is read.

#include <cstdint>
#include <string>

namespace kelmora {

enum class FileReadStatus {
    Read,
    Missing,        // nothing of that name
    Folder,         // a folder where a file was expected
    NotRegularFile, // a pipe, a device or a socket
    TooLarge,       // larger than the caller's limit
    Unreadable,     // the system refused (permissions, an input/output error): see errorNumber
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Unreadable;
    std::string bytes;   // the whole file when status is Read
    int errorNumber = 0; // errno when the system refused
    bool ok() const { return status == FileReadStatus::Read; }
};

// Reads the file at `path` (a symbolic link is followed) when it is a regular file of at most
// `largest` bytes. The type is checked on the opened file, so the name cannot change what is read in
// between, and opening never waits on a pipe.
FileReadResult readRegularFile(const std::string& path, std::uint64_t largest);

} // namespace kelmora
