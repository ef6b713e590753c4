/*
 * Shows the canvas tile on a widget and hands mouse, key and input-method events to callbacks set
 * by the editing code, converting between logical and canvas pixels with ratio_. Painting copies
 * the exposed part of the tile and then runs paintOverlay with a painter scaled to canvas pixels.
 * Mouse positions are multiplied by ratio_ before they reach `mouse`. When the screen's ratio no
 * longer matches ratio_, the change is reported once through pixelRatioChanged on a zero-delay
 * timer. The owner must then redraw the tile and call setPixelRatio.
 */
#include "app/PaintSurface.h"

#include "render/PaintPipeline.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace kelmora {

namespace {

constexpr QRgb kOutsideTile = 0xFFA0A0A0; // the viewport's background

} // namespace

PaintSurface::PaintSurface(const CanvasTile& tile, QWidget* parent) : QWidget(parent), tile_(tile) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
}

void PaintSurface::setPixelRatio(double ratio) {
    // A zero, negative, NaN or infinite ratio falls back to 1, so the divisions below never divide
    // by zero.
    ratio_ = ratio > 0.0 && std::isfinite(ratio) ? ratio : 1.0;
}

double PaintSurface::screenPixelRatio() const {
    const double ratio = devicePixelRatioF();
    return ratio > 0.0 && std::isfinite(ratio) ? ratio : 1.0;
}

// floor rather than truncation keeps negative positions right: at ratio 2, canvas (3, -1) gives
// logical (1, -1), not (1, 0).
QPoint PaintSurface::toLogical(QPoint canvasPixel) const {
    return {int(std::floor(canvasPixel.x() / ratio_)), int(std::floor(canvasPixel.y() / ratio_))};
}

QRect PaintSurface::logicalRect(const QRect& canvasRect) const {
    if (canvasRect.isEmpty())
        return {};
    if (ratio_ == 1.0)
        return canvasRect;
    const QRectF r(canvasRect.x() / ratio_, canvasRect.y() / ratio_, canvasRect.width() / ratio_,
                   canvasRect.height() / ratio_);
    // toAlignedRect rounds outwards: canvas x 3, width 2 at ratio 2 is 1.5 to 2.5, which becomes
    // logical x 1, width 2, so every partly covered pixel is repainted.
    return r.toAlignedRect();
}

QRect PaintSurface::canvasRect(const QRect& logicalRect) const {
    if (ratio_ == 1.0)
        return logicalRect;
    const QRectF r(logicalRect.x() * ratio_, logicalRect.y() * ratio_, logicalRect.width() * ratio_,
                   logicalRect.height() * ratio_);
    // Rounds outwards as well: at ratio 1.5, logical x 1, width 1 is 1.5 to 3, which becomes
    // canvas x 1, width 2.
    return r.toAlignedRect();
}

void PaintSurface::toCanvasPixels(QPainter& painter) const {
    if (ratio_ != 1.0)
        painter.scale(1.0 / ratio_, 1.0 / ratio_);
}

void PaintSurface::showCanvas(const QRect& canvasRect) {
    update(logicalRect(canvasRect));
}

bool PaintSurface::event(QEvent* event) {
    // Qt tells a widget that its window went to another screen; a change of the ratio on the same
    // screen shows in the next paint (checkPixelRatio there).
    if (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        || event->type() == QEvent::DevicePixelRatioChange
#endif
    )
        checkPixelRatio();
    return QWidget::event(event);
}

void PaintSurface::checkPixelRatio() {
    // The report is skipped when nothing changed, when one is already queued, or when nobody
    // listens, so repeated paints queue at most one report.
    if (screenPixelRatio() == ratio_ || ratioCheckPending_ || !pixelRatioChanged)
        return;
    // Not inside the event or the paint that noticed it: the view lays itself out anew.
    ratioCheckPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // The ratio is checked again when the timer fires, because the owner may already have
        // called setPixelRatio in the meantime.
        ratioCheckPending_ = false;
        if (screenPixelRatio() != ratio_ && pixelRatioChanged)
            pixelRatioChanged();
    });
}

void PaintSurface::paintEvent(QPaintEvent* event) {
    checkPixelRatio();
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (ratio_ == 1.0) {
        // At ratio 1, logical and canvas pixels are the same, so the exposed rectangle is also the
        // source rectangle.
        painter.drawImage(exposed.topLeft(), tile_.image, exposed);
    } else {
        // The tile's pixels land one for one on the screen's: the source is the canvas rectangle under
        // the exposed one, the target that rectangle in logical pixels.
        painter.fillRect(exposed, QColor::fromRgb(kOutsideTile));
        const QRect source = canvasRect(exposed) & tile_.image.rect();
        if (!source.isEmpty()) {
            const QRectF target(source.x() / ratio_, source.y() / ratio_, source.width() / ratio_,
                                source.height() / ratio_);
            painter.drawImage(target, tile_.image, source);
        }
    }
    if (paintOverlay) {
        painter.save();
        toCanvasPixels(painter);
        // The overlay receives the exposed area in canvas pixels, matching the scaled painter.
        paintOverlay(painter, canvasRect(exposed));
        painter.restore();
    }
}

void PaintSurface::forwardAt(QMouseEvent* event, QPointF at) {
    if (!mouse)
        return;
    // The original event is passed on when no conversion is needed; otherwise a copy carries the
    // canvas position, keeping the scene and global positions as they were.
    if (ratio_ == 1.0 && at == event->position()) {
        mouse(event);
        return;
    }
    QMouseEvent moved(event->type(), toCanvas(at), event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    mouse(&moved);
}

void PaintSurface::forward(QMouseEvent* event) {
    forwardAt(event, event->position());
}

void PaintSurface::mousePressEvent(QMouseEvent* event) {
    // Taking focus on a press makes the following key and input-method events arrive here.
    setFocus(Qt::MouseFocusReason);
    forward(event);
}

void PaintSurface::mouseMoveEvent(QMouseEvent* event) {
    forward(event);
}

void PaintSurface::mouseReleaseEvent(QMouseEvent* event) {
    forward(event);
}

void PaintSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    forward(event);
}

void PaintSurface::keyPressEvent(QKeyEvent* event) {
    // Keys that the callback does not take, or all keys when there is no callback, go to QWidget's
    // default handling.
    if (!key || !key(event))
        QWidget::keyPressEvent(event);
}

void PaintSurface::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && commitText)
        commitText(event->commitString());
    // The event is accepted even when nothing is committed or no callback is set.
    event->accept();
}

QVariant PaintSurface::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The input method's window follows the canvas; the caret itself is the text tool's.
    if (query == Qt::ImEnabled)
        return true;
    return QWidget::inputMethodQuery(query);
}

} // namespace kelmora
