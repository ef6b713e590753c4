// The main window's keyboard hook: keys go to the active document before any widget sees them, and a
// key the canvas gives a meaning of its own outranks a menu shortcut on the same key.

#include "app/DocumentView.h"
#include "app/MainWindow.h"
#include "app/PaintSurface.h"
#include "app/Sandbox.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace kelmora {

namespace {

bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || widget->inherits("QAbstractSpinBox") ||
           widget->inherits("QTextEdit");
}

// Keys typed into the main window's own fields stay there, and so do the arrow keys of its lists and
// slider, except while a text is typed on the canvas: a side panel list keeps the focus after a choice,
// and the next keys are meant for the text, not for the list. A key a field does not use (Escape in a
// line edit) goes on to the field's parents; it is still the field's key and must not reach the canvas
// from there, where Escape would end the selection, and the panel with the field, and leave the
// keyboard on a toolbar button.
bool keepsKeys(const QWidget* widget, const TSandbox* window) {
    if (isTextField(widget))
        return true;
    if (const QWidget* focus = QApplication::focusWidget(); focus && isTextField(focus) && widget->isAncestorOf(focus))
        return true;
    const bool typing = window && window->openText();
    if (const auto* list = qobject_cast<const QComboBox*>(widget))
        return list->isEditable() || !typing;
    return widget->inherits("QAbstractSlider") && !typing;
}

} // namespace

bool TForm1::canvasKeyBeforeShortcut(QObject* watched, QKeyEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    TSandbox* window = activeDocument();
    if (!widget || widget->window() != this || keepsKeys(widget, window))
        return false;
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
    TSandbox* window = activeDocument();
    // The canvas's own key events reach the document through the canvas itself.
    if (!widget || widget->window() != this || keepsKeys(widget, window) ||
        widget->inherits("kelmora::PaintSurface"))
        return QMainWindow::eventFilter(watched, event);
    if (window && window->forwardCanvasKey(static_cast<QKeyEvent*>(event))) {
        // The keyboard goes back to the canvas with the text, so that an input method's commits follow.
        if (window->openText())
            window->documentView().surface()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kelmora
