/*
 * Paints the symbolic picture of each design type on a white 180 x 260 tile, with coordinates in
 * tile pixels. draw() picks the scene by type and builds it from small helpers: a Letter-shaped
 * sheet with a shadow, a grid of cards with optional folds, a landscape picture, grey text lines,
 * CD discs and an envelope. The helpers set the pen and brush they need but never restore them, so
 * whatever one leaves set carries into the next step of the same case. A type with no case leaves
 * the tile plain white.
 */
#include "pagesetup/DesignTypeDrawing.h"

#include <QPainter>
#include <QPainterPath>

namespace kelmora {

namespace {

const QColor kOutline(0x40, 0x40, 0x40);
const QColor kCardFill(0xE8, 0xF0, 0xFF);
const QColor kFold(0x30, 0x30, 0xA0);
const QColor kSky(0xB8, 0xD8, 0xF8);
const QColor kHill(0x5C, 0xA0, 0x5C);
const QColor kSun(0xF0, 0xC0, 0x30);
const QColor kTextLine(0xA0, 0xA0, 0xA0);

// A letter-sized sheet in the middle of the tile, upright or lying.
QRectF sheet(bool landscape = false) {
    // The portrait 150 x 194 sheet at (15, 30) is centred across the 180-pixel tile, and 194 / 150
    // ≈ 1.29 matches Letter's 11 / 8.5; the landscape sheet, 168 x 130, keeps that ratio lying
    // down with 6 pixels on each side.
    return landscape ? QRectF(6, 70, 168, 130) : QRectF(15, 30, 150, 194);
}

void drawSheet(QPainter& p, const QRectF& page) {
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(page);
    // A shadow on two sides makes it read as paper on the white tile.
    p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 3));
    p.drawLine(page.topRight() + QPointF(2, 3), page.bottomRight() + QPointF(2, 2));
    p.drawLine(page.bottomLeft() + QPointF(3, 2), page.bottomRight() + QPointF(2, 2));
}

void dottedLine(QPainter& p, QPointF a, QPointF b) {
    // Leaves this dotted pen set, so any caller that draws solid outlines after a fold must set
    // its pen again.
    QPen pen(kFold, 1.2);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.drawLine(a, b);
}

// A small picture: sky, sun and a hill.
void drawPicture(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kSky);
    p.drawRect(r);
    p.setBrush(kSun);
    // The sun's radius is 22% of the height, and its centre lies 1.6 radii from the right and 1.5
    // radii from the top: a height of 70 gives a radius of 15.4 and a centre 24.64 in and 23.1
    // down.
    const double sun = r.height() * 0.22;
    p.drawEllipse(QPointF(r.right() - sun * 1.6, r.top() + sun * 1.5), sun, sun);
    QPainterPath hill;
    hill.moveTo(r.bottomLeft());
    hill.lineTo(r.left(), r.top() + r.height() * 0.7);
    hill.quadTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.25, r.left() + r.width() * 0.7,
                r.top() + r.height() * 0.65);
    hill.quadTo(r.left() + r.width() * 0.85, r.top() + r.height() * 0.55, r.right(), r.top() + r.height() * 0.6);
    hill.lineTo(r.bottomRight());
    hill.closeSubpath();
    p.setBrush(kHill);
    p.drawPath(hill);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kOutline, 1));
    p.drawRect(r);
}

void textLines(QPainter& p, const QRectF& r, int lines) {
    p.setPen(QPen(kTextLine, 2));
    // Each of the `lines` equal bands gets a line at its middle: a height of 56 with 5 lines gives
    // a step of 11.2 and lines at 5.6, 16.8 … 50.4 below the top.
    const double step = r.height() / lines;
    for (int i = 0; i < lines; ++i) {
        const double y = r.top() + step * (i + 0.5);
        const double end = i == lines - 1 ? r.left() + r.width() * 0.6 : r.right();
        p.drawLine(QPointF(r.left(), y), QPointF(end, y));
    }
}

// Rows and columns of cards on the sheet; each card split by a dotted fold when asked.
void drawCards(QPainter& p, const QRectF& page, int columns, int rows, double margin, double gap,
               Qt::Orientation fold, bool folded) {
    // Card size is what remains after the margins and gaps: business cards on the portrait sheet
    // (margin 10, gap 4, 2 x 5) are (150 − 20 − 4) / 2 = 63 wide by (194 − 20 − 16) / 5 = 31.6
    // high.
    const double w = (page.width() - 2 * margin - gap * (columns - 1)) / columns;
    const double h = (page.height() - 2 * margin - gap * (rows - 1)) / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QRectF card(page.left() + margin + c * (w + gap), page.top() + margin + r * (h + gap), w, h);
            p.setPen(QPen(kOutline, 1));
            p.setBrush(kCardFill);
            p.drawRect(card);
            if (folded) {
                // Qt::Vertical draws the fold as an upright line through the card's middle, and
                // Qt::Horizontal draws it across.
                if (fold == Qt::Vertical)
                    dottedLine(p, QPointF(card.center().x(), card.top()), QPointF(card.center().x(), card.bottom()));
                else
                    dottedLine(p, QPointF(card.left(), card.center().y()), QPointF(card.right(), card.center().y()));
            }
        }
}

void drawCd(QPainter& p, QPointF centre, double radius) {
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kCardFill);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius * 0.3, radius * 0.3);
    p.drawEllipse(centre, radius * 0.12, radius * 0.12);
}

void drawEnvelope(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(0xFF, 0xF4, 0xD8));
    p.drawRect(r);
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.top() + r.height() * 0.55));
    p.drawLine(r.topRight(), QPointF(r.center().x(), r.top() + r.height() * 0.55));
}

void draw(QPainter& p, DesignType type) {
    switch (type) {
    case designIllustrations: {
        const QRectF page = sheet();
        drawSheet(p, page);
        // Inset by 12 pixels, the dotted rectangle shows the page's margins; on the portrait sheet
        // it is 126 x 170 from (27, 42).
        const QRectF inner = page.adjusted(12, 12, -12, -12);
        dottedLine(p, inner.topLeft(), inner.topRight());
        dottedLine(p, inner.bottomLeft(), inner.bottomRight());
        dottedLine(p, inner.topLeft(), inner.bottomLeft());
        dottedLine(p, inner.topRight(), inner.bottomRight());
        drawPicture(p, QRectF(inner.left() + 6, inner.top() + 8, inner.width() - 12, 86));
        textLines(p, QRectF(inner.left() + 6, inner.top() + 104, inner.width() - 12, 56), 5);
        break;
    }
    case designBrochures: {
        const QRectF page = sheet(true);
        drawSheet(p, page);
        // Each panel is a third of the landscape sheet, 56 wide, less 8 on each side; the middle
        // one gets a picture 40 high with four text lines below it, and the outer two get seven
        // lines over 96 pixels.
        for (int i = 0; i < 3; ++i) {
            const QRectF panel(page.left() + i * page.width() / 3 + 8, page.top() + 10, page.width() / 3 - 16,
                               page.height() - 20);
            if (i == 1)
                drawPicture(p, QRectF(panel.left(), panel.top(), panel.width(), 40));
            textLines(p, QRectF(panel.left(), panel.top() + (i == 1 ? 50 : 4), panel.width(), i == 1 ? 50 : 96),
                      i == 1 ? 4 : 7);
        }
        for (int i = 1; i < 3; ++i) {
            const double x = page.left() + i * page.width() / 3;
            dottedLine(p, QPointF(x, page.top()), QPointF(x, page.bottom()));
        }
        break;
    }
    case designPostcards:
        drawSheet(p, sheet());
        // Two cards of 130 x 83 (margin 10, gap 8); the pictures step by 91 = 83 + 8, so each one
        // sits 8 pixels inside the top and left of its card.
        drawCards(p, sheet(), 1, 2, 10, 8, Qt::Vertical, false);
        for (int i = 0; i < 2; ++i)
            drawPicture(p, QRectF(sheet().left() + 18, sheet().top() + 18 + i * 91, 114, 70));
        break;
    case designGreetingCards:
        drawSheet(p, sheet());
        drawCards(p, sheet(), 1, 2, 10, 8, Qt::Vertical, true);
        for (int i = 0; i < 2; ++i)
            drawPicture(p, QRectF(sheet().left() + 84, sheet().top() + 24 + i * 91, 50, 60));
        break;
    case designBusinessCards:
        drawSheet(p, sheet());
        drawCards(p, sheet(), 2, 5, 10, 4, Qt::Vertical, false);
        break;
    case designTentCards:
        drawSheet(p, sheet());
        drawCards(p, sheet(), 1, 2, 10, 8, Qt::Horizontal, true);
        break;
    case designLabels:
        drawSheet(p, sheet());
        drawCards(p, sheet(), 3, 10, 6, 3, Qt::Vertical, false);
        break;
    case designCdDvdLabels:
        drawSheet(p, sheet());
        // Two discs of radius 42 centred 50 pixels in from the sheet's top and bottom, at y = 80
        // and 174, leave 10 pixels between them.
        drawCd(p, QPointF(sheet().center().x(), sheet().top() + 50), 42);
        drawCd(p, QPointF(sheet().center().x(), sheet().bottom() - 50), 42);
        break;
    case designJewelCaseInserts: {
        drawSheet(p, sheet());
        const QRectF page = sheet();
        // The front (a square booklet folded in the middle) and the back with its two spines.
        p.setPen(QPen(kOutline, 1));
        p.setBrush(kCardFill);
        const QRectF front(page.left() + 15, page.top() + 10, 120, 60);
        p.drawRect(front);
        dottedLine(p, QPointF(front.center().x(), front.top()), QPointF(front.center().x(), front.bottom()));
        // The fold's dotted pen is still set here, so the solid outline is chosen again before the
        // back is drawn; the card-fill brush from above still holds.
        p.setPen(QPen(kOutline, 1));
        const QRectF back(page.left() + 15, page.top() + 90, 120, 94);
        p.drawRect(back);
        dottedLine(p, QPointF(back.left() + 8, back.top()), QPointF(back.left() + 8, back.bottom()));
        dottedLine(p, QPointF(back.right() - 8, back.top()), QPointF(back.right() - 8, back.bottom()));
        break;
    }
    case designDvdCaseInserts: {
        const QRectF page = sheet(true);
        drawSheet(p, page);
        // Back, spine and front of one wrap-around insert.
        p.setPen(QPen(kOutline, 1));
        p.setBrush(kCardFill);
        const QRectF insert = page.adjusted(8, 10, -8, -10);
        p.drawRect(insert);
        const double spine = 10;
        // The insert is 152 x 110, so each half is (152 − 10) / 2 = 71 and the folds fall at x =
        // 85 and 95: the front picture goes right of the spine and the back's text lines go left
        // of it.
        const double half = (insert.width() - spine) / 2;
        dottedLine(p, QPointF(insert.left() + half, insert.top()), QPointF(insert.left() + half, insert.bottom()));
        dottedLine(p, QPointF(insert.left() + half + spine, insert.top()),
                   QPointF(insert.left() + half + spine, insert.bottom()));
        drawPicture(p, QRectF(insert.left() + half + spine + 8, insert.top() + 10, half - 16, 60));
        textLines(p, QRectF(insert.left() + 8, insert.top() + 10, half - 16, 60), 5);
        break;
    }
    case designDigitalImages: {
        // A picture on its way by e-mail: the photo over an envelope.
        drawEnvelope(p, QRectF(22, 130, 136, 90));
        drawPicture(p, QRectF(40, 40, 100, 75));
        p.setPen(QPen(kOutline, 2));
        p.drawLine(QPointF(90, 118), QPointF(90, 138));
        p.drawLine(QPointF(84, 132), QPointF(90, 138));
        p.drawLine(QPointF(96, 132), QPointF(90, 138));
        break;
    }
    default:
        break;
    }
}

} // namespace

QImage designTypeDrawing(DesignType type) {
    // RGB32 has no alpha channel, so the tile is filled white before painting, and antialiasing
    // smooths the circles, curves and thin lines.
    QImage image(kDesignTypeDrawingSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    draw(painter, type);
    return image;
}

} // namespace kelmora
