#include "render/PicturePainter.h"

#include "core/Geometry.h"
#include "core/ItemKinds.h"
#include "core/ListQueries.h"
#include "pictures/PictureCodecs.h"
#include "render/DecodedPictures.h"
#include "render/BitmapOps.h"
#include "render/PaintPipeline.h"
#include "render/Resample.h"
#include "render/RoundedCorners.h"
#include "render/Shadow.h"
#include "render/Surface3D.h"
#include "render/SvgClips.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace kelmora {
namespace {

// No bitmap of the painter grows beyond this, whatever a damaged document or an extreme zoom asks for:
// such a picture is left undrawn rather than taking the machine's memory.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t(1) << 26;
constexpr int kMaxBitmapSide = 32767;
// The largest place on the canvas a picture may ask for, in pixels across.
constexpr std::int64_t kMaxPlaceSide = std::int64_t(1) << 24;

bool fits(std::int64_t w, std::int64_t h) {
    return w > 0 && h > 0 && w <= kMaxBitmapSide && h <= kMaxBitmapSide && w * h <= kMaxBitmapPixels;
}

int signOf(double scale) {
    return scale < 0.0 ? -1 : 1;
}

double usableRotation(double rotation) {
    return std::isfinite(rotation) ? rotation : 0.0;
}

QImage filledBitmap(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// Everything the finished bitmap and its placement depend on. A cache made under another key is stale.
struct PictureCacheKey {
    double zoom = 0.0;
    bool frame3D = false;
    int lightDirection = 0;
    std::int32_t pictureId = 0;
    std::int32_t clipShape = 0;
    std::int32_t srcX1 = 0, srcY1 = 0, srcX2 = 0, srcY2 = 0;
    int targetWidth = 0, targetHeight = 0;
    int signX = 1, signY = 1;
    std::int32_t flipX = 1, flipY = 1, quarterTurn = 0;
    std::int32_t saturation = 0, contrast = 0, lightness = 0;
    int frame = 0;
    Colour frameColour = 0;
    double rotation = 0.0;
    double cornerRadius = 0.0; // canvas pixels; 0 square

    bool operator==(const PictureCacheKey&) const = default;
};

// The finished bitmap of a picture: unrotated, framed when the item has a frame (a round clip's
// square: turned, unmasked, its frame drawn on the canvas). `offset` is where its top-left corner
// lies up and left of the item's canvas corner; `box` the size of the turned box, empty when the
// picture is not turned.
struct FinishedPicture {
    QImage bitmap;
    QPoint offset;
    QSize box;
};

struct PictureCache final : RenderCache {
    PictureCacheKey key;
    FinishedPicture picture;
};

DataStream bmpStream(const QImage& bitmap) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    writer.write(bitmap);
    return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

// The cache is run-time state of the record, not part of its value: painting a record that the
// document holds as const still keeps its bitmaps with it.
itemRec_t& cacheOwner(const itemRec_t& clip) {
    return const_cast<itemRec_t&>(clip);
}

// Keeps the finished bitmap with the item: the two records of its private list (the bitmap as a BMP
// stream with its placement) and the decoded bitmap the repaints draw from.
void storeCache(const itemRec_t& clip, const PictureCacheKey& key, const FinishedPicture& picture) {
    itemRec_t& owner = cacheOwner(clip);
    freeAll(owner.privateList);
    const DataStream stream = bmpStream(picture.bitmap);
    for (const std::int32_t kind : {ikClipFrame, ikClipCache}) {
        itemRec_t* record = createItem(owner.privateList, kind);
        record->stream = stream;
        record->body.x1 = picture.offset.x();
        record->body.y1 = picture.offset.y();
        record->body.x2 = picture.box.width();
        record->body.y2 = picture.box.height();
    }
    auto cache = std::make_unique<PictureCache>();
    cache->key = key;
    cache->picture = picture;
    owner.renderCache = std::move(cache);
}

const PictureCache* cacheOf(const itemRec_t& clip) {
    return dynamic_cast<const PictureCache*>(clip.renderCache.get());
}

// The decoded, oriented picture of a clip, shared with the other clips of its source: at the smallest
// reduction that still gives the `target` pixels for the clip's `fullArea` of the picture (at full
// size when `target` is empty).
SharedPicture sourcePicture(const RenderView& view, const itemRec_t& clip, QSize fullArea, QSize target) {
    if (!view.document)
        return {};
    const itemRec_t* source = findPicture(*view.document, clip.body.pictureId);
    const int reduction = target.isEmpty() ? 0 : reductionFor(fullArea, target);
    return source ? sharedPicture(*source, clip.body, reduction) : SharedPicture();
}

// A clip's part of its decoded picture, and where the drawing's pixels fall in it: with `step` empty
// the part's corner pixels are the drawing's (Resample); otherwise drawing pixel i lies at
// first + i * step of the part (a smaller decoding, ResampleMapped).
struct PictureCut {
    QImage image;
    QPointF first;
    QSizeF step;
};

// The pixels of `shared` for `fullArea` (full-size pixels) drawn at `target`. A round clip's square
// (`whiteOutside`) is white where it lies outside the picture; a rectangle is cut to the picture (the
// smaller decoding's last row or column may stand for a few full-size ones, or a turn may have dropped
// it), and the resampling mirrors what lies past its edge, as it does with the full-size crop.
PictureCut cutPicture(const SharedPicture& shared, const QRect& fullArea, QSize target, bool whiteOutside) {
    const QRect area = whiteOutside ? shared.area(fullArea) : shared.area(fullArea).intersected(shared.picture.rect());
    PictureCut cut;
    if (area.width() < 2 || area.height() < 2)
        return cut;
    cut.image = filledBitmap(area.size(), qRgb(255, 255, 255));
    const QRect inside = area.intersected(shared.picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::copy_n(shared.picture.constScanLine(y) + 3 * std::size_t(inside.left()), 3 * std::size_t(inside.width()),
                    cut.image.scanLine(y - area.top()) + 3 * std::size_t(inside.left() - area.left()));
    if (shared.factor > 1) {
        // Where the full-size picture's resampling would read: its first and last pixels under the
        // drawing's first and last, in the smaller picture's pixels.
        const double k = shared.factor;
        cut.first = QPointF((fullArea.left() + 0.5 - shared.offset.x()) / k - 0.5 - area.left(),
                            (fullArea.top() + 0.5 - shared.offset.y()) / k - 0.5 - area.top());
        cut.step = QSizeF((fullArea.width() - 1) / ((target.width() - 1) * k),
                          (fullArea.height() - 1) / ((target.height() - 1) * k));
    }
    return cut;
}

// The SVG picture source a clip shows, or null for every other kind of picture.
const itemRec_t* svgSourceOf(const RenderView& view, const itemRec_t& clip) {
    const itemRec_t* source = view.document ? findPicture(*view.document, clip.body.pictureId) : nullptr;
    return source && isSvgSource(*source) ? source : nullptr;
}

// Resampling a large photo is the dearest step of a picture's repaint, and a change of its colours,
// frame or shadow (every one an edit that replaces the item, and its cache with it) leaves that step's
// result as it was. So the screen keeps its last resampled crops, by picture stream, crop, orientation
// and size: such a change only adjusts the colours again. Output, at its own scale, never uses them.
struct ResampledKey {
    DataStream stream; // held, so that its address stays this picture's while the entry lives
    std::int32_t clipShape = 0;
    std::int32_t srcX1 = 0, srcY1 = 0, srcX2 = 0, srcY2 = 0;
    std::int32_t flipX = 1, flipY = 1, quarterTurn = 0;
    QSize target;
    bool operator==(const ResampledKey& o) const {
        return stream.get() == o.stream.get() && clipShape == o.clipShape && srcX1 == o.srcX1 && srcY1 == o.srcY1 &&
               srcX2 == o.srcX2 && srcY2 == o.srcY2 && flipX == o.flipX && flipY == o.flipY &&
               quarterTurn == o.quarterTurn && target == o.target;
    }
};

class ResampledCrops {
public:
    QImage find(const ResampledKey& key) {
        const std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.splice(entries_.begin(), entries_, it);
                return it->second;
            }
        return {};
    }
    void add(const ResampledKey& key, const QImage& image) {
        const std::lock_guard lock(mutex_);
        const std::int64_t size = image.sizeInBytes();
        if (size > kBudget)
            return;
        entries_.emplace_front(key, image);
        bytes_ += size;
        while (bytes_ > kBudget) {
            bytes_ -= entries_.back().second.sizeInBytes();
            entries_.pop_back();
        }
    }

private:
    static constexpr std::int64_t kBudget = std::int64_t(256) << 20;
    std::mutex mutex_;
    std::list<std::pair<ResampledKey, QImage>> entries_;
    std::int64_t bytes_ = 0;
};

ResampledCrops& resampledCrops() {
    static ResampledCrops crops;
    return crops;
}

// Scaling, colour adjustments and the item's own mirror and flip, shared by both clip shapes. `crop`
// cuts the clip's part from the decoded picture; it is only called when no resampled crop is kept.
QImage scaledPicture(const RenderView& view, const itemRec_t& clip, QSize target,
                     const std::function<PictureCut()>& crop) {
    const ItemBody& b = clip.body;
    std::optional<ResampledKey> key;
    if (!view.output && view.document)
        if (const itemRec_t* source = findPicture(*view.document, b.pictureId); source && source->stream)
            key = ResampledKey{source->stream, b.clipShape, b.srcX1, b.srcY1, b.srcX2, b.srcY2,
                               b.flipX,        b.flipY,     b.quarterTurn, target};
    QImage scaled = key ? resampledCrops().find(*key) : QImage();
    const itemRec_t* svg = svgSourceOf(view, clip);
    if (scaled.isNull() && svg) {
        // A drawing is drawn at the size it is shown, never scaled from pixels.
        scaled = svgClipPicture(*svg, b, svgClipArea(*svg, b), target);
        if (scaled.isNull())
            return {};
        if (key)
            resampledCrops().add(*key, scaled);
    } else if (scaled.isNull()) {
        const PictureCut cut = crop();
        if (cut.image.isNull())
            return {};
        scaled = QImage(target, QImage::Format_RGB888);
        if (scaled.isNull())
            return {};
        if (cut.step.isEmpty())
            Resample(cut.image, scaled, ResampleFilter::Mitchell);
        else
            ResampleMapped(cut.image, scaled, cut.first, cut.step, ResampleFilter::Mitchell);
        if (key)
            resampledCrops().add(*key, scaled);
    }
    // The kept crop is shared: the first write below gives this picture its own pixels.
    AdjustColours(scaled, b.saturation, b.contrast, b.lightness);
    MirrorFlip(scaled, signOf(b.scaleX), signOf(b.scaleY));
    return scaled;
}

// The source rectangle of a rectangular clip cut from its picture, for a drawing of `target` pixels
// (from the full-size picture when `target` is empty); null when there is nothing to draw.
PictureCut rectangularCrop(const RenderView& view, const itemRec_t& clip, QSize target) {
    const ItemBody& b = clip.body;
    // Copied first: the packed record's fields may sit at odd addresses, where no reference may bind.
    const std::int64_t x1 = b.srcX1, x2 = b.srcX2, y1 = b.srcY1, y2 = b.srcY2;
    const std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    const std::int64_t cl = std::max<std::int64_t>(left, 0), ct = std::max<std::int64_t>(top, 0);
    if (right - cl <= 2 || bottom - ct <= 2)
        return {};
    const QSize area(int(std::min<std::int64_t>(right - cl, INT_MAX)), int(std::min<std::int64_t>(bottom - ct, INT_MAX)));
    const SharedPicture shared = sourcePicture(view, clip, area, target);
    if (shared.picture.isNull())
        return {};
    // A crop reaching past the picture (a damaged document) is cut to it.
    const std::int64_t cr = std::min<std::int64_t>(right, shared.fullSize.width());
    const std::int64_t cb = std::min<std::int64_t>(bottom, shared.fullSize.height());
    if (cr - cl <= 2 || cb - ct <= 2)
        return {};
    const QRect full(int(cl), int(ct), int(cr - cl), int(cb - ct));
    if (shared.factor == 1)
        return {shared.picture.copy(full), {}, {}};
    return cutPicture(shared, full, target, false);
}

std::optional<FinishedPicture> buildRectangular(const RenderView& view, const itemRec_t& clip,
                                                const PictureCacheKey& key) {
    const ItemBody& b = clip.body;
    QImage scaled = scaledPicture(view, clip, QSize(key.targetWidth, key.targetHeight),
                                  [&] { return rectangularCrop(view, clip, QSize(key.targetWidth, key.targetHeight)); });
    if (scaled.isNull())
        return std::nullopt;
    const bool rotated = key.rotation != 0.0;
    // A turned picture has even sides, so that its centre falls between pixels like the box's.
    if (rotated && (scaled.width() % 2 != 0 || scaled.height() % 2 != 0))
        scaled = scaled.copy(0, 0, scaled.width() & ~1, scaled.height() & ~1);

    FinishedPicture finished;
    const int t = key.frame;
    if (t > 0) {
        finished.bitmap = filledBitmap(scaled.size() + QSize(2 * t, 2 * t), toQColor(b.lineColor).rgb());
        for (int y = 0; y < scaled.height(); ++y)
            std::copy_n(scaled.constScanLine(y), 3 * std::size_t(scaled.width()),
                        finished.bitmap.scanLine(y + t) + 3 * std::size_t(t));
        // The frame follows the picture's rounded corners.
        paintOutsideRoundedBox(finished.bitmap, toQColor(b.lineColor).rgb(),
                               roundedBox(QPointF(t, t), scaled.size(), key.cornerRadius), QPoint());
        if (key.frame3D)
            Draw3DFrame(finished.bitmap, t, clip, key.lightDirection);
    } else {
        finished.bitmap = std::move(scaled);
    }
    finished.offset = QPoint(t, t);
    if (rotated) {
        // The box is centred on the framed picture.
        finished.box = rotatedBoxSize(finished.bitmap.size(), key.rotation);
        if (!fits(finished.box.width(), finished.box.height()))
            return std::nullopt;
        finished.offset = QPoint((finished.box.width() - finished.bitmap.width()) / 2 + t,
                                 (finished.box.height() - finished.bitmap.height()) / 2 + t);
    }
    return finished;
}

std::optional<FinishedPicture> buildRound(const RenderView& view, const itemRec_t& clip,
                                          const PictureCacheKey& key) {
    const ItemBody& b = clip.body;
    const double sourceRadius = distance({b.srcX1, b.srcY1}, {b.srcX2, b.srcY2});
    if (!(sourceRadius * 2 < kMaxBitmapSide))
        return std::nullopt;
    const int r = roundHalfEven(sourceRadius);
    if (2 * r <= 2 || !fits(2 * r, 2 * r))
        return std::nullopt;
    const auto cutSquare = [&]() -> PictureCut {
        const QSize target(key.targetWidth, key.targetHeight);
        const SharedPicture shared = sourcePicture(view, clip, QSize(2 * r, 2 * r), target);
        if (shared.picture.isNull())
            return {};
        // The square around the circle; whatever of it lies outside the picture stays white.
        return cutPicture(shared, QRect(b.srcX1 - r, b.srcY1 - r, 2 * r, 2 * r), target, true);
    };
    QImage scaled = scaledPicture(view, clip, QSize(key.targetWidth, key.targetHeight), cutSquare);
    if (scaled.isNull())
        return std::nullopt;
    if (key.rotation != 0.0) {
        const QSize box = rotatedBoxSize(scaled.size(), key.rotation);
        if (!fits(box.width(), box.height()))
            return std::nullopt;
        QImage turned = filledBitmap(box, qRgb(255, 255, 255));
        RotateBitmap(scaled, turned, key.rotation);
        scaled = turned.copy((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2,
                             scaled.width(), scaled.height());
    }
    return FinishedPicture{std::move(scaled), QPoint(), QSize()};
}

// The canvas pixels under `rect` as a 24-bit bitmap (pixels off the canvas black: they are never
// drawn back).
QImage canvasUnder(const Canvas& canvas, const QRect& rect) {
    return canvas.copyOut(rect).convertToFormat(QImage::Format_RGB888);
}

void drawRectangular(Canvas& canvas, const itemRec_t& clip, const RenderView& view,
                     const FinishedPicture& picture, const PictureCacheKey& key) {
    const ItemBody& b = clip.body;
    const QPoint p1 = view.toCanvas({b.x1, b.y1}), p2 = view.toCanvas({b.x2, b.y2});
    const QPoint corner(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y()));
    const bool turned = !picture.box.isEmpty();
    const QRect box(corner - picture.offset, turned ? picture.box : picture.bitmap.size());
    // Rounded corners: the frame's outer corners are rounded by the picture's radius and the frame's
    // width, and only the canvas under them is kept to be put back.
    std::optional<RoundedBox> outline;
    std::array<QRect, 4> areas;
    std::array<QImage, 4> underCorners;
    if (key.cornerRadius > 0.0) {
        const QPointF topLeft = QPointF(box.topLeft()) + QPointF(box.width() - picture.bitmap.width(),
                                                                 box.height() - picture.bitmap.height()) / 2;
        outline = roundedBox(topLeft, picture.bitmap.size(), key.cornerRadius + key.frame, key.rotation);
        areas = roundedCornerAreas(*outline);
        for (std::size_t i = 0; i < areas.size(); ++i) {
            areas[i] = areas[i].intersected(box);
            underCorners[i] = canvasUnder(canvas, areas[i]);
        }
    }
    if (!turned) {
        canvas.copyRect(picture.bitmap, picture.bitmap.rect(), box.topLeft());
    } else {
        QImage drawn = canvasUnder(canvas, box);
        RotateBitmap(picture.bitmap, drawn, key.rotation);
        canvas.copyRect(drawn, drawn.rect(), box.topLeft());
    }
    if (!outline)
        return;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const QRect& area = areas[i];
        if (area.isEmpty())
            continue;
        QImage drawn = canvasUnder(canvas, area);
        keepInsideRoundedBox(drawn, underCorners[i], *outline, area.topLeft(), int(i));
        canvas.copyRect(drawn, drawn.rect(), area.topLeft());
    }
}

void drawRound(Canvas& canvas, const itemRec_t& clip, const RenderView& view, const FinishedPicture& picture,
               const PictureCacheKey& key) {
    const ItemBody& b = clip.body;
    const QRect square(view.toCanvas({b.boxLeft, b.boxTop}), picture.bitmap.size());
    QImage masked = canvasUnder(canvas, square);
    RoundMask(picture.bitmap, masked);
    canvas.copyRect(masked, masked.rect(), square.topLeft());

    const int t = key.frame;
    if (t <= 0)
        return;
    if (key.frame3D) {
        Draw3DRoundFrame(canvas, square, t, clip, key.lightDirection);
        return;
    }
    // The ring lies just outside the picture's circle, t pixels wide: a pen of width t centred half a
    // pen width outside it.
    const int grow = t / 2;
    canvas.setSolidPen(t, b.lineColor);
    canvas.setClearBrush();
    canvas.ellipse(square.left() - grow, square.top() - grow, square.left() + square.width() + grow,
                   square.top() + square.height() + grow);
}

// An unrotated picture whose finished bitmap would be too large to hold (a big picture on a page
// rendered for a fine printer): only the part on the canvas is scaled and drawn, and nothing is cached.
// A frame is drawn flat.
void paintVisiblePart(Canvas& canvas, const RenderView& view, const itemRec_t& clip,
                      const PictureCacheKey& key) {
    const ItemBody& b = clip.body;
    const QPoint p1 = view.toCanvas({b.x1, b.y1}), p2 = view.toCanvas({b.x2, b.y2});
    const std::int64_t left = std::min(p1.x(), p2.x()), top = std::min(p1.y(), p2.y());
    const std::int64_t width = key.targetWidth, height = key.targetHeight, t = key.frame;
    const auto onCanvas = [&](std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
        const std::int64_t l = std::max<std::int64_t>(x, 0),
                           r = std::min<std::int64_t>(x + w, canvas.width());
        const std::int64_t u = std::max<std::int64_t>(y, 0),
                           d = std::min<std::int64_t>(y + h, canvas.height());
        return r > l && d > u ? QRect(int(l), int(u), int(r - l), int(d - u)) : QRect();
    };
    // Drawn from the full-size picture: the region resampling has no smaller-decoding form.
    const QImage crop = rectangularCrop(view, clip, QSize()).image;
    if (crop.isNull())
        return;
    // Rounded corners: what lies under the framed picture's corners is put back afterwards.
    const QRect framed = onCanvas(left - t, top - t, width + 2 * t, height + 2 * t);
    const QImage under = key.cornerRadius > 0.0 ? canvasUnder(canvas, framed) : QImage();
    const QRect visible = onCanvas(left, top, width, height);
    if (!visible.isEmpty()) {
        // Where the visible part lies in the picture before the item's mirror and flip.
        const std::int64_t x = visible.left() - left, y = visible.top() - top;
        const std::int64_t rx = key.signX < 0 ? width - x - visible.width() : x;
        const std::int64_t ry = key.signY < 0 ? height - y - visible.height() : y;
        QImage part(visible.size(), QImage::Format_RGB888);
        if (const itemRec_t* svg = svgSourceOf(view, clip))
            part = svgClipPicture(*svg, b, svgClipArea(*svg, b), QSize(int(width), int(height)),
                                  QPoint(int(rx), int(ry)), visible.size());
        else
            ResampleRegion(crop, part, QSize(int(width), int(height)), QPoint(int(rx), int(ry)),
                           ResampleFilter::Mitchell);
        if (part.isNull())
            return;
        AdjustColours(part, b.saturation, b.contrast, b.lightness);
        MirrorFlip(part, key.signX, key.signY);
        canvas.copyRect(part, part.rect(), visible.topLeft());
    }
    if (t > 0) {
        const QRect strips[] = {onCanvas(left - t, top - t, width + 2 * t, t),
                                onCanvas(left - t, top + height, width + 2 * t, t),
                                onCanvas(left - t, top, t, height), onCanvas(left + width, top, t, height)};
        for (const QRect& strip : strips)
            if (!strip.isEmpty())
                canvas.fillRect(strip, b.lineColor);
    }
    if (under.isNull())
        return;
    QImage drawn = canvasUnder(canvas, framed);
    if (t > 0)
        paintOutsideRoundedBox(drawn, toQColor(b.lineColor).rgb(),
                               roundedBox(QPointF(left, top), QSizeF(width, height), key.cornerRadius),
                               framed.topLeft());
    const RoundedBox outside =
        roundedBox(QPointF(left - t, top - t), QSizeF(width + 2 * t, height + 2 * t), key.cornerRadius + t);
    keepInsideRoundedBox(drawn, under, outside, framed.topLeft());
    canvas.copyRect(drawn, drawn.rect(), framed.topLeft());
}

} // namespace

QImage orientedPicture(const itemRec_t& source, const ItemBody& clip) {
    QImage decoded;
    if (!decodePictureStream(source, decoded) || decoded.isNull())
        return {};
    return orientPicture(std::move(decoded), clip.flipX, clip.flipY, clip.quarterTurn);
}

QImage orientPicture(QImage decoded, std::int32_t flipX, std::int32_t flipY, std::int32_t quarterTurn) {
    if (decoded.format() != QImage::Format_RGB888)
        decoded = decoded.convertToFormat(QImage::Format_RGB888);
    if (decoded.width() <= 1 || decoded.height() <= 1)
        return {};
    int horizontal = flipX < 0 ? -1 : 1;
    int vertical = flipY < 0 ? -1 : 1;
    const std::int32_t turn = quarterTurn;
    if (turn == 90 || turn == 270) {
        // Even sides turn onto the swapped size pixel for pixel.
        const QImage even = decoded.copy(0, 0, decoded.width() & ~1, decoded.height() & ~1);
        QImage turned = filledBitmap(QSize(even.height(), even.width()), qRgb(255, 255, 255));
        RotateBitmap(even, turned, horizontal * vertical * turn * std::numbers::pi / 180.0);
        decoded = std::move(turned);
    } else if (turn == 180) {
        horizontal = -horizontal;
        vertical = -vertical;
    }
    MirrorFlip(decoded, horizontal, vertical);
    return decoded;
}

QSize orientedSize(QSize size, std::int32_t quarterTurn) {
    if (quarterTurn == 90 || quarterTurn == 270)
        return {size.height() & ~1, size.width() & ~1};
    return size;
}

QSize rotatedBoxSize(QSize size, double angle) {
    const double s = std::sin(angle), c = std::cos(angle);
    const double w = size.width(), h = size.height();
    const auto even = [](std::int64_t v) { return int(v % 2 != 0 ? v + 1 : v); };
    const std::int64_t a =
        std::abs(std::int64_t(roundHalfEven(h * s))) + std::abs(std::int64_t(roundHalfEven(w * c)));
    const std::int64_t bb =
        std::abs(std::int64_t(roundHalfEven(w * s))) + std::abs(std::int64_t(roundHalfEven(h * c)));
    return {even(a), even(bb)};
}

void dropPictureCache(const itemRec_t& clip) {
    itemRec_t& owner = cacheOwner(clip);
    freeAll(owner.privateList);
    if (cacheOf(owner))
        owner.renderCache.reset();
}

void releasePictureCaches(const ItemList& document) {
    for (const itemRec_t& record : document)
        if (record.body.kind == ikClip)
            dropPictureCache(record);
}

void releaseStalePictureCaches(const ItemList& document) {
    const double zoom = documentZoom(document);
    for (const itemRec_t& record : document) {
        const PictureCache* cache = record.body.kind == ikClip ? cacheOf(record) : nullptr;
        if (cache && cache->key.zoom != zoom)
            dropPictureCache(record);
    }
}

bool hasPictureCache(const itemRec_t& clip) {
    return cacheOf(clip) != nullptr;
}

QSize pictureCacheSize(const itemRec_t& clip) {
    const PictureCache* cache = cacheOf(clip);
    return cache ? cache->picture.bitmap.size() : QSize();
}

namespace {

// The key of the bitmap `clip` needs now, or nothing when it is not to be drawn: too small, too large,
// or a frame wider than any bitmap.
std::optional<PictureCacheKey> currentKey(const RenderView& view, const itemRec_t& clip, bool show3D) {
    const ItemBody& b = clip.body;
    const QPoint p1 = view.toCanvas({b.x1, b.y1}), p2 = view.toCanvas({b.x2, b.y2});
    PictureCacheKey key;
    key.zoom = view.zoom;
    key.pictureId = b.pictureId;
    key.clipShape = b.clipShape;
    key.srcX1 = b.srcX1;
    key.srcY1 = b.srcY1;
    key.srcX2 = b.srcX2;
    key.srcY2 = b.srcY2;
    if (b.clipShape == clipRound) {
        const double m = distance({p1.x(), p1.y()}, {p2.x(), p2.y()});
        if (!(m * 2 < kMaxBitmapSide))
            return std::nullopt;
        key.targetWidth = key.targetHeight = 2 * roundHalfEven(m);
    } else {
        const std::int64_t w = std::abs(std::int64_t(p2.x()) - p1.x()),
                           h = std::abs(std::int64_t(p2.y()) - p1.y());
        if (w > kMaxPlaceSide || h > kMaxPlaceSide)
            return std::nullopt;
        key.targetWidth = int(w);
        key.targetHeight = int(h);
    }
    if (key.targetWidth <= 2 || key.targetHeight <= 2)
        return std::nullopt;
    key.signX = signOf(b.scaleX);
    key.signY = signOf(b.scaleY);
    key.flipX = b.flipX;
    key.flipY = b.flipY;
    key.quarterTurn = b.quarterTurn;
    key.saturation = b.saturation;
    key.contrast = b.contrast;
    key.lightness = b.lightness;
    key.frame = b.framed ? view.penPixels(b.lineWidth) : 0;
    if (key.frame < 0 || key.frame > kMaxBitmapSide / 4)
        return std::nullopt;
    key.frameColour = b.lineColor;
    // A frame of 3 pixels or less is too narrow for a bevel and stays flat.
    key.frame3D = key.frame > 3 && b.surface != 0 && show3D;
    key.lightDirection = key.frame3D ? lightDirectionOf(view) : 0;
    key.rotation = usableRotation(b.rotation);
    key.cornerRadius = cornerRadiusPixels(view, b);
    return key;
}

} // namespace

void PaintPicture(Canvas& canvas, const RenderView& view, const itemRec_t& clip, bool show3D) {
    const bool round = clip.body.clipShape == clipRound;
    // Output bitmaps are drawn at another scale than the screen: they leave the screen's cache alone.
    const bool cached = !view.output;
    const std::optional<PictureCacheKey> current = currentKey(view, clip, show3D);
    if (!current) {
        if (cached)
            dropPictureCache(clip);
        return;
    }
    const PictureCacheKey& key = *current;
    if (!fits(std::int64_t(key.targetWidth) + 2 * key.frame,
              std::int64_t(key.targetHeight) + 2 * key.frame)) {
        if (cached)
            dropPictureCache(clip);
        // Too large to hold whole; turning or masking needs it whole.
        if (!round && key.rotation == 0.0)
            paintVisiblePart(canvas, view, clip, key);
        return;
    }

    const PictureCache* cache = cached ? cacheOf(clip) : nullptr;
    if (cached && (!cache || !(cache->key == key))) {
        dropPictureCache(clip);
        cache = nullptr;
    }
    std::optional<FinishedPicture> built;
    if (!cache) {
        built = round ? buildRound(view, clip, key) : buildRectangular(view, clip, key);
        if (!built)
            return;
        if (cached) {
            storeCache(clip, key, *built);
            cache = cacheOf(clip);
        }
    }
    const FinishedPicture& picture = cache ? cache->picture : *built;
    if (round)
        drawRound(canvas, clip, view, picture, key);
    else
        drawRectangular(canvas, clip, view, picture, key);
}

} // namespace kelmora
