#pragma once
// Picture files and picture source records: which files are pictures, decoding a file or a stored
// stream into the 24-bit working picture, storing a file in an `ikPicture` record, and the ids of
// picture sources. Every decoder checks declared sizes before it allocates anything, so no file can
// exhaust memory or time.

#include "core/ItemList.h"
#include "core/ItemRecord.h"
#include "pictures/DecodeLimits.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>
#include <vector>

namespace kelmora {

// Format codes, kept in `clipShape` of a picture source record.
enum PictureFormat : std::int32_t { pfGif = 1, pfBitmap = 2, pfIcon = 3, pfJpeg = 4, pfMetafile = 5, pfPng = 6, pfSvg = 7 };
// The last code a record may carry.
constexpr std::int32_t kLastStoredFormat = pfSvg;
// Files read through Qt's image plugins but stored as PNG: these codes name a file while the frame
// shows it and never reach a record.
enum PictureFileFormat : std::int32_t { pfTiff = 101, pfWebp = 102, pfHeif = 103 };
// HEIF and AVIF files (decoded by libheif) are stored as a JPEG of their picture, at this quality.
constexpr int kHeifStoredJpegQuality = 92;
// The code a picture of `format` is stored under (pfPng for TIFF and WebP files, pfJpeg for HEIF).
std::int32_t storedPictureFormat(std::int32_t format);

// Fills `decoded` (QImage::Format_RGB888) from the record's data stream according to its format
// code; a JPEG at `reduction` (see below; libjpeg's scaled decoding), every other format at full
// size whatever is asked (pictureStreamReduction says which). False, with `decoded` null, when there
// is no stream, the code is unknown or the stream does not decode.
bool decodePictureStream(const itemRec_t& source, QImage& decoded, int reduction = 0);
// The reduction decodePictureStream gives a stream of `format` when asked for `wanted`.
int pictureStreamReduction(std::int32_t format, int wanted);

// JPEG reductions: 0 = 1/1, 1 = 1/2, 2 = 1/4, 3 = 1/8.
constexpr int kReductionFull = 0;
constexpr int kReductionEighth = 3;

enum class PictureStatus {
    decoded,
    notValid,   // the decoder of the file's extension cannot read it: "This is not a valid file."
    notPicture, // the extension is none of the picture formats: nothing is decoded or shown
    tooComplex, // an SVG drawing beyond the limits of pictures/SvgPicture.h: "This drawing is too complex to show."
};

// Whether `path` is a file a picture may be read from: a regular file (no pipe, device or folder), not
// empty and at most kMaxPictureFileBytes. Checked before anything opens it.
bool mayReadPictureFile(const QString& path);

// The extension of a path as the picture rules see it: after the last "." of the file name, trimmed,
// lower-cased, every "." removed ("" when there is none).
QString pictureExtension(const QString& path);
// The format code of a path by its extension (jpg, jpeg, gif, bmp, ico, emf, wmf, png; tif, tiff and
// webp, heic, heif and avif give their file codes; svg), or 0.
std::int32_t pictureFormatOfPath(const QString& path);
// Every extension a picture file may have (lower case, without the dot), for the open dialog.
QStringList pictureFileExtensions();
// Whether opening this path as a document should insert it as a picture instead.
bool isPictureFile(const QString& path);

// Decodes the file by its extension. JPEG files are decoded at `reduction`, which they leave as it
// is; every other format decodes at full size and sets `reduction` to 0. On success `format` is the
// file's format code; on failure `decoded` is null and `reduction` and `format` are unchanged.
// `fileBytes`, when given, receives the bytes that were decoded.
PictureStatus decodePictureFile(const QString& path, int& reduction, QImage& decoded, std::int32_t& format,
                                std::vector<std::uint8_t>* fileBytes = nullptr);

// The warning a status gives the user: "This is not a valid file." for notValid, "This drawing is too
// complex to show." for tooComplex, nothing otherwise.
std::string_view pictureWarning(PictureStatus status);

// Decodes picture bytes of a format (JPEG at `reduction`); the files' and streams' common path.
bool decodePictureBytes(ByteSpan bytes, std::int32_t format, int reduction, QImage& decoded);

// The reduction at which a new JPEG is shown first, from its 1/8 decoding and the frame's view:
// m = min((viewWidth - scrollBarWidth) / width, (viewHeight - scrollBarHeight) / height) in whole
// numbers; 3 for m <= 1, 2 for m 2..3, 1 for m 4..7, 0 for m >= 8.
int firstReduction(int viewWidth, int viewHeight, int scrollBarWidth, int scrollBarHeight,
                   QSize pictureAtOneEighth);
// The zoom at which a decoding at `reduction` is shown 1:1: 1.0, 0.5, 0.25, 0.125.
double zoomOfReduction(int reduction);
// The reduction a zoom of `zoomPercent` (whole percent, truncated) wants: 0 from 100 %, 1 from 50 %,
// 2 from 25 %, 3 below.
int reductionForZoom(int zoomPercent);
// Whether a JPEG decoded at `currentReduction` is decoded again for a new zoom: only ever to a finer
// reduction than the current one.
bool redecodeForZoom(int currentReduction, int zoomPercent);

// The first decoding of a file the insert-picture frame opens: at 1/8, then, for a JPEG, again at the
// reduction firstReduction picks for the view (`viewSize` and `scrollBars` as the frame has them)
// unless that is 1/8 still. Other formats decode at full size. `zoom` becomes the zoom at which a
// JPEG of the picture's size is first shown (zoomOfReduction of what firstReduction picks for an
// eighth of its size, rounded up), whatever the format. On failure nothing is changed.
// `fileBytes`, when given, receives the file's bytes: what was decoded.
PictureStatus decodeNewPicture(const QString& path, QSize viewSize, QSize scrollBars, int& reduction,
                               QImage& decoded, std::int32_t& format, double& zoom,
                               std::vector<std::uint8_t>* fileBytes = nullptr);

// A new zoom for a JPEG shown from a decoding at `reduction`: when the zoom wants a finer reduction,
// the file is decoded again at it and true returned. Otherwise, or when the file no longer decodes,
// `decoded` and `reduction` stay as they are (the picture is then enlarged from what there is).
bool redecodeJpegForZoom(const QString& path, int zoomPercent, int& reduction, QImage& decoded);

// What the insert-picture frame knows of a picture it stores.
struct PictureSourceInfo {
    std::int32_t pictureId = 0;
    std::int32_t shownWidth = 0;  // full size x zoom, exchanged for a quarter turn
    std::int32_t shownHeight = 0;
    double zoom = 1.0;
};

// Makes `record` (a new record of `list`) the picture source of the file at `path`: it keeps the
// file's own bytes once they decode as `format`, so a picture stored again never loses quality.
// TIFF and WebP files are kept as a PNG of their decoded picture, under pfPng; HEIF and AVIF files as a
// JPEG of it (kHeifStoredJpegQuality), under pfJpeg.
// Sets sub-state 6, kind ikPicture, history state 0, the path as text, the format code, the id, the
// size fields and the scale. False, with the record unchanged, for an unknown format code or a file
// that does not decode.
bool storePicture(ItemList& list, itemRec_t& record, std::int32_t format, const QString& path,
                  const PictureSourceInfo& info);

// The two halves of storePicture. The first reads and proves the file and touches no document, so
// many photos can be made ready at once on other threads; the second gives the record those bytes.
std::optional<std::vector<std::uint8_t>> storedPictureBytes(std::int32_t format, const QString& path);
void attachStoredPicture(ItemList& list, itemRec_t& record, std::int32_t format, const QString& path,
                         std::vector<std::uint8_t> bytes, const PictureSourceInfo& info);

// The last selected picture item of the document whose picture source is there (what "Edit this
// clip" and "Insert new clip" act on), or null.
const itemRec_t* selectedPictureClip(const ItemList& document);

// A uniform random id in 1..2147483646 that no record of the open documents carries as `pictureId`
// and no header as its document number.
std::int32_t newPictureId(const std::vector<const ItemList*>& openDocuments, std::mt19937& random);

} // namespace kelmora
