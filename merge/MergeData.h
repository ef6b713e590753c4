#pragma once
// The rows of a mail merge: a table of named columns read from a CSV or TSV file as spreadsheets write
// it, or from a vCard file as the desktop address books export it. The readers take the file's bytes,
// never trust them (sizes, column counts and quoting are checked before anything grows), and say in
// one line what is wrong with a file they refuse. QtCore only, so the fuzz target links them alone.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelmora {

// Larger data files are refused: the whole file is read before the first card is drawn.
constexpr std::int64_t kMaxMergeFileBytes = std::int64_t(256) << 20;
// More columns than any address list or badge sheet has; a file with more is not a table of records.
constexpr int kMaxMergeColumns = 1000;
// Every record and every value costs memory far beyond its bytes in the file: 20 million one-letter
// rows, 40 MB, took 3.2 GB. Records and values are counted as they are read and refused past these,
// which leave room for a job of millions of addresses split across machines and keep a file of short
// rows or values under a gigabyte.
constexpr qsizetype kMaxMergeRecords = 2'500'000;
constexpr qsizetype kMaxMergeValues = 12'500'000; // in all records together

struct MergeTable {
    QStringList columns;
    std::vector<QStringList> rows; // each exactly as long as `columns`

    int columnOf(const QString& name) const { return columns.indexOf(name); }
    qsizetype size() const { return qsizetype(rows.size()); }
};

struct MergeReadOptions {
    // The first row names the columns; without it they are "Column 1", "Column 2", ...
    bool firstRowNames = true;
};

struct MergeReadResult {
    std::optional<MergeTable> table;
    QString error; // why the file was refused; empty when `table` is set
    bool ok() const { return table.has_value(); }
};

// The text of a data file: a UTF-8, UTF-16LE or UTF-16BE byte order mark wins; UTF-16 without one is
// recognised by its zero bytes; otherwise UTF-8 when the bytes are valid UTF-8, else Latin-1. Empty
// when the bytes are not text (a NUL character, or many control characters) or UTF-16 cut short in
// the middle of a character: `error` says so.
QString decodeMergeText(const QByteArray& bytes, QString* error = nullptr);

// The separator of a CSV text found by looking at its first record: the one of comma, semicolon and
// tab that occurs most outside quotes (comma when none does).
QChar guessSeparator(QStringView text);

// RFC 4180 records: fields quoted with '"' ("" inside for one), line breaks (LF, CRLF or CR) inside
// quotes kept as LF, empty lines skipped. Refuses an unclosed quote, a row with another number of
// values than the first, more than kMaxMergeColumns columns, kMaxMergeRecords records or
// kMaxMergeValues values.
MergeReadResult readCsvText(QStringView text, QChar separator, const MergeReadOptions& options = {});

// vCard 2.1, 3.0 and 4.0: folded lines joined, escapes and quoted-printable values decoded; each card
// one row of the columns vCardColumns() names; more than kMaxMergeRecords cards or kMaxMergeValues
// values are refused.
MergeReadResult readVCardText(QStringView text);
const QStringList& vCardColumns();

// The bytes of a data file by its content: a vCard when it starts with BEGIN:VCARD, else CSV (tab for
// a ".tsv" or ".tab" `fileName`, else the separator found by looking).
MergeReadResult readMergeBytes(const QByteArray& bytes, const QString& fileName, const MergeReadOptions& options = {});

// Reads the file at `path`: refuses a missing, unreadable or oversized file, a folder, a pipe or a
// device with its reason.
MergeReadResult readMergeFile(const QString& path, const MergeReadOptions& options = {});

} // namespace kelmora
