#include "render/TextRenderer.h"

#include "render/ItemPainters.h"
#include "render/SurfaceHooks.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace kelmora {

namespace {

constexpr double kPointsPerInch = 72.0;
// A damaged file may ask for any size; glyphs beyond this many pixels only cost time and memory.
constexpr int kMaxFontPixels = 16384;
// Baselines this far outside the canvas, and moving further out, cannot show anything any more.
constexpr std::int64_t kFarOutside = std::int64_t(1) << 24;

double textAngleRadians(const ItemBody& body) {
    return body.textAngle / 10.0 * kPi / 180.0;
}

Point startPoint(const ItemBody& body) {
    return {body.x1, body.y1};
}
Point endPoint(const ItemBody& body) {
    return {body.x2, body.y2};
}

// The offset of `length` towards the top of text turned by `theta`.
PointF towardsTop(double theta, double length) {
    return {std::cos(theta + kPi / 2) * length, -std::sin(theta + kPi / 2) * length};
}

TextMetrics measureOnScratchCanvas(const FontSpec& font) {
    QImage image(1, 1, QImage::Format_RGB32);
    Canvas canvas(image);
    canvas.setFont(font);
    return canvas.textMetrics();
}

// A line with a 3-D surface goes to the surface renderer; without one installed it is drawn flat, so
// the text stays readable.
void drawSurfaceTextLine(Canvas& canvas, const itemRec_t& item, const QString& text, QPoint start, QPoint end,
                         const RenderView& view, int depth) {
    if (const auto& surface = surfaceRenderers().textLine)
        surface(canvas, view, item, text, start, end, depth);
    else
        DrawTextLine(canvas, item.body.textColor, item, text, start, view.zoom, view.screen);
}

bool movingFurtherOut(std::int64_t coordinate, int step) {
    return (coordinate > kFarOutside && step > 0) || (coordinate < -kFarOutside && step < 0);
}

// Whether a line whose baseline starts at `start` can reach `visible`: whether some of that area lies
// within `reach` of the baseline's line, measured across it (`up` is the unit vector towards the text's
// top). However long the line, its glyphs stay within a line's height of that line.
bool lineReaches(const QRectF& visible, QPoint start, PointF up, double reach) {
    if (visible.isEmpty())
        return false;
    double nearest = 0.0, farthest = 0.0;
    bool first = true;
    for (const QPointF corner : {visible.topLeft(), visible.topRight(), visible.bottomLeft(), visible.bottomRight()}) {
        const double across = (corner.x() - start.x()) * up.x + (corner.y() - start.y()) * up.y;
        nearest = first ? across : std::min(nearest, across);
        farthest = first ? across : std::max(farthest, across);
        first = false;
    }
    return farthest >= -reach && nearest <= reach;
}

// Where each line lies in `text`: its first character and its length, line after line; none for an
// empty text.
std::vector<std::pair<std::size_t, std::size_t>> lineSpans(const std::u16string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    if (text.empty())
        return spans;
    std::size_t from = 0;
    for (;;) {
        const std::size_t separator = text.find(kLineSeparator, from);
        const std::size_t to = separator == std::u16string::npos ? text.size() : separator;
        spans.emplace_back(from, to - from);
        if (separator == std::u16string::npos)
            return spans;
        from = separator + 1;
    }
}

QString spanText(const std::u16string& text, std::pair<std::size_t, std::size_t> span) {
    return QString::fromUtf16(text.data() + span.first, qsizetype(span.second));
}

} // namespace

std::size_t LineCount(const itemRec_t& item) {
    return lineCount(item);
}

QString LineText(const itemRec_t& item, std::size_t k) {
    return QString::fromStdU16String(lineText(item, k));
}

std::vector<QString> TextLines(const itemRec_t& item) {
    const std::u16string text = getText(item);
    std::vector<QString> lines;
    for (const auto& span : lineSpans(text))
        lines.push_back(spanText(text, span));
    return lines;
}

FontSpec BuildFont(const itemRec_t& item, double scale, const ScreenResolution& screen, int quality) {
    const ItemBody& b = item.body;
    FontSpec font;
    font.family = QString::fromStdU16String(fontName(b));
    const std::int32_t points = roundHalfEven(scale * b.fontSize);
    font.height = std::clamp(roundHalfEven(points * screen.dpiY / kPointsPerInch), 1, kMaxFontPixels);
    font.weight = b.fontWeight;
    font.italic = b.italic != 0;
    font.underline = b.underline != 0;
    font.strikeOut = b.strikeOut != 0;
    font.charset = b.charset > 0 ? b.charset : 0;
    font.escapement = b.textAngle;
    font.quality = quality;
    return font;
}

int LineHeight(Canvas& canvas, const itemRec_t& item, const ScreenResolution& screen) {
    canvas.setFont(BuildFont(item, 1.0, screen));
    const TextMetrics m = canvas.textMetrics();
    return m.ascent + m.descent + m.externalLeading;
}

int LineHeight(const itemRec_t& item, const ScreenResolution& screen) {
    const TextMetrics m = measureOnScratchCanvas(BuildFont(item, 1.0, screen));
    return m.ascent + m.descent + m.externalLeading;
}

void DrawTextLine(Canvas& canvas, Colour colour, const itemRec_t& item, const QString& text, QPoint start,
                  double scale, const ScreenResolution& screen, int quality) {
    if (text.isEmpty() || !(scale > 0.0))
        return;
    const ItemBody& b = item.body;
    const double theta = textAngleRadians(b);
    // A vector canvas copying a raster's texts takes the raster's font, drawn larger.
    const double raster = canvas.rasterTextZoom() > 0.0 ? canvas.rasterTextZoom() : 1.0;
    canvas.setFont(BuildFont(item, scale * raster, screen, quality));
    canvas.setTextEnlargement(1.0 / raster);

    PointF at{double(start.x()), double(start.y())};
    if (b.justification == 2 || b.justification == 3) {
        // The width goes through scale-1 units and back, so a line justifies alike at every zoom.
        const std::int32_t width = roundHalfEven(scale * roundHalfEven(canvas.textWidth(text) / scale));
        const std::int32_t available = roundHalfEven(scale * distance(startPoint(b), endPoint(b)));
        if (width < available) {
            const double room = double(available) - double(width);
            const double shift = b.justification == 2 ? room / 2.0 : room;
            at = {double(roundHalfEven(at.x + shift * std::cos(theta))),
                  double(roundHalfEven(at.y - shift * std::sin(theta)))};
        }
    }

    // The canvas places text by the top of its character cell, one ascent above the baseline.
    const int ascent = canvas.textMetrics().ascent;
    const QPoint cellTop(roundHalfEven(at.x + roundHalfEven(std::cos(theta + kPi / 2) * ascent)),
                         roundHalfEven(at.y - roundHalfEven(std::sin(theta + kPi / 2) * ascent)));
    canvas.setTextColour(colour);
    canvas.setTextBackground(true);
    canvas.textOut(cellTop, text);
    canvas.setTextEnlargement(1.0);
}

void paintText(Canvas& canvas, const RenderView& view, const itemRec_t& item, int depth,
               const std::function<void(int line, const QString& text, QPoint start, QPoint end)>& beforeLine) {
    // The lines are made into strings only where they are drawn or asked for: a card showing two lines
    // of a text of 40,000 makes two.
    const std::u16string text = getText(item);
    const std::vector<std::pair<std::size_t, std::size_t>> lines = lineSpans(text);
    if (lines.empty())
        return;
    const ItemBody& b = item.body;
    // The last line sits on the baseline P1-P2; each earlier one a line height further up the text.
    const double lineHeight = LineHeight(canvas, item, view.screen) * view.zoom;
    const PointF up = towardsTop(textAngleRadians(b), lineHeight);
    const int stepX = roundHalfEven(up.x);
    const int stepY = roundHalfEven(up.y);
    // Lines that lie wholly outside what the canvas shows are not drawn (their shadows, which reach
    // further, are still asked for): a text of 40,000 lines on a card shows a few, and a vector canvas
    // would otherwise write every one of them for every card. The reach leaves room for glyphs
    // that stand out of their line.
    const QRectF visible = canvas.visibleArea();
    const PointF across = towardsTop(textAngleRadians(b), 1.0);
    const double reach = 4.0 * lineHeight + 4.0;
    const QPoint start = view.toCanvas(startPoint(b));
    const QPoint end = view.toCanvas(endPoint(b));
    std::int64_t x = start.x(), y = start.y();
    const std::int64_t toEndX = std::int64_t(end.x()) - start.x(), toEndY = std::int64_t(end.y()) - start.y();
    for (std::size_t k = lines.size(); k >= 1; --k) {
        if (movingFurtherOut(x, stepX) || movingFurtherOut(y, stepY))
            break;
        const QPoint lineStart{int(x), int(y)};
        const QPoint lineEnd(int(std::clamp<std::int64_t>(x + toEndX, INT32_MIN, INT32_MAX)),
                             int(std::clamp<std::int64_t>(y + toEndY, INT32_MIN, INT32_MAX)));
        const bool shows = lineReaches(visible, lineStart, across, reach);
        if (beforeLine || shows) {
            const QString line = spanText(text, lines[k - 1]);
            if (beforeLine)
                beforeLine(int(k), line, lineStart, lineEnd);
            if (!shows) {
                // nothing of it would show
            } else if (depth < 1) {
                DrawTextLine(canvas, b.textColor, item, line, lineStart, view.zoom, view.screen);
            } else {
                drawSurfaceTextLine(canvas, item, line, lineStart, lineEnd, view, depth);
            }
        }
        x += stepX;
        y += stepY;
    }
}

TextLayout MeasureText(const itemRec_t& item, const ScreenResolution& screen, QSize gridmark) {
    const ItemBody& b = item.body;
    const TextMetrics m = measureOnScratchCanvas(BuildFont(item, 1.0, screen));
    const double theta = textAngleRadians(b);

    // Down by the descent, so the box holds the descenders of the last line.
    const PointF down{m.descent * std::cos(theta - kPi / 2), -m.descent * std::sin(theta - kPi / 2)};
    const double lines = double(std::max<std::size_t>(1, LineCount(item)));
    const PointF up = towardsTop(theta, lines * (m.descent + m.ascent + m.externalLeading));
    const PointF p1{b.x1 + down.x, b.y1 + down.y};
    const PointF p2{b.x2 + down.x, b.y2 + down.y};
    const auto rounded = [](PointF p) { return Point{roundHalfEven(p.x), roundHalfEven(p.y)}; };

    TextLayout layout;
    layout.corners = {rounded(p1), rounded(p2), rounded({p2.x + up.x, p2.y + up.y}),
                      rounded({p1.x + up.x, p1.y + up.y})};
    Rect& box = layout.textBox;
    box = {layout.corners[0].x, layout.corners[0].y, layout.corners[0].x, layout.corners[0].y};
    for (const Point& c : layout.corners) {
        box.left = std::min(box.left, c.x);
        box.right = std::max(box.right, c.x);
        box.top = std::min(box.top, c.y);
        box.bottom = std::max(box.bottom, c.y);
    }
    const double marginX = std::max(m.overhang, gridmark.width() / 2);
    const double marginY = std::max(m.overhang, gridmark.height() / 2);
    layout.boundingBox = {roundHalfEven(box.left - marginX), roundHalfEven(box.top - marginY),
                          roundHalfEven(box.right + marginX), roundHalfEven(box.bottom + marginY)};
    layout.width = roundHalfEven(std::abs(double(b.x2) - b.x1));
    layout.height = roundHalfEven(std::abs(double(b.y2) - b.y1));
    layout.diagonal = roundHalfEven(distance(startPoint(b), endPoint(b)));
    return layout;
}

Rect TextBox(const itemRec_t& item, const ScreenResolution& screen) {
    return MeasureText(item, screen).textBox;
}

void LayoutText(itemRec_t& item, const ScreenResolution& screen, QSize gridmark) {
    const TextLayout layout = MeasureText(item, screen, gridmark);
    ItemBody& b = item.body;
    b.boxLeft = layout.boundingBox.left;
    b.boxTop = layout.boundingBox.top;
    b.boxRight = layout.boundingBox.right;
    b.boxBottom = layout.boundingBox.bottom;
    b.boxWidth = layout.width;
    b.boxHeight = layout.height;
    b.diagonal = layout.diagonal;
}

} // namespace kelmora
