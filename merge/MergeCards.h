#pragma once
// A document showing one record of its data: the texts with their fields expanded (the blank-line
// rule of expandTextLines) and the pictures that take their photo from a column showing that photo,
// cut to fill each clip without stretching. The document is changed in place, one record at a time,
// and given back exactly as it was: output never holds a copy of the document per record.

#include "core/ItemList.h"
#include "core/ItemRecord.h"
#include "merge/MergeData.h"
#include "merge/MergeSettings.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kelmora {

// The largest photo file a picture field reads.
constexpr std::int64_t kMaxFieldPictureBytes = std::int64_t(64) << 20;

class MergeCards {
public:
    // `dataFolder`: the folder of the data file, the root of the photos' file names.
    MergeCards(ItemList& document, const MergeTable& table, const MergeSettings& settings, const QString& dataFolder);
    ~MergeCards(); // gives the document back as it was
    MergeCards(const MergeCards&) = delete;
    MergeCards& operator=(const MergeCards&) = delete;

    // Makes the document show record `row` (0-based); a row out of range shows the empty card: no
    // text with a field and no field's picture.
    void show(qsizetype row);
    // The document as it was.
    void restore();

    // The field names of the texts that no column has (their fields show empty).
    const QStringList& missingFields() const { return missing_; }
    // One line for each photo that could not be shown (missing, outside the data folder, not a
    // picture), with its record's number.
    const QStringList& pictureWarnings() const { return pictureWarnings_; }
    // Whether any picture takes its photo from a column.
    bool hasPictureFields() const { return !photos_.empty(); }

private:
    struct TextField {
        itemRec_t* item;
        std::u16string text;
        ItemBody body;
    };
    struct PhotoClip {
        itemRec_t* clip;
        ItemBody body;
    };
    struct PhotoSource {
        itemRec_t* source;
        int column;
        DataStream stream;
        ItemBody body;
        std::vector<PhotoClip> clips;
    };

    void showPhoto(PhotoSource& photo, qsizetype row);
    void hideClips(PhotoSource& photo, bool hidden);
    std::int32_t freshPictureId();

    ItemList& document_;
    const MergeTable& table_;
    QString dataFolder_;
    QString canonicalFolder_;
    std::vector<TextField> texts_;
    std::vector<PhotoSource> photos_;
    QStringList missing_;
    QStringList pictureWarnings_;
    std::int32_t nextId_ = 2147483646;
    bool changed_ = false;
};

// A record's photo file: its path under `dataFolder`, or empty with `warning` set when it does not
// exist, is no file, or lies outside the folder's tree (by ".." or a link).
QString fieldPicturePath(const QString& dataFolder, const QString& value, QString* warning);

} // namespace kelmora
