/*
 * Builds a collage in a document from photo files: it expands files and folders into a capped list
 * of pictures, reads each photo's upright size (from the header, or by decoding small when the
 * header gives none), makes thumbnails, and turns a style and an area into a layout request in
 * document pixels. Insertion takes a finished layout and prepares its photos in parallel batches,
 * then inserts them one by one in layout order. Every clip inserted is given the first clip's
 * history step and is selected at the end, so the whole collage undoes at once.
 */
#include "collage/CollageDocument.h"

#include "arrange/SelectionArrange.h"
#include "core/DesignTypeCodes.h"
#include "core/History.h"
#include "core/ItemKinds.h"
#include "core/ListQueries.h"
#include "core/ParallelWork.h"
#include "output/OutputLayout.h"
#include "pictures/EmbeddedThumbnail.h"
#include "pictures/PictureCodecs.h"
#include "pictures/PictureFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <random>

namespace kelmora {

namespace {

// The photo's upright size: the header's size, turned when its EXIF orientation turns it. Formats
// whose header the reader does not know (HEIC) are decoded small.
QSize uprightSize(const QString& path) {
    // Files that may not be read count as unreadable: an empty size leaves the photo out.
    if (!mayReadPictureFile(path))
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        // A quarter turn swaps the stored width and height; a flip or mirror alone keeps the
        // shape.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            size.transpose();
        return size;
    }
    PictureFrame frame;
    // The 64×64 decode is only there to learn the oriented full size, not to keep pixels.
    if (frame.openFile(path, QSize(64, 64), QSize(0, 0)) != PictureStatus::decoded || frame.empty())
        return {};
    return frame.orientedFullSize();
}

} // namespace

CollageRect pageArea(const ItemList& document) {
    const itemRec_t* header = document.header();
    if (!header)
        return {};
    const HeaderBody& h = header->header;
    const PointF perUnit = unitScale(h.units, document.screen());
    double width = 0.0, height = 0.0;
    // A card design's page is its card, taken from page values 2 and 3; any other design uses its
    // sheet size.
    if (designsOneCard(h.designType)) {
        width = h.pageValue[2];
        height = h.pageValue[3];
    } else {
        const SheetSize sheet = sheetSize(h);
        width = sheet.width;
        height = sheet.height;
    }
    // Flooring keeps the area inside the page when the unit does not convert to whole pixels.
    return {0.0, 0.0, std::floor(width * perUnit.x), std::floor(height * perUnit.y)};
}

std::optional<CollageRect> selectionArea(const ItemList& document) {
    std::optional<Rect> bounds;
    for (const itemRec_t* item : document.selectedItems()) {
        // Only drawable items count, so a selection with nothing drawable, or bounds with no width
        // or height, gives no area.
        if (!isDrawable(item->body.kind))
            continue;
        const Rect box = arrangeBoxOf(*item);
        bounds = bounds ? unite(*bounds, box) : box;
    }
    if (!bounds || bounds->right <= bounds->left || bounds->bottom <= bounds->top)
        return std::nullopt;
    return CollageRect{double(bounds->left), double(bounds->top), double(bounds->right - bounds->left),
                       double(bounds->bottom - bounds->top)};
}

QStringList collageFiles(const QStringList& filesAndFolders) {
    QStringList files;
    for (const QString& given : filesAndFolders) {
        const QFileInfo info(given);
        if (info.isDir()) {
            const QFileInfoList inside =
                QDir(given).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
            for (const QFileInfo& file : inside)
                if (isPictureFile(file.filePath()))
                    files << file.filePath();
        } else {
            files << given;
        }
        // The check runs per given entry, so one folder can push past the cap: 490 files then a
        // 30-picture folder gives 520, which the trim below cuts to 500.
        if (files.size() >= kMostCollagePhotos)
            break;
    }
    if (files.size() > kMostCollagePhotos)
        files.erase(files.begin() + kMostCollagePhotos, files.end());
    return files;
}

CollagePhotos readCollagePhotos(const QStringList& paths, const std::function<bool(int, int)>& progress) {
    CollagePhotos read;
    const int total = int(paths.size());
    for (int i = 0; i < total; ++i) {
        // Progress is asked before each photo, so cancelling keeps the photos already read and
        // sets `cancelled`.
        if (progress && !progress(i, total)) {
            read.cancelled = true;
            return read;
        }
        const QSize size = uprightSize(paths[i]);
        if (size.isEmpty())
            read.unreadable << QFileInfo(paths[i]).fileName();
        else
            read.photos.push_back({paths[i], size});
    }
    // The last report's answer is ignored: nothing is left to cancel.
    if (progress)
        progress(total, total);
    return read;
}

QImage collageThumbnail(const QString& path, QSize upright, int side) {
    if (!mayReadPictureFile(path))
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImageIOHandler::Transformations turns = reader.transformation();
    const bool turned = turns & QImageIOHandler::TransformationRotate90;
    const QSize stored = turned ? upright.transposed() : upright;
    // Only a JPEG is searched for an embedded thumbnail.
    if (reader.format() == "jpeg") {
        QImage embedded = embeddedThumbnail(path, stored);
        // A too-small embedded thumbnail falls through to a scaled decode of the photo.
        if (!embedded.isNull() && std::max(embedded.width(), embedded.height()) >= side) {
            // The embedded thumbnail is stored unturned, so the EXIF mirror or flip is applied
            // first and then the quarter turn.
            embedded = embedded.mirrored(turns & QImageIOHandler::TransformationMirror,
                                         turns & QImageIOHandler::TransformationFlip);
            return turned ? embedded.transformed(QTransform().rotate(90)) : embedded;
        }
    }
    // The reader scales before it turns: a photo turned upright is asked for at its stored shape.
    const QSize size = upright.scaled(side, side, Qt::KeepAspectRatio);
    // For a turned photo with an upright size of 3000×4000 and a side of 200, the size is 150×200
    // and the reader is asked for 200×150.
    reader.setScaledSize(turned ? size.transposed() : size);
    return reader.read();
}

int collageThumbnailSide(double previewArea, std::size_t count) {
    // For a 400×300 preview and 12 photos, each share is 10000 square pixels, so the side is 100,
    // doubled to 200.
    const double share = std::sqrt(std::max(0.0, previewArea) / double(std::max<std::size_t>(count, 1)));
    return std::clamp(int(std::ceil(2.0 * share)), 64, 480);
}

double unitsPerMm(std::int32_t unit) {
    // Unit 3 (inches) gives 1/25.4, unit 1 (pixels) 96/25.4 (about 3.78); millimetres and any
    // other unit give 1.
    return unit == 3 ? 1.0 / 25.4 : unit == 1 ? 96.0 / 25.4 : 1.0;
}

CollageRequest collageRequest(const ItemList& document, const std::vector<CollagePhoto>& photos,
                              const CollageStyle& style, std::uint32_t seed, int densityShift,
                              const std::optional<CollageRect>& area) {
    CollageRequest request;
    const itemRec_t* header = document.header();
    const std::int32_t units = header ? header->header.units : 1;
    const PointF perUnit = unitScale(units, document.screen());
    // A selection's area replaces the page; the margin is taken inside whichever is used.
    const CollageRect page = area.value_or(pageArea(document));
    const double marginX = std::max(0.0, std::round(style.margin * perUnit.x));
    const double marginY = std::max(0.0, std::round(style.margin * perUnit.y));
    // A page of 800×600 with a margin rounding to 20 pixels gives the area (20, 20, 760, 560).
    request.area = {page.x + marginX, page.y + marginY, page.width - 2 * marginX, page.height - 2 * marginY};
    // The spacing uses the horizontal scale for gaps in either direction.
    request.spacing = std::max(0.0, std::round(style.spacing * perUnit.x));
    request.seed = seed;
    request.densityShift = densityShift;
    request.aspects = collageAspects(photos);
    return request;
}

std::vector<double> collageAspects(const std::vector<CollagePhoto>& photos) {
    std::vector<double> aspects;
    aspects.reserve(photos.size());
    for (const CollagePhoto& photo : photos)
        aspects.push_back(double(photo.upright.width()) / photo.upright.height());
    return aspects;
}

namespace {

// Photos are made ready this many at a time on every core, then inserted in order: the batch bounds
// the memory of the proven files waiting for the document.
constexpr int kPhotosReadyAtOnce = 8;

// One photo made ready off the document: decoded small (the frame needs the picture's size and
// turns; the document keeps the file), zoomed so that its crop is as wide as its frame, the crop
// outlined, and the file proven as the picture source will keep it.
struct ReadyPhoto {
    // Points into the caller's layout and photo list, which must outlive the batch.
    const CollagePlacement* placement = nullptr;
    const CollagePhoto* photo = nullptr;
    PictureFrame frame;
    // True only when the stored picture was prepared; a failed open leaves it false, and the photo
    // is then named as failed.
    bool ready = false;
};

void makeReady(ReadyPhoto& ready) {
    const CollagePlacement& placement = *ready.placement;
    PictureFrame& frame = ready.frame;
    // The final `true` is passed only here, not when the size is read in uprightSize.
    if (frame.openFile(ready.photo->path, QSize(64, 64), QSize(0, 0), true) != PictureStatus::decoded || frame.empty())
        return;
    const QSize full = frame.orientedFullSize();
    const CollageRect& c = placement.crop;
    const CollageRect& f = placement.frame;
    const std::int32_t width = std::int32_t(std::lround(f.right())) - std::int32_t(std::lround(f.x));
    // The crop is a fraction of the picture, turned into pixels of the oriented full size.
    const Point from{std::int32_t(std::lround(c.x * full.width())), std::int32_t(std::lround(c.y * full.height()))};
    const Point to{std::int32_t(std::lround(c.right() * full.width())),
                   std::int32_t(std::lround(c.bottom() * full.height()))};
    // A JPEG is decoded again at the reduction this zoom needs, seldom more than an eighth of a
    // camera's photo.
    if (to.x > from.x)
        frame.setZoom(double(width) / (to.x - from.x));
    frame.addClip(false, from, to);
    ready.ready = frame.prepareStoredPicture();
}

} // namespace

QStringList insertCollage(ItemList& document, const std::vector<CollagePhoto>& photos, const CollageLayout& layout,
                          const CollageStyle& style, const std::vector<const ItemList*>& openDocuments,
                          const std::function<void(int done, int total)>& placed) {
    QStringList failed;
    ClipEffects effects;
    effects.framed = style.borderWidthMm > 0.0;
    effects.frameWidthMm = style.borderWidthMm;
    effects.frameColour = style.borderColour;
    const itemRec_t* header = document.header();
    // Without a header the unit counts as millimetres. A radius of 0.1 in inches is 2.54 mm,
    // stored as 254 (hundredths), then clamped.
    const double radiusMm = style.cornerRadius / unitsPerMm(header ? header->header.units : 2);
    const auto cornerRadius =
        std::int32_t(std::lround(std::clamp(radiusMm * 100, 0.0, double(kMostCornerRadius))));
    std::mt19937 random(std::random_device{}());
    std::vector<const ItemList*> open = openDocuments;
    // The target document's own picture numbers are avoided too.
    open.push_back(&document);
    std::vector<itemRec_t*> clips;
    std::int32_t step = 0;
    const std::size_t count = layout.placements.size();
    for (std::size_t first = 0; first < count; first += kPhotosReadyAtOnce) {
        // The last batch holds the remainder: 20 photos make batches of 8, 8 and 4.
        std::vector<ReadyPhoto> batch(std::min<std::size_t>(kPhotosReadyAtOnce, count - first));
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch[i].placement = &layout.placements[first + i];
            batch[i].photo = &photos[std::size_t(batch[i].placement->photo)];
        }
        // Only the preparation runs in parallel; insertion below stays in layout order on this
        // thread.
        forEachInParallel(batch.size(), [&batch](std::size_t i) { makeReady(batch[i]); });
        for (ReadyPhoto& ready : batch) {
            std::vector<itemRec_t*> made;
            // Preparation, insertion and an empty result are all failures, and the photo is
            // reported by file name.
            if (!ready.ready ||
                ready.frame.insert(document, newPictureId(open, random), effects, &made) != InsertOutcome::inserted ||
                made.empty()) {
                failed << QFileInfo(ready.photo->path).fileName();
                continue;
            }
            itemRec_t& clip = *made.front();
            // All the clips are one step of the history, the first one's.
            if (clips.empty())
                step = clip.body.step;
            clip.body.step = step;
            clip.body.cornerRadius = cornerRadius;
            // The zoom gave the frame's size to within a pixel of rounding; the box takes the frame's
            // own edges, so that every gap is the spacing exactly.
            const CollageRect& f = ready.placement->frame;
            setDefiningPoints(clip, {std::int32_t(std::lround(f.x)), std::int32_t(std::lround(f.y))},
                              {std::int32_t(std::lround(f.right())), std::int32_t(std::lround(f.bottom()))},
                              document.screen());
            // The clip's box changed after insertion, so the document's index is brought up to
            // date.
            document.reindex(clip);
            clips.push_back(&clip);
        }
        // Progress reports the photos handled so far, placed or failed: 8, 16, then 20.
        if (placed)
            placed(int(first + batch.size()), int(count));
    }
    // Any earlier selection is replaced by the collage's clips.
    document.deselectAll();
    for (itemRec_t* clip : clips)
        document.setSelected(*clip, true);
    return failed;
}

} // namespace kelmora
