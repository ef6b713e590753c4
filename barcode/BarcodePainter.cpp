#include "barcode/BarcodePainter.h"

#include "barcode/BarcodeData.h"
#include "barcode/BarcodeSymbol.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmora {

namespace {

// Boxes larger than this many canvas pixels on a side are damaged records, not barcodes.
constexpr int kLargestSide = 1 << 20;

// Where the symbol's module coordinates land on the canvas. Across, a whole number of pixels per
// module when the box has room for one; down, the bars take the height the box leaves over the
// human-readable text, which keeps its proportions.
struct Placement {
    double left = 0, top = 0;
    double across = 1; // pixels per module, horizontally
    double down = 1;   // pixels per module above `split`
    double below = 1;  // pixels per module from `split` down (the text band)
    double split = 0;  // module height where the text band starts
    double textScale = 1;

    // Rounded half up; the box is within reach of int (see paintBarcode).
    int x(double modules) const { return int(std::floor(left + modules * across + 0.5)); }
    int y(double modules) const {
        const double at = modules <= split ? modules * down : split * down + (modules - split) * below;
        return int(std::floor(top + at + 0.5));
    }
};

double wholePixels(double perModule) {
    return perModule >= 1.0 ? std::floor(perModule) : perModule;
}

Placement place(const EncodedSymbol& symbol, const QRect& box) {
    Placement p;
    const double width = std::max(symbol.width, 1.0f);
    const double height = std::max(symbol.height, 1.0f);
    if (symbol.squareModules) {
        const double k = wholePixels(std::min(box.width() / width, box.height() / height));
        p.across = p.down = p.below = p.textScale = k;
        p.split = height;
        p.left = box.left() + std::floor((box.width() - width * k) / 2.0);
        p.top = box.top() + std::floor((box.height() - height * k) / 2.0);
        return p;
    }
    p.across = wholePixels(box.width() / width);
    p.left = box.left() + std::floor((box.width() - width * p.across) / 2.0);
    p.top = box.top();
    double textTop = height;
    for (const SymbolText& text : symbol.texts)
        textTop = std::min(textTop, double(text.baseline - text.size));
    const double band = height - textTop;
    if (!symbol.texts.empty() && textTop > 0.0) {
        const double bars = (box.height() - band * p.across) / textTop;
        if (bars >= p.across * 0.25) {
            p.split = textTop;
            p.down = bars;
            p.below = p.textScale = p.across;
            return p;
        }
    }
    p.split = height;
    p.down = p.below = box.height() / height;
    p.textScale = std::min(p.across, p.down);
    return p;
}

QRect snapped(const Placement& p, const SymbolRect& r) {
    const int left = p.x(r.x), right = p.x(double(r.x) + r.width);
    const int top = p.y(r.y), bottom = p.y(double(r.y) + r.height);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString familyOf(const itemRec_t& item) {
    const std::u16string name = fontName(item.body);
    return name.empty() ? QStringLiteral("Arial") : QString::fromStdU16String(name);
}

void drawTexts(Canvas& canvas, const itemRec_t& item, const EncodedSymbol& symbol, const Placement& p, Colour ink) {
    for (const SymbolText& text : symbol.texts) {
        const int em = int(std::lround(text.size * p.textScale));
        if (em < 4)
            continue; // too small to read: the bars alone
        FontSpec font;
        font.family = familyOf(item);
        font.height = em;
        canvas.setFont(font);
        canvas.setTextColour(ink);
        canvas.setTextBackground(true);
        const QString shown = QString::fromStdString(text.text);
        const int width = canvas.textWidth(shown);
        const int anchor = p.x(text.x);
        const int left = text.align == 1 ? anchor : text.align == 2 ? anchor - width : anchor - width / 2;
        canvas.textOut(QPoint(left, p.y(text.baseline) - canvas.textMetrics().ascent), shown);
    }
}

void drawHexagons(Canvas& canvas, const EncodedSymbol& symbol, const Placement& p) {
    for (const SymbolHexagon& h : symbol.hexagons) {
        QPoint corners[6];
        for (int i = 0; i < 6; ++i) {
            const double angle = M_PI / 3.0 * i + M_PI / 2.0;
            corners[i] = QPoint(p.x(h.x + h.diameter / 2.0 * std::cos(angle)),
                                p.y(h.y + h.diameter / 2.0 * std::sin(angle)));
        }
        canvas.polygon(corners);
    }
}

void drawRings(Canvas& canvas, const EncodedSymbol& symbol, const Placement& p, Colour ink, Colour paper) {
    canvas.setNullPen();
    for (const SymbolRing& ring : symbol.rings) {
        const auto disc = [&](double diameter, Colour colour) {
            const double r = diameter / 2.0;
            canvas.setSolidBrush(colour);
            canvas.ellipse(p.x(ring.x - r), p.y(ring.y - r), p.x(ring.x + r), p.y(ring.y + r));
        };
        const Colour colour = ring.background ? paper : ink;
        if (ring.width <= 0.0f) {
            disc(ring.diameter, colour);
        } else {
            disc(double(ring.diameter) + ring.width, colour);
            disc(double(ring.diameter) - ring.width, colour == ink ? paper : ink);
        }
    }
}

// The box with both diagonals and, as far as it fits, the reason.
void drawCrossedBox(Canvas& canvas, const itemRec_t& item, const QRect& box, const std::string& reason, Colour ink) {
    canvas.setSolidPen(1, ink);
    const QPoint corners[5] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft(), box.topLeft()};
    canvas.polyline(corners);
    const QPoint one[2] = {box.topLeft(), box.bottomRight()};
    const QPoint other[2] = {box.topRight(), box.bottomLeft()};
    canvas.polyline(one);
    canvas.polyline(other);
    const int em = std::clamp(box.height() / 6, 0, 14);
    if (em < 6)
        return;
    FontSpec font;
    font.family = familyOf(item);
    font.height = em;
    canvas.setFont(font);
    canvas.setTextColour(ink);
    canvas.setTextBackground(false, 0xFFFFFF);
    canvas.setClip(box);
    // Word by word into lines as wide as the box.
    const QStringList words = QString::fromStdString(reason).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString line;
    int y = box.top() + 2;
    const int lineHeight = em + em / 4;
    const auto flush = [&] {
        if (!line.isEmpty())
            canvas.textOut(QPoint(box.left() + 2, y), line);
        y += lineHeight;
        line.clear();
    };
    for (const QString& word : words) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && canvas.textWidth(longer) > box.width() - 4)
            flush();
        line = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (y > box.bottom())
            break;
    }
    flush();
    canvas.clearClip();
}

} // namespace

void paintBarcode(Canvas& canvas, const RenderView& view, const itemRec_t& item) {
    const ItemBody& b = item.body;
    // Corners from a damaged file may lie anywhere: only a box within reach of the canvas is drawn,
    // and its size is taken before any pixel arithmetic could overflow.
    const auto far = [&](std::int32_t v, int origin) {
        const double at = view.zoom * double(v) - origin;
        return !std::isfinite(at) || std::abs(at) > double(kLargestSide) * 4;
    };
    if (far(b.x1, view.origin.x()) || far(b.x2, view.origin.x()) || far(b.y1, view.origin.y()) ||
        far(b.y2, view.origin.y()))
        return;
    const QRect box = QRect(view.toCanvas({std::min(b.x1, b.x2), std::min(b.y1, b.y2)}),
                            view.toCanvas({std::max(b.x1, b.x2), std::max(b.y1, b.y2)}))
                          .adjusted(0, 0, -1, -1);
    if (box.width() < 2 || box.height() < 2 || box.width() > kLargestSide || box.height() > kLargestSide)
        return;
    const Colour ink = b.textColor & 0xFFFFFF;
    const bool clear = b.barcodeBackground < 0;
    const Colour paper = clear ? view.background : (b.barcodeBackground & 0xFFFFFF);
    if (!clear)
        canvas.fillRect(box, paper);

    const std::shared_ptr<const EncodedSymbol> symbol = encodeBarcode(barcodeOptionsOf(b), barcodeEncodedData(item));
    if (!symbol->ok()) {
        drawCrossedBox(canvas, item, box, symbol->reason, ink);
        return;
    }
    const Placement p = place(*symbol, box);
    for (const SymbolRect& r : symbol->rects) {
        const QRect bar = snapped(p, r);
        if (bar.width() > 0 && bar.height() > 0)
            canvas.fillRect(bar, ink);
    }
    if (!symbol->hexagons.empty()) {
        canvas.setNullPen();
        canvas.setSolidBrush(ink);
        drawHexagons(canvas, *symbol, p);
    }
    drawRings(canvas, *symbol, p, ink, paper);
    drawTexts(canvas, item, *symbol, p, ink);
}

} // namespace kelmora
