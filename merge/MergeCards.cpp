/*
 * Shows one data record at a time in a document and gives the document back afterwards. The
 * constructor snapshots each shown text or barcode that holds fields, and each picture fed from a
 * column, along with that picture's shown clips. show(row) first copies the snapshots back, then
 * expands the fields and loads that record's photo under a new picture id. restore, which the
 * destructor also calls, puts back texts, picture streams and bodies, and does nothing unless show
 * ran since the last restore. Photo paths are resolved by fieldPicturePath against the data
 * folder.
 */
#include "merge/MergeCards.h"

#include "core/ItemKinds.h"
#include "core/ItemRecord.h"
#include "core/ListQueries.h"
#include "core/RegularFile.h"
#include "merge/MergeFields.h"
#include "pictures/PhotoOrientation.h"
#include "pictures/PictureCodecs.h"
#include "render/PicturePainter.h"
#include "render/TextRenderer.h"
#include "resources/StringTable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <set>

namespace kelmora {

namespace {

QString message(Str id) {
    // Built from the view's data and length, so the text need not end in a null character.
    return QString::fromUtf8(str(id).data(), qsizetype(str(id).size()));
}

bool isShownItem(const itemRec_t& item) {
    // Only items whose subState is subItem, that are not hidden and whose kind is drawable take
    // part.
    return item.body.subState == subItem && item.body.hidden == 0 && isDrawable(item.body.kind);
}

// The picture's size in pixels from its header, without decoding it; empty when it is none.
QSize pictureSize(const std::vector<std::uint8_t>& bytes) {
    // fromRawData does not copy, so `bytes` must outlive the buffer and reader; both end within
    // this call.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // With auto-transform off, the size is the stored one, before any EXIF orientation; showPhoto
    // applies that itself through orientedSize.
    reader.setAutoTransform(false);
    return reader.size();
}

// The part of a `picture`-sized picture that fills a `place`-shaped clip: all of one side, centred.
QRect fillingCrop(QSize picture, double placeWidth, double placeHeight) {
    // A place with no width or height keeps the whole picture.
    if (placeWidth <= 0 || placeHeight <= 0)
        return QRect(QPoint(0, 0), picture);
    const double want = placeWidth / placeHeight;
    const double have = double(picture.width()) / picture.height();
    // Example: a 1000 by 500 picture in a 100 by 100 place has ratio 2 against 1. The crop is then
    // 500 wide at x 250, full height. A relatively taller picture is cut at top and bottom
    // instead.
    if (have > want) {
        const int width = std::max(1, int(picture.height() * want + 0.5));
        return QRect((picture.width() - width) / 2, 0, width, picture.height());
    }
    const int height = std::max(1, int(picture.width() / want + 0.5));
    return QRect(0, (picture.height() - height) / 2, picture.width(), height);
}

} // namespace

QString fieldPicturePath(const QString& dataFolder, const QString& value, QString* warning) {
    const QString name = value.trimmed();
    const QFileInfo folder(dataFolder);
    const QFileInfo file(QDir(dataFolder).filePath(name));
    // An empty name or a missing file gives the missing warning. `warning` may be null; then only
    // the empty path signals the fault.
    if (name.isEmpty() || !file.exists()) {
        if (warning)
            *warning = message(Str::MergePictureMissing).arg(name);
        return {};
    }
    if (!file.isFile()) {
        if (warning)
            *warning = message(Str::MergePictureNotAFile).arg(name);
        return {};
    }
    // canonicalFilePath resolves ".." and links, and is empty when the path does not exist.
    // Requiring root plus '/' as prefix refuses the folder itself and siblings such as "photos2"
    // beside "photos".
    const QString root = folder.canonicalFilePath();
    const QString path = file.canonicalFilePath();
    if (root.isEmpty() || !path.startsWith(root + u'/')) {
        if (warning)
            *warning = message(Str::MergePictureOutside).arg(name);
        return {};
    }
    return path;
}

MergeCards::MergeCards(ItemList& document, const MergeTable& table, const MergeSettings& settings,
                       const QString& dataFolder)
    : document_(document), table_(table), dataFolder_(dataFolder) {
    // Every picture id in the document is collected, so that new ids never reuse one of them.
    std::set<std::int32_t> usedIds;
    for (itemRec_t& item : document_) {
        usedIds.insert(item.body.pictureId);
        // Barcodes hold their data as a text: its fields are the record's values too.
        if (!isShownItem(item) || (item.body.kind != ikText && item.body.kind != ikBarcode) || !item.text)
            continue;
        const QString text = QString::fromStdU16String(getText(item));
        if (!hasFields(text))
            continue;
        // Keeps the item with its original text and body; show and restore copy them back.
        texts_.push_back({&item, getText(item), item.body});
        // Each field name with no matching column is listed once.
        for (const QString& name : fieldNames(text))
            if (!table_.columns.contains(name) && !missing_.contains(name))
                missing_ << name;
    }
    for (const PictureField& field : settings.pictures) {
        itemRec_t* source = findPicture(document_, field.pictureId);
        const int column = table_.columnOf(field.column);
        // An unknown column is reported even when the picture is missing. The column stays -1, and
        // that picture then shows no photo.
        if (column < 0 && !missing_.contains(field.column))
            missing_ << field.column;
        if (!source)
            continue;
        PhotoSource photo{source, column, source->stream, source->body, {}};
        // Every shown clip of this picture is collected, wherever it lies.
        for (itemRec_t& item : document_)
            if (isShownItem(item) && item.body.kind == ikClip && item.body.pictureId == field.pictureId)
                photo.clips.push_back({&item, item.body});
        photos_.push_back(std::move(photo));
    }
    // nextId_ starts at 2147483646 and counts down past every id in use.
    while (usedIds.contains(nextId_))
        --nextId_;
}

MergeCards::~MergeCards() {
    restore();
}

std::int32_t MergeCards::freshPictureId() {
    // Each record's photo gets an id of its own, so that nothing drawn for one record is taken for
    // another's; the ids come back to the originals in restore().
    std::int32_t id = nextId_--;
    // nextId_ falls on every call, so no id is handed out twice. An id is also skipped when any
    // photo's original id or any item in the document has it.
    for (;;) {
        const bool used = std::any_of(photos_.begin(), photos_.end(),
                                      [id](const PhotoSource& p) { return p.body.pictureId == id; }) ||
                          findPicture(document_, id);
        if (!used)
            return id;
        id = nextId_--;
    }
}

void MergeCards::show(qsizetype row) {
    static const QStringList kNoValues;
    // A row outside the table uses an empty value list: texts become empty and every photo's clips
    // are hidden.
    const bool inRange = row >= 0 && row < table_.size();
    const QStringList& values = inRange ? table_.rows[std::size_t(row)] : kNoValues;
    const MergeRecordView record{table_.columns, values};
    // Set before any change, so that restore undoes even a show that stopped partway.
    changed_ = true;
    for (TextField& field : texts_) {
        // The original body comes back first, so each record starts from the untouched item rather
        // than from the previous record's layout.
        std::memcpy(static_cast<void*>(&field.item->body), &field.body, sizeof(ItemBody));
        const QString text = QString::fromStdU16String(field.text);
        // A barcode's text is expanded by expandFields only and is not laid out.
        if (field.item->body.kind == ikBarcode) {
            setText(*field.item, (inRange ? expandFields(text, record) : QString()).toStdU16String());
            continue;
        }
        const QString expanded = inRange ? expandTextLines(text, QChar(kLineSeparator), record) : QString();
        setText(*field.item, expanded.toStdU16String());
        LayoutText(*field.item, document_.screen());
    }
    for (PhotoSource& photo : photos_)
        showPhoto(photo, inRange ? row : -1);
}

void MergeCards::hideClips(PhotoSource& photo, bool hidden) {
    for (PhotoClip& clip : photo.clips)
        clip.clip->body.hidden = hidden ? 255 : clip.body.hidden;
}

void MergeCards::showPhoto(PhotoSource& photo, qsizetype row) {
    // A missing column (-1) or no row gives an empty value.
    const QString value = row >= 0 && photo.column >= 0 ? table_.rows[std::size_t(row)][photo.column] : QString();
    // An empty cell hides the clips without a warning.
    if (value.trimmed().isEmpty()) {
        hideClips(photo, true);
        return;
    }
    QString warning;
    const QString path = fieldPicturePath(dataFolder_, value, &warning);
    std::int32_t format = path.isEmpty() ? 0 : storedPictureFormat(pictureFormatOfPath(path));
    std::shared_ptr<std::vector<std::uint8_t>> bytes;
    QSize size;
    // The file is read only when its stored format matches its path's format and is JPEG, PNG, GIF
    // or bitmap. At most kMaxFieldPictureBytes are read.
    if (!path.isEmpty() && (format == pfJpeg || format == pfPng || format == pfGif || format == pfBitmap) &&
        pictureFormatOfPath(path) == format) {
        // Read only as the regular file it was found to be: it may have been replaced by a pipe since.
        const FileReadResult read =
            readRegularFile(QFile::encodeName(path).toStdString(), std::uint64_t(kMaxFieldPictureBytes));
        if (read.ok()) {
            bytes = std::make_shared<std::vector<std::uint8_t>>(read.bytes.begin(), read.bytes.end());
            size = pictureSize(*bytes);
        }
    }
    // An unread file, or one whose header gives no size, hides the clips and adds a warning
    // numbered from 1, so row 0 is record 1.
    if (!bytes || size.isEmpty()) {
        if (warning.isEmpty())
            warning = message(Str::MergePictureNotRead).arg(value.trimmed());
        pictureWarnings_ << message(Str::MergeRecordWarning).arg(row + 1).arg(warning);
        hideClips(photo, true);
        return;
    }
    const std::int32_t id = freshPictureId();
    photo.source->stream = std::move(bytes);
    std::memcpy(static_cast<void*>(&photo.source->body), &photo.body, sizeof(ItemBody));
    // On the source item, clipShape holds the picture's format.
    photo.source->body.clipShape = format;
    photo.source->body.pictureId = id;
    // Each record's photo shows as its camera meant it, as Insert Picture places a photo: its EXIF
    // orientation becomes the clip's turn, mirror and flip, in place of the placeholder's.
    const PhotoOrientation upright = orientationForExif(exifOrientationOfFile(path, format));
    for (PhotoClip& clip : photo.clips) {
        // Each clip starts from its snapshot, so the previous record's crop and orientation never
        // carry over.
        std::memcpy(static_cast<void*>(&clip.clip->body), &clip.body, sizeof(ItemBody));
        ItemBody& b = clip.clip->body;
        b.pictureId = id;
        b.quarterTurn = upright.quarterTurn;
        b.flipX = upright.mirror;
        b.flipY = upright.flip;
        const QSize oriented = orientedSize(size, b.quarterTurn);
        if (b.clipShape == clipRound) {
            // A round clip is a centre and a point on its edge. An 800 by 600 oriented photo gives
            // centre 400,300 and edge point 700,300, a radius of 300.
            const int r = std::max(1, std::min(oriented.width(), oriented.height()) / 2);
            b.srcX1 = oriented.width() / 2;
            b.srcY1 = oriented.height() / 2;
            b.srcX2 = b.srcX1 + r;
            b.srcY2 = b.srcY1;
        } else {
            const QRect crop = fillingCrop(oriented, std::abs(double(b.x2) - b.x1), std::abs(double(b.y2) - b.y1));
            b.srcX1 = crop.left();
            b.srcY1 = crop.top();
            // QRect's right and bottom are inclusive, so adding 1 gives the end: a crop 500 wide
            // from x 250 ends at 750.
            b.srcX2 = crop.right() + 1;
            b.srcY2 = crop.bottom() + 1;
        }
    }
}

void MergeCards::restore() {
    // Nothing was shown since the last restore, so the document is left as it is.
    if (!changed_)
        return;
    for (TextField& field : texts_) {
        std::memcpy(static_cast<void*>(&field.item->body), &field.body, sizeof(ItemBody));
        setText(*field.item, field.text);
    }
    for (PhotoSource& photo : photos_) {
        photo.source->stream = photo.stream;
        std::memcpy(static_cast<void*>(&photo.source->body), &photo.body, sizeof(ItemBody));
        for (PhotoClip& clip : photo.clips)
            std::memcpy(static_cast<void*>(&clip.clip->body), &clip.body, sizeof(ItemBody));
    }
    changed_ = false;
}

} // namespace kelmora
