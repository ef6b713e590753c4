/*
 * Draws SVG picture sources into picture clips. checkedSvg runs an item's stream through safeSvg
 * once, reads the drawing's size, and keeps both for the last sixteen streams behind a mutex.
 * svgClipArea turns a clip's source coordinates into an area of the oriented drawing. drawSvgClip
 * maps that area onto a target rectangle after the orientation read off a probe bitmap, and
 * svgClipPicture renders the result, whole or one part, into an RGB888 image.
 */
#include "render/SvgClips.h"

#include "core/Geometry.h"
#include "core/ItemKinds.h"
#include "pictures/PictureCodecs.h"
#include "pictures/SvgPicture.h"
#include "render/PicturePainter.h"

#include <QPainter>
#include <QTransform>

#include <list>
#include <mutex>
#include <optional>
#include <utility>

namespace kelmora {

namespace {

// The checked drawing and its size, kept for the last few SVG streams: a page of cards draws one logo
// many times over, and the check reads the whole file.
struct CheckedSvg {
    QByteArray safe;
    QSize size;
};

std::optional<CheckedSvg> checkedSvg(const itemRec_t& source) {
    static std::mutex mutex;
    // Newest first, keyed by the stream's pointer: a different stream with equal bytes is checked
    // anew. A hit is not moved forward, so the earliest inserted entry is dropped first.
    static std::list<std::pair<DataStream, CheckedSvg>> kept;
    constexpr std::size_t kKept = 16;
    if (!source.stream)
        return std::nullopt;
    {
        // The lock covers only the lookup and the insertion, not the check, so threads can check
        // different streams at once.
        const std::lock_guard lock(mutex);
        for (const auto& [stream, svg] : kept)
            if (stream.get() == source.stream.get())
                return svg;
    }
    const std::optional<QByteArray> safe = safeSvg(*source.stream);
    if (!safe)
        return std::nullopt;
    CheckedSvg svg{*safe, svgPictureSize(*safe)};
    // A drawing without a valid size is not kept and is checked again on every call.
    if (!svg.size.isValid())
        return std::nullopt;
    const std::lock_guard lock(mutex);
    kept.emplace_front(source.stream, svg);
    if (kept.size() > kKept)
        kept.pop_back();
    return svg;
}

// Where orientPicture takes the picture's pixels, as a map of the unit square: read off a small probe
// so that it is the very turn, mirror and flip the bitmaps get.
QTransform unitOrientation(const ItemBody& clip) {
    // Three corner marks: red at (0,0), green at (3,0), blue at (0,3); after orientPicture each
    // sits where its corner's pixels went.
    QImage probe(4, 4, QImage::Format_RGB888);
    probe.fill(Qt::black);
    probe.setPixel(0, 0, qRgb(255, 0, 0));
    probe.setPixel(3, 0, qRgb(0, 255, 0));
    probe.setPixel(0, 3, qRgb(0, 0, 255));
    const QImage turned = orientPicture(probe, clip.flipX, clip.flipY, clip.quarterTurn);
    QPointF red, green, blue;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x) {
            const QRgb p = turned.pixel(x, y);
            const QPointF centre((x + 0.5) / 4.0, (y + 0.5) / 4.0);
            if (qRed(p) > 128)
                red = centre;
            else if (qGreen(p) > 128)
                green = centre;
            else if (qBlue(p) > 128)
                blue = centre;
        }
    // The probe's marks sit at 1/8 and 7/8 of the square: three points fix the map.
    const QPointF xAxis = (green - red) / 0.75, yAxis = (blue - red) / 0.75;
    // With no turn or flip: red (0.125,0.125), green (0.875,0.125), blue (0.125,0.875) give xAxis
    // (1,0), yAxis (0,1), origin (0,0), the identity.
    const QPointF origin = red - xAxis * 0.125 - yAxis * 0.125;
    // Qt's matrix sends (x,y) to (x·m11 + y·m21 + dx, x·m12 + y·m22 + dy), so the unit x and y
    // vectors land on xAxis and yAxis.
    return QTransform(xAxis.x(), xAxis.y(), yAxis.x(), yAxis.y(), origin.x(), origin.y());
}

// Picture pixels of the drawing at its own size -> oriented picture pixels.
QTransform orientation(const ItemBody& clip, QSize size) {
    // Qt composes left to right: a point is first scaled into the unit square, then oriented, then
    // scaled to the oriented size.
    const QSize oriented = orientedSize(size, clip.quarterTurn);
    return QTransform::fromScale(1.0 / size.width(), 1.0 / size.height()) * unitOrientation(clip) *
           QTransform::fromScale(oriented.width(), oriented.height());
}

} // namespace

bool isSvgSource(const itemRec_t& source) {
    return source.body.kind == ikPicture && source.body.clipShape == pfSvg;
}

QRectF svgClipArea(const itemRec_t& source, const ItemBody& b) {
    const std::optional<CheckedSvg> svg = checkedSvg(source);
    if (!svg)
        return {};
    const QSize oriented = orientedSize(svg->size, b.quarterTurn);
    QRectF area;
    if (b.clipShape == clipRound) {
        // A round clip is the square around the first point with the rounded distance to the
        // second as radius; unlike the rectangle it is not cut to the picture.
        const double r = roundHalfEven(distance({b.srcX1, b.srcY1}, {b.srcX2, b.srcY2}));
        area = QRectF(b.srcX1 - r, b.srcY1 - r, 2 * r, 2 * r);
    } else {
        // Cut to the picture, as a bitmap's crop is.
        const double x1 = b.srcX1, x2 = b.srcX2, y1 = b.srcY1, y2 = b.srcY2;
        area = QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)))
                   .intersected(QRectF(QPointF(0, 0), QSizeF(oriented)));
    }
    // Areas of 2 pixels or less in either direction become empty, which drawSvgClip turns down.
    return area.width() > 2 && area.height() > 2 ? area : QRectF();
}

bool drawSvgClip(QPainter& painter, const itemRec_t& source, const ItemBody& clip, const QRectF& area,
                 const QRectF& target) {
    const std::optional<CheckedSvg> svg = checkedSvg(source);
    if (!svg || area.isEmpty() || target.isEmpty())
        return false;
    painter.save();
    painter.fillRect(target, Qt::white);
    painter.setClipRect(target, Qt::IntersectClip);
    // Example: area (10,20) 50×50, target (0,0) 100×100: point (35,45) goes to (25,25), then
    // (50,50).
    const QTransform areaToTarget = QTransform::fromTranslate(-area.x(), -area.y()) *
                                    QTransform::fromScale(target.width() / area.width(),
                                                          target.height() / area.height()) *
                                    QTransform::fromTranslate(target.x(), target.y());
    // The drawing's own coordinates are oriented first, then mapped from area to target, then
    // through the painter's existing transform.
    painter.setTransform(orientation(clip, svg->size) * areaToTarget * painter.transform());
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out at its own size, matching the first scale of the orientation.
    const bool drawn = drawSvg(painter, svg->safe, QRectF(QPointF(0, 0), QSizeF(svg->size)));
    painter.restore();
    return drawn;
}

QImage svgClipPicture(const itemRec_t& source, const ItemBody& clip, const QRectF& area, QSize fullSize,
                      QPoint partOffset, QSize partSize) {
    // An empty part size renders the whole picture.
    const QSize size = partSize.isEmpty() ? fullSize : partSize;
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // Shifts the full-size target so the part at partOffset lands at the image's origin; pixels
    // outside the part fall off the image.
    painter.translate(-partOffset);
    const bool drawn = drawSvgClip(painter, source, clip, area, QRectF(QPointF(0, 0), QSizeF(fullSize)));
    painter.end();
    // On failure an empty image is returned, not the white canvas.
    return drawn ? canvas.convertToFormat(QImage::Format_RGB888) : QImage();
}

} // namespace kelmora
