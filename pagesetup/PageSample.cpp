/*
 * Turns a page setup into a PageSample and paints it. pageSample reads the paper size in the
 * setup's unit and picks a scale in pixels per unit. That scale is one to one for pixel pictures
 * up to the limit; otherwise it fits the larger side into kSampleFill of the area's shorter side.
 * pageSample then sizes the tile and converts margins, card sizes and gaps into tile pixels, with
 * one SampleAxis per direction. paintPageSample clips to the exposed part of the tile and draws by
 * design type: caption and margins, card cells, or margins and panels. SampleAxis::reaching limits
 * the cell loops to the cards touching the painted area, thinned to about one per pixel.
 */
#include "pagesetup/PageSample.h"

#include "settings/QtText.h"
#include "core/Geometry.h"
#include "pagesetup/DesignTypes.h"
#include "pagesetup/Measurement.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

const QColor kMarginRed(0xFF, 0x00, 0x00);
const QColor kCellGrey(0xC0, 0xC0, 0xC0);
const QColor kPanelGrey(0x80, 0x80, 0x80);
const QColor kCaptionGrey(0xC0, 0xC0, 0xC0);

// A length typed in the setup's unit, as tile pixels; nothing when the text does not read.
std::optional<double> tileLength(const QString& text, std::int32_t unit, double pixelsPerUnit) {
    const Measurement m = parseMeasurement(text, unit);
    if (!m.ok)
        return std::nullopt;
    return m.value * pixelsPerUnit;
}

// Rows and columns as the sample draws them: whole numbers, at least one.
std::int64_t countOf(const QString& text) {
    // "0", "-3" and unreadable texts all give 1, so every axis has at least one cell.
    return std::max<std::int64_t>(1, wholeNumber(text).value_or(1));
}

// A tile coordinate painted with integer pixels. Far-off values are pulled in just beyond the tile, so
// the painter never sees a number it cannot draw and lines running off the tile still run off it.
int pixel(double value, int tileSide) {
    // NaN is not above zero, so it lands at -2, the same as minus infinity.
    if (!std::isfinite(value))
        return value > 0 ? tileSide + 2 : -2;
    return int(std::clamp(std::round(value), -2.0, double(tileSide) + 2.0));
}

void fillAxis(SampleAxis& axis, double origin, double cell, double gap, bool fold, std::int64_t count) {
    axis.origin = origin;
    axis.cell = cell;
    axis.gap = gap;
    axis.fold = fold;
    axis.count = count;
}

QRect cellRect(const SampleAxis& columns, std::int64_t column, const SampleAxis& rows, std::int64_t row,
               QSize tile, int columnCells = 1, int rowCells = 1) {
    // With columnCells 2 the rectangle spans both cells of a folded card. A negative cell size
    // puts x1 before x0, and min and max put them back in order.
    const double x0 = columns.start(column);
    const double y0 = rows.start(row);
    const double x1 = x0 + columns.cell * columnCells;
    const double y1 = y0 + rows.cell * rowCells;
    const int left = pixel(std::min(x0, x1), tile.width());
    const int right = pixel(std::max(x0, x1), tile.width());
    const int top = pixel(std::min(y0, y1), tile.height());
    const int bottom = pixel(std::max(y0, y1), tile.height());
    // A stroked rectangle covers one pixel more than its size: its edges land on left and right.
    return QRect(left, top, right - left, bottom - top);
}

// A cell outline; a cell thinner than a pixel is still a line (or a dot), so it shows.
void outline(QPainter& painter, const QRect& cell) {
    // A zero width gives a vertical line, a zero height a horizontal one, and both zero a single
    // dot.
    if (cell.width() == 0 || cell.height() == 0)
        painter.drawLine(cell.topLeft(), QPoint(cell.left() + cell.width(), cell.top() + cell.height()));
    else
        painter.drawRect(cell);
}

void paintCaption(QPainter& painter, const PageSample& sample) {
    painter.setPen(kCaptionGrey);
    QFont big(QStringLiteral("Arial"));
    big.setPointSize(18);
    painter.setFont(big);
    const QFontMetrics bigMetrics(big);
    // The title's baseline sits at 4 plus the large font's ascent. The 12-point second line starts
    // one large line height lower and says whether the sample is at actual size or scaled to fit.
    painter.drawText(QPoint(6, 4 + bigMetrics.ascent()), uiText(Str::SampleTitle));
    QFont small(QStringLiteral("Arial"));
    small.setPointSize(12);
    painter.setFont(small);
    painter.drawText(QPoint(6, 4 + bigMetrics.height() + QFontMetrics(small).ascent()),
                     uiText(sample.actualSize ? Str::SampleActualSize : Str::SampleScaledToFit));
}

// Lines across the tile at the margin distances from its edges.
void paintMargins(QPainter& painter, const PageSample& sample) {
    const QSize t = sample.tile;
    const auto& m = sample.margins;
    // Right and bottom margins are measured back from the last pixel: on a 200-pixel width, a
    // right margin of 10 draws at x 189. Margins whose text did not read are skipped.
    if (m[0])
        painter.drawLine(pixel(*m[0], t.width()), 0, pixel(*m[0], t.width()), t.height() - 1);
    if (m[1])
        painter.drawLine(0, pixel(*m[1], t.height()), t.width() - 1, pixel(*m[1], t.height()));
    if (m[2])
        painter.drawLine(pixel(t.width() - 1 - *m[2], t.width()), 0, pixel(t.width() - 1 - *m[2], t.width()),
                         t.height() - 1);
    if (m[3])
        painter.drawLine(0, pixel(t.height() - 1 - *m[3], t.height()), t.width() - 1,
                         pixel(t.height() - 1 - *m[3], t.height()));
}

// The cells of a card sheet, or a brochure's panels: every cell in grey (panels in dark grey), then,
// on a card sheet, the first card in red with the line between its halves dotted.
void paintCells(QPainter& painter, const PageSample& sample, const QRect& exposed, bool cards) {
    const SampleAxis& cols = sample.columns;
    const SampleAxis& rows = sample.rows;
    // The range is widened by a pixel on each side, and a limit of the width plus two keeps about
    // one card per pixel column.
    const CardRange cr = cols.reaching(exposed.left() - 1, exposed.right() + 1, exposed.width() + 2);
    const CardRange rr = rows.reaching(exposed.top() - 1, exposed.bottom() + 1, exposed.height() + 2);
    painter.setPen(cards ? kCellGrey : kPanelGrey);
    painter.setBrush(Qt::NoBrush);
    for (std::int64_t rowCard = rr.first; rowCard <= rr.last; rowCard += rr.stride)
        for (int rk = 0; rk < rows.cellsPerCard(); ++rk) {
            const std::int64_t row = rowCard * rows.cellsPerCard() + rk;
            // With a fold, an odd count leaves the last card one cell short; the break stops
            // before the missing second cell.
            if (row >= rows.count)
                break;
            for (std::int64_t colCard = cr.first; colCard <= cr.last; colCard += cr.stride)
                for (int ck = 0; ck < cols.cellsPerCard(); ++ck) {
                    const std::int64_t column = colCard * cols.cellsPerCard() + ck;
                    if (column >= cols.count)
                        break;
                    if (cards && rowCard == 0 && colCard == 0)
                        continue; // the first card is drawn in red below
                    outline(painter, cellRect(cols, column, rows, row, sample.tile));
                }
        }
    if (!cards)
        return;
    // The first card can have fewer cells than a card holds, such as a single cell when the count
    // is 1 with a fold.
    const int columnCells = int(std::min<std::int64_t>(cols.cellsPerCard(), cols.count));
    const int rowCells = int(std::min<std::int64_t>(rows.cellsPerCard(), rows.count));
    const QRect first = cellRect(cols, 0, rows, 0, sample.tile, columnCells, rowCells);
    painter.setPen(kMarginRed);
    outline(painter, first);
    QPen dotted(kMarginRed);
    dotted.setStyle(Qt::DotLine);
    painter.setPen(dotted);
    // The fold between the two halves of the first card: white under the dots, so the halves touch.
    if (columnCells == 2) {
        const int x = pixel(cols.start(1), sample.tile.width());
        painter.fillRect(QRect(x, first.top() + 1, 1, std::max(0, first.height() - 1)), Qt::white);
        painter.drawLine(x, first.top(), x, first.bottom());
    }
    if (rowCells == 2) {
        const int y = pixel(rows.start(1), sample.tile.height());
        painter.fillRect(QRect(first.left() + 1, y, std::max(0, first.width() - 1), 1), Qt::white);
        painter.drawLine(first.left(), y, first.right(), y);
    }
}

} // namespace

double SampleAxis::start(std::int64_t cellIndex) const {
    if (!fold)
        return origin + double(cellIndex) * (cell + gap);
    // Folded example: with origin 10, cell 20 and gap 5, cell 3 is the second half of card 1 and
    // starts at 10 + 1 × 45 + 20 = 75. Unfolded, it would start at 10 + 3 × 25 = 85.
    return origin + double(cellIndex / 2) * (2 * cell + gap) + double(cellIndex % 2) * cell;
}

CardRange SampleAxis::reaching(double from, double to, std::int64_t limit) const {
    const std::int64_t cardCount = cards();
    if (cardCount < 1)
        return {};
    const double step = cellsPerCard() * cell + gap;
    const double extent = cellsPerCard() * cell;
    // Card k covers origin + k × step plus [low, high]. Low and high bracket the card whatever the
    // sign of its extent.
    const double low = std::min(0.0, extent);
    const double high = std::max(0.0, extent);
    double first = 0.0;
    double last = 0.0;
    if (step > 0) {
        // Example: origin 10, step 25, extent 20 and range [50, 100] give first = ceil(20 / 25) =
        // 1 and last = floor(90 / 25) = 3.
        first = std::ceil((from - origin - high) / step);
        last = std::floor((to - origin - low) / step);
    } else if (step < 0) {
        first = std::ceil((to - origin - low) / step);
        last = std::floor((from - origin - high) / step);
    } else if (origin + high < from || origin + low > to) {
        return {};
    }
    // Cards that all lie at one place, or steps that do not read as numbers: the first card only.
    if (step == 0 || !std::isfinite(first) || !std::isfinite(last))
        first = last = 0.0;
    first = std::clamp(first, 0.0, double(cardCount));
    last = std::clamp(last, -1.0, double(cardCount - 1));
    CardRange range{std::int64_t(first), std::int64_t(last), 1};
    const std::int64_t span = range.last - range.first + 1;
    if (limit > 0 && span > limit)
        range.stride = (span + limit - 1) / limit;
    return range;
}

PageSample pageSample(const pageset_t& setup, DesignType type, QSize area) {
    PageSample sample;
    const std::int32_t unit = setup.MeasuringUnit;
    if (!isMeasuringUnit(unit))
        return sample;
    const miry_t& r = setup.unitRecord(unit);
    double pixelsPerUnit = 1.0;
    double width = 0.0;
    double height = 0.0;
    // Example: an area of 400 by 300 gives fit = 0.9 × 300 = 270. Negative area sizes count as 0.
    const double fit = kSampleFill * std::max(0, std::min(area.width(), area.height()));
    if (unit == unitPixels) {
        const std::int64_t w = wholeNumber(r.paperWidth).value_or(0);
        const std::int64_t h = wholeNumber(r.paperHeight).value_or(0);
        if (w < 1 || h < 1)
            return sample;
        width = double(w);
        height = double(h);
        sample.actualSize = w <= kSampleActualSizeLimit && h <= kSampleActualSizeLimit;
        // Example: a picture of 64000 by 1000 pixels with fit 270 gives 270 / 64000 tile pixels
        // per picture pixel.
        if (!sample.actualSize)
            pixelsPerUnit = fit / double(std::max(w, h));
    } else {
        const Measurement w = parseMeasurement(r.paperWidth, unit);
        const Measurement h = parseMeasurement(r.paperHeight, unit);
        if (!w.ok || !h.ok)
            return sample;
        // Inches go through millimetres, so the size checks and rounding below work in millimetres
        // for both units.
        const double toMm = unit == unitInches ? kMmPerInch : 1.0;
        width = w.value * toMm;
        height = h.value * toMm;
        // Both sides positive, and the larger at least one millimetre once rounded: the scale divides by it.
        const double larger = std::max(std::round(width), std::round(height));
        if (!(width > 0) || !(height > 0) || !(larger >= 1) || !std::isfinite(larger))
            return sample;
        // Example: 8.5 by 11 inches is 215.9 by 279.4 mm. The larger side rounds to 279, and fit
        // 270 gives 270 / 279 × 25.4 ≈ 24.58 tile pixels per inch.
        pixelsPerUnit = fit / larger * toMm;
        width /= toMm;
        height /= toMm;
    }
    // At actual size the side is exact; otherwise it is kept between 1 and the area's side, so a
    // very thin page still shows. In the example above the tile is 209 by 270.
    const auto side = [&](double length, int areaSide) {
        const double scaled = std::round(length * pixelsPerUnit);
        if (sample.actualSize)
            return int(scaled);
        return int(std::clamp(scaled, 1.0, double(std::max(1, areaSide))));
    };
    sample.tile = QSize(side(width, area.width()), side(height, area.height()));
    sample.visible = true;
    sample.type = type;

    const auto length = [&](const QString& text) { return tileLength(text, unit, pixelsPerUnit); };
    switch (layoutFamily(type)) {
    case LayoutFamily::Sheet:
    case LayoutFamily::Brochure:
        // Margins are kept only for the sheet and brochure families, and each stays empty when its
        // text does not read.
        sample.margins = {length(r.leftMargin), length(r.topMargin), length(r.rightMargin),
                          length(r.bottomMargin)};
        break;
    default:
        break;
    }
    const double left = length(r.leftMargin).value_or(0.0);
    const double top = length(r.topMargin).value_or(0.0);
    const double cardWidth = length(r.cardWidth).value_or(0.0);
    const double cardHeight = length(r.cardHeight).value_or(0.0);
    // Other types keep the default axes: one cell of size 0.
    if (designsOneCard(type)) {
        fillAxis(sample.columns, left, cardWidth, length(r.columnGap).value_or(0.0), r.columnFold != 0,
                 countOf(r.columns));
        fillAxis(sample.rows, top, cardHeight, length(r.rowGap).value_or(0.0), r.rowFold != 0, countOf(r.rows));
    } else if (type == designBrochures) {
        fillAxis(sample.columns, left, cardWidth, 0.0, false, countOf(r.columns));
        fillAxis(sample.rows, top, cardHeight, 0.0, false, countOf(r.rows));
    }
    return sample;
}

void paintPageSample(QPainter& painter, const PageSample& sample, const QRect& exposed) {
    if (!sample.visible)
        return;
    const QRect area = exposed & QRect(QPoint(0, 0), sample.tile);
    if (area.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    if (sample.type == designIllustrations) {
        paintCaption(painter, sample);
        // paintMargins draws with whatever pen is set, so the pen has to be chosen first.
        painter.setPen(kMarginRed);
        paintMargins(painter, sample);
    } else if (designsOneCard(sample.type)) {
        paintCells(painter, sample, area, true);
    } else if (sample.type == designBrochures) {
        QPen dotted(kCellGrey);
        dotted.setStyle(Qt::DotLine);
        painter.setPen(dotted);
        paintMargins(painter, sample);
        // paintCells sets its own dark-grey pen, so the panels do not inherit the dotted margin
        // pen.
        paintCells(painter, sample, area, false);
    }
    painter.restore();
}

QImage renderPageSample(const PageSample& sample) {
    if (!sample.visible || sample.tile.isEmpty())
        return {};
    QImage image(sample.tile, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPageSample(painter, sample, QRect(QPoint(0, 0), sample.tile));
    return image;
}

} // namespace kelmora
