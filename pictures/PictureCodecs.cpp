#include "pictures/PictureCodecs.h"

#include "core/ItemKinds.h"
#include "core/ListQueries.h"
#include "pictures/ColourProfile.h"
#include "pictures/GifDecoder.h"
#include "pictures/HeifDecoder.h"
#include "pictures/JpegDecoder.h"
#include "pictures/MetafileDecoder.h"
#include "pictures/RasterDecoder.h"
#include "pictures/SvgPicture.h"
#include "render/PicturePainter.h"
#include "resources/StringTable.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace kelmora {

namespace {

// The whole file, or nothing when it cannot be read or is beyond the size any picture file may have.
std::optional<std::vector<std::uint8_t>> readPictureFile(const QString& path) {
    if (!mayReadPictureFile(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size <= 0 || std::uint64_t(size) > kMaxPictureFileBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (file.read(reinterpret_cast<char*>(bytes.data()), size) != size)
        return std::nullopt;
    return bytes;
}

} // namespace

bool mayReadPictureFile(const QString& path) {
    // Only a regular file: opening a pipe that nobody writes would wait for ever, and a device such
    // as /dev/zero never ends.
    const QFileInfo file(path);
    return file.isFile() && file.size() > 0 && std::uint64_t(file.size()) <= kMaxPictureFileBytes;
}

QString pictureExtension(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot).trimmed().toLower().remove(u'.');
}

namespace {

// Every picture extension and the format code it decodes as.
constexpr std::pair<std::u16string_view, std::int32_t> kPictureExtensions[] = {
    {u"jpg", pfJpeg}, {u"jpeg", pfJpeg},    {u"gif", pfGif},   {u"bmp", pfBitmap},
    {u"ico", pfIcon}, {u"emf", pfMetafile}, {u"wmf", pfMetafile}, {u"png", pfPng},
    {u"tif", pfTiff}, {u"tiff", pfTiff},    {u"webp", pfWebp},     {u"svg", pfSvg},
    {u"heic", pfHeif}, {u"heif", pfHeif},   {u"avif", pfHeif},
};

} // namespace

std::int32_t pictureFormatOfPath(const QString& path) {
    const QString extension = pictureExtension(path);
    for (const auto& [name, format] : kPictureExtensions)
        if (extension == QStringView(name))
            return format;
    return 0;
}

QStringList pictureFileExtensions() {
    QStringList extensions;
    for (const auto& entry : kPictureExtensions)
        extensions << QString::fromUtf16(entry.first.data(), qsizetype(entry.first.size()));
    return extensions;
}

bool isPictureFile(const QString& path) {
    return pictureFormatOfPath(path) != 0;
}

bool decodePictureBytes(ByteSpan bytes, std::int32_t format, int reduction, QImage& decoded) {
    switch (format) {
    case pfJpeg:
        if (!decodeJpeg(bytes, reduction, decoded))
            return false;
        convertToSrgb(decoded, jpegIccProfile(bytes));
        return true;
    case pfGif:
        return decodeGif(bytes, decoded);
    case pfBitmap:
        return decodeBitmap(bytes, decoded);
    case pfIcon:
        return decodeIcon(bytes, decoded);
    case pfMetafile:
        return decodeMetafile(bytes, decoded);
    case pfPng:
        return decodePng(bytes, decoded);
    case pfTiff:
        return decodeTiff(bytes, decoded);
    case pfWebp:
        return decodeWebp(bytes, decoded);
    case pfSvg:
        return decodeSvg(bytes, decoded);
    case pfHeif:
        return decodeHeif(bytes, decoded);
    default:
        decoded = QImage();
        return false;
    }
}

PictureStatus decodePictureFile(const QString& path, int& reduction, QImage& decoded, std::int32_t& format,
                                std::vector<std::uint8_t>* fileBytes) {
    decoded = QImage();
    const std::int32_t fileFormat = pictureFormatOfPath(path);
    if (fileFormat == 0)
        return PictureStatus::notPicture;
    const int wanted = fileFormat == pfJpeg ? std::clamp(reduction, kReductionFull, kReductionEighth) : 0;
    std::optional<std::vector<std::uint8_t>> bytes = readPictureFile(path);
    SvgCheck check = SvgCheck::ok;
    const bool read = bytes && (fileFormat == pfSvg ? decodeSvg(*bytes, decoded, &check)
                                                    : decodePictureBytes(*bytes, fileFormat, wanted, decoded));
    if (!read)
        return check == SvgCheck::tooComplex ? PictureStatus::tooComplex : PictureStatus::notValid;
    reduction = wanted;
    format = fileFormat;
    if (fileBytes)
        *fileBytes = std::move(*bytes);
    return PictureStatus::decoded;
}

std::string_view pictureWarning(PictureStatus status) {
    if (status == PictureStatus::tooComplex)
        return str(Str::PictureTooComplex);
    return status == PictureStatus::notValid ? str(Str::PictureNotValid) : std::string_view();
}

PictureStatus decodeNewPicture(const QString& path, QSize viewSize, QSize scrollBars, int& reduction,
                               QImage& decoded, std::int32_t& format, double& zoom,
                               std::vector<std::uint8_t>* fileBytes) {
    int wanted = kReductionEighth;
    std::int32_t fileFormat = 0;
    QImage picture;
    std::vector<std::uint8_t> bytes;
    const PictureStatus status = decodePictureFile(path, wanted, picture, fileFormat, &bytes);
    if (status != PictureStatus::decoded)
        return status;
    // Every format is first shown at the zoom a JPEG of its size would be: a phone's portrait PNG or
    // HEIC fits the view as its JPEG does, rather than opening too large to see whole.
    const QSize eighth = fileFormat == pfJpeg ? picture.size()
                                              : QSize((picture.width() + 7) / 8, (picture.height() + 7) / 8);
    const int shown = firstReduction(viewSize.width(), viewSize.height(), scrollBars.width(), scrollBars.height(),
                                     eighth);
    if (fileFormat == pfJpeg) {
        wanted = shown;
        // Decoded again from the same bytes, not the file: what is shown is what is kept.
        if (wanted != kReductionEighth && !decodePictureBytes(bytes, pfJpeg, wanted, picture))
            return PictureStatus::notValid;
    }
    reduction = wanted;
    decoded = std::move(picture);
    format = fileFormat;
    zoom = zoomOfReduction(shown);
    if (fileBytes)
        *fileBytes = std::move(bytes);
    return PictureStatus::decoded;
}

bool redecodeJpegForZoom(const QString& path, int zoomPercent, int& reduction, QImage& decoded) {
    if (!redecodeForZoom(reduction, zoomPercent))
        return false;
    int wanted = reductionForZoom(zoomPercent);
    std::int32_t format = 0;
    QImage picture;
    if (decodePictureFile(path, wanted, picture, format) != PictureStatus::decoded || format != pfJpeg)
        return false;
    reduction = wanted;
    decoded = std::move(picture);
    return true;
}

bool decodePictureStream(const itemRec_t& source, QImage& decoded, int reduction) {
    decoded = QImage();
    // Only the codes a record may carry: a file code in a damaged document decodes nothing.
    const std::int32_t format = source.body.clipShape;
    if (!source.stream || source.stream->empty() || format < pfGif || format > kLastStoredFormat)
        return false;
    return decodePictureBytes(*source.stream, format, pictureStreamReduction(format, reduction), decoded);
}

int pictureStreamReduction(std::int32_t format, int wanted) {
    // Only libjpeg decodes at a fraction of the size. libpng and giflib have no such thing (a PNG can
    // only be thinned by its interlace passes, which are not a filter), and the formats read through
    // Qt's plugins are stored as PNG.
    return format == pfJpeg ? std::clamp(wanted, kReductionFull, kReductionEighth) : kReductionFull;
}

int firstReduction(int viewWidth, int viewHeight, int scrollBarWidth, int scrollBarHeight,
                   QSize pictureAtOneEighth) {
    if (pictureAtOneEighth.width() <= 0 || pictureAtOneEighth.height() <= 0)
        return kReductionEighth;
    const int m = std::min((viewWidth - scrollBarWidth) / pictureAtOneEighth.width(),
                           (viewHeight - scrollBarHeight) / pictureAtOneEighth.height());
    if (m <= 1)
        return 3;
    if (m <= 3)
        return 2;
    if (m <= 7)
        return 1;
    return 0;
}

double zoomOfReduction(int reduction) {
    switch (reduction) {
    case 1:
        return 0.5;
    case 2:
        return 0.25;
    case 3:
        return 0.125;
    default:
        return 1.0;
    }
}

int reductionForZoom(int zoomPercent) {
    if (zoomPercent >= 100)
        return 0;
    if (zoomPercent >= 50)
        return 1;
    if (zoomPercent >= 25)
        return 2;
    return 3;
}

bool redecodeForZoom(int currentReduction, int zoomPercent) {
    return reductionForZoom(zoomPercent) < currentReduction;
}

std::int32_t storedPictureFormat(std::int32_t format) {
    if (format == pfHeif)
        return pfJpeg;
    return format == pfTiff || format == pfWebp ? pfPng : format;
}

namespace {

// The picture as the bytes of a file of the stored format, PNG or JPEG (empty when it cannot be written).
std::optional<std::vector<std::uint8_t>> storedBytes(const QImage& picture, std::int32_t format) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, format == pfJpeg ? "jpeg" : "png");
    if (format == pfJpeg)
        writer.setQuality(kHeifStoredJpegQuality);
    if (!writer.write(picture) || encoded.isEmpty())
        return std::nullopt;
    return std::vector<std::uint8_t>(encoded.begin(), encoded.end());
}

} // namespace

std::optional<std::vector<std::uint8_t>> storedPictureBytes(std::int32_t format, const QString& path) {
    if ((format < pfGif || format > kLastStoredFormat) && format != pfTiff && format != pfWebp && format != pfHeif)
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = readPictureFile(path);
    // A JPEG decoded at an eighth still reads every coded byte, so it proves the file as well as a
    // full decoding does, at a fraction of the time (a camera's photo is mostly its coded data).
    const int proofReduction = format == pfJpeg ? kReductionEighth : kReductionFull;
    QImage check;
    if (!bytes || !decodePictureBytes(*bytes, format, proofReduction, check))
        return std::nullopt;
    // A TIFF or WebP file is kept as the PNG of what it decoded to, a HEIF file as a JPEG of it: formats
    // every reader of ours decodes.
    if (storedPictureFormat(format) != format)
        return storedBytes(check, storedPictureFormat(format));
    return bytes;
}

void attachStoredPicture(ItemList& list, itemRec_t& record, std::int32_t format, const QString& path,
                         std::vector<std::uint8_t> bytes, const PictureSourceInfo& info) {
    if (record.body.kind != ikPicture)
        list.setKind(record, ikPicture);
    list.setSubState(record, subPicture);
    list.setHistoryState(record, 0);
    record.stream = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    setText(record, path.toStdU16String());
    ItemBody& body = record.body;
    body.clipShape = storedPictureFormat(format);
    body.pictureId = info.pictureId;
    body.x2 = body.boxRight = body.boxWidth = info.shownWidth;
    body.y2 = body.boxBottom = body.boxHeight = info.shownHeight;
    record.picture.scale = info.zoom;
}

bool storePicture(ItemList& list, itemRec_t& record, std::int32_t format, const QString& path,
                  const PictureSourceInfo& info) {
    std::optional<std::vector<std::uint8_t>> bytes = storedPictureBytes(format, path);
    if (!bytes)
        return false;
    attachStoredPicture(list, record, format, path, std::move(*bytes), info);
    return true;
}

const itemRec_t* selectedPictureClip(const ItemList& document) {
    const itemRec_t* clip = nullptr;
    for (const itemRec_t* item : document.selectedItems())
        if (item->body.kind == ikClip && item->body.pictureId >= 1 && findPicture(document, item->body.pictureId))
            clip = item;
    return clip;
}

std::int32_t newPictureId(const std::vector<const ItemList*>& openDocuments, std::mt19937& random) {
    std::unordered_set<std::int32_t> used;
    for (const ItemList* list : openDocuments) {
        if (list == nullptr)
            continue;
        for (const itemRec_t& record : *list) {
            used.insert(std::int32_t(record.body.pictureId));
            used.insert(record.body.docNumber);
        }
    }
    std::uniform_int_distribution<std::int32_t> draw(1, 2147483646);
    for (;;) {
        const std::int32_t id = draw(random);
        if (!used.contains(id))
            return id;
    }
}

} // namespace kelmora
