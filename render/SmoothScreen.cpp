#include "render/SmoothScreen.h"

#include "render/Resample.h"

#include <algorithm>

namespace kelmora {

namespace {

// Rows of canvas pixels drawn at once.
constexpr int kBandRows = 512;
// Canvas pixels drawn past each side of a band: the Triangle filter of a 2:1 reduction reads one
// canvas pixel (two of the supersampled ones) on each side, so two keep the band's own pixels as a
// reduction of the whole tile makes them.
constexpr int kBandMargin = 2;

void smoothBand(PaintPipeline& pipeline, const QRect& band, const QRect& grown, bool withGridlines) {
    const int f = kSmoothScreenFactor;
    CanvasTile& tile = pipeline.tile();
    RenderView view = pipeline.view();
    view.zoom *= f;
    view.pixelRatio *= f;
    CanvasTile large;
    large.origin = (tile.origin + grown.topLeft()) * f;
    view.origin = large.origin;
    large.image = QImage(grown.size() * f, QImage::Format_RGB32);
    if (large.image.isNull())
        return;
    large.image.fill(toQColor(view.background));
    // The hooks are the window's, the caches release nothing here: they are released by the window's
    // own full repaint, as for the exact canvas.
    PaintHooks hooks = pipeline.hooks();
    hooks.releaseViewCaches = nullptr;
    PaintPipeline supersampled(large, view, std::move(hooks));
    supersampled.PaintPageBackground(large.image.rect());
    if (withGridlines)
        supersampled.PaintGridlines(large.image.rect());
    const Rect inDocument{toDocument(view.zoom, 0, view.origin.x()), toDocument(view.zoom, 0, view.origin.y()),
                          toDocument(view.zoom, large.width(), view.origin.x()),
                          toDocument(view.zoom, large.height(), view.origin.y())};
    supersampled.RepaintRect(inDocument);

    const QImage source = large.image.convertToFormat(QImage::Format_RGB888);
    QImage reduced(grown.size(), QImage::Format_RGB888);
    if (source.isNull() || reduced.isNull())
        return;
    // The export's Triangle filter, each canvas pixel made around the centre of the two by two it
    // covers (0.5 + 2i): a reduction that does not depend on where the band starts, unlike one that
    // stretches its first and last pixels to the corners, so bands and partial repaints agree.
    if (grown.width() < 2 || grown.height() < 2)
        reduced = source.scaled(grown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else
        ResampleMapped(source, reduced, QPointF(0.5, 0.5), QSizeF(kSmoothScreenFactor, kSmoothScreenFactor),
                       ResampleFilter::Triangle);
    const QImage back = reduced.convertToFormat(QImage::Format_RGB32);
    const QPoint from = band.topLeft() - grown.topLeft();
    for (int y = 0; y < band.height(); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(back.constScanLine(from.y() + y)) + from.x(), band.width(),
                    reinterpret_cast<QRgb*>(tile.image.scanLine(band.top() + y)) + band.left());
}

} // namespace

void smoothRepaint(PaintPipeline& pipeline, QRect canvasRect, bool withGridlines) {
    const QRect whole = pipeline.tile().image.rect();
    const QRect area = canvasRect.normalized() & whole;
    if (area.isEmpty())
        return;
    for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
        const QRect band(area.left(), top, area.width(), std::min(kBandRows, area.bottom() + 1 - top));
        const QRect grown = band.adjusted(-kBandMargin, -kBandMargin, kBandMargin, kBandMargin) & whole;
        smoothBand(pipeline, band, grown, withGridlines);
    }
}

} // namespace kelmora
