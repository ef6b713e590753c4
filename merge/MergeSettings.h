#pragma once
// The mail merge a document remembers: its data file, as a path relative to the document, whether the
// file's first row names the columns, the first card to print on, and which pictures take their photo
// from a column. It is kept in the header text after the page setup's dimension texts, where readers
// that do not know it carry it along unread (docs/file-format.md); a document without one keeps its
// header text exactly as before.

#include "core/ItemList.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelmora {

// The clips of picture source `pictureId` show the photo whose file name stands in `column`.
struct PictureField {
    std::int32_t pictureId = 0;
    QString column;
    friend bool operator==(const PictureField&, const PictureField&) = default;
};

struct MergeSettings {
    QString dataFile; // relative to the document's folder when it was saved, else absolute
    bool firstRowNames = true;
    int startCard = 1;
    std::vector<PictureField> pictures;
    friend bool operator==(const MergeSettings&, const MergeSettings&) = default;

    const PictureField* pictureField(std::int32_t pictureId) const;
};

// The document's merge, when it has one.
std::optional<MergeSettings> documentMerge(const ItemList& document);
// Stores `merge` in the document's header (none: removes it) and marks the document modified when
// that changed anything.
void setDocumentMerge(ItemList& document, const std::optional<MergeSettings>& merge);

// The data file as the document keeps it: relative to the document's folder (an unsaved document, or
// a data file on another root, keeps the absolute path).
QString storedDataPath(const QString& dataFile, const QString& documentFile);
// The data file a stored path names, for the document at `documentFile` (empty: not saved yet).
QString resolvedDataPath(const QString& stored, const QString& documentFile);

} // namespace kelmora
