#pragma once
// The editing engine of a document window. The window hands it the mouse and key events of its paint
// surface (in canvas pixels: the tile bitmap's coordinates) and of its anchor strips (in viewport
// pixels), and it routes them by the main window's tool mode: a tool of its table that holds the
// canvas (a paste being placed, a spline being re-edited) or owns the mode (the line and shape tools,
// the text tool) takes them; in the pointer and the item-selected modes a click selects and a press
// on a marker starts a handle drag. It also paints what lies over the canvas: the markers and the
// tools' previews, and the gridline anchors on the strips.

#include "edit/CanvasTool.h"
#include "edit/CanvasToolTable.h"
#include "shell/EditContext.h"
#include "edit/GridAnchors.h"
#include "edit/KeyboardEdits.h"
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
class InsertTool;
class PastePlacement;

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

    // Adds a canvas tool of the window (the editor makes the line and shape tools and the paste
    // placement itself). Returns the tool.
    CanvasTool& addTool(std::unique_ptr<CanvasTool> tool);
    // The line and shape tools, the paste placement and the handle editor (the panels call its
    // mirror, flip and quarter turns).
    InsertTool& insertTool() const { return *insertTool_; }
    PastePlacement& placement() const { return *placement_; }
    HandleEditor& handleEditor() const { return *handles_; }

    // The user picked a tool: the pointer (20), an insert tool, or an item-selected mode.
    void enterTool(int mode);
    EditState state() const { return state_; }
    // Whether the tool of the current mode has something in progress (a line or shape being drawn).
    bool toolBusy() const;

    // Paint-surface events in canvas pixels.
    void mousePress(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseMove(QPoint canvasPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void mouseRelease(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseDoubleClick(QPoint canvasPixel);
    // The window's key-down handler with the key event's text; true when the key was used. A key the
    // tools do not take as a key goes to them as typed text.
    bool keyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text = {});
    // A key was let go; the release of an arrow key (not an auto-repeat) ends a series of nudges.
    void keyRelease(int key, bool autoRepeat);
    // Whether the canvas gives this key a meaning of its own now (typing, a spline re-edit, a shape
    // being drawn, a picked gridline), so that a menu shortcut on the same key must leave it alone.
    bool claimsKey(int key, Qt::KeyboardModifiers modifiers) const;
    // Select All: every item; the mode follows the selection.
    bool selectAll();
    // Text committed by an input method (dead keys, compose sequences, other scripts).
    bool inputMethodCommit(const QString& text);
    // Markers, the area outline and the tools' previews, over the canvas (canvas pixels).
    void paintOverlay(QPainter& painter, QRect exposed);
    // The background around the canvas (canvas pixels beyond the tile): a thin outline of every item
    // that reaches off the page, and the overlay, so that the markers of such an item stay in view.
    void paintOffPage(QPainter& painter);
    // Whether a press on that background belongs to the canvas: on a marker, or on an item, while
    // no tool waits for its clicks there.
    bool claimsOffPagePress(QPoint canvasPixel);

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
    // The canvas's near end moved by `by` pixels: the gridlines of that direction move with it.
    void canvasShifted(Qt::Orientation orientation, int by);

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
    // The tool that takes the canvas events now; null in the pointer and item-selected modes.
    CanvasTool* activeTool() const;
    // Whether the mode is a tool mode: its events go to its tool, or nowhere while it has none.
    bool toolMode() const;
    void startAreaSelection(QPoint canvasPixel, Qt::KeyboardModifiers modifiers);
    MarkerSize markerSize() const;
    // The keys of the pointer and item-selected modes: arrows nudge, Escape and Delete or Backspace.
    bool selectionKey(int key, Qt::KeyboardModifiers modifiers);
    void eraseSelection();
    // A press in the idle state on an item's outline or body: the item is selected (when it was not)
    // and a move of the selection waits for the mouse to go a few pixels.
    void armBodyDrag(QPoint canvasPixel, Qt::KeyboardModifiers modifiers);
    // True while the armed move takes this mouse move (it may have started the drag).
    bool startBodyDrag(QPoint canvasPixel, Qt::MouseButtons buttons);

    EditContext& context_;
    CanvasEditorHooks hooks_;
    CanvasToolTable tools_;
    InsertTool* insertTool_ = nullptr;
    PastePlacement* placement_ = nullptr;
    std::unique_ptr<HandleEditor> handles_;
    std::unique_ptr<Selection> selection_;
    std::unique_ptr<GridAnchorEditor> anchors_;
    MarkerSet markers_;
    SelectionNudger nudger_{context_};
    EditState state_ = EditState::Idle;
    bool pressedIdle_ = false;      // a press in the idle state awaits its release
    bool ignoreUntilTimer_ = false; // after a double-click
    QPoint lastPress_;
    struct BodyDrag {
        bool armed = false;
        bool selectedAtPress = false;
        QPoint press;
    } bodyDrag_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kelmora
