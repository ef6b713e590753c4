#pragma once
// The editing engine of a document window. The window hands it the mouse and key events of its paint
// surface (in canvas pixels: the tile bitmap's coordinates) and of its anchor strips (in viewport
// pixels), and it routes them by the main window's tool mode: the insert tools take the tool modes,
// the pointer and the item-selected modes select, and a press on a marker starts a handle drag. It
// also paints what lies over the canvas: the markers and the tools' previews, and the gridline
// anchors on the strips.

#include "edit/EditContext.h"
#include "edit/GridAnchors.h"
#include "edit/Markers.h"
#include "edit/Selection.h"

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <Qt>

#include <functional>
#include <memory>

namespace kelmora {

class HandleEditor;

// A tool that takes the canvas's mouse and keys while the main window's mode is one of its own: the
// insert tools (line, shapes, text).
class CanvasTool {
public:
    virtual ~CanvasTool() = default;
    // The user picked tool `mode` (98, 100–112, 199, 300): start afresh.
    virtual void enterTool(int mode) = 0;
    virtual void mousePress(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) = 0;
    virtual void mouseMove(QPoint canvasPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) = 0;
    virtual void mouseRelease(QPoint canvasPixel, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers) = 0;
    // True when the key was used.
    virtual bool keyPress(int key, Qt::KeyboardModifiers modifiers) = 0;
    virtual void paintOverlay(QPainter& painter, QRect exposed) = 0;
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

// What the window asks the main window or other panels to do.
struct CanvasEditorHooks {
    // A double-click on a single selected text: start typing in it.
    std::function<void(itemRec_t&)> startTextEditing;
    // A double-click on a picture: it is now the only selected item; open its fine-tune frame.
    std::function<void(itemRec_t&)> openPictureFineTune;
};

class CanvasEditor {
public:
    explicit CanvasEditor(EditContext& context, CanvasEditorHooks hooks = {});
    ~CanvasEditor();
    CanvasEditor(const CanvasEditor&) = delete;
    CanvasEditor& operator=(const CanvasEditor&) = delete;

    // The tools that plug in (the window creates them with this editor's context).
    void setInsertTool(std::unique_ptr<CanvasTool> tool);
    void setHandleTool(std::unique_ptr<HandleTool> tool);
    CanvasTool* insertTool() const { return insertTool_.get(); }
    HandleTool* handleTool() const { return handleTool_.get(); }
    // The handle editor (made by default): the panels call its mirror, flip and quarter turns.
    HandleEditor* handleEditor() const;

    // The user picked a tool: the pointer (20), an insert tool, or an item-selected mode.
    void enterTool(int mode);
    EditState state() const { return state_; }

    // Paint-surface events in canvas pixels.
    void mousePress(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseMove(QPoint canvasPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void mouseRelease(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseDoubleClick(QPoint canvasPixel);
    // The window's key-down handler; true when the key was used.
    bool keyPress(int key, Qt::KeyboardModifiers modifiers);
    // Markers, the area outline and the tools' previews, over the canvas (canvas pixels).
    void paintOverlay(QPainter& painter, QRect exposed);

    // Anchor-strip events in viewport pixels (the strip of x anchors along the top, of y anchors
    // along the left).
    void stripMousePress(QPoint viewportPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void stripMouseMove(QPoint viewportPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void stripMouseRelease(QPoint viewportPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void stripMouseLeave();
    // The anchors along the rulers (viewport pixels).
    void paintStrips(QPainter& painter, QRect exposed);

    // The canvas was made wider (Horizontal) or taller from its far ruler end: gridlines are added
    // at the grid density out to the new edge.
    void canvasGrown(Qt::Orientation orientation);

    // The selection changed from elsewhere (a panel, undo, paste): rebuild the markers.
    void refreshMarkers();
    // The window repainted in full or zoomed: the markers follow the new view.
    void viewChanged() { refreshMarkers(); }

    MarkerSet& markers() { return markers_; }
    Selection& selection() { return *selection_; }
    GridAnchorEditor& anchors() { return *anchors_; }
    // The last selection area's canvas rectangle (for copying a canvas area to the clipboard).
    QRect lastAreaRect() const { return selection_->lastAreaRect(); }
    void clearLastArea() { selection_->clearLastArea(); }

private:
    bool insertMode() const;
    void startAreaSelection(QPoint canvasPixel, Qt::KeyboardModifiers modifiers);
    MarkerSize markerSize() const;

    EditContext& context_;
    CanvasEditorHooks hooks_;
    std::unique_ptr<CanvasTool> insertTool_;
    std::unique_ptr<HandleTool> handleTool_;
    std::unique_ptr<Selection> selection_;
    std::unique_ptr<GridAnchorEditor> anchors_;
    MarkerSet markers_;
    EditState state_ = EditState::Idle;
    bool pressedIdle_ = false;      // a press in the idle state awaits its release
    bool ignoreUntilTimer_ = false; // after a double-click
    QPoint lastPress_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Whether the main window's mode is one of the insert tools' (line, shapes, text).
bool isInsertToolMode(int mode);

} // namespace kelmora
