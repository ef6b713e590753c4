#pragma once
// The insert tools: mouse clicks on the canvas become a new line or shape. Each tool runs a small
// click sequence (a quick click, or a press held for 200 ms that makes the press the first click and
// the release the second), draws a live preview over a save-under copy of the canvas while the mouse
// moves, and at the last click appends the finished item to the document as one undo step, with the
// attributes of the current settings. The tool stays active for the next item.
//
// The same point sequence re-edits an open spline or curve (Ctrl-A): points are added after its last
// one and the item is replaced by the extended copy.

#include "core/ItemRecord.h"
#include "core/Modes.h"
#include "arrange/ItemSnap.h"
#include "edit/CanvasTool.h"
#include "edit/SaveUnder.h"

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <Qt>

#include <cstdint>
#include <functional>
#include <optional>

namespace kelmora {

class EditContext;

// The item kind a tool creates (0 for other modes).
std::int32_t kindOfTool(int mode);

// Milliseconds from any fixed start; the tests set their own.
using EditClock = std::function<std::int64_t()>;
EditClock steadyEditClock();

class InsertTool : public CanvasTool {
public:
    static constexpr std::int64_t kHoldMs = 200;

    explicit InsertTool(EditContext& context, EditClock clock = steadyEditClock());
    ~InsertTool() override;
    InsertTool(const InsertTool&) = delete;
    InsertTool& operator=(const InsertTool&) = delete;

    // The line and shape tools (98, 100..112, 199) and the re-edit modes of Ctrl-A; the tool holds
    // the canvas for as long as a re-edit runs.
    bool ownsMode(int mode) const override;
    bool holdsCanvas() const override { return reediting(); }
    bool busy() const override { return active(); }
    // Another mode was picked: a creation or re-edit in progress is dropped and its preview erased.
    void leaveTool() override { enterTool(modes::None); }
    // The user picked a tool: 98 and 100..199 start it afresh (a creation in progress is dropped and
    // the window repainted); every other mode leaves the canvas idle. Tools 109 and 111 draw the last
    // open-or-closed shape chosen for splines and curves (`polystate`, `bpolystate`), 110 and 112 solids.
    void enterTool(int mode) override;
    // The tool mode in effect (0 when idle).
    int tool() const { return tool_; }
    // A creation (or a re-edit) is in progress: at least one click has been taken.
    bool active() const { return clickCount_ > 0; }
    // Whether mouse events on the canvas belong to this tool.
    bool engaged() const { return tool_ != 0; }

    // Mouse events on the canvas, in canvas pixels; the tool converts and snaps them. A press with
    // Ctrl abandons the creation (the editor starts an area selection instead).
    void mousePress(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    void mouseMove(QPoint canvasPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void mouseRelease(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    // Backspace, Enter, C and Esc while a creation is in progress; true when the key was used.
    bool keyPress(int key, Qt::KeyboardModifiers modifiers) override;
    // Previews are drawn on the canvas itself, over their save-under copies; the overlay shows the
    // guide lines of a point snapped to another item.
    void paintOverlay(QPainter& painter, QRect exposed) override;
    // The hold timer fired (200 ms after the press). The tool also checks its clock on the next
    // mouse event, so a late timer changes nothing.
    void holdTimeout();
    // Drops a creation in progress without an item and erases its preview (the tool stays).
    void cancel();

    // Ctrl-A: the one selected item, an open spline or curve with more than one point, gets more
    // points after its last one. `mouse` is the current mouse position on the canvas. False when the
    // conditions are not met.
    bool extendSelected(QPoint mouse);
    bool reediting() const { return reedit_.has_value(); }

    // State for the guidance panel and the tests.
    int clickCount() const { return clickCount_; }
    const PointList& pendingPoints() const { return pending_; }
    // The canvas area the preview covers now (empty when none).
    QRect previewRect() const { return preview_.rect(); }

    // Called with each finished item (the guidance panel shows the kind's page).
    std::function<void(const itemRec_t&)> onCreated;

private:
    struct Reedit {
        itemRec_t* item = nullptr;
        std::int32_t kind = 0;
        std::int32_t lineColor = 0;
        std::int32_t fillColor = 0;
        std::int32_t shapeStyle = 0;
        double outlineWidth = 0.0;
        double curveTension = 0.0;
    };

    Point snapped(Point doc) const;
    void fireHold();
    void checkHold();
    void click(Point at, Qt::KeyboardModifiers modifiers);
    void clickLine(Point at);
    void clickCentred(Point at);
    void clickPointList(Point at, Qt::KeyboardModifiers modifiers);
    void trackMouse(Point at);
    void restartPending(Point at);
    void setFloating(Point at);
    // The second click of a triangle, rectangle or ellipse: the point stays and a new one follows the mouse.
    void fixSecondPoint(Point at);
    void recomputeCurve(std::int32_t shapeStyle);
    std::int32_t toolShapeStyle() const;
    bool splineFamily() const;
    bool curveFamily() const;

    // Previews.
    void erasePreview();
    void drawPreview();
    // The status-bar hint of the gesture the tool waits for, or none.
    void showGestureHint();
    void drawLinePreview(Point end, Point mouse);
    void drawGuide(Point from, Point to);
    void showRect(QRect rect);

    // Finishing.
    void finish(std::int32_t shapeStyle);
    void finishReedit();
    void abandon();
    void abandonReedit(bool deleteItem);
    void resetCreation();

    EditContext& context_;
    EditClock clock_;
    int tool_ = 0;
    int clickCount_ = 0;
    bool hintShown_ = false;
    Point firstClick_;
    Point secondClick_;
    Point pressPoint_;
    Point lastMouse_;
    Point mouse_;
    bool haveMouse_ = false;
    PointList pending_;
    bool ignoreUntilPress_ = false;
    bool holdArmed_ = false;
    std::int64_t pressTime_ = 0;
    QTimer holdTimer_; // Timer1: a press held still becomes the first click
    SaveUnder preview_;
    SaveUnder guide_;
    // Where the last snapped point met another item's edge or centre: the guide lines of the overlay.
    mutable SnapGuides itemGuides_;
    std::optional<Reedit> reedit_;
};

} // namespace kelmora
