/*
 * Drives the drawing of new lines and shapes from mouse presses, holds, releases and keys, and the
 * extending of an existing open spline or curve by further points. Mouse events are snapped and
 * passed to click(), which moves each tool through its own sequence; clickCount_ counts placed
 * points, and pending_ holds the node list for point-by-point tools with its last node floating
 * under the mouse. Every change redraws a preview by restoring the canvas pixels saved under the
 * old preview and guide, then saving and painting again. finish() or finishReedit() writes the
 * result into the document, and resetCreation() clears the drawing state afterwards.
 */
#include "edit/InsertTools.h"

#include "arrange/SelectionArrange.h"

#include "guidance/GuidancePages.h"

#include "core/Clipboard.h"
#include "core/ListEditing.h"
#include "core/ItemKinds.h"
#include "core/ListQueries.h"
#include "shell/EditContext.h"
#include "edit/GestureHints.h"
#include "edit/GridSnap.h"
#include "edit/InsertToolsGeometry.h"
#include "guidance/GuidancePages.h"
#include "render/Colour.h"
#include "settings/QtText.h"
#include "render/ItemPainters.h"
#include "render/PaintPipeline.h"
#include "render/ShapeGeometry.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <chrono>

namespace kelmora {

namespace {

// These tools keep their nodes in pending_ while drawing; the centred tools and the line keep only
// firstClick_ and secondClick_ until finish builds the item.
bool usesPendingPoints(int tool) {
    switch (tool) {
    case modes::TriangleTool:
    case modes::SquareTool:
    case modes::RectangleTool:
    case modes::EllipseTool:
    case modes::SplineTool:
    case modes::SolidTool:
    case modes::CurveTool:
    case modes::OblongTool:
    case modes::ReeditSpline:
    case modes::ReeditCurve:
        return true;
    default:
        return false;
    }
}

// Each node's start fields are set equal to its current vertex and handles, so a stored item
// begins with both sets matching.
void commitNodes(PointList& nodes) {
    for (PointNode& node : nodes) {
        node.vertexStart = node.vertex;
        node.handleOutStart = node.handleOut;
        node.handleInStart = node.handleIn;
    }
}

} // namespace

std::int32_t kindOfTool(int mode) {
    // Several modes share a kind: spline, solid and spline re-edit make splines; curve, oblong and
    // curve re-edit make curves. Any other mode gives 0.
    switch (mode) {
    case modes::LineTool:
        return ikLine;
    case modes::TriangleTool:
        return ikTriangle;
    case modes::SquareTool:
        return ikSquare;
    case modes::RectangleTool:
        return ikRectangle;
    case modes::CircleTool:
        return ikCircle;
    case modes::EllipseTool:
        return ikEllipse;
    case modes::StarTool:
        return ikStar;
    case modes::PieTool:
        return ikPie;
    case modes::ArcTool:
        return ikArc;
    case modes::SplineTool:
    case modes::SolidTool:
    case modes::ReeditSpline:
        return ikSpline;
    case modes::CurveTool:
    case modes::OblongTool:
    case modes::ReeditCurve:
        return ikCurve;
    case modes::PolygonTool:
        return ikPolygon;
    default:
        return 0;
    }
}

EditClock steadyEditClock() {
    // Milliseconds on the steady clock, which does not jump with wall-clock changes; only
    // differences between readings are used.
    return [] {
        return std::int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count());
    };
}

InsertTool::InsertTool(EditContext& context, EditClock clock) : context_(context), clock_(std::move(clock)) {
    // Single-shot: a press held for kHoldMs fires holdTimeout once.
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(int(kHoldMs));
    holdTimer_.callOnTimeout([this] { holdTimeout(); });
}

InsertTool::~InsertTool() = default;

// ---------------------------------------------------------------------------------------------
// Entering, pressing, holding

bool InsertTool::ownsMode(int mode) const {
    // Besides the line and shape tools, the two re-edit modes are owned here.
    return isLineOrShapeTool(mode) || mode == modes::ReeditSpline || mode == modes::ReeditCurve;
}

void InsertTool::enterTool(int mode) {
    // The re-edit sets its own mode; the main window reports it back here.
    if (reedit_ && (mode == modes::ReeditSpline || mode == modes::ReeditCurve))
        return;
    // Switching to any other mode during a re-edit drops the re-edit without deleting the item.
    if (reedit_)
        abandonReedit(false);
    // Read before resetCreation discards the saved preview, to know whether drawn pixels still
    // need a full repaint.
    const bool hadPreview = preview_.holds() || guide_.holds();
    resetCreation();
    ignoreUntilPress_ = false;
    if (isLineOrShapeTool(mode)) {
        tool_ = mode;
        // Entering a shape tool removes the selection markers with a full repaint.
        if (mode != modes::LineTool || hadPreview)
            context_.repaintAll();
    } else {
        // tool_ 0 matches no case in click(), so clicks then place nothing.
        tool_ = 0;
        if (hadPreview)
            context_.repaintAll();
    }
}

Point InsertTool::snapped(Point doc) const {
    const ItemList& document = const_cast<EditContext&>(context_).document();
    // Grid snapping comes first; with item snapping on, the grid result may then be pulled toward
    // another item, and guides records the lines used.
    Point at = snapPoint(document, doc, context_.view().zoom);
    SnapGuides guides;
    if (context_.params().state.snapItems)
        at = snapPointToItems(document, itemSnapTargets(document, false), doc, at, context_.view().screenZoom(),
                              guides); // a reach in screen pixels
    // The overlay is repainted only when the guides change, not on every mouse move.
    if (guides != itemGuides_) {
        itemGuides_ = guides;
        const_cast<EditContext&>(context_).updateOverlay();
    }
    return at;
}

void InsertTool::mousePress(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (!engaged() || button != Qt::LeftButton)
        return;
    if (modifiers & Qt::ControlModifier) {
        // The press starts an area selection; whatever was being drawn is lost.
        if (reedit_)
            abandonReedit(false);
        else if (active())
            cancel();
        return;
    }
    ignoreUntilPress_ = false;
    // Once the first point is placed, presses add nothing; later points are taken on release.
    if (clickCount_ > 0)
        return;
    // The press point is remembered: a hold uses it as the first point, and point-list tools start
    // from it on the first click rather than from the release point.
    pressPoint_ = snapped(context_.toDocument(canvasPixel));
    pressTime_ = clock_();
    holdArmed_ = true;
    // If the button stays down kHoldMs the first point is placed without waiting for the release.
    holdTimer_.start();
}

void InsertTool::checkHold() {
    // Polled from move and release, so a hold is recognised even before the timer fires; fireHold
    // disarms at once, so it can fire only once per press.
    if (holdArmed_ && clock_() - pressTime_ >= kHoldMs)
        fireHold();
}

void InsertTool::holdTimeout() {
    if (holdArmed_)
        fireHold();
}

void InsertTool::fireHold() {
    holdArmed_ = false;
    holdTimer_.stop();
    // A hold after Escape, or with points already placed, starts nothing.
    if (ignoreUntilPress_ || clickCount_ != 0)
        return;
    // Point-list tools start pending_ with the press point and a floating copy; the others only
    // remember the first point.
    if (usesPendingPoints(tool_))
        restartPending(pressPoint_);
    else
        firstClick_ = pressPoint_;
    // With clickCount_ already 1, the following release counts as the next point, so press, hold
    // and drag draws a line in one gesture.
    clickCount_ = 1;
    showGestureHint();
}

void InsertTool::mouseMove(QPoint canvasPixel, Qt::MouseButtons, Qt::KeyboardModifiers) {
    if (!engaged())
        return;
    // The hold is checked first, so a move past the hold time places the first point and the same
    // move already tracks it.
    checkHold();
    // After Escape, moves are ignored until the next press.
    if (ignoreUntilPress_)
        return;
    const Point at = snapped(context_.toDocument(canvasPixel));
    // mouse_ keeps the latest snapped position for the previews of tools that do not track through
    // pending_.
    mouse_ = at;
    haveMouse_ = true;
    if (clickCount_ > 0)
        trackMouse(at);
}

void InsertTool::mouseRelease(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (!engaged() || button != Qt::LeftButton)
        return;
    checkHold();
    // The release always disarms the hold, whether or not it fired.
    holdArmed_ = false;
    holdTimer_.stop();
    if (ignoreUntilPress_)
        return;
    click(snapped(context_.toDocument(canvasPixel)), modifiers);
}

void InsertTool::paintOverlay(QPainter& painter, QRect) {
    if (!engaged())
        return;
    // Only the dotted snap guides are painted on the overlay; the shape preview lives on the
    // canvas tile.
    painter.save();
    painter.setPen(QPen(toQColor(kGuideColour), context_.view().screenPixels(1), Qt::DotLine));
    for (const auto& [from, to] : guideLines(itemGuides_, pageBoxOf(context_.document())))
        painter.drawLine(context_.toCanvas(from), context_.toCanvas(to));
    painter.restore();
}

// ---------------------------------------------------------------------------------------------
// The click sequences

void InsertTool::restartPending(Point at) {
    // Two nodes at one point: the first is fixed and the second floats with the mouse; lastMouse_
    // is what Backspace later moves the floating node back to.
    pending_ = {nodeAt(at), nodeAt(at)};
    lastMouse_ = at;
}

void InsertTool::setFloating(Point at) {
    // The last node is always the floating one; with pending_ empty nothing changes.
    if (!pending_.empty())
        pending_.back() = nodeAt(at);
}

void InsertTool::fixSecondPoint(Point at) {
    // The floating node takes its final place and a new floating node is appended, so two nodes
    // become three, the last two equal until the mouse moves.
    setFloating(at);
    pending_.push_back(nodeAt(at));
    clickCount_ = 2;
    drawPreview();
}

std::int32_t InsertTool::toolShapeStyle() const {
    const currentState_t& state = context_.params().state;
    // Style 2 for the triangle, square, rectangle, solid and oblong tools; splines and curves
    // close with style 1 only when their state says so, and a re-edit keeps the item's own style.
    switch (tool_) {
    case modes::TriangleTool:
    case modes::SquareTool:
    case modes::RectangleTool:
    case modes::SolidTool:
    case modes::OblongTool:
        return 2;
    case modes::SplineTool:
        return state.polystate == 1 ? 1 : 0;
    case modes::CurveTool:
        return state.bpolystate == 1 ? 1 : 0;
    case modes::ReeditSpline:
    case modes::ReeditCurve:
        return reedit_ ? reedit_->shapeStyle : 0;
    default:
        return 0;
    }
}

bool InsertTool::splineFamily() const {
    // A range check on the mode numbers from SplineTool through OblongTool, plus the two re-edit
    // modes; these tools take points one at a time and end with Shift-click or Enter.
    return (tool_ >= modes::SplineTool && tool_ <= modes::OblongTool) || tool_ == modes::ReeditSpline || tool_ == modes::ReeditCurve;
}

bool InsertTool::curveFamily() const {
    return tool_ == modes::CurveTool || tool_ == modes::OblongTool || tool_ == modes::ReeditCurve;
}

void InsertTool::recomputeCurve(std::int32_t shapeStyle) {
    // Only curves have handles to recompute; the tension comes from the re-edited item when there
    // is one, otherwise from the current state.
    if (!curveFamily())
        return;
    const double tension = reedit_ ? reedit_->curveTension : context_.params().state.curveTension;
    computeCurveControls(pending_, shapeStyle, tension);
}

void InsertTool::click(Point at, Qt::KeyboardModifiers modifiers) {
    // A line takes two clicks, the centred tools two or three, and the point-list tools go on
    // until finished; the hint is refreshed after every click.
    switch (tool_) {
    case modes::LineTool:
        clickLine(at);
        break;
    case modes::CircleTool:
    case modes::PolygonTool:
    case modes::StarTool:
    case modes::PieTool:
    case modes::ArcTool:
        clickCentred(at);
        break;
    default:
        if (usesPendingPoints(tool_))
            clickPointList(at, modifiers);
        break;
    }
    showGestureHint();
}

void InsertTool::showGestureHint() {
    // Only a hint of the tool's own is taken away again; other texts on the status line stay.
    const std::optional<Str> hint = engaged() ? gestureHint(tool_, clickCount_) : std::nullopt;
    if (hint)
        context_.showStatus(uiText(*hint));
    else if (hintShown_)
        context_.showStatus(QString());
    // Remembered so that a later empty hint clears only a status text this tool put there.
    hintShown_ = hint.has_value();
}

void InsertTool::clickLine(Point at) {
    if (clickCount_ == 0) {
        firstClick_ = at;
        clickCount_ = 1;
        return;
    }
    // The second point is held to the line-direction setting before the line is made with style 0.
    secondClick_ = constrainDirection(firstClick_, at, context_.params().state.lineDirection);
    finish(0);
}

void InsertTool::clickCentred(Point at) {
    if (clickCount_ == 0) {
        firstClick_ = at;
        clickCount_ = 1;
        return;
    }
    if (clickCount_ == 1) {
        // A second click on the first point is ignored, which keeps the radius above zero.
        if (at == firstClick_)
            return;
        // Circles and polygons are complete with the first point and one rim point.
        if (tool_ == modes::CircleTool || tool_ == modes::PolygonTool) {
            secondClick_ = at;
            pending_ = tool_ == modes::CircleTool ? circleNodes(firstClick_, at)
                                           : polygonNodes(firstClick_, at, context_.params().state.polysides);
            finish(0);
            return;
        }
        // Stars, pies and arcs wait for a third click.
        secondClick_ = at;
        clickCount_ = 2;
        return;
    }
    if (at == secondClick_)
        return;
    // A star takes the third click as its middle argument and the second click last; pies and arcs
    // take the three clicks in order.
    pending_ = tool_ == modes::StarTool ? starNodes(firstClick_, at, secondClick_, context_.params().state.polysides)
                                 : arcNodes(firstClick_, secondClick_, at);
    finish(0);
}

void InsertTool::clickPointList(Point at, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers & Qt::ShiftModifier;
    if (clickCount_ == 0) {
        // A Shift-click ends a spline; with none started it does nothing.
        if (splineFamily() && shift)
            return;
        // The release position is not used here: the floating node stays at the press point until
        // the mouse moves.
        restartPending(pressPoint_);
        clickCount_ = 1;
        // A tool with a guidance page for its first point asks for it; 0 means it has none.
        if (const int page = firstPointPageOfTool(tool_))
            context_.requestGuidance(page);
        return;
    }
    const Point first = pending_.front().vertex;
    // The second click may not fall on the first point (a re-edit adds to points already there).
    const bool secondClick = !reedit_ && pending_.size() == 2;
    // The first point is the press point, so it is compared against pressPoint_.
    if (secondClick && at == pressPoint_)
        return;
    switch (tool_) {
    case modes::TriangleTool:
        // A triangle fixes its second point on the second click and closes with style 2 on the
        // third.
        if (clickCount_ == 1) {
            fixSecondPoint(at);
        } else {
            setFloating(at);
            finish(2);
        }
        return;
    case modes::SquareTool:
        // A square is built from the first point and this click alone.
        pending_ = squareNodes(first, at);
        finish(2);
        return;
    case modes::RectangleTool:
        if (clickCount_ == 1) {
            fixSecondPoint(at);
        } else {
            // A rectangle is built from its first two points and this third click.
            pending_ = rectangleNodes(first, pending_[1].vertex, at);
            finish(2);
        }
        return;
    case modes::EllipseTool:
        if (clickCount_ == 1) {
            fixSecondPoint(at);
        } else {
            // The third click may not repeat either of the first two points.
            if (at == first || at == pending_[1].vertex)
                return;
            // pending_ is set to exactly three nodes, the third being the click, and
            // normaliseEllipse adjusts them before the ellipse is made with style 0.
            pending_.resize(3);
            pending_[2] = nodeAt(at);
            normaliseEllipse(pending_);
            finish(0);
        }
        return;
    default:
        break;
    }
    // Splines, solids, curves, oblongs and re-edits.
    setFloating(at);
    lastMouse_ = at;
    // Shift ends the shape with the clicked point as its last node; without Shift a new floating
    // node is appended.
    if (shift) {
        if (reedit_)
            finishReedit();
        else
            finish(toolShapeStyle());
        return;
    }
    pending_.push_back(nodeAt(at));
    recomputeCurve(toolShapeStyle());
    drawPreview();
}

void InsertTool::trackMouse(Point at) {
    switch (tool_) {
    case modes::TriangleTool:
        setFloating(at);
        break;
    case modes::SquareTool:
        pending_ = squareNodes(pending_.front().vertex, at);
        break;
    case modes::RectangleTool:
        if (clickCount_ == 1)
            setFloating(at);
        else
            pending_ = rectangleNodes(pending_[0].vertex, pending_[1].vertex, at);
        break;
    case modes::EllipseTool:
        if (clickCount_ == 1) {
            setFloating(at);
        } else {
            // With the second point on the first the ellipse would have no axis, so the second
            // point is moved 10 units down for the preview.
            if (pending_[1].vertex == pending_[0].vertex)
                pending_[1] = nodeAt({pending_[1].vertex.x, pending_[1].vertex.y + 10});
            pending_[2] = nodeAt(at);
        }
        break;
    default:
        // Only splines and curves follow the mouse through pending_; the line and the centred
        // tools read mouse_ in drawPreview.
        if (splineFamily()) {
            setFloating(at);
            lastMouse_ = at;
            recomputeCurve(toolShapeStyle());
        }
        break;
    }
    drawPreview();
}

// ---------------------------------------------------------------------------------------------
// Keys

bool InsertTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
    // Keys matter only while a shape is under way; false leaves them to other handlers.
    if (!engaged() || clickCount_ == 0)
        return false;
    if (key == Qt::Key_Escape) {
        if (reedit_) {
            abandonReedit(false);
            return true;
        }
        // Escape drops the shape and ignores the mouse until the next press, so a release still to
        // come cannot start another.
        cancel();
        ignoreUntilPress_ = true;
        context_.repaintAll();
        return true;
    }
    if (!splineFamily())
        return false;
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    // Backspace removes the floating node and makes the previous node the floating one, pulled to
    // the last mouse position; four nodes become three, two fixed plus one floating. Fewer than
    // two nodes abandon the shape.
    if (key == Qt::Key_Backspace) {
        pending_.pop_back();
        if (pending_.size() < 2) {
            abandon();
            return true;
        }
        setFloating(lastMouse_);
        recomputeCurve(toolShapeStyle());
        drawPreview();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter drops the floating node and ends with the fixed ones, so three fixed points plus a
        // floating one become a three-point shape.
        pending_.pop_back();
        if (pending_.size() < 2) {
            abandon();
            return true;
        }
        if (reedit_)
            finishReedit();
        else
            finish(toolShapeStyle());
        return true;
    }
    // Plain C closes an open spline or curve with style 1; it needs at least three fixed points
    // besides the floating one.
    if (key == Qt::Key_C && plain && !reedit_ && (tool_ == modes::SplineTool || tool_ == modes::CurveTool) &&
        toolShapeStyle() == 0 && pending_.size() > 3) {
        pending_.pop_back();
        finish(1);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Previews

namespace {

// A record standing for the item being drawn, outside the document.
struct PreviewItem {
    itemRec_t item;
};

} // namespace

void InsertTool::showRect(QRect rect) {
    // An empty rect is not shown.
    if (!rect.isEmpty())
        context_.showCanvas(rect);
}

void InsertTool::erasePreview() {
    CanvasTile& tile = context_.canvas();
    // The guide was saved after the preview was drawn, so it goes first.
    const QRect shown = guide_.restore(tile) | preview_.restore(tile);
    showRect(shown);
}

void InsertTool::drawGuide(Point from, Point to) {
    // A guide of zero length is not drawn.
    if (from == to)
        return;
    CanvasTile& tile = context_.canvas();
    const QPoint a = context_.toCanvas(from), b = context_.toCanvas(to);
    // One pixel of margin around the line, clipped to the tile, is saved before painting so that
    // erasePreview can put it back.
    const QRect rect = QRect(a, b).normalized().adjusted(-1, -1, 1, 1) & tile.image.rect();
    guide_.save(tile, rect);
    Canvas canvas(tile.image);
    canvas.setDottedPen(kGuideColour, kGuideGapColour);
    const QPoint line[2] = {a, b};
    canvas.polyline(line);
}

void InsertTool::drawPreview() {
    CanvasTile& tile = context_.canvas();
    // What lay under the previous preview and guide is restored first, so each preview is drawn on
    // clean pixels; that old area is shown again at the end with the new one.
    const QRect old = guide_.restore(tile) | preview_.restore(tile);

    const currentState_t& state = context_.params().state;
    const RenderView& view = context_.view();
    PreviewItem preview;
    itemRec_t& item = preview.item;
    item.body.kind = kindOfTool(tool_);
    item.body.subState = subItem;
    Point guideFrom, guideTo;
    bool guide = false;

    if (tool_ == modes::LineTool) {
        const Point end = constrainDirection(firstClick_, mouse_, state.lineDirection);
        ItemBody& b = item.body;
        b.lineColor = state.lineColor;
        b.lineWidth = state.lineWidth;
        b.outlineWidth = state.lineOutline;
        b.fillColor = state.lineFill;
        b.direction = state.lineDirection;
        // Patterns above 5 fall back to 0.
        b.linePattern = state.linePattern <= 5 ? state.linePattern : 0;
        setDefiningPoints(item, firstClick_, end, context_.document().screen());
        // A negative lineDirection means no constraint; otherwise a guide runs from the
        // constrained end to the actual mouse.
        if (state.lineDirection >= 0) {
            guide = true;
            guideFrom = end;
            guideTo = mouse_;
        }
    } else {
        const std::int32_t style = toolShapeStyle();
        applyShapeSettings(item, state, style, context_.document().screen());
        // A re-edit previews in the item's own kind, colours, width and tension rather than the
        // current state's.
        if (reedit_) {
            item.body.kind = reedit_->kind;
            item.body.lineColor = reedit_->lineColor;
            item.body.fillColor = reedit_->fillColor;
            item.body.lineWidth = item.body.outlineWidth = reedit_->outlineWidth;
            item.body.curveTension = reedit_->curveTension;
        }
        switch (tool_) {
        case modes::CircleTool:
            item.points = circleNodes(firstClick_, mouse_);
            break;
        case modes::PolygonTool:
            item.points = polygonNodes(firstClick_, mouse_, state.polysides);
            break;
        case modes::StarTool:
            // Before the second click the star is previewed with the mouse standing in for both
            // outer points.
            item.points = clickCount_ == 1 ? starNodes(firstClick_, mouse_, mouse_, state.polysides)
                                           : starNodes(firstClick_, mouse_, secondClick_, state.polysides);
            break;
        case modes::PieTool:
        case modes::ArcTool:
            if (clickCount_ == 1) {
                // Only the radius is known yet: show it as a line.
                item.body.kind = ikSpline;
                item.body.shapeStyle = 0;
                item.points = {nodeAt(firstClick_), nodeAt(mouse_)};
            } else {
                item.points = arcNodes(firstClick_, secondClick_, mouse_);
            }
            break;
        case modes::EllipseTool:
            item.points = pending_;
            // With only the first axis known, the ellipse is shown as an open spline.
            if (clickCount_ == 1) {
                item.body.kind = ikSpline;
                item.body.shapeStyle = 0;
            }
            break;
        case modes::RectangleTool:
            item.points = pending_;
            // The guide runs from the rectangle's third point to the mouse when the two differ.
            if (clickCount_ == 2 && pending_.size() == 4 && pending_[2].vertex != mouse_) {
                guide = true;
                guideFrom = pending_[2].vertex;
                guideTo = mouse_;
            }
            break;
        default:
            item.points = pending_;
            break;
        }
    }

    // Growing the box by the pen width and half a handle keeps the saved area large enough for
    // thick outlines and handles.
    BoxGrowth growth{view.penPixels(item.body.lineWidth), context_.params().appearance.handleSize / 2};
    Rect box = item.body.kind == ikLine ? Rect{std::min(item.body.x1, item.body.x2), std::min(item.body.y1, item.body.y2),
                                               std::max(item.body.x1, item.body.x2), std::max(item.body.y1, item.body.y2)}
                                        : creationBox(item, growth);
    // The saved rect is the box grown by that growth plus one pixel, clipped to the tile.
    const QRect rect = QRect(context_.toCanvas({box.left, box.top}), context_.toCanvas({box.right, box.bottom}))
                           .normalized()
                           .adjusted(-growth.grow() - 1, -growth.grow() - 1, growth.grow() + 1, growth.grow() + 1) &
                       tile.image.rect();
    preview_.save(tile, rect);
    {
        Canvas canvas(tile.image);
        // Painting is clipped to the saved rect, so restoring that rect later removes the whole
        // preview.
        canvas.setClip(rect);
        if (item.body.kind == ikLine)
            paintLine(canvas, view, item, 0);
        else
            paintShape(canvas, view, item, 0);
        canvas.clearClip();
    }
    if (guide)
        drawGuide(guideFrom, guideTo);
    // Old, new and guide areas are shown together so that a shrinking preview leaves nothing
    // behind.
    showRect(old | rect | guide_.rect());
}

// ---------------------------------------------------------------------------------------------
// Finishing

void InsertTool::resetCreation() {
    // The saved pixels are discarded without being restored; callers erase first when the preview
    // must vanish.
    clickCount_ = 0;
    holdArmed_ = false;
    holdTimer_.stop();
    pending_.clear();
    firstClick_ = secondClick_ = Point{};
    preview_.discard();
    guide_.discard();
    // The snap guide belongs to the point being placed: once the item is made or dropped, it goes.
    if (itemGuides_ != SnapGuides{}) {
        itemGuides_ = {};
        context_.updateOverlay();
    }
    // The hint follows clickCount_ back to 0.
    showGestureHint();
}

void InsertTool::cancel() {
    if (reedit_) {
        abandonReedit(false);
        return;
    }
    erasePreview();
    resetCreation();
}

void InsertTool::abandon() {
    if (reedit_) {
        abandonReedit(true);
        return;
    }
    erasePreview();
    const bool pointByPoint = splineFamily();
    resetCreation();
    // Unlike cancel, which only restores the saved preview area, abandoning repaints everything.
    context_.repaintAll();
    // The page on finishing the shape goes with it.
    if (pointByPoint)
        context_.requestGuidance(0);
}

void InsertTool::finish(std::int32_t shapeStyle) {
    erasePreview();
    ItemList& document = context_.document();
    const ScreenResolution& screen = document.screen();
    const TParams& params = context_.params();
    // Kept in a local for the guidance page requested at the end.
    const int tool = tool_;
    const std::int32_t kind = kindOfTool(tool_);
    // A line is made from the two clicks; a shape takes pending_ by move, so pending_ is empty
    // afterwards.
    itemRec_t* item = createNewItem(document, kind, context_.editHooks());
    ItemBody& b = item->body;
    document.setHistoryState(*item, 1);
    b.replaces = 0;

    if (kind == ikLine) {
        applyLineSettings(document, *item, params);
        setDefiningPoints(*item, firstClick_, secondClick_, screen);
    } else {
        applyShapeSettings(*item, params.state, shapeStyle, screen);
        // Curve handles are recomputed with the tension now stored on the item.
        if (kind == ikCurve)
            computeCurveControls(pending_, shapeStyle, b.curveTension);
        // Start positions are set equal to the current ones before the nodes move into the item.
        commitNodes(pending_);
        item->points = std::move(pending_);
        const BoxGrowth growth{context_.view().penPixels(b.lineWidth), params.appearance.handleSize / 2};
        storeShapeBox(*item, creationBox(*item, growth), screen);
        switch (kind) {
        case ikEllipse:
            // An ellipse stores the angle from point 0 to point 1 and twice their distance,
            // rounded, as its diagonal: 30 units apart gives 60.
            b.angle = angleOf(item->points[0].vertex, item->points[1].vertex);
            b.diagonal = roundHalfEven(2.0 * distance(item->points[0].vertex, item->points[1].vertex));
            break;
        case ikCircle:
        case ikPolygon:
        case ikStar:
        case ikPie:
        case ikArc:
            // Centred kinds start at angle 0; every other kind gets −1.
            b.angle = 0.0;
            break;
        default:
            b.angle = -1.0;
            break;
        }
    }
    resetCreation();

    // The new item is painted alone and ends up deselected.
    selectOnly(document, item);
    context_.repaintDocumentRect(repaintBox(*item, screen));
    deselectAll(document);
    context_.documentEdited();
    // onCreated, when set, hears of each new item after the document is marked edited.
    if (onCreated)
        onCreated(*item);
    // The kind's page tells what the next click does; without it the tool stays for the next item.
    context_.requestGuidance(madePageOfTool(tool), 0, item);
}

bool InsertTool::extendSelected(QPoint mouse) {
    ItemList& document = context_.document();
    const int mode = context_.mode();
    // Only with no re-edit under way and a mode between TriangleTool and ShapesSelectedLast.
    if (reedit_ || mode < modes::TriangleTool || mode > modes::ShapesSelectedLast)
        return false;
    itemRec_t* item = singleSelected(document);
    // Only a single selected open spline or curve (style 0) with at least two points can be
    // extended.
    if (!item || (item->body.kind != ikSpline && item->body.kind != ikCurve) || item->body.shapeStyle != 0 ||
        item->points.size() < 2)
        return false;
    erasePreview();
    resetCreation();
    const ItemBody& b = item->body;
    // The item's kind and look are kept in reedit_ so the preview, style and tension follow the
    // item.
    reedit_ = Reedit{item, b.kind, b.lineColor, b.fillColor, b.shapeStyle, b.outlineWidth, b.curveTension};
    pending_ = item->points;
    // editing is set to 255 for the whole re-edit; finishReedit and abandonReedit both set it back
    // to 0.
    item->body.editing = 255;
    deselectAll(document);
    context_.repaintAll();
    tool_ = b.kind == ikCurve ? modes::ReeditCurve : modes::ReeditSpline;
    // All of the item's points are fixed and a new floating node is added at the mouse, so the
    // next click appends after the last point.
    clickCount_ = 1;
    const Point at = snapped(context_.toDocument(mouse));
    mouse_ = lastMouse_ = at;
    pending_.push_back(nodeAt(at));
    recomputeCurve(toolShapeStyle());
    drawPreview();
    // With reedit_ already set, the mode change this reports back does not reset the tool.
    context_.setMode(tool_);
    showGestureHint();
    context_.requestGuidance(tool_ == modes::ReeditCurve ? guidance::CurveReeditPage : guidance::SplineReeditPage);
    return true;
}

void InsertTool::finishReedit() {
    erasePreview();
    ItemList& document = context_.document();
    itemRec_t* item = reedit_->item;
    item->body.editing = 0;
    selectOnly(document, item);
    // The selected item is replaced by a copy, which is then the single selection and receives the
    // new points.
    replaceSelected(document, false, context_.editHooks(), true);
    itemRec_t* copy = singleSelected(document);
    // If no copy is selected, the new points are dropped by resetCreation.
    if (copy) {
        if (copy->body.kind == ikCurve)
            computeCurveControls(pending_, copy->body.shapeStyle, copy->body.curveTension);
        commitNodes(pending_);
        copy->points = std::move(pending_);
        const BoxGrowth growth{context_.view().penPixels(copy->body.lineWidth),
                               context_.params().appearance.handleSize / 2};
        storeShapeBox(*copy, editBox(*copy, growth), document.screen());
    }
    // The re-edited spline or curve stays selected, in the mode of its kind.
    const std::int32_t selectedMode =
        selectionModeOfKind(reedit_->kind == ikCurve ? ikCurve : ikSpline, copy && copy->body.shapeStyle == 2)
            .value_or(0);
    // reedit_ is read above for the kind, so it is reset only afterwards.
    reedit_.reset();
    resetCreation();
    tool_ = 0;
    context_.repaintAll();
    context_.documentEdited();
    context_.setMode(selectedMode);
}

void InsertTool::abandonReedit(bool deleteItem) {
    erasePreview();
    ItemList& document = context_.document();
    itemRec_t* item = reedit_->item;
    item->body.editing = 0;
    selectOnly(document, item);
    reedit_.reset();
    resetCreation();
    tool_ = 0;
    if (deleteItem) {
        // Fewer than two points are left: the item goes as by the Delete key, so Undo brings it back.
        cutSelection(document, context_.editHooks());
        context_.documentEdited();
    }
    context_.repaintAll();
    // Either way the editor returns to the pointer mode.
    context_.setMode(modes::Pointer);
}

} // namespace kelmora
