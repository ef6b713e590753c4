/*
 * Reads and writes a document's mail merge as "key=value" entries kept in the header item's text,
 * after a fixed count of dimension texts that each end with the line separator. tailStart finds
 * where that tail begins. documentMerge reads the tail only when its first entry is the merge tag.
 * setDocumentMerge rebuilds the tail from scratch and keeps everything before it. storedDataPath
 * and resolvedDataPath turn the data file's path into one relative to the document's folder and
 * back again.
 */
#include "merge/MergeSettings.h"

#include "core/ItemRecord.h"

#include <QDir>
#include <QFileInfo>

namespace kelmora {

namespace {

// The page setup's dimension texts come first in the header text, each ended by a separator.
constexpr int kDimensionTexts = 14;
// This must be the first entry after the dimension texts: a tail that starts with anything else is
// not read as a merge.
constexpr std::u16string_view kMergeTag = u"mail merge";

// Where the text after the dimension texts starts; npos when the header has fewer of them.
std::size_t tailStart(const std::u16string& text) {
    // Each pass moves past one more separator. For example, with a count of 2, the text "a|b|c" (|
    // standing for the separator) gives 4, the index of "c". A text with fewer separators gives
    // npos.
    std::size_t at = 0;
    for (int n = 0; n < kDimensionTexts; ++n) {
        at = text.find(kLineSeparator, at);
        if (at == std::u16string::npos)
            return std::u16string::npos;
        ++at;
    }
    return at;
}

// The line separator ends each entry, so it is removed from the value; a value holding one would
// come back as two entries. A '=' in the value is kept, because reading splits at the first '='
// only.
std::u16string entry(const QString& key, const QString& value) {
    QString clean = value;
    clean.remove(QChar(kLineSeparator));
    return (key + u'=' + clean).toStdU16String() + kLineSeparator;
}

} // namespace

// Linear search through the pictures. When one id is listed twice, the first entry wins. The
// pointer points into `pictures` and holds only until that vector changes.
const PictureField* MergeSettings::pictureField(std::int32_t pictureId) const {
    for (const PictureField& field : pictures)
        if (field.pictureId == pictureId)
            return &field;
    return nullptr;
}

std::optional<MergeSettings> documentMerge(const ItemList& document) {
    const itemRec_t* header = document.header();
    if (!header)
        return std::nullopt;
    const std::u16string text = getText(*header);
    const std::size_t start = tailStart(text);
    if (start == std::u16string::npos)
        return std::nullopt;
    // Empty entries are skipped, so stray separators in the tail do not count as entries.
    const QStringList entries =
        QString::fromStdU16String(text.substr(start)).split(QChar(kLineSeparator), Qt::SkipEmptyParts);
    if (entries.isEmpty() || entries.front() != QString::fromStdU16String(std::u16string(kMergeTag)))
        return std::nullopt;
    MergeSettings merge;
    // Lines without '=' and unknown keys are passed over. A repeated data, names or start key
    // takes its last value, and each picture line adds one field.
    for (const QString& line : entries.mid(1)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals), value = line.mid(equals + 1);
        if (key == u"data") {
            merge.dataFile = value;
        } else if (key == u"names") {
            // Any value but "0" counts as true.
            merge.firstRowNames = value != u"0";
        } else if (key == u"start") {
            bool ok = false;
            const int card = value.toInt(&ok);
            // A value that is not a number, or one below 1, falls back to card 1 (for example "0"
            // or "x" both give 1).
            merge.startCard = ok && card >= 1 ? card : 1;
        } else if (key == u"picture") {
            // The value is "<id> <column>", split at the first space, so a column name may hold
            // spaces: "12 Photo file" gives id 12 and column "Photo file". A missing space or a
            // leading space is dropped.
            const qsizetype space = value.indexOf(u' ');
            bool ok = false;
            const std::int32_t id = value.left(space).toInt(&ok);
            if (ok && space > 0)
                merge.pictures.push_back({id, value.mid(space + 1)});
        }
    }
    return merge;
}

void setDocumentMerge(ItemList& document, const std::optional<MergeSettings>& merge) {
    itemRec_t* header = document.header();
    if (!header)
        return;
    std::u16string text = getText(*header);
    std::size_t start = tailStart(text);
    // The header has fewer than kDimensionTexts separators. With no merge to store, it is left
    // untouched.
    if (start == std::u16string::npos) {
        if (!merge)
            return;
        // A header without its dimension texts (a damaged or hand-made file) gets empty ones.
        while (tailStart(text) == std::u16string::npos)
            text += kLineSeparator;
        start = text.size();
    }
    // With no merge the tail stays empty, so the substring below cuts off any stored merge, which
    // removes it.
    std::u16string tail;
    if (merge) {
        tail = std::u16string(kMergeTag) + kLineSeparator;
        tail += entry(QStringLiteral("data"), merge->dataFile);
        tail += entry(QStringLiteral("names"), merge->firstRowNames ? QStringLiteral("1") : QStringLiteral("0"));
        // A start card below 1 is stored as 1, matching what documentMerge reads back.
        tail += entry(QStringLiteral("start"), QString::number(std::max(1, merge->startCard)));
        for (const PictureField& field : merge->pictures)
            tail += entry(QStringLiteral("picture"), QString::number(field.pictureId) + u' ' + field.column);
    }
    const std::u16string updated = text.substr(0, start) + tail;
    // Nothing changed: the header is not rewritten and not marked modified, so a document without
    // a merge keeps its text byte for byte.
    if (updated == text)
        return;
    setText(*header, updated);
    header->header.modified = 1;
}

// Example: the document /d/cards.x and the data /d/data/list.csv give "data/list.csv". An unsaved
// document (empty name) gets the absolute path.
QString storedDataPath(const QString& dataFile, const QString& documentFile) {
    const QString absolute = QFileInfo(dataFile).absoluteFilePath();
    if (documentFile.isEmpty())
        return absolute;
    const QString relative = QFileInfo(documentFile).absoluteDir().relativeFilePath(absolute);
    // A file on another root stays absolute (relativeFilePath gives the absolute path back there).
    return QDir::isRelativePath(relative) ? relative : absolute;
}

// Empty, absolute and document-less paths are only cleaned. Relative ones are joined to the
// document's folder: "../list.csv" with /d/e/cards.x gives /d/list.csv.
QString resolvedDataPath(const QString& stored, const QString& documentFile) {
    if (stored.isEmpty() || QDir::isAbsolutePath(stored) || documentFile.isEmpty())
        return QDir::cleanPath(stored);
    return QDir::cleanPath(QFileInfo(documentFile).absoluteDir().filePath(stored));
}

} // namespace kelmora
