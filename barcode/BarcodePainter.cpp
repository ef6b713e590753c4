#include "barcode/BarcodePainter.h"

#include "barcode/BarcodeData.h"
#include "barcode/BarcodeSymbol.h"
#include "core/BarcodeTurn.h"

#include <QPolygon>
#include <QPolygonF>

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

// Where the pixels and points of the barcode's own box (`box`, as it lies unturned on the canvas) land
// once the box is turned about its centre. A quarter turn takes whole pixels to whole pixels, so each
// bar keeps the width it was snapped to (at 90 and 270 degrees across the other axis); any other turn
// takes points exactly, and the bars become turned rectangles, filled smoothly.
class BoxTurn {
public:
    BoxTurn(const QRect& box, double radians) : box_(box), quarters_(quarterTurns(radians)) {
        const int w = box.width(), h = box.height();
        footprint_ = quarters_ == 1 || quarters_ == 3
                         ? QRect(box.left() + (w - h) / 2, box.top() + (h - w) / 2, h, w)
                         : box;
        cx_ = box.left() + w / 2.0;
        cy_ = box.top() + h / 2.0;
        cos_ = std::cos(radians);
        sin_ = std::sin(radians);
        escapement_ = quarters_ >= 0 ? quarters_ * 900 : turnTenths(radians);
    }

    bool none() const { return quarters_ == 0; }
    bool quarter() const { return quarters_ >= 0; }
    int escapement() const { return escapement_; }
    // The box's pixels on the canvas: the box itself, or the box its quarter turn covers.
    const QRect& footprint() const { return footprint_; }

    QPointF point(QPointF p) const {
        const double u = p.x() - box_.left(), v = p.y() - box_.top();
        const double w = box_.width(), h = box_.height();
        const QRect& f = footprint_;
        switch (quarters_) {
        case 0: return p;
        case 1: return {f.left() + v, f.top() + w - u};
        case 2: return {f.left() + w - u, f.top() + h - v};
        case 3: return {f.left() + h - v, f.top() + u};
        default: {
            const double dx = p.x() - cx_, dy = p.y() - cy_;
            return {cx_ + dx * cos_ + dy * sin_, cy_ - dx * sin_ + dy * cos_};
        }
        }
    }
    QPoint pixelPoint(QPointF p) const {
        const QPointF at = point(p);
        return QPoint(int(std::floor(at.x() + 0.5)), int(std::floor(at.y() + 0.5)));
    }
    // The pixels of `r` after a quarter turn.
    QRect pixels(const QRect& r) const {
        if (quarters_ == 0)
            return r;
        const QPointF a = point(r.topLeft()), b = point(QPointF(r.right() + 1, r.bottom() + 1));
        const int left = int(std::lround(std::min(a.x(), b.x()))), right = int(std::lround(std::max(a.x(), b.x())));
        const int top = int(std::lround(std::min(a.y(), b.y()))), bottom = int(std::lround(std::max(a.y(), b.y())));
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    // The area of the pixels of `r` after any turn.
    QPolygonF quad(const QRect& r) const {
        const double right = r.right() + 1.0, bottom = r.bottom() + 1.0;
        return QPolygonF({point(r.topLeft()), point(QPointF(right, r.top())), point(QPointF(right, bottom)),
                          point(QPointF(r.left(), bottom))});
    }

private:
    QRect box_, footprint_;
    int quarters_ = 0;
    double cx_ = 0, cy_ = 0, cos_ = 1, sin_ = 0;
    int escapement_ = 0;
};

// Fills rectangles of the barcode's own box: straight onto the canvas's pixels at quarter turns, as
// one smooth figure at any other turn.
class BarFiller {
public:
    BarFiller(Canvas& canvas, const BoxTurn& turn, Colour colour) : canvas_(canvas), turn_(turn), colour_(colour) {}
    ~BarFiller() { canvas_.fillSmoothPolygons(turned_, colour_); }
    BarFiller(const BarFiller&) = delete;
    BarFiller& operator=(const BarFiller&) = delete;

    void fill(const QRect& r) {
        if (turn_.quarter())
            canvas_.fillRect(turn_.pixels(r), colour_);
        else
            turned_.push_back(turn_.quad(r));
    }

private:
    Canvas& canvas_;
    const BoxTurn& turn_;
    Colour colour_;
    std::vector<QPolygonF> turned_;
};

QString familyOf(const itemRec_t& item) {
    const std::u16string name = fontName(item.body);
    return name.empty() ? QStringLiteral("Arial") : QString::fromStdU16String(name);
}

void drawTexts(Canvas& canvas, const itemRec_t& item, const EncodedSymbol& symbol, const Placement& p,
               const BoxTurn& turn, Colour ink) {
    for (const SymbolText& text : symbol.texts) {
        const int em = int(std::lround(text.size * p.textScale));
        if (em < 4)
            continue; // too small to read: the bars alone
        FontSpec font;
        font.family = familyOf(item);
        font.height = em;
        font.escapement = turn.escapement();
        canvas.setFont(font);
        canvas.setTextColour(ink);
        canvas.setTextBackground(true);
        const QString shown = QString::fromStdString(text.text);
        const int width = canvas.textWidth(shown);
        const int anchor = p.x(text.x);
        const int left = text.align == 1 ? anchor : text.align == 2 ? anchor - width : anchor - width / 2;
        canvas.textOut(turn.pixelPoint(QPoint(left, p.y(text.baseline) - canvas.textMetrics().ascent)), shown);
    }
}

void drawHexagons(Canvas& canvas, const EncodedSymbol& symbol, const Placement& p, const BoxTurn& turn) {
    for (const SymbolHexagon& h : symbol.hexagons) {
        QPoint corners[6];
        for (int i = 0; i < 6; ++i) {
            const double angle = M_PI / 3.0 * i + M_PI / 2.0;
            corners[i] = turn.pixelPoint(QPoint(p.x(h.x + h.diameter / 2.0 * std::cos(angle)),
                                                p.y(h.y + h.diameter / 2.0 * std::sin(angle))));
        }
        canvas.polygon(corners);
    }
}

void drawRings(Canvas& canvas, const EncodedSymbol& symbol, const Placement& p, const BoxTurn& turn, Colour ink,
               Colour paper) {
    canvas.setNullPen();
    for (const SymbolRing& ring : symbol.rings) {
        const auto disc = [&](double diameter, Colour colour) {
            const double r = diameter / 2.0;
            canvas.setSolidBrush(colour);
            const QRect own(QPoint(p.x(ring.x - r), p.y(ring.y - r)), QPoint(p.x(ring.x + r) - 1, p.y(ring.y + r) - 1));
            // A circle turns into itself: only its place changes.
            QRect box = own;
            if (turn.quarter()) {
                box = turn.pixels(own);
            } else {
                const QPointF centre =
                    turn.point(QPointF(own.left() + own.width() / 2.0, own.top() + own.height() / 2.0));
                box.moveTopLeft(QPoint(int(std::lround(centre.x() - own.width() / 2.0)),
                                       int(std::lround(centre.y() - own.height() / 2.0))));
            }
            canvas.ellipse(box);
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
void drawCrossedBox(Canvas& canvas, const itemRec_t& item, const QRect& box, const BoxTurn& turn,
                    const std::string& reason, Colour ink) {
    canvas.setSolidPen(1, ink);
    const QPoint tl = turn.pixelPoint(box.topLeft()), tr = turn.pixelPoint(box.topRight());
    const QPoint br = turn.pixelPoint(box.bottomRight()), bl = turn.pixelPoint(box.bottomLeft());
    const QPoint corners[5] = {tl, tr, br, bl, tl};
    canvas.polyline(corners);
    const QPoint one[2] = {tl, br};
    const QPoint other[2] = {tr, bl};
    canvas.polyline(one);
    canvas.polyline(other);
    const int em = std::clamp(box.height() / 6, 0, 14);
    if (em < 6)
        return;
    FontSpec font;
    font.family = familyOf(item);
    font.height = em;
    font.escapement = turn.escapement();
    canvas.setFont(font);
    canvas.setTextColour(ink);
    canvas.setTextBackground(false, 0xFFFFFF);
    // Turned by other than a quarter turn the box is no rectangle of the canvas: the lines that fit
    // whole are written and the rest left out.
    if (turn.quarter())
        canvas.setClip(turn.footprint());
    // Word by word into lines as wide as the box.
    const QStringList words = QString::fromStdString(reason).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString line;
    int y = box.top() + 2;
    const int lineHeight = em + em / 4;
    const auto flush = [&] {
        if (!line.isEmpty() && (turn.quarter() || y + lineHeight <= box.bottom()))
            canvas.textOut(turn.pixelPoint(QPoint(box.left() + 2, y)), line);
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
    if (turn.quarter())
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
    // Everything below is placed in the barcode's own box as if it were not turned, then turned.
    const BoxTurn turn(box, b.rotation);
    if (!clear)
        BarFiller(canvas, turn, paper).fill(box);

    const std::shared_ptr<const EncodedSymbol> symbol = encodeBarcode(barcodeOptionsOf(b), barcodeEncodedData(item));
    if (!symbol->ok()) {
        drawCrossedBox(canvas, item, box, turn, symbol->reason, ink);
        return;
    }
    const Placement p = place(*symbol, box);
    {
        BarFiller bars(canvas, turn, ink);
        for (const SymbolRect& r : symbol->rects) {
            const QRect bar = snapped(p, r);
            if (bar.width() > 0 && bar.height() > 0)
                bars.fill(bar);
        }
    }
    if (!symbol->hexagons.empty()) {
        canvas.setNullPen();
        canvas.setSolidBrush(ink);
        drawHexagons(canvas, *symbol, p, turn);
    }
    drawRings(canvas, *symbol, p, turn, ink, paper);
    drawTexts(canvas, item, *symbol, p, turn, ink);
}

} // namespace kelmora
