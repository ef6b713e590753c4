#include "app/WheelNavigation.h"

#include "app/DocumentView.h"
#include "app/PaintSurface.h"
#include "app/ZoomSteps.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace kelmora {

namespace {

// One notch of a wheel is 120 units of angle (15 degrees).
constexpr int kNotch = 120;
// Pixels one line of wheel scrolling moves the canvas.
constexpr int kLinePixels = 20;

} // namespace

WheelNavigator::WheelNavigator(DocumentView& view, std::function<void(double)> zoomTo)
    : QObject(&view), view_(view), zoomTo_(std::move(zoomTo)) {
    // The canvas and its background first: a wheel event goes on to the parents only if they ignore it.
    for (QWidget* widget : {static_cast<QWidget*>(view.surface()), view.viewport(), static_cast<QWidget*>(&view)})
        widget->installEventFilter(this);
}

bool WheelNavigator::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Wheel || !widget || (widget != &view_ && !view_.isAncestorOf(widget)))
        return QObject::eventFilter(watched, event);
    auto* wheelEvent = static_cast<QWheelEvent*>(event);
    const QPoint at = widget->mapTo(&view_, wheelEvent->position().toPoint());
    const bool used = wheel(at, wheelEvent->angleDelta(), wheelEvent->pixelDelta(), wheelEvent->modifiers());
    // Taken or not, the wheel never goes on to scroll the main window's document area behind.
    wheelEvent->accept();
    return used;
}

bool WheelNavigator::wheel(QPoint at, QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) {
        zoomAngle_ += angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
        const int steps = zoomAngle_ / kNotch;
        zoomAngle_ -= steps * kNotch;
        if (steps != 0)
            zoomAround(at, steps);
        return true;
    }
    QPoint pixels;
    if (!pixelDelta.isNull()) {
        pixels = pixelDelta;
    } else {
        const int lines = QApplication::wheelScrollLines();
        pixels = QPoint(angleDelta.x() * lines * kLinePixels / kNotch, angleDelta.y() * lines * kLinePixels / kNotch);
    }
    // Shift turns the wheel sideways, unless the desktop has already done so.
    if ((modifiers & Qt::ShiftModifier) && pixels.x() == 0)
        pixels = QPoint(pixels.y(), 0);
    if (pixels.isNull())
        return false;
    scrollBy(-pixels);
    return true;
}

void WheelNavigator::scrollBy(QPoint pixels) {
    if (pixels.x() != 0 && view_.horizontalScrollBar()->isVisible())
        view_.horizontalScrollBar()->setValue(view_.horizontalScrollBar()->value() + pixels.x());
    if (pixels.y() != 0 && view_.verticalScrollBar()->isVisible())
        view_.verticalScrollBar()->setValue(view_.verticalScrollBar()->value() + pixels.y());
}

void WheelNavigator::zoomAround(QPoint at, int steps) {
    const double before = view_.zoom();
    double zoom = before;
    for (int i = 0; i < std::abs(steps); ++i)
        zoom = steps > 0 ? zoomInFrom(zoom) : zoomOutFrom(zoom);
    if (zoom == before)
        return;
    // The document point under the mouse, kept as a real number so that it lands exactly again.
    // (Canvas pixels are the screen's device pixels: zoom × pixel ratio per document unit.)
    const QPoint canvas = view_.canvasPixelAt(view_.surface()->mapFrom(&view_, at));
    const QPoint origin = view_.view().origin;
    const double canvasBefore = view_.view().zoom;
    const double docX = (canvas.x() + origin.x()) / canvasBefore;
    const double docY = (canvas.y() + origin.y()) / canvasBefore;
    zoomTo_(zoom);
    // Where that point is now, and the scroll that brings it back under the mouse.
    const QPoint newOrigin = view_.view().origin;
    const double canvasZoom = view_.view().zoom;
    const QPoint landed = view_.surface()->mapTo(
        &view_, view_.surfacePointOf(QPoint(static_cast<int>(std::lround(docX * canvasZoom)) - newOrigin.x(),
                                            static_cast<int>(std::lround(docY * canvasZoom)) - newOrigin.y())));
    scrollBy(landed - at);
}

} // namespace kelmora
