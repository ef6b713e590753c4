/*
 * Stores a print offset per printer as "right;down" millimetre text under one registry key,
 * converts offsets between millimetres and the document's unit, and paints the alignment test
 * sheet. printOffset and setPrintOffset both check values with isUsableOffset, so a value the
 * setter refuses is one the reader would also drop as damaged. paintAlignmentSheet works in device
 * pixels. It gets pixels per millimetre from the dpi, takes the paper from the document (A4 when
 * paperInches gives none) and asks outputLayout for the cards as printing would place them. It
 * then draws card outlines and crosses, the centre cross and caption, and four rulers, saving and
 * restoring the painter around all of it.
 */
#include "output/PrintAlignment.h"

#include "core/Geometry.h"
#include "output/OutputLayout.h"
#include "settings/QtText.h"
#include "settings/RegistryStore.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

// Written "right;down" in millimetres, the decimal point a dot whatever the locale.
QString offsetText(PrintOffset offset) {
    return QString::number(offset.rightMm, 'f', 3) + QLatin1Char(';') + QString::number(offset.downMm, 'f', 3);
}

// Millimetres per unit of the document along one axis.
double mmPerUnit(const ItemList& document, bool horizontal) {
    const itemRec_t* header = document.header();
    // Without a header the unit is taken as 2, millimetres by the header's numbering.
    const std::int32_t units = header ? header->header.units : 2;
    if (units == std::int32_t(Units::Millimeters))
        return 1.0;
    if (units == std::int32_t(Units::Inches))
        return kMmPerInch;
    // Pixel units: millimetres per pixel follow the screen's dpi, e.g. 96 dpi gives kMmPerInch /
    // 96 (about 0.26 mm); a dpi of zero or less falls back to 96.
    const ScreenResolution& screen = document.screen();
    const double dpi = horizontal ? screen.dpiX : screen.dpiY;
    return dpi > 0.0 ? kMmPerInch / dpi : kMmPerInch / 96.0;
}

// A ruler along one edge of the paper: a tick every millimetre, longer every 5 and 10, numbered in
// centimetres, counting from the paper's left (or top) edge.
void paintRuler(QPainter& painter, bool horizontal, bool farSide, double paperAlong, double paperAcross,
                double perMmAlong, double perMmAcross) {
    // Whole millimetres along the paper; ticks run from 1 to count - 1, so none lies on a paper
    // edge, e.g. 210.7 mm gives count 210 and ticks 1 to 209.
    const int count = int(std::floor(paperAlong / perMmAlong));
    for (int mm = 1; mm < count; ++mm) {
        // 5 mm at each centimetre, 3.5 mm at each half centimetre, 2 mm otherwise, measured in
        // pixels across the ruler.
        const double length = (mm % 10 == 0 ? 5.0 : mm % 5 == 0 ? 3.5 : 2.0) * perMmAcross;
        const double along = mm * perMmAlong;
        const double edge = farSide ? paperAcross : 0.0;
        // On the far side the tick hangs inward from the opposite edge.
        const double inner = farSide ? paperAcross - length : length;
        if (horizontal)
            painter.drawLine(QPointF(along, edge), QPointF(along, inner));
        else
            painter.drawLine(QPointF(edge, along), QPointF(inner, along));
        if (mm % 10 != 0)
            continue;
        const QString number = QString::number(mm / 10);
        // Numbers sit 6.5 mm in from the edge, past the longest 5 mm tick, in an 8 mm by 3 mm box
        // centred on the tick.
        const double gap = 6.5 * perMmAcross;
        const double at = farSide ? paperAcross - gap : gap;
        const QRectF box = horizontal ? QRectF(along - 4 * perMmAlong, at - 1.5 * perMmAcross, 8 * perMmAlong,
                                               3 * perMmAcross)
                                      : QRectF(at - 4 * perMmAcross, along - 1.5 * perMmAlong, 8 * perMmAcross,
                                               3 * perMmAlong);
        painter.drawText(box, Qt::AlignCenter, number);
    }
}

// Two lines through `centre`, reaching halfX to each side and halfY up and down.
void paintCross(QPainter& painter, QPointF centre, double halfX, double halfY) {
    painter.drawLine(QPointF(centre.x() - halfX, centre.y()), QPointF(centre.x() + halfX, centre.y()));
    painter.drawLine(QPointF(centre.x(), centre.y() - halfY), QPointF(centre.x(), centre.y() + halfY));
}

} // namespace

bool isUsableOffset(double mm) {
    // NaN and infinities fail isfinite; the bound is inclusive, so ±50 mm is accepted.
    return std::isfinite(mm) && std::abs(mm) <= kLargestPrintOffsetMm;
}

QString printAlignmentKey() {
    return registryKey(QStringLiteral("PrintAlignment"));
}

PrintOffset printOffset(const RegistryStore& store, const QString& printerName) {
    // A missing value, a text without exactly one ';', an unreadable number or one out of range
    // all give the zero offset.
    const std::optional<QString> text = store.readString(printAlignmentKey(), printerName);
    if (!text)
        return {};
    const QStringList parts = text->split(QLatin1Char(';'));
    if (parts.size() != 2)
        return {};
    bool rightOk = false, downOk = false;
    const PrintOffset offset{parts[0].toDouble(&rightOk), parts[1].toDouble(&downOk)};
    if (!rightOk || !downOk || !isUsableOffset(offset.rightMm) || !isUsableOffset(offset.downMm))
        return {};
    return offset;
}

bool setPrintOffset(RegistryStore& store, const QString& printerName, PrintOffset offset) {
    if (!isUsableOffset(offset.rightMm) || !isUsableOffset(offset.downMm))
        return false;
    // A zero offset removes the stored value rather than writing zeros; it succeeds when nothing
    // was stored or the deletion worked.
    if (offset.isZero())
        return !store.exists(printAlignmentKey(), printerName) || store.deleteValue(printAlignmentKey(), printerName);
    return store.writeString(printAlignmentKey(), printerName, offsetText(offset));
}

double offsetInUnit(double mm, const ItemList& document, bool horizontal) {
    return mm / mmPerUnit(document, horizontal);
}

double offsetFromUnit(double value, const ItemList& document, bool horizontal) {
    return value * mmPerUnit(document, horizontal);
}

QString alignmentSheetCaption(PrintOffset offset) {
    // One decimal each, e.g. 1.04 mm shows as "1.0".
    return uiText(Str::AlignmentSheetCaption).arg(offset.rightMm, 0, 'f', 1).arg(offset.downMm, 0, 'f', 1);
}

void paintAlignmentSheet(QPainter& painter, const ItemList& document, double dpiX, double dpiY,
                         const QString& caption) {
    // Pixels per millimetre on each axis; every length below is given in millimetres times these.
    const double perMmX = dpiX / kMmPerInch, perMmY = dpiY / kMmPerInch;
    const std::optional<QSizeF> inches = paperInches(document);
    // A document without paper dimensions gets 210 × 297 mm.
    const QSizeF paper = inches ? QSizeF(inches->width() * dpiX, inches->height() * dpiY)
                                : QSizeF(210.0 * perMmX, 297.0 * perMmY);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * perMmX);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Text 2.5 mm tall, never under one pixel.
    font.setPixelSize(std::max(1, int(std::lround(2.5 * perMmY))));
    painter.setFont(font);

    // A page the size of the paper at these dpi, so outputLayout places the cards where printing
    // would.
    PrinterPage page;
    page.dpiX = dpiX;
    page.dpiY = dpiY;
    page.physicalWidth = int(std::lround(paper.width()));
    page.physicalHeight = int(std::lround(paper.height()));
    const OutputLayout layout = outputLayout(document, OutputMode::Print, document.screen(), page);
    if (layout.cards) {
        // No sheet holds more cards a side than this; a damaged header may ask for billions.
        constexpr int kMostCardsASide = 500;
        for (int column = 0; column < std::min(layout.columns, kMostCardsASide); ++column) {
            for (int row = 0; row < std::min(layout.rows, kMostCardsASide); ++row) {
                const QRectF card(double(layout.originX + cardShiftX(layout, column)),
                                  double(layout.originY + cardShiftY(layout, row)), layout.cardWidth,
                                  layout.cardHeight);
                // Cards wholly off the paper are skipped; partly visible ones are drawn and
                // clipped by the paper.
                if (!card.intersects(QRectF(QPointF(0, 0), paper)))
                    continue;
                painter.drawRect(card);
                paintCross(painter, card.center(), 2.0 * perMmX, 2.0 * perMmY);
            }
        }
    }

    const QPointF centre(paper.width() / 2, paper.height() / 2);
    paintCross(painter, centre, 15.0 * perMmX, 15.0 * perMmY);
    // The caption box is 120 mm wide, centred, starting 2 mm below the centre; long captions wrap
    // inside it.
    painter.drawText(QRectF(centre.x() - 60 * perMmX, centre.y() + 2 * perMmY, 120 * perMmX, 12 * perMmY),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);

    // Each pass draws a top or bottom ruler and a left or right one, so all four edges get one.
    for (const bool farSide : {false, true}) {
        paintRuler(painter, true, farSide, paper.width(), paper.height(), perMmX, perMmY);
        paintRuler(painter, false, farSide, paper.height(), paper.width(), perMmY, perMmX);
    }
    painter.restore();
}

} // namespace kelmora
