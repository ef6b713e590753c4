#include "render/Canvas.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>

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

} // namespace

Canvas::Canvas(QImage& target) : image_(target) {
    if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32)
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    applyPen();
    setClearBrush();
}

Canvas::~Canvas() {
    painter_->end();
}

void Canvas::applyPen() {
    switch (penKind_) {
    case PenKind::None:
        painter_->setPen(Qt::NoPen);
        break;
    case PenKind::Solid: {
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

void Canvas::polyline(std::span<const QPoint> points) {
    if (points.size() >= 2)
        painter_->drawPolyline(toPolygon(points));
}

void Canvas::polygon(std::span<const QPoint> points) {
    if (points.size() >= 2)
        painter_->drawPolygon(toPolygon(points), Qt::OddEvenFill);
}

void Canvas::ellipse(const QRect& box) {
    painter_->drawEllipse(box.normalized());
}

void Canvas::polyBezier(std::span<const QPoint> points) {
    if (points.size() < 4)
        return;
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
    painter_->drawPath(path);
}

void Canvas::fillRect(const QRect& rect, Colour colour) {
    painter_->fillRect(rect.normalized(), toQColor(colour));
}

void Canvas::copyRect(const QImage& source, const QRect& sourceRect, QPoint to) {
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

void Canvas::textOut(QPoint at, const QString& text) {
    if (text.isEmpty())
        return;
    painter_->save();
    painter_->translate(at);
    painter_->setRenderHint(QPainter::TextAntialiasing, smoothText(fontSpec_));
    if (fontSpec_.escapement % 3600 != 0)
        painter_->rotate(-fontSpec_.escapement / 10.0);
    const QFontMetrics metrics(painter_->font());
    if (!transparentText_)
        painter_->fillRect(QRect(0, 0, metrics.horizontalAdvance(text), metrics.height()),
                           toQColor(textBackground_));
    painter_->setPen(toQColor(textColour_));
    painter_->setBackgroundMode(Qt::TransparentMode);
    painter_->drawText(QPoint(0, metrics.ascent()), text);
    painter_->restore();
}

TextMetrics Canvas::textMetrics() const {
    const QFontMetrics metrics(painter_->font());
    return {metrics.ascent(), metrics.descent(), std::max(0, metrics.leading()), 0,
            metrics.averageCharWidth()};
}

int Canvas::textWidth(const QString& text) const {
    return QFontMetrics(painter_->font()).horizontalAdvance(text);
}

void Canvas::setClip(const QRect& rect) {
    painter_->setClipRect(rect.normalized());
}

void Canvas::clearClip() {
    painter_->setClipping(false);
}

} // namespace kelmora
