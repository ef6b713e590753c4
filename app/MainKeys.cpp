// The main window's keyboard hook: keys go to the active document before any widget sees them, and a
// key the canvas gives a meaning of its own outranks a menu shortcut on the same key.

#include "app/MainWindow.h"
#include "app/Sandbox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kelmora {

namespace {

// Keys typed into the main window's own fields stay there, and so do the arrow keys of its slider.
bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || widget->inherits("QAbstractSpinBox") ||
           widget->inherits("QComboBox") || widget->inherits("QTextEdit") || widget->inherits("QAbstractSlider");
}

} // namespace

bool TForm1::canvasKeyBeforeShortcut(QObject* watched, QKeyEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || isTextField(widget))
        return false;
    TSandbox* window = activeDocument();
    if (!window)
        return false;
    if (event->type() == QEvent::KeyRelease) {
        window->forwardCanvasKeyRelease(event);
        return false;
    }
    // An accepted shortcut override makes Qt deliver the key as a key press instead of firing the
    // shortcut; the press then reaches the canvas below.
    if (!window->canvasClaimsKey(event))
        return false;
    event->accept();
    return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease)
        return canvasKeyBeforeShortcut(watched, static_cast<QKeyEvent*>(event));
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // The canvas's own key events reach the document through the canvas itself.
    if (!widget || widget->window() != this || isTextField(widget) || widget->inherits("kelmora::PaintSurface"))
        return QMainWindow::eventFilter(watched, event);
    TSandbox* window = activeDocument();
    if (window && window->forwardCanvasKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kelmora
