#pragma once
// The tools that take a document window's canvas events. The canvas editor keeps them in a table and
// routes the mouse and keys to the tool of the main window's mode (the line and shape tools, the text
// tool, …), or to a tool that holds the canvas whatever the mode (the placement of pasted items, a
// spline being re-edited). Each tool sees only its window's EditContext.
//
// Adding a tool: derive from CanvasTool, say which modes it owns, and add it to the window's editor
// with CanvasEditor::addTool (TSandbox does so for the program's tools).

#include "edit/Markers.h"

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

#include <functional>

namespace kelmora {

class CanvasTool {
public:
    virtual ~CanvasTool() = default;

    // Whether the canvas events of mode `mode` belong to this tool.
    virtual bool ownsMode(int mode) const = 0;
    // Whether the tool takes every canvas event whatever the mode, for as long as it says so.
    virtual bool holdsCanvas() const { return false; }

    // The user picked one of the tool's modes: start afresh.
    virtual void enterTool(int mode) = 0;
    // Another tool or mode was picked, or the window is about to change under the tool (a command,
    // a zoom): drop what is in progress.
    virtual void leaveTool() {}

    virtual void mousePress(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) = 0;
    virtual void mouseMove(QPoint canvasPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) = 0;
    virtual void mouseRelease(QPoint canvasPixel, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers) = 0;
    // True when the key was used.
    virtual bool keyPress(int key, Qt::KeyboardModifiers modifiers) = 0;
    // Text typed on the keyboard (the key event's text) or committed by an input method; true when
    // used. Only a tool that types text takes it.
    virtual bool typeText(const QString& text) { (void)text; return false; }
    // Whether every key goes to this tool before anything else acts on it (a caret is running).
    virtual bool takesKeys() const { return false; }
    // While it takes keys: whether a Ctrl key is the tool's too rather than a command's (Ctrl+V of a
    // text, say).
    virtual bool claimsControlKey(int key) const { (void)key; return false; }
    // Whether something is in progress that picking the same mode again would throw away (a line or
    // shape being drawn).
    virtual bool busy() const { return false; }
    // What the tool draws over the canvas (canvas pixels).
    virtual void paintOverlay(QPainter& painter, QRect exposed) { (void)painter, (void)exposed; }
};

// The handle drags that a press on a marker starts.
class HandleTool {
public:
    virtual ~HandleTool() = default;
    // Starts the drag the hit marker asks for; false when there is nothing to drag.
    virtual bool beginDrag(const MarkerHit& hit, QPoint canvasPixel, Qt::KeyboardModifiers modifiers) = 0;
    virtual void dragMove(QPoint canvasPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) = 0;
    // Ends the drag and commits it as one edit step.
    virtual void endDrag(QPoint canvasPixel, Qt::KeyboardModifiers modifiers) = 0;
    virtual bool dragging() const = 0;
    // The keyboard edits of splines and curves (Ctrl-A, Ctrl-D, Ctrl-I) and the like; true when used.
    virtual bool keyPress(int key, Qt::KeyboardModifiers modifiers) = 0;
    virtual void paintOverlay(QPainter& painter, QRect exposed) = 0;
    // The mouse moved over the canvas while no drag runs (the keys act at this place).
    virtual void mouseAt(QPoint) {}
    // Set by the editor: the selection changed outside a drag (a key or a panel command), so the
    // markers are built again.
    std::function<void()> selectionChanged;
};

} // namespace kelmora
