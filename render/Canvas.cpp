#include "render/Canvas.h"

#include "core/Geometry.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kelmora {

namespace {

QPolygon toPolygon(std::span<const QPoint> points) {
    return QPolygon(QList<QPoint>(points.begin(), points.end()));
}

QPainterPath bezierPath(std::span<const QPoint> points) {
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points[0]);
    for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    return path;
}

bool smoothText(const FontSpec& spec) {
    return spec.quality == 4 || spec.quality == 5;
}

// How far a flattened curve may stray from the true curve, in pixels: small enough that hardly a pixel
// centre lands on the other side.
constexpr qreal kFlatness = 0.05;

QPolygonF toPolygonF(std::span<const QPoint> points) {
    QPolygonF polygon;
    polygon.reserve(qsizetype(points.size()));
    for (QPoint point : points)
        polygon.append(point);
    return polygon;
}

// The one figure of `path` (lines and cubic Bézier segments) as a polyline, each curve cut into equal
// steps: a cubic strays from its chords by at most an eighth of its largest second difference over the
// square of the step count.
QPolygonF flattenFigure(const QPainterPath& path) {
    QPolygonF polyline;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        if (element.type != QPainterPath::CurveToElement || polyline.isEmpty() ||
            i + 2 >= path.elementCount()) {
            polyline.append(element);
            continue;
        }
        const QPointF p0 = polyline.back(), p1 = element, p2 = path.elementAt(i + 1),
                      p3 = path.elementAt(i + 2);
        i += 2;
        const QPointF bend1 = p0 - 2 * p1 + p2, bend2 = p1 - 2 * p2 + p3;
        const qreal bend = std::max(std::hypot(bend1.x(), bend1.y()), std::hypot(bend2.x(), bend2.y()));
        const int steps = std::clamp(int(std::ceil(std::sqrt(0.75 * bend / kFlatness))), 1, 1024);
        for (int step = 1; step <= steps; ++step) {
            const qreal t = qreal(step) / steps, u = 1 - t;
            polyline.append(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
        }
    }
    return polyline;
}

} // namespace

Canvas::Canvas(QImage& target) : image_(target) {
    if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32)
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    ownPainter_ = std::make_unique<QPainter>(&image_);
    painter_ = ownPainter_.get();
    clip_ = image_.rect();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    applyPen();
    setClearBrush();
}

Canvas::Canvas(QPainter& painter, QSize extent)
    : image_(noPixels_), painter_(&painter), vector_(true), extent_(extent) {
    painter_->save();
    clip_ = QRect(QPoint(0, 0), extent);
    applyPen();
    setClearBrush();
}

Canvas::~Canvas() {
    if (ownPainter_) {
        ownPainter_->end();
        return;
    }
    for (; vectorClips_ > 0; --vectorClips_)
        painter_->restore();
    painter_->restore();
}

void Canvas::applyPen() {
    switch (penKind_) {
    case PenKind::None:
        painter_->setPen(Qt::NoPen);
        break;
    case PenKind::Solid: {
        if (widePen()) {
            // Wide outlines are painted by strokeWide; the painter only fills.
            painter_->setPen(Qt::NoPen);
            break;
        }
        QPen pen(toQColor(penColour_));
        pen.setWidth(std::max(1, penWidth_));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter_->setPen(pen);
        painter_->setBackgroundMode(Qt::TransparentMode);
        break;
    }
    case PenKind::Thin: {
        QPen pen(toQColor(penColour_));
        pen.setWidth(1);
        pen.setCapStyle(Qt::FlatCap);
        painter_->setPen(pen);
        painter_->setBackgroundMode(Qt::TransparentMode);
        break;
    }
    case PenKind::Dotted: {
        QPen pen(toQColor(penColour_));
        pen.setWidth(1);
        pen.setStyle(Qt::DotLine);
        pen.setCapStyle(Qt::FlatCap);
        painter_->setPen(pen);
        // An opaque background paints the gaps of a patterned pen.
        painter_->setBackgroundMode(Qt::OpaqueMode);
        painter_->setBackground(QBrush(toQColor(gapColour_)));
        break;
    }
    }
}

void Canvas::setSolidPen(int width, Colour colour) {
    penKind_ = PenKind::Solid;
    penWidth_ = width;
    penColour_ = colour;
    applyPen();
}

void Canvas::setThinPen(Colour colour) {
    penKind_ = PenKind::Thin;
    penWidth_ = 1;
    penColour_ = colour;
    applyPen();
}

void Canvas::setDottedPen(Colour colour, Colour gapColour) {
    penKind_ = PenKind::Dotted;
    penWidth_ = 1;
    penColour_ = colour;
    gapColour_ = gapColour;
    applyPen();
}

void Canvas::setNullPen() {
    penKind_ = PenKind::None;
    applyPen();
}

void Canvas::setSolidBrush(Colour colour) {
    painter_->setBrush(QBrush(toQColor(colour)));
}

void Canvas::setClearBrush() {
    painter_->setBrush(Qt::NoBrush);
}

// Wide pens are stroked here rather than by QPainter, whose stroker measures every join's angle with
// atan2: that dominated repaints of arcs, pies and flattened curves with hundreds of points. Each
// segment is a rectangle of the pen's width and each point a disc of the pen's width, which together
// make round joins and round ends. Every piece is convex and the colour opaque, so the pieces are
// painted one by one, row by row, straight into the image (within the clip kept in clip_).
void Canvas::strokeWide(const QPolygonF& points, bool closed) {
    if (points.isEmpty())
        return;
    const qreal radius = penWidth_ / 2.0;
    const QRgb colour = toQColor(penColour_).rgb();
    uchar* const bits = image_.bits();
    const qsizetype bytesPerLine = image_.bytesPerLine();
    // A pixel is painted when its centre is inside, one on the top or left border counting as outside:
    // the rule of QPainter's aliased fills, so strokes meet the shapes' interiors as before. The first
    // pixel past `edge`, limited to [low, high] (never negative: they come from the clip) before the
    // conversion, so far-off figures cannot overflow and truncation rounds down.
    auto firstPixelAfter = [](qreal edge, int low, int high) {
        return int(std::clamp(edge + 0.5, qreal(low), qreal(high)));
    };
    auto rowsOf = [&](qreal top, qreal bottom) {
        return std::pair{firstPixelAfter(top, clip_.top(), clip_.bottom() + 1),
                         firstPixelAfter(bottom, clip_.top(), clip_.bottom() + 1)};
    };
    auto paintSpan = [&](int row, qreal left, qreal right) {
        const int first = firstPixelAfter(left, clip_.left(), clip_.right() + 1);
        const int end = firstPixelAfter(right, clip_.left(), clip_.right() + 1);
        if (first >= end)
            return;
        QRgb* pixels = reinterpret_cast<QRgb*>(bits + row * bytesPerLine);
        std::fill(pixels + first, pixels + end, colour);
    };
    auto paintDisc = [&](QPointF centre) {
        const auto [firstRow, endRow] = rowsOf(centre.y() - radius, centre.y() + radius);
        for (int row = firstRow; row < endRow; ++row) {
            const qreal dy = row + 0.5 - centre.y();
            const qreal half = std::sqrt(std::max<qreal>(0, radius * radius - dy * dy));
            paintSpan(row, centre.x() - half, centre.x() + half);
        }
    };
    auto paintSegment = [&](QPointF from, QPointF to) {
        const QPointF along = to - from;
        const qreal length = std::sqrt(along.x() * along.x() + along.y() * along.y());
        if (length == 0)
            return;
        const QPointF side(-along.y() * radius / length, along.x() * radius / length);
        const QPointF corners[4] = {from - side, to - side, to + side, from + side};
        struct Edge {
            qreal top, bottom, x, slope; // x at `top`, and its change per row
        };
        Edge edges[4];
        int edgeCount = 0;
        qreal top = corners[0].y(), bottom = top;
        for (int i = 0; i < 4; ++i) {
            QPointF a = corners[i], b = corners[(i + 1) % 4];
            top = std::min(top, a.y());
            bottom = std::max(bottom, a.y());
            if (a.y() == b.y())
                continue;
            if (a.y() > b.y())
                std::swap(a, b);
            edges[edgeCount++] = {a.y(), b.y(), a.x(), (b.x() - a.x()) / (b.y() - a.y())};
        }
        const auto [firstRow, endRow] = rowsOf(top, bottom);
        for (int row = firstRow; row < endRow; ++row) {
            const qreal y = row + 0.5;
            qreal left = std::numeric_limits<qreal>::max(), right = std::numeric_limits<qreal>::lowest();
            for (int i = 0; i < edgeCount; ++i) {
                const Edge& edge = edges[i];
                if (y < edge.top || y > edge.bottom)
                    continue;
                const qreal x = edge.x + (y - edge.top) * edge.slope;
                left = std::min(left, x);
                right = std::max(right, x);
            }
            if (left <= right)
                paintSpan(row, left, right);
        }
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0 && points[i] == points[i - 1])
            continue;
        paintDisc(points[i]);
        if (i > 0)
            paintSegment(points[i - 1], points[i]);
    }
    if (closed)
        paintSegment(points.back(), points.front());
}

// The pixels of a thin segment: one per step along its longer axis, the position across it following
// the segment in 16.16 fixed point, rounded as the platform's aliased lines round a segment drawn
// rightwards or downwards. The raster painter draws every segment from its left or upper end and leaves
// out the pixel it ends on there, so a segment drawn leftwards or upwards lost its own start point and
// gained its end point. Here such a segment keeps the painter's pixels in between but covers its start
// point and leaves out its end point, as every other segment does. Positions are worked out per step,
// so only the steps inside the clip are visited, and a segment cut by the canvas or a tile edge keeps
// the pixels it has when drawn whole.
void Canvas::thinSegment(QPoint a, QPoint b) {
    const std::int64_t dx = std::int64_t(b.x()) - a.x(), dy = std::int64_t(b.y()) - a.y();
    if (dx == 0 && dy == 0)
        return;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = alongX ? std::llabs(dx) : std::llabs(dy);
    const bool backwards = (alongX ? dx : dy) < 0;
    const QRgb colour = toQColor(penColour_).rgb();
    const auto plot = [&](std::int64_t x, std::int64_t y) {
        if (x >= clip_.left() && x <= clip_.right() && y >= clip_.top() && y <= clip_.bottom())
            reinterpret_cast<QRgb*>(image_.scanLine(int(y)))[x] = colour;
    };
    // The steps are walked from the left or upper end, as the painter walks them.
    const QPoint from = backwards ? b : a, to = backwards ? a : b;
    const std::int64_t start = alongX ? from.x() : from.y();
    const std::int64_t across = alongX ? std::int64_t(to.y()) - from.y() : std::int64_t(to.x()) - from.x();
    const std::int64_t increment = across * 65536 / steps; // truncated toward zero
    const std::int64_t first =
        std::int64_t(alongX ? from.y() : from.x()) * 65536 + (increment > 0 ? increment * 32 / 64 : 0);
    const int low = alongX ? clip_.left() : clip_.top(), high = alongX ? clip_.right() : clip_.bottom();
    // Forwards: the steps 0 … steps − 1. Backwards: 1 … steps − 1, then the start point itself.
    const std::int64_t firstStep = std::max<std::int64_t>(backwards ? 1 : 0, low - start);
    const std::int64_t lastStep = std::min<std::int64_t>(steps - 1, high - start);
    for (std::int64_t k = firstStep; k <= lastStep; ++k) {
        const std::int64_t along = start + k, side = (first + k * increment) >> 16;
        plot(alongX ? along : side, alongX ? side : along);
    }
    if (backwards)
        plot(a.x(), a.y());
}

void Canvas::polyline(std::span<const QPoint> points) {
    if (points.size() < 2)
        return;
    if (penKind_ == PenKind::Thin && !vector_) {
        for (std::size_t i = 1; i < points.size(); ++i)
            thinSegment(points[i - 1], points[i]);
        return;
    }
    if (widePen())
        strokeWide(toPolygonF(points), false);
    else
        painter_->drawPolyline(toPolygon(points));
}

namespace {

// The closed polygon cut to `zone` (Sutherland and Hodgman), each new corner rounded to a pixel. Edges
// along the zone's sides stay on them.
QPolygon cutToZone(std::span<const QPoint> points, const QRect& zone) {
    QList<QPointF> polygon(points.begin(), points.end());
    const auto cut = [&](auto inside, auto crossing) {
        QList<QPointF> kept;
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (inside(a))
                kept.append(a);
            if (inside(a) != inside(b))
                kept.append(crossing(a, b));
        }
        polygon = kept;
    };
    const auto atX = [](double x) {
        return [x](QPointF a, QPointF b) { return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())); };
    };
    const auto atY = [](double y) {
        return [y](QPointF a, QPointF b) { return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y); };
    };
    cut([&](QPointF p) { return p.x() >= zone.left(); }, atX(zone.left()));
    cut([&](QPointF p) { return p.x() <= zone.right(); }, atX(zone.right()));
    cut([&](QPointF p) { return p.y() >= zone.top(); }, atY(zone.top()));
    cut([&](QPointF p) { return p.y() <= zone.bottom(); }, atY(zone.bottom()));
    QPolygon rounded;
    for (const QPointF& p : polygon)
        rounded.append(QPoint(roundHalfEven(p.x()), roundHalfEven(p.y())));
    return rounded;
}

} // namespace

void Canvas::polygon(std::span<const QPoint> points) {
    if (points.size() < 2)
        return;
    // The raster painter cuts a 1-pixel outline that leaves the image (a pixel and more past its edges) in
    // a way that loses the pixel it adds at a corner, such as a rectangle's bottom-right one: a shape
    // crossing the canvas's or a tile's edge would lose a pixel it has when drawn whole. Such an outline
    // is cut here first, to where the painter cuts nothing; the fill keeps the shape as it is.
    const QRect zone = image_.rect().adjusted(-1, -1, 1, 1);
    if (!vector_ && penKind_ == PenKind::Solid && !widePen() &&
        std::any_of(points.begin(), points.end(), [&](QPoint p) { return !zone.contains(p); })) {
        const QPen pen = painter_->pen();
        const QBrush brush = painter_->brush();
        painter_->setPen(Qt::NoPen);
        painter_->drawPolygon(toPolygon(points), Qt::OddEvenFill);
        painter_->setPen(pen);
        painter_->setBrush(Qt::NoBrush);
        const QPolygon outline = cutToZone(points, zone);
        if (outline.size() >= 2)
            painter_->drawPolygon(outline, Qt::OddEvenFill);
        painter_->setBrush(brush);
        return;
    }
    // With a wide pen the painter has none, so this only fills.
    painter_->drawPolygon(toPolygon(points), Qt::OddEvenFill);
    if (widePen())
        strokeWide(toPolygonF(points), true);
}

void Canvas::ellipse(const QRect& box) {
    if (!widePen()) {
        painter_->drawEllipse(box.normalized());
        return;
    }
    // Filled as a path: drawEllipse without a pen would take another way to the pixels.
    // QRectF(QRect) goes through QRect::width(), which overflows on the huge boxes of damaged files.
    const QRect area = box.normalized();
    QPainterPath path;
    path.addEllipse(QRectF(QPointF(area.left(), area.top()),
                           QPointF(double(area.right()) + 1.0, double(area.bottom()) + 1.0)));
    if (painter_->brush().style() != Qt::NoBrush)
        painter_->fillPath(path, painter_->brush());
    strokeWide(flattenFigure(path), true);
}

void Canvas::polyBezier(std::span<const QPoint> points) {
    if (points.size() < 4)
        return;
    if (widePen()) {
        strokeWide(flattenFigure(bezierPath(points)), false);
        return;
    }
    const QBrush brush = painter_->brush();
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPath(bezierPath(points));
    painter_->setBrush(brush);
}

void Canvas::strokeAndFillBezier(std::span<const QPoint> points) {
    if (points.size() < 4)
        return;
    QPainterPath path = bezierPath(points);
    path.closeSubpath();
    path.setFillRule(Qt::OddEvenFill);
    // With a wide pen the painter has none, so this only fills.
    painter_->drawPath(path);
    if (widePen())
        strokeWide(flattenFigure(path), true);
}

void Canvas::fillRect(const QRect& rect, Colour colour) {
    // Solid rectangles on the 32-bit raster canvas go straight into its rows: a page of barcodes is
    // tens of thousands of them, and the painter's own path costs several times the filling.
    if (!vector_ && image_.format() == QImage::Format_RGB32 && painter_->transform().isIdentity() &&
        painter_->opacity() == 1.0 && painter_->compositionMode() == QPainter::CompositionMode_SourceOver) {
        const QRect visible = rect.normalized() & clip_;
        if (visible.isEmpty())
            return;
        const QRgb pixel = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        uchar* rows = image_.bits();
        const qsizetype stride = image_.bytesPerLine();
        for (int y = visible.top(); y <= visible.bottom(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(rows + y * stride) + visible.left();
            std::fill(line, line + visible.width(), pixel);
        }
        return;
    }
    painter_->fillRect(rect.normalized(), toQColor(colour));
}

void Canvas::fillSmoothPolygons(std::span<const QPolygonF> polygons, Colour colour) {
    if (polygons.empty())
        return;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QPolygonF& polygon : polygons) {
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(toQColor(colour));
    painter_->drawPath(path);
    painter_->restore();
}

// Pictures and their clips are kept as 24-bit bitmaps and copied onto the canvas on every paint. The
// painter would first convert each one whole (handing large ones to other threads) and then blend it;
// copying the visible rows straight into the canvas does the same in one pass.
bool Canvas::copyRgb888(const QImage& source, const QRect& sourceRect, QPoint to) {
    if (source.format() != QImage::Format_RGB888 || image_.format() != QImage::Format_RGB32 ||
        !painter_->transform().isIdentity() || painter_->opacity() != 1.0 ||
        painter_->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QRect from = sourceRect.normalized().intersected(source.rect());
    const QRect placed(to + (from.topLeft() - sourceRect.normalized().topLeft()), from.size());
    const QRect visible = placed.intersected(clip_);
    if (visible.isEmpty())
        return true;
    const QPoint start = from.topLeft() + (visible.topLeft() - placed.topLeft());
    for (int y = 0; y < visible.height(); ++y) {
        const uchar* pixel = source.constScanLine(start.y() + y) + 3 * start.x();
        QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(visible.top() + y)) + visible.left();
        for (int x = 0; x < visible.width(); ++x, pixel += 3)
            line[x] = qRgb(pixel[0], pixel[1], pixel[2]);
    }
    return true;
}

void Canvas::copyRect(const QImage& source, const QRect& sourceRect, QPoint to) {
    if (copyRgb888(source, sourceRect, to))
        return;
    if (&source == &image_) {
        const QImage piece = image_.copy(sourceRect); // overlapping areas copy correctly
        painter_->drawImage(to, piece);
    } else {
        painter_->drawImage(to, source, sourceRect);
    }
}

QImage Canvas::copyOut(const QRect& rect) const {
    return image_.copy(rect);
}

QFont Canvas::qFont() const {
    QFont font(fontSpec_.family);
    font.setPixelSize(std::max(1, std::abs(fontSpec_.height)));
    font.setWeight(QFont::Weight(std::clamp(fontSpec_.weight, 1, 1000)));
    font.setItalic(fontSpec_.italic);
    font.setUnderline(fontSpec_.underline);
    font.setStrikeOut(fontSpec_.strikeOut);
    font.setStyleStrategy(smoothText(fontSpec_) ? QFont::PreferAntialias : QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

void Canvas::setFont(const FontSpec& spec) {
    fontSpec_ = spec;
    painter_->setFont(qFont());
}

void Canvas::setTextColour(Colour colour) {
    textColour_ = colour;
}

void Canvas::setTextBackground(bool transparent, Colour colour) {
    transparentText_ = transparent;
    textBackground_ = colour;
}

namespace {

// The metrics a raster canvas takes for `font`: its advances hinted to the pixel grid.
QFontMetricsF rasterMetrics(const QFont& font) {
    static const QImage raster(1, 1, QImage::Format_RGB32);
    return QFontMetricsF(font, &raster);
}

} // namespace

void Canvas::textOut(QPoint at, const QString& text) {
    if (text.isEmpty())
        return;
    painter_->save();
    painter_->translate(at);
    painter_->setRenderHint(QPainter::TextAntialiasing, smoothText(fontSpec_));
    // A whole turn is no turn; taking the angle within one also keeps the lowest int from being negated.
    if (const int turn = fontSpec_.escapement % 3600; turn != 0)
        painter_->rotate(-turn / 10.0);
    double baseline = -1.0;
    if (textEnlargement_ != 1.0) {
        baseline = rasterMetrics(painter_->font()).ascent();
        // The raster's layout drawn larger: each glyph's start where the raster's hinted advances put
        // it, the difference to the vector font's own advances spread over the letters.
        painter_->scale(textEnlargement_, textEnlargement_);
        if (text.size() > 1) {
            const QString leading = text.left(text.size() - 1);
            const double room = rasterMetrics(painter_->font()).horizontalAdvance(leading) -
                                QFontMetricsF(painter_->font(), painter_->device()).horizontalAdvance(leading);
            QFont spaced = painter_->font();
            spaced.setLetterSpacing(QFont::AbsoluteSpacing, room / double(leading.size()));
            painter_->setFont(spaced);
        }
    }
    const QFontMetrics metrics(painter_->font());
    if (!transparentText_)
        painter_->fillRect(QRect(0, 0, metrics.horizontalAdvance(text), metrics.height()),
                           toQColor(textBackground_));
    painter_->setPen(toQColor(textColour_));
    painter_->setBackgroundMode(Qt::TransparentMode);
    painter_->drawText(QPointF(0, baseline >= 0.0 ? baseline : double(metrics.ascent())), text);
    painter_->restore();
}

TextMetrics Canvas::textMetrics() const {
    if (textEnlargement_ != 1.0) {
        const QFontMetricsF m = rasterMetrics(painter_->font());
        const double e = textEnlargement_;
        return {roundHalfEven(m.ascent() * e), roundHalfEven(m.descent() * e),
                std::max(0, roundHalfEven(m.leading() * e)), 0, roundHalfEven(m.averageCharWidth() * e)};
    }
    const QFontMetrics metrics(painter_->font());
    return {metrics.ascent(), metrics.descent(), std::max(0, metrics.leading()), 0,
            metrics.averageCharWidth()};
}

int Canvas::textWidth(const QString& text) const {
    if (textEnlargement_ != 1.0)
        return roundHalfEven(rasterMetrics(painter_->font()).horizontalAdvance(text) * textEnlargement_);
    return QFontMetrics(painter_->font()).horizontalAdvance(text);
}

void Canvas::setClip(const QRect& rect) {
    // A vector canvas may already draw inside a clip of its caller (a card of the sheet): its own clip
    // is taken within that one, and clearing it goes back to it.
    if (vector_) {
        painter_->save();
        painter_->setClipRect(rect.normalized(), Qt::IntersectClip);
        ++vectorClips_;
        return;
    }
    painter_->setClipRect(rect.normalized());
    clip_ = rect.normalized() & image_.rect();
}

void Canvas::clearClip() {
    if (vector_) {
        const QBrush brush = painter_->brush();
        const QFont font = painter_->font();
        for (; vectorClips_ > 0; --vectorClips_)
            painter_->restore();
        applyPen();
        painter_->setBrush(brush);
        painter_->setFont(font);
        return;
    }
    painter_->setClipping(false);
    clip_ = image_.rect();
}

QRectF Canvas::visibleArea() const {
    if (!vector_)
        return QRectF(clip_);
    if (painter_->hasClipping())
        return painter_->clipBoundingRect();
    return painter_->worldTransform().inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(extent_)));
}

} // namespace kelmora
