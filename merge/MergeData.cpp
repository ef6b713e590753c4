#include "merge/MergeData.h"

#include "core/RegularFile.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace kelmora {

namespace {

QString message(Str id) {
    return QString::fromUtf8(str(id).data(), qsizetype(str(id).size()));
}

MergeReadResult refused(const QString& why) {
    MergeReadResult result;
    result.error = why;
    return result;
}

// UTF-16 without a byte order mark: most ASCII characters leave every other byte zero.
std::optional<QStringDecoder::Encoding> utf16ByZeros(const QByteArray& bytes) {
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    if (n < 2)
        return std::nullopt;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const qsizetype pairs = n / 2;
    if (oddZeros * 10 >= pairs * 7 && evenZeros * 10 < pairs)
        return QStringDecoder::Utf16LE;
    if (evenZeros * 10 >= pairs * 7 && oddZeros * 10 < pairs)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

bool looksBinary(QStringView decoded) {
    qsizetype controls = 0;
    for (const QChar c : decoded) {
        if (c.unicode() == 0)
            return true;
        if (c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t' && c != u'\f')
            ++controls;
    }
    return controls * 100 > decoded.size();
}

// The column names of a table without a row of names: "Column 1", "Column 2", ...
QStringList numberedColumns(qsizetype count) {
    QStringList names;
    for (qsizetype i = 1; i <= count; ++i)
        names << message(Str::MergeColumnNumbered).arg(i);
    return names;
}

} // namespace

QString decodeMergeText(const QByteArray& bytes, QString* error) {
    QByteArrayView view(bytes);
    std::optional<QStringDecoder::Encoding> encoding;
    if (view.startsWith("\xEF\xBB\xBF")) {
        encoding = QStringDecoder::Utf8;
        view = view.sliced(3);
    } else if (view.startsWith("\xFF\xFE")) {
        encoding = QStringDecoder::Utf16LE;
        view = view.sliced(2);
    } else if (view.startsWith("\xFE\xFF")) {
        encoding = QStringDecoder::Utf16BE;
        view = view.sliced(2);
    } else {
        encoding = utf16ByZeros(bytes);
    }
    QString decoded;
    if (encoding) {
        if (*encoding != QStringDecoder::Utf8 && view.size() % 2 != 0) {
            // A byte short of its last character: the file was cut, not a record short of values.
            if (error)
                *error = message(Str::MergeTextCutShort);
            return {};
        }
        QStringDecoder decoder(*encoding, QStringDecoder::Flag::Stateless);
        decoded = decoder.decode(view);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        decoded = utf8.decode(view);
        // Bytes that are not UTF-8 are a spreadsheet's Latin-1 export.
        if (utf8.hasError())
            decoded = QString::fromLatin1(view.data(), view.size());
    }
    if (looksBinary(decoded)) {
        if (error)
            *error = message(Str::MergeNotText);
        return {};
    }
    if (error)
        error->clear();
    return decoded;
}

QChar guessSeparator(QStringView text) {
    std::array<qsizetype, 3> counts{};
    constexpr std::array<char16_t, 3> kSeparators{u',', u';', u'\t'};
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted)
            for (std::size_t k = 0; k < kSeparators.size(); ++k)
                counts[k] += c == kSeparators[k];
    }
    const auto most = std::max_element(counts.begin(), counts.end());
    return *most == 0 ? QChar(u',') : QChar(kSeparators[std::size_t(most - counts.begin())]);
}

MergeReadResult readCsvText(QStringView text, QChar separator, const MergeReadOptions& options) {
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool wasQuoted = false;   // the current field had quotes (so an empty one is still a value)
    qsizetype width = -1;     // the first record's number of values
    qsizetype line = 1;       // the line a record starts on, for the messages
    qsizetype recordLine = 1;
    qsizetype values = 0;     // in the records kept
    // The names row is no record.
    const qsizetype mostRows = kMaxMergeRecords + (options.firstRowNames ? 1 : 0);
    QString error;

    const auto endField = [&] {
        if (record.size() >= kMaxMergeColumns) {
            error = message(Str::MergeTooManyColumns).arg(kMaxMergeColumns);
            return false;
        }
        // A value of its own exact size, the field's buffer kept for the next: a table of millions of
        // short values costs a few bytes a value more than its text, not a grown buffer each.
        record << (field.isEmpty() ? QString() : QString(field.constData(), field.size()));
        field.resize(0);
        wasQuoted = false;
        return true;
    };
    const auto endRecord = [&] {
        const bool lastQuoted = wasQuoted;
        if (!endField())
            return false;
        // A line with nothing on it is no record (spreadsheets end files with one); "" is a value.
        if (record.size() == 1 && record[0].isEmpty() && !lastQuoted) {
            record.clear();
            return true;
        }
        if (width < 0)
            width = record.size();
        else if (record.size() != width) {
            error = message(Str::MergeRowLength).arg(recordLine).arg(record.size()).arg(width);
            return false;
        }
        if (qsizetype(records.size()) >= mostRows) {
            error = message(Str::MergeTooManyRecords).arg(kMaxMergeRecords);
            return false;
        }
        values += record.size();
        if (values > kMaxMergeValues) {
            error = message(Str::MergeTooManyValues).arg(kMaxMergeValues);
            return false;
        }
        records.push_back(std::move(record));
        record = QStringList();
        record.reserve(width);
        return true;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c == u'\r') {
                field += u'\n';
                if (i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                ++line;
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == separator) {
            if (!endField())
                return refused(error);
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            const bool blank = record.isEmpty() && field.isEmpty() && !wasQuoted;
            if (!blank && !endRecord())
                return refused(error);
            ++line;
            recordLine = line;
        } else {
            // A quote inside an unquoted value, or after a closing quote, is kept as it stands.
            field += c;
        }
    }
    if (quoted)
        return refused(message(Str::MergeUnclosedQuote).arg(recordLine));
    if ((!record.isEmpty() || !field.isEmpty() || wasQuoted) && !endRecord())
        return refused(error);

    MergeTable table;
    if (options.firstRowNames) {
        if (records.empty())
            return refused(message(Str::MergeNoRecords));
        table.columns = records.front();
        for (qsizetype k = 0; k < table.columns.size(); ++k)
            if (table.columns[k].trimmed().isEmpty())
                table.columns[k] = message(Str::MergeColumnNumbered).arg(k + 1);
            else
                table.columns[k] = table.columns[k].trimmed();
        records.erase(records.begin());
    } else {
        table.columns = numberedColumns(width < 0 ? 0 : width);
    }
    if (records.empty())
        return refused(message(Str::MergeNoRecords));
    table.rows = std::move(records);
    MergeReadResult result;
    result.table = std::move(table);
    return result;
}

namespace {

// A data file's decoded text as a vCard or a CSV table.
MergeReadResult readMergeText(const QString& decoded, const QString& fileName, const MergeReadOptions& options) {
    const QStringView start = QStringView(decoded).left(64).trimmed();
    if (start.startsWith(u"BEGIN:VCARD", Qt::CaseInsensitive))
        return readVCardText(decoded);
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const QChar separator = suffix == u"tsv" || suffix == u"tab" ? QChar(u'\t') : guessSeparator(decoded);
    return readCsvText(decoded, separator, options);
}

} // namespace

MergeReadResult readMergeBytes(const QByteArray& bytes, const QString& fileName, const MergeReadOptions& options) {
    QString why;
    const QString decoded = decodeMergeText(bytes, &why);
    if (!why.isEmpty())
        return refused(why);
    return readMergeText(decoded, fileName, options);
}

MergeReadResult readMergeFile(const QString& path, const MergeReadOptions& options) {
    FileReadResult read = readRegularFile(QFile::encodeName(path).toStdString(), std::uint64_t(kMaxMergeFileBytes));
    switch (read.status) {
    case FileReadStatus::Read:
        break;
    case FileReadStatus::Missing:
        return refused(message(Str::MergeFileMissing).arg(path));
    case FileReadStatus::TooLarge:
        return refused(message(Str::MergeFileTooLarge).arg(path).arg(kMaxMergeFileBytes >> 20));
    case FileReadStatus::Folder:
    case FileReadStatus::NotRegularFile:
        return refused(message(Str::MergeFileNotAFile).arg(path));
    case FileReadStatus::Unreadable:
        return refused(message(Str::MergeFileUnreadable).arg(path));
    }
    QString why;
    const QString decoded =
        decodeMergeText(QByteArray::fromRawData(read.bytes.data(), qsizetype(read.bytes.size())), &why);
    if (!why.isEmpty())
        return refused(why);
    std::string().swap(read.bytes); // the file's bytes are not needed beside its text and its table
    return readMergeText(decoded, path, options);
}

} // namespace kelmora
