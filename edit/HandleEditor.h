#pragma once
// Handle editing: a press on a marker of the selection lifts the selected items (they are replaced by
// copies in a new undo step, which also remembers their geometry at the press), every mouse move
// recomputes them from those start values, and the release commits the change. While the mouse moves
// only the area under the lifted items is restored from a background captured at the press and the
// items are painted over it, so a drag costs the same in a document of any size.
//
// Also the edits of the selection that panels and keys ask for: mirror, flip, quarter turns, Delete,
// and deleting (Ctrl-D) or inserting (Ctrl-I) a point of a spline or curve.

#include "core/ItemRecord.h"
#include "arrange/ItemSnap.h"
#include "edit/CanvasTool.h"
#include "shell/EditContext.h"
#include "edit/SaveUnder.h"

#include <QPoint>
#include <QRect>
#include <Qt>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kelmora {

class EditContext;
class InsertTool;

class HandleEditor : public HandleTool {
public:
    // `insertTool` runs the point sequence of a Ctrl-A re-edit; it may be null (no Ctrl-A).
    explicit HandleEditor(EditContext& context, InsertTool* insertTool = nullptr);
    ~HandleEditor() override;
    HandleEditor(const HandleEditor&) = delete;
    HandleEditor& operator=(const HandleEditor&) = delete;

    void setInsertTool(InsertTool* tool) { insertTool_ = tool; }

    // A press on a marker of the selection: `markerCode` is the code the hit test passes on, `canvas`
    // the press in canvas pixels. Lifts the selection (one undo step) and captures the background.
    // False when nothing is selected.
    bool begin(int markerCode, QPoint canvas);
    // A mouse move during the drag (canvas pixels; moves outside the canvas count too).
    void move(QPoint canvas);
    // The release: the last step at `canvas`, then the items are finished (stars regular again,
    // ellipses normalised, point lists committed) and the window repainted.
    void commit(QPoint canvas);
    bool active() const { return active_; }

    // The editor's interface to the same.
    bool beginDrag(const MarkerHit& hit, QPoint canvasPixel, Qt::KeyboardModifiers modifiers) override;
    void dragMove(QPoint canvasPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void endDrag(QPoint canvasPixel, Qt::KeyboardModifiers modifiers) override;
    bool dragging() const override { return active_; }
    // Ctrl-A, Ctrl-D and Ctrl-I at the last mouse position. True when used.
    bool keyPress(int key, Qt::KeyboardModifiers modifiers) override;
    // The lifted items are drawn on the canvas itself: nothing to add here.
    void paintOverlay(QPainter& painter, QRect exposed) override;
    // Where the mouse is over the canvas while no drag is in progress (the keys act there).
    void mouseAt(QPoint canvasPixel) override { mouse_ = canvasPixel; }
    // The code that holds for the whole drag (3 or 7 moves the whole selection, 500 turns a group).
    int dragCode() const { return dragCode_; }

    // "Mirror", "Flip" and the two "Rotate" buttons: one undo step over the selection. False when
    // nothing is selected.
    bool transformSelection(SelectionTransform transform);
    // Delete key: the selection is cut into the history; false when nothing was selected.
    bool deleteSelection();
    // Ctrl-D: deletes the point of the one selected spline or curve whose marker lies under `canvas`.
    bool deletePointAt(QPoint canvas);
    // Ctrl-I: inserts a point into the one selected spline or curve, on the segment nearest `canvas`.
    bool insertPointAt(QPoint canvas);

    // Mirror, flip or turn of a picture that belongs to no group: the picture panel's own rule (its
    // mirror and flip signs, source corners and quarter turn). Unset, such pictures stay as they are.
    std::function<void(itemRec_t& picture, SelectionTransform transform)> transformPicture;

    // The canvas area restored and repainted by the last move (for tests and benchmarks).
    QRect lastMoveRect() const { return lastMoveRect_; }

private:
    struct Lifted {
        itemRec_t* item = nullptr;
        QRect area; // canvas pixels the item covers now
    };

    Point docOf(QPoint canvas) const;
    Point snapped(Point doc) const;
    void step(QPoint canvas);
    void applyStep(itemRec_t& item, QPoint canvas);
    void updateBox(itemRec_t& item) const;
    QRect itemArea(const itemRec_t& item) const;
    void captureBackground();
    int markerHalf() const;
    void finishEdit();
    // Replaces the one selected spline or curve by a copy as an undo step, lets `change` edit the copy's
    // points, brings its curve controls, defining points and box along and ends the edit.
    bool editPointList(const std::function<void(PointList&)>& change);
    // The width of a text's widest line in document units: its box is never dragged shorter.
    int widestLine(const itemRec_t& text) const;
    // The dotted guides of the drag: a preset line's constrained end to the mouse, an arc's radii,
    // a curve's polygon, a text's box.
    void collectGuides(const itemRec_t& item);
    QRect drawGuides();
    // Snapping to items while the selection moves: the shift that brings the moved box's nearest edge
    // or centre onto another item's (itemShift_), where that is nearer than the grid's snap, with its
    // guide lines across the page. A dragged corner or end snaps the same way in snappedHandle(),
    // which leaves its guides in handleGuides_.
    bool isMoveDrag() const;
    void snapToItems(Point raw);
    Point snappedHandle(Point doc) const;

    EditContext& context_;
    InsertTool* insertTool_ = nullptr;
    QPoint mouse_;
    bool active_ = false;
    int dragCode_ = 0;
    int singleKind_ = 0; // the kind of the one lifted item, 0 when several
    int textMinLength_ = 0;
    QPoint originCanvas_;
    Point originDoc_;
    const itemRec_t* gridlines_ = nullptr;
    std::vector<std::pair<Point, Point>> guides_;
    QRect guideRect_;
    std::vector<Lifted> lifted_;
    bool snapItems_ = false;
    SnapTargets itemTargets_;
    Rect startBox_;
    Point itemShift_;
    mutable SnapGuides handleGuides_;
    SaveUnder background_;
    QRect lastMoveRect_;
};

} // namespace kelmora
