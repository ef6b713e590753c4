/*
 * Draws the small preview pictures of the Customize pages. Colour, weight and pattern samples each
 * paint one mark on a transparent pixmap from screenPixmap. The shadow sample builds a throwaway
 * one-circle document and hands it to the paint pipeline with the standard hooks, so its shadow
 * comes from the same painter as the canvas. The functions share no state and can be called in any
 * order.
 */
#include "customize/ListSamples.h"

#include "core/ItemList.h"
#include "core/ItemRecord.h"
#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"
#include "shell/ScreenPixmap.h"

#include <QPainter>

#include <algorithm>

namespace kelmora {

QPixmap colourSwatch(Colour colour, QSize size) {
    QPixmap pixmap = screenPixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(toQColor(colour));
    // The outline is inset from the top, right and bottom edges, so the pen's border stays inside
    // the pixmap and leaves free rows above and below the swatch.
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 1, -1, -2));
    return pixmap;
}

QPixmap weightSample(int pixels, Colour colour, QSize size) {
    QPixmap pixmap = screenPixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The clamp keeps the bar between one pixel and the full height: 0 or a negative width becomes
    // 1, and 40 in a 16-pixel picture becomes 16. With height 16 and width 5, the bar starts at
    // row (16 - 5) / 2 = 5 and covers rows 5 to 9.
    const int h = std::clamp(pixels, 1, size.height());
    painter.fillRect(QRect(0, (size.height() - h) / 2, size.width(), h), toQColor(colour));
    return pixmap;
}

QPixmap patternSample(const DashList& dashes, Colour colour, QSize size) {
    QPixmap pixmap = screenPixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(toQColor(colour));
    const int y = size.height() / 2;
    // The dashes are walked along the middle row from the left edge to the last column, and each
    // returned segment is drawn as its own line.
    for (const DashSegment& dash : walkDashes({0, y}, {size.width() - 1, y}, 0.0, dashes))
        painter.drawLine(dash.from, dash.to);
    return pixmap;
}

DashList customDashList(const std::array<std::int32_t, 12>& lengthsPx, std::int32_t count) {
    DashList dashes;
    // Between 2 and kMaxDashes lengths are used, so a count of 0 or 1 still takes the first two.
    // Unused slots are zeroed, and each used length is at least 1, so lengths 4, 2, 0, 3 with
    // count 4 become 4, 2, 1, 3.
    dashes.count = std::clamp(count, 2, kMaxDashes);
    dashes.lengths.fill(0);
    for (int i = 0; i < dashes.count; ++i)
        dashes.lengths[std::size_t(i)] = std::max(1, lengthsPx[std::size_t(i)]);
    return dashes;
}

QImage shadowSample(QSize size, int elevation, int fade, int lightness, int lightDirection,
                    const ScreenResolution& screen) {
    // A document of one circle, drawn by the paint pipeline with the real shadow painter.
    ItemList sample(screen);
    itemRec_t* header = createItem(sample, ikDocument);
    sample.setSubState(*header, subDocument);
    header->header.zoom = 1.0;
    // The light direction is clamped to 0..3, the same range the light boxes on the Shadows page
    // use.
    header->header.lightDirection = std::uint8_t(std::clamp(lightDirection, 0, 3));
    itemRec_t* circle = createItem(sample, ikCircle);
    // The radius is a quarter of the shorter side. For 120 by 90 that gives r = 22 around (60,
    // 45): the defining box runs from (38, 23) to (82, 67), and the second point (82, 45) lies on
    // the rim.
    const int r = std::min(size.width(), size.height()) / 4;
    const QPoint c(size.width() / 2, size.height() / 2);
    setDefiningPoints(*circle, {c.x() - r, c.y() - r}, {c.x() + r, c.y() + r}, screen);
    appendPoint(circle->points).vertex = {c.x(), c.y()};
    appendPoint(circle->points).vertex = {c.x() + r, c.y()};
    circle->body.lineColor = 0x000000;
    circle->body.fillColor = 0x00C0FF; // orange
    // The three shadow values are clamped into the byte range before the narrowing cast, so 300 is
    // stored as 255 rather than wrapping round.
    circle->body.shadowElevation = std::uint8_t(std::clamp(elevation, 0, 255));
    circle->body.shadowFade = std::uint8_t(std::clamp(fade, 0, 255));
    circle->body.shadowLightness = std::uint8_t(std::clamp(lightness, 0, 255));

    CanvasTile tile;
    tile.image = QImage(size, QImage::Format_RGB32);
    tile.image.fill(Qt::white);
    RenderView view;
    view.screen = screen;
    view.document = &sample;
    // The view points at the sample document, which gives the pipeline the header and its light
    // direction. Only the circle is painted, onto the white tile.
    PaintPipeline pipeline(tile, view, standardPaintHooks());
    pipeline.PaintItem(*circle);
    return tile.image;
}

} // namespace kelmora
