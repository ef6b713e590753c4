/*
 * Renders and shows the document window's rulers. rulerTicks picks tick spacing from the unit and
 * zoom. drawRuler paints one section bitmap of at least kRulerSection pixels, starting at a
 * content pixel chosen by rulerSectionStart. RulerBar keeps the scale, scroll position and canvas
 * ends that redraw gives it. It re-renders the bitmap only when scrolling moves into another
 * section; otherwise paintEvent just shifts the same bitmap and draws the mark line over it. The
 * free functions for canvas ends and dragging hold no state, and mouse events only go out through
 * the optional callbacks.
 */
#include "app/Rulers.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

constexpr QRgb kRulerCanvas = 0xFFFFFFFF;
constexpr QRgb kRulerOutside = 0xFFD4D0C8;
constexpr QRgb kRulerInk = 0xFF404040;
constexpr QRgb kRulerEdge = 0xFF808080;
constexpr QRgb kRulerMark = 0xFFFF0000;

// Numbered ticks stay this far apart, so their numbers never run into each other.
constexpr double kMajorSpacing = 48.0;
// Unnumbered ticks closer than this would blur into a grey band.
constexpr double kMinorSpacing = 5.0;

// 1, 2, 5, 10, 20, 50, … : the first of them that is at least `least`.
double niceAtLeast(double least) {
    // Grows the decade while the next one still fits under `least`. For 19.2: decade 1 becomes 10,
    // and 100 is too large, so decade is 10.
    double decade = 1.0;
    while (decade * 10.0 <= least)
        decade *= 10.0;
    // Continuing 19.2: 10 is too small and 20 is the first step that is large enough, so the
    // result is 20. For 7 (decade 1) the steps reach 10.
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * decade >= least)
            return step * decade;
    return 10.0 * decade;
}

QString tickNumber(double value) {
    return QString::number(std::llround(value));
}

} // namespace

RulerTicks rulerTicks(const RulerScale& scale) {
    // The floor keeps a zero or negative zoom from dividing by zero below.
    const double pixelsPerUnit = std::max(1e-6, scale.pixelsPerUnit * scale.zoom);
    RulerTicks ticks;
    // Numbers are whole units: an inch is never split by a number, a pixel or millimetre neither.
    ticks.major = niceAtLeast(std::max(1.0, kMajorSpacing / pixelsPerUnit));
    // With 96 pixels per inch at zoom 1, major is niceAtLeast(1) = 1. The parts 0.5, 0.25, 0.125
    // and 0.0625 give 48, 24, 12 and 6 pixels, all at least 5, so minor ends at 0.0625.
    if (scale.units == 3 && ticks.major == 1.0) {
        // Inches split in halves, quarters, eighths and sixteenths as far as there is room.
        ticks.minor = 1.0;
        for (double part : {0.5, 0.25, 0.125, 0.0625}) {
            // The parts get smaller, so the first one that is too narrow ends the search.
            if (part * pixelsPerUnit < kMinorSpacing)
                break;
            ticks.minor = part;
        }
    } else {
        ticks.minor = ticks.major;
        // The loop keeps the last candidate that fits, which is the smallest one. For pixels at
        // zoom 1, major is 50, and the candidates 25, 10 and 5 all fit, so minor is 5. Only inches
        // allow fractional minor ticks.
        for (double divisor : {2.0, 5.0, 10.0}) {
            const double candidate = ticks.major / divisor;
            if (candidate * pixelsPerUnit >= kMinorSpacing && (scale.units == 3 || candidate >= 1.0))
                ticks.minor = candidate;
        }
    }
    // Continuing the pixel example, 25 > 5, so every 25th unit gets a taller tick. When the minor
    // spacing already equals half the major one, there is no middle tick.
    ticks.middle = ticks.major / 2.0 > ticks.minor ? ticks.major / 2.0 : 0.0;
    return ticks;
}

// Negative scroll positions count as 0.
int rulerSectionStart(int position, int viewportLength) {
    position = std::max(0, position);
    // Viewport 600 gives step 1000, and position 2300 gives section 2000. That section covers
    // 2000..3600, so the view 2300..2900 fits inside it. Position always lies less than `step`
    // past the section start, which keeps the viewport inside the section.
    const int step = kRulerSection - viewportLength;
    // A viewport as long as a section or longer gets a section at its own position; render makes
    // the bitmap at least as long as the widget.
    if (step <= 0)
        return position;
    return step * (position / step);
}

void drawRuler(QImage& image, Qt::Orientation orientation, const RulerScale& scale, int sectionStart,
               int canvasStart, int canvasEnd) {
    const bool horizontal = orientation == Qt::Horizontal;
    // An image for a screen with a pixel ratio is drawn in its logical pixels (the painter scales).
    const QSize logical = image.deviceIndependentSize().toSize();
    const int length = horizontal ? logical.width() : logical.height();
    const int thickness = horizontal ? logical.height() : logical.width();
    image.fill(kRulerOutside);
    QPainter painter(&image);
    // Along the ruler and across it, whatever its orientation.
    auto line = [&](int along, int acrossFrom, int acrossTo) {
        if (horizontal)
            painter.drawLine(along, acrossFrom, along, acrossTo);
        else
            painter.drawLine(acrossFrom, along, acrossTo, along);
    };
    // The canvas ends are turned into bitmap coordinates and clamped to the bitmap, so a canvas
    // partly or wholly outside the section is cut off or skipped.
    const int canvasFrom = std::clamp(canvasStart - sectionStart, 0, length);
    const int canvasTo = std::clamp(canvasEnd - sectionStart, 0, length);
    if (canvasTo > canvasFrom) {
        if (horizontal)
            painter.fillRect(canvasFrom, 0, canvasTo - canvasFrom, thickness, QColor::fromRgb(kRulerCanvas));
        else
            painter.fillRect(0, canvasFrom, thickness, canvasTo - canvasFrom, QColor::fromRgb(kRulerCanvas));
    }
    painter.setPen(QColor::fromRgb(kRulerEdge));
    if (horizontal)
        painter.drawLine(0, thickness - 1, length - 1, thickness - 1);
    else
        painter.drawLine(thickness - 1, 0, thickness - 1, length - 1);

    const RulerTicks ticks = rulerTicks(scale);
    const double pixelsPerUnit = std::max(1e-6, scale.pixelsPerUnit * scale.zoom);
    // The document units at the two ends of the section, measured from the canvas start.
    const double firstUnit = (sectionStart - canvasStart) / pixelsPerUnit;
    const double lastUnit = (sectionStart + length - canvasStart) / pixelsPerUnit;
    // Ticks start at the canvas's near end; the ruler before it has none.
    const long long firstTick = std::max(0LL, (long long)std::floor(firstUnit / ticks.minor));
    const long long lastTick = (long long)std::ceil(lastUnit / ticks.minor);
    QFont font = painter.font();
    font.setPixelSize(8);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    painter.setPen(QColor::fromRgb(kRulerInk));
    // Units come from k·minor in floating point, for example 0.0625 steps. An exact remainder test
    // would miss some multiples, so the ratio only needs to be within 1e-6 of a whole number.
    auto isMultiple = [](double value, double of) {
        const double ratio = value / of;
        return std::abs(ratio - std::round(ratio)) < 1e-6;
    };
    for (long long k = firstTick; k <= lastTick; ++k) {
        const double unit = double(k) * ticks.minor;
        // The position is rounded to the nearest pixel, so ticks land on whole pixels.
        const int along = int(std::lround(canvasStart + unit * pixelsPerUnit)) - sectionStart;
        if (along < 0 || along >= length)
            continue;
        if (isMultiple(unit, ticks.major)) {
            // A numbered tick runs across the whole ruler; middle ticks are 6 pixels and minor
            // ticks 3 pixels, all measured from the edge line.
            line(along, 0, thickness - 1);
            const QString text = tickNumber(unit);
            if (horizontal) {
                painter.drawText(along + 2, metrics.ascent() - 1, text);
            } else {
                painter.save();
                // After the −90° turn the text runs upward from its origin. The origin sits the
                // text's advance below the tick plus 2 pixels, so the number reads bottom to top
                // and fills the space just past the tick.
                painter.translate(metrics.ascent() - 1, along + 2 + metrics.horizontalAdvance(text));
                painter.rotate(-90);
                painter.drawText(0, 0, text);
                painter.restore();
            }
        } else if (ticks.middle > 0 && isMultiple(unit, ticks.middle)) {
            line(along, thickness - 6, thickness - 1);
        } else {
            line(along, thickness - 3, thickness - 1);
        }
    }
}

RulerEnd rulerEndAt(int position, int canvasStart, int canvasEnd) {
    // The far end is tested first, so it wins when a short canvas puts both ends within reach.
    if (std::abs(position - canvasEnd) < kRulerEndReach)
        return RulerEnd::End;
    if (std::abs(position - canvasStart) < kRulerEndReach)
        return RulerEnd::Start;
    return RulerEnd::None;
}

int draggedCanvasLength(int length, int delta) {
    // A drag never takes the length under kMinimumCanvasPixels, however far it goes back.
    return std::max(kMinimumCanvasPixels, length + delta);
}

int draggedCanvasOffset(int offset, int delta) {
    return std::max(0, offset + delta);
}

RulerBar::RulerBar(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
    setMouseTracking(true);
    // paintEvent draws the bitmap over the whole widget, so Qt does not need to clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int RulerBar::length() const {
    return orientation_ == Qt::Horizontal ? width() : height();
}

void RulerBar::redraw(const RulerScale& scale, int position, int canvasStart, int canvasEnd) {
    scale_ = scale;
    position_ = position;
    canvasStart_ = canvasStart;
    canvasEnd_ = canvasEnd;
    sectionStart_ = rulerSectionStart(position, length());
    render();
    update();
}

void RulerBar::scrollTo(int position) {
    position_ = position;
    const int start = rulerSectionStart(position, length());
    // A null image means nothing has been rendered yet, so the first scroll renders even when the
    // section start stays the same.
    if (start != sectionStart_ || image_.isNull()) {
        sectionStart_ = start;
        render();
    }
    update();
}

void RulerBar::render() {
    const int along = std::max(kRulerSection, length());
    const QSize size = orientation_ == Qt::Horizontal ? QSize(along, kRulerThickness) : QSize(kRulerThickness, along);
    // Sharp on a screen with a device pixel ratio: the bitmap has the screen's own pixels.
    double ratio = devicePixelRatioF();
    // A non-positive or non-finite pixel ratio would give a bitmap with no size, so such a ratio
    // is treated as 1.
    if (!(ratio > 0.0) || !std::isfinite(ratio))
        ratio = 1.0;
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    // The bitmap is allocated again only when its pixel size or ratio changes; otherwise drawRuler
    // paints over the old one.
    if (image_.size() != pixels || image_.devicePixelRatio() != ratio) {
        image_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
    }
    drawRuler(image_, orientation_, scale_, sectionStart_, canvasStart_, canvasEnd_);
}

void RulerBar::setMark(int pixel) {
    if (pixel == mark_)
        return;
    const int old = mark_;
    mark_ = pixel;
    // Only the one-pixel strips under the old and new mark are repainted; a negative position has
    // no strip to repaint.
    for (int at : {old, pixel}) {
        if (at < 0)
            continue;
        if (orientation_ == Qt::Horizontal)
            update(at, 0, 1, height());
        else
            update(0, at, width(), 1);
    }
}

void RulerBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The section starts at or before the scroll position, so the shift is zero or negative and
    // the bitmap slides back by the distance scrolled into the section.
    const int shift = sectionStart_ - position_;
    if (orientation_ == Qt::Horizontal)
        painter.drawImage(shift, 0, image_);
    else
        painter.drawImage(0, shift, image_);
    if (mark_ >= 0) {
        painter.setPen(QColor::fromRgb(kRulerMark));
        if (orientation_ == Qt::Horizontal)
            painter.drawLine(mark_, 0, mark_, height() - 1);
        else
            painter.drawLine(0, mark_, width() - 1, mark_);
    }
}

void RulerBar::resizeEvent(QResizeEvent*) {
    // A new length can change the section; scrollTo renders again only if it does.
    scrollTo(position_);
}

void RulerBar::mousePressEvent(QMouseEvent* event) {
    // The callbacks are optional and are called only when they are set.
    if (event->button() == Qt::LeftButton && pressed)
        pressed(event->position().toPoint());
}

void RulerBar::mouseMoveEvent(QMouseEvent* event) {
    if (moved)
        moved(event->position().toPoint(), event->buttons());
}

void RulerBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && released)
        released(event->position().toPoint());
}

} // namespace kelmora
