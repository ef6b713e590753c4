#pragma once
// The .klmr document file: the record list written out in list order, each record as its 448-byte
// body followed by its payloads (texts, point lists, gridlines, embedded pictures and their names).

#include "core/ItemList.h"
#include "core/SafeFileWriter.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kelmora {

// The questions the reader needs answered by whoever shows messages.
struct ReadCallbacks {
    // "Not a valid Kelmora file. Attempt to open it anyway?" (warning, Yes/No). True means Yes.
    // Without a callback the file is refused.
    std::function<bool()> confirmBadSignature;
    // "This file was created on a newer version of Kelmora software." (warning, OK), after a
    // successful read of a file whose format version is newer than ours.
    std::function<void(std::int32_t version)> newerVersion;
};

enum class ReadStatus {
    Ok,
    EmptyName, // the trimmed file name is empty
    NotFound,  // no such file
    Refused,   // the user declined to open a file with a bad signature
    IoError,   // the file could not be opened or read
    NotRegularFile, // a pipe, a device or a socket: nothing a document is read from
    NotADocument,   // not one complete record, or no header record: there is no page to show
};

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    std::string error;              // the system's reason, for IoError
    std::int32_t version = 0;       // the header's format version (0 without a header)
    bool signatureAccepted = false; // a bad signature was accepted: the document is marked modified
    bool ok() const { return status == ReadStatus::Ok; }
};

enum class WriteStatus { Ok, NoHeader, IoError, TooLarge };

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    std::string error;
    bool ok() const { return status == WriteStatus::Ok; }
};

// Replaces the records of `list` with the file's records. The list's screen resolution is the screen
// the file is read for: item coordinates scale from the file's screen to this one. On any failure the
// list keeps its records.
ReadResult readDocument(const std::string& fileName, ItemList& list, const ReadCallbacks& callbacks = {});
// The same for a file already in memory (the design-file insert, the fuzzer).
ReadResult readDocumentBytes(std::span<const std::uint8_t> bytes, ItemList& list,
                             const ReadCallbacks& callbacks = {});

// Writes the list to `fileName` without ever destroying the previous file: the old file is replaced
// only once the new one is complete on disk. On success the header's `modified` is cleared.
// With `keepPrevious` the file it replaces stays beside it as NAME~.
WriteResult writeDocument(const std::string& fileName, ItemList& list, const WriteFaults* faults = nullptr,
                          bool keepPrevious = false);

// The bytes writeDocument would write, for the clipboard, the recovery copies and the tests.
WriteResult writeDocumentBytes(ItemList& list, std::vector<std::uint8_t>& out);
// About the number of bytes writeDocumentBytes appends (at least as many as the records and their
// payloads; hidden items counted too): what a buffer needs to hold a copy without growing.
std::size_t estimateDocumentBytes(const ItemList& list);
// A record's body and a typical payload: sizes a buffer by the count of records alone, where walking
// them would cost a pause of its own. Larger payloads (photos) let such a buffer grow.
constexpr std::size_t kTypicalRecordBytes = 768;

} // namespace kelmora
