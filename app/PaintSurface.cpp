#include "app/PaintSurface.h"

#include "render/PaintPipeline.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kelmora {

PaintSurface::PaintSurface(const CanvasTile& tile, QWidget* parent) : QWidget(parent), tile_(tile) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
}

void PaintSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.drawImage(exposed.topLeft(), tile_.image, exposed);
    if (paintOverlay)
        paintOverlay(painter, exposed);
}

void PaintSurface::forward(QMouseEvent* event) {
    if (mouse)
        mouse(event);
}

void PaintSurface::mousePressEvent(QMouseEvent* event) {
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
    if (!key || !key(event))
        QWidget::keyPressEvent(event);
}

void PaintSurface::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && commitText)
        commitText(event->commitString());
    event->accept();
}

QVariant PaintSurface::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The input method's window follows the canvas; the caret itself is the text tool's.
    if (query == Qt::ImEnabled)
        return true;
    return QWidget::inputMethodQuery(query);
}

} // namespace kelmora
