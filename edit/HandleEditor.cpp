/*
 * Drags the markers of the selection. The begin step lifts the selected items into copies and
 * records the press point, the gridlines and the item snap targets, then captures a background.
 * Each move recomputes every lifted item from its start geometry, restores only the old and new
 * areas from that background, repaints the items and draws dotted guides. The release runs a last
 * step, finishes shapes, names move steps and repaints everything. Grid snapping and item snapping
 * are combined: moves snap through a shift, and dragged corners through snappedHandle. Outside a
 * drag, the same class mirrors, flips or turns the selection, deletes it, and deletes or inserts
 * spline and curve points.
 */
#include "edit/HandleEditor.h"

#include "arrange/SelectionArrange.h"

#include "core/Clipboard.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "shell/EditContext.h"
#include "edit/GridSnap.h"
#include "edit/HandleEditorGeometry.h"
#include "edit/InsertTools.h"
#include "edit/InsertToolsGeometry.h"
#include "edit/Selection.h"
#include "render/Colour.h"
#include "render/PaintPipeline.h"
#include "render/Shadow.h"
#include "render/ShapeGeometry.h"
#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

// Lines and texts share two-end handling: the line-move marker moves them whole, and the rotate
// marker turns them about their midpoint.
bool isStraight(const itemRec_t& item) {
    return item.body.kind == ikLine || item.body.kind == ikText;
}

// Only these kinds take the Ctrl-D and Ctrl-I point edits.
bool isSplineOrCurve(const itemRec_t& item) {
    return item.body.kind == ikSpline || item.body.kind == ikCurve;
}

// Gives the angle of the canvas vector from one point to the other; rotations use the difference
// of two such angles taken about the same centre.
double directionAt(QPoint from, QPoint to) {
    return angleOf({from.x(), from.y()}, {to.x(), to.y()});
}

} // namespace

HandleEditor::HandleEditor(EditContext& context, InsertTool* insertTool)
    : context_(context), insertTool_(insertTool) {}

HandleEditor::~HandleEditor() = default;

// Integer division, so a handle size of 9 gives 4; used to grow repaint areas and shape boxes.
int HandleEditor::markerHalf() const {
    return context_.params().appearance.handleSize / 2;
}

Point HandleEditor::docOf(QPoint canvas) const {
    return context_.toDocument(canvas);
}

Point HandleEditor::snapped(Point doc) const {
    // The gridlines record found at the press serves the whole drag.
    const ItemList& document = const_cast<EditContext&>(context_).document();
    // Outside a drag no gridlines record was captured, so the document is searched instead.
    if (!active_)
        return snapPoint(document, doc, context_.view().zoom);
    return snapPoint(document, gridlines_, doc, context_.view().zoom);
}

Point HandleEditor::snappedHandle(Point doc) const {
    const Point gridded = snapped(doc);
    // Moves, and drags without item snapping, get the grid point only; a move's item snapping is
    // applied as a shift in snapToItems instead.
    if (!active_ || !snapItems_ || isMoveDrag())
        return gridded;
    // A corner or end dragged to change a shape lands on the other items' edges too, the nearer of
    // them and the grid.
    const ItemList& document = const_cast<EditContext&>(context_).document();
    SnapGuides guides;
    const Point at = snapPointToItems(document, itemTargets_, doc, gridded, context_.view().screenZoom(), guides);
    // Only the axes that found a guide overwrite the stored ones, so one lifted item's x guide
    // survives another item's y-only snap within the same step.
    if (guides.x)
        handleGuides_.x = guides.x;
    if (guides.y)
        handleGuides_.y = guides.y;
    return at;
}

QRect HandleEditor::itemArea(const itemRec_t& item) const {
    const RenderView& view = context_.view();
    const ItemBody& b = item.body;
    // A group record contributes only its reference point; its members supply their own areas.
    Rect box = b.kind == ikGroup ? Rect{b.x1, b.y1, b.x1, b.y1} : repaintBox(item, view.screen);
    const QRect r = QRect(context_.toCanvas({box.left, box.top}), context_.toCanvas({box.right, box.bottom}))
                        .normalized();
    // The area grows by the larger of pen width and half a handle, plus 2 pixels; with a 3-pixel
    // pen and a handle size of 9 that is max(3,4)+2 = 6. A shadow adds twice its offset plus 8.
    int grow = std::max(view.penPixels(b.lineWidth), markerHalf()) + 2;
    if (b.shadowElevation > 0)
        grow += std::abs(shadowOffsetPixels(b.shadowElevation, view)) * 2 + 8;
    return r.adjusted(-grow, -grow, grow, grow);
}

void HandleEditor::captureBackground() {
    CanvasTile& tile = context_.canvas();
    // The canvas without the lifted items: the pipeline leaves out records that are being edited, so
    // the copies are flagged while the area under them is repainted.
    QRect under;
    for (Lifted& l : lifted_) {
        l.area = itemArea(*l.item);
        under |= l.area;
    }
    // The flag must be set before the repaint and cleared before the items are painted below, or
    // the items would be missing from both the saved canvas and the screen.
    for (Lifted& l : lifted_)
        l.item->body.editing = 255;
    if (!under.isEmpty()) {
        const Point a = docOf(under.topLeft()), b = docOf(under.bottomRight());
        context_.repaintDocumentRect({a.x, a.y, b.x, b.y});
    }
    for (Lifted& l : lifted_)
        l.item->body.editing = 0;
    // The whole tile is kept, so the items may travel anywhere and each move restores only where
    // they were and where they are.
    background_.save(tile, tile.image.rect());
    // The items are painted once over the saved copy, so the background holds the canvas without
    // them while the screen shows them.
    for (const Lifted& l : lifted_)
        context_.paintItemOnCanvas(*l.item, true);
    context_.showCanvas(under);
}

int HandleEditor::widestLine(const itemRec_t& text) const {
    // Only the font metrics matter, so a 1×1 scratch image at scale 1.0 is enough to measure the
    // lines.
    QImage scratch(1, 1, QImage::Format_RGB32);
    Canvas canvas(scratch);
    canvas.setFont(BuildFont(text, 1.0, context_.document().screen()));
    int widest = 0;
    for (const QString& line : TextLines(text))
        widest = std::max(widest, canvas.textWidth(line));
    return widest;
}

bool HandleEditor::begin(int markerCode, QPoint canvas) {
    ItemList& document = context_.document();
    // A second press during a drag, or a press with nothing selected, is refused.
    if (active_ || document.selectedItems().empty())
        return false;
    const std::int32_t count = countSelected(document, false);
    dragCode_ = markerCode;
    if (count > 1) {
        // Several items: every marker moves them all, except a lone group's rotation dot.
        if (!(markerCode == kMarkerGroupRotate && allSelectedGrouped(document) &&
              selectedGroupCount(document) == 1))
            dragCode_ = sameKindSelected(document) ? 3 : 7;
    }
    // The copies replace the selection before anything changes, so lifted_ points at the copies
    // and the undo step keeps the originals.
    replaceSelected(document, false, context_.editHooks(), true);
    lifted_.clear();
    for (itemRec_t* item : document.selectedItems())
        if (isLive(*item) || item->body.kind == ikGroup)
            lifted_.push_back({item, {}});
    // This stays 0 whenever more than one item is selected, and isMoveDrag treats 0 as a move.
    singleKind_ = count == 1 && !lifted_.empty() ? lifted_.front().item->body.kind : 0;
    // Only a lone text is measured; applyStep keeps its box at least this long.
    textMinLength_ = singleKind_ == ikText ? widestLine(*lifted_.front().item) : 0;
    originCanvas_ = canvas;
    originDoc_ = docOf(canvas);
    // The gridlines are looked up once here, and snapped() reuses them for every step of the drag.
    gridlines_ = visibleGridlines(document);
    snapItems_ = context_.params().state.snapItems != 0;
    if (snapItems_) {
        itemTargets_ = itemSnapTargets(document);
        bool first = true;
        for (const Lifted& l : lifted_)
            if (l.item->body.kind != ikGroup) {
                const Rect box = arrangeBoxOf(*l.item);
                // The start box is the union of the arrange boxes of the lifted non-group items;
                // snapToItems shifts it by the mouse delta.
                startBox_ = first ? box : unite(startBox_, box);
                first = false;
            }
    }
    // Cleared so that no shift from an earlier drag reaches the first step.
    itemShift_ = {};
    active_ = true;
    // The background is captured after the copies are in place, so it is the copies that are left
    // out and then painted on top.
    captureBackground();
    context_.documentEdited();
    context_.setCursor(Qt::ArrowCursor);
    return true;
}

void HandleEditor::updateBox(itemRec_t& item) const {
    const ScreenResolution& screen = context_.document().screen();
    ItemBody& b = item.body;
    if (isShape(b.kind)) {
        // An ellipse's angle is taken from its first two points before its box is rebuilt.
        if (b.kind == ikEllipse && item.points.size() >= 2)
            b.angle = angleOf(item.points[0].vertex, item.points[1].vertex);
        const BoxGrowth growth{context_.view().penPixels(b.lineWidth), markerHalf()};
        storeShapeBox(item, editBox(item, growth), screen);
    } else if (b.kind == ikGroup) {
        updateScaledCoords(item, screen);
    } else if (b.kind == ikText) {
        // The text angle is held across the coordinate update and written back, so that call
        // leaves it unchanged; a picture keeps its angle the same way below.
        const std::int32_t textAngle = b.textAngle;
        updateScaledCoords(item, screen);
        b.textAngle = textAngle;
        LayoutText(item, screen);
    } else {
        const double angle = b.angle;
        const std::int32_t textAngle = b.textAngle;
        setDefiningPoints(item, {b.x1, b.y1}, {b.x2, b.y2}, screen);
        b.textAngle = textAngle;
        if (b.kind == ikClip)
            b.angle = angle;
    }
}

bool HandleEditor::isMoveDrag() const {
    if (singleKind_ == 0)
        return true; // several items: every marker moves them all
    const itemRec_t& item = *lifted_.front().item;
    // Besides several items, only the move marker, or the line-move marker on a line, text or
    // group, counts as a move.
    return dragCode_ == kMarkerMove || (dragCode_ == kMarkerLineMove && (isStraight(item) || item.body.kind == ikGroup));
}

void HandleEditor::snapToItems(Point raw) {
    itemShift_ = {};
    if (!snapItems_ || !isMoveDrag())
        return;
    // A picture alone follows the mouse with its centre; everything else the grid-snapped mouse. The
    // box is tried where the mouse itself takes it, and the grid's snap competes with the items'.
    const bool pictureAlone = singleKind_ == ikClip && dragCode_ == kMarkerMove;
    const Point gridded = snapped(raw);
    const Point delta = minus(raw, originDoc_);
    const Rect moved{startBox_.left + delta.x, startBox_.top + delta.y, startBox_.right + delta.x,
                     startBox_.bottom + delta.y};
    const GridShift grid = pictureAlone ? GridShift{} : gridShiftOf(context_.document(), raw, gridded);
    const BoxSnap snap = snapBoxToTargets(moved, itemTargets_, itemSnapTolerance(context_.view().screenZoom()), grid);
    // applyStep moves by the grid-snapped mouse (the mouse itself for a picture alone) and this shift.
    itemShift_ = minus(plus(raw, snap.shift), pictureAlone ? raw : gridded);
    // The guides join those that step() clears at its start, so only the current step's guides are
    // drawn.
    for (const auto& line : guideLines(snap.guides, pageBoxOf(context_.document())))
        guides_.push_back(line);
}

void HandleEditor::applyStep(itemRec_t& item, QPoint canvas) {
    ItemList& document = context_.document();
    const Point raw = docOf(canvas);
    // A move goes by the grid-snapped mouse, and itemShift_ to the items; a dragged corner or end
    // goes by the mouse itself and snaps where it lands, to the grid and the items together
    // (snappedHandle), so that an edge lands on the edge it nears.
    const Point mouse = snapItems_ && !isMoveDrag() ? raw : snapped(raw);
    const Point delta = plus(minus(mouse, originDoc_), itemShift_);
    // Handle drags snap their points through snappedHandle, which adds item edges when item
    // snapping is on.
    const SnapFunction snap = [this](Point p) { return snappedHandle(p); };
    ItemBody& b = item.body;
    const int code = dragCode_;

    // Only the group record drives a group turn; each member returns at once, so no member is
    // turned twice.
    if (code == kMarkerGroupRotate) {
        if (b.kind != ikGroup)
            return; // members turn with their group record below
        const Point c{b.refX1, b.refY1};
        const QPoint cc = context_.toCanvas(c);
        // The turn is the angle now minus the angle at the press, around the centre in canvas
        // pixels; since each step starts again from the start geometry, the turns do not
        // accumulate.
        const double turn = directionAt(cc, canvas) - directionAt(cc, originCanvas_);
        for (const Lifted& l : lifted_)
            if (l.item != &item && l.item->body.groupId == b.groupId) {
                rotateGroupMember(*l.item, c, turn);
                updateBox(*l.item);
            }
        // The record's angle points at the mouse plus a quarter turn, reduced by fmod.
        b.angle = std::fmod(directionAt(cc, canvas) + kPi / 2, 2 * kPi);
        return;
    }

    const bool moveAll = singleKind_ == 0 || b.kind == ikGroup;
    const bool moveCode =
        code == kMarkerMove || (code == kMarkerLineMove && (isStraight(item) || b.kind == ikGroup));
    if (moveAll || moveCode) {
        if (b.kind == ikClip && singleKind_ == ikClip && code == kMarkerMove) {
            // A picture alone follows the mouse with its centre, an edge landing on a gridline.
            const Point c0{b.refX1 + (b.refX2 - b.refX1) / 2, b.refY1 + (b.refY2 - b.refY1) / 2};
            const Point c =
                snapPictureCentre(document, item, plus(c0, minus(raw, originDoc_)), context_.view().zoom);
            moveFromStart(item, plus(minus(c, c0), itemShift_));
        } else {
            moveFromStart(item, delta);
        }
        updateBox(item);
        return;
    }

    if (code == kMarkerRotate) {
        if (isStraight(item)) {
            const QPoint c =
                context_.toCanvas({b.refX1 + (b.refX2 - b.refX1) / 2, b.refY1 + (b.refY2 - b.refY1) / 2});
            rotateLineFromStart(item, directionAt(c, canvas) - directionAt(c, originCanvas_));
        } else if (b.kind == ikClip || b.kind == ikBarcode) {
            const QPoint c =
                context_.toCanvas({b.refX1 + (b.refX2 - b.refX1) / 2, b.refY1 + (b.refY2 - b.refY1) / 2});
            const double turn = directionAt(c, canvas) - directionAt(c, originCanvas_);
            if (b.kind == ikBarcode)
                rotateBarcodeFromStart(item, turn);
            else
                rotatePictureFromStart(item, turn);
        } else if (isShape(b.kind)) {
            const Point centre = rotationCentre(item);
            const QPoint c = context_.toCanvas(centre);
            rotateShapeFromStart(item, centre, directionAt(c, canvas) - directionAt(c, originCanvas_));
        }
        updateBox(item);
        return;
    }

    switch (b.kind) {
    case ikLine:
    case ikText: {
        Point constrained;
        // A preset direction keeps the dragged end on a fixed line, so its constrained point is
        // drawn as a guide to the mouse for end codes 1 and 2.
        const bool preset = b.kind == ikText ? b.textDirection != -1 : b.direction >= 0;
        dragLineEnd(item, code, delta, snap, &constrained);
        if (preset && (code == 1 || code == 2))
            guides_.push_back({constrained, mouse});
        if (b.kind == ikText && (code == 1 || code == 2) && textMinLength_ > 0) {
            // The box stays as long as the widest line, along the text's angle from the other end.
            const Point p1{b.x1, b.y1}, p2{b.x2, b.y2};
            // The angle is stored in tenths of a degree. With a widest line of 120 and textAngle
            // 450, dragging end 2 to a length of 80 places it 120 units from end 1 at 45°.
            if (distance(p1, p2) < textMinLength_) {
                const double angle = b.textAngle / 10.0 * kPi / 180.0;
                const Point end = code == 2 ? polarOffset(p1, textMinLength_, angle)
                                            : polarOffset(p2, textMinLength_, angle + kPi);
                (code == 2 ? b.x2 : b.x1) = end.x;
                (code == 2 ? b.y2 : b.y1) = end.y;
            }
        }
        break;
    }
    case ikCircle:
        dragCircle(item, raw);
        break;
    case ikEllipse:
        dragEllipseAxis(item, code, raw);
        break;
    case ikPie:
    case ikArc:
        dragPieArc(item, code, raw);
        break;
    case ikClip:
        dragPictureMarker(item, code, minus(raw, originDoc_), raw);
        break;
    case ikBarcode:
        // A turned barcode takes its corner from the raw mouse; an unturned one takes it from the
        // snapped delta.
        if (b.rotation != 0.0)
            dragTurnedBoxCorner(item, code, raw);
        else
            dragBoxCorner(item, code, delta);
        break;
    default:
        if (!isShape(b.kind))
            break;
        // Negative codes name perimeter points (-1 is point 0, as in deletePointAt), and the whole
        // point list is snapped afterwards.
        if (code < 0) {
            dragPerimeterPoint(item, code, delta, snap);
            snapPointList(document, item, context_.view().zoom);
        } else if (code >= handles::RectangleEdge34 && code <= handles::RectangleEdge41) {
            dragSquareEdge(item, code, delta);
        }
        break;
    }
    updateBox(item);
}

void HandleEditor::collectGuides(const itemRec_t& item) {
    const PointList& p = item.points;
    if (item.body.kind == ikArc && p.size() >= 3) {
        guides_.push_back({p[0].vertex, p[1].vertex});
        guides_.push_back({p[0].vertex, p[2].vertex});
    } else if (item.body.kind == ikCurve) {
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            guides_.push_back({p[i].vertex, p[i + 1].vertex});
    } else if (item.body.kind == ikText && item.text) {
        // The box the text is laid out in, so the user sees what the drag stretches.
        const std::array<Point, 4> c = MeasureText(item, context_.document().screen()).corners;
        for (std::size_t i = 0; i < 4; ++i)
            guides_.push_back({c[i], c[(i + 1) % 4]});
    }
}

QRect HandleEditor::drawGuides() {
    CanvasTile& tile = context_.canvas();
    QRect covered;
    Canvas canvas(tile.image);
    canvas.setDottedPen(kGuideColour, kGuideGapColour);
    // Zero-length guides are skipped. Each line's box grows by a pixel, and the union clipped to
    // the tile is returned so the next step can restore it.
    for (const auto& [from, to] : guides_) {
        if (from == to)
            continue;
        const QPoint line[2] = {context_.toCanvas(from), context_.toCanvas(to)};
        canvas.polyline(line);
        covered |= QRect(line[0], line[1]).normalized().adjusted(-1, -1, 1, 1);
    }
    return covered & tile.image.rect();
}

void HandleEditor::step(QPoint canvas) {
    CanvasTile& tile = context_.canvas();
    // Last move's guides go with the items' old place.
    QRect restore = guideRect_;
    guides_.clear();
    handleGuides_ = {};
    // Must run before applyStep, which reads itemShift_.
    snapToItems(docOf(canvas));
    for (Lifted& l : lifted_) {
        restore |= l.area;
        applyStep(*l.item, canvas);
    }
    // snappedHandle fills handleGuides_ during applyStep, so they are turned into lines only after
    // the loop.
    for (const auto& line : guideLines(handleGuides_, pageBoxOf(context_.document())))
        guides_.push_back(line);
    for (Lifted& l : lifted_) {
        l.area = itemArea(*l.item);
        restore |= l.area;
    }
    restore &= tile.image.rect();
    background_.restorePart(tile, restore);
    for (const Lifted& l : lifted_)
        if (l.item->body.kind != ikGroup)
            context_.paintItemOnCanvas(*l.item, true);
    if (singleKind_ != 0)
        for (const Lifted& l : lifted_)
            collectGuides(*l.item);
    guideRect_ = drawGuides();
    lastMoveRect_ = restore | guideRect_;
    context_.showCanvas(lastMoveRect_);
}

void HandleEditor::move(QPoint canvas) {
    if (!active_)
        return;
    // Kept so that keys pressed after the drag act at the last mouse position.
    mouse_ = canvas;
    step(canvas);
}

void HandleEditor::commit(QPoint canvas) {
    if (!active_)
        return;
    step(canvas);
    // A drag of the body is a move, though a shape's box is worked out anew on the way (a shape
    // just drawn is tidied by its first edit): the step says what the user did.
    const bool moved = isMoveDrag();
    for (const Lifted& l : lifted_) {
        itemRec_t& item = *l.item;
        if (isShape(item.body.kind)) {
            finishShape(item);
            updateBox(item);
        }
        if (moved)
            context_.document().nameStep(item, StepKind::Move);
    }
    // The incremental steps only showed partial rectangles, so the whole window is repainted once
    // the drag state is reset.
    active_ = false;
    lifted_.clear();
    guides_.clear();
    guideRect_ = QRect();
    background_.discard();
    context_.repaintAll();
    context_.documentEdited();
}

bool HandleEditor::beginDrag(const MarkerHit& hit, QPoint canvasPixel, Qt::KeyboardModifiers) {
    return begin(hit.code, canvasPixel);
}

void HandleEditor::dragMove(QPoint canvasPixel, Qt::MouseButtons, Qt::KeyboardModifiers) {
    move(canvasPixel);
}

void HandleEditor::endDrag(QPoint canvasPixel, Qt::KeyboardModifiers) {
    commit(canvasPixel);
}

void HandleEditor::paintOverlay(QPainter&, QRect) {}

void HandleEditor::finishEdit() {
    context_.repaintAll();
    context_.documentEdited();
    // The callback is optional and called only when set.
    if (selectionChanged)
        selectionChanged();
}

bool HandleEditor::keyPress(int key, Qt::KeyboardModifiers modifiers) {
    // Keys are ignored during a drag and without Ctrl; Ctrl-A also needs an insert tool.
    if (active_ || !(modifiers & Qt::ControlModifier))
        return false;
    switch (key) {
    case Qt::Key_A:
        return insertTool_ && insertTool_->extendSelected(mouse_);
    case Qt::Key_D:
        return deletePointAt(mouse_);
    case Qt::Key_I:
        return insertPointAt(mouse_);
    default:
        return false;
    }
}

bool HandleEditor::deleteSelection() {
    ItemList& document = context_.document();
    if (document.selectedItems().empty())
        return false;
    if (!cutSelection(document, context_.editHooks()))
        return false;
    finishEdit();
    return true;
}

bool HandleEditor::editPointList(const std::function<void(PointList&)>& change) {
    ItemList& document = context_.document();
    replaceSelected(document, false, context_.editHooks());
    itemRec_t* copy = singleSelected(document);
    if (!copy)
        return false;
    change(copy->points);
    // A curve's controls are rebuilt from its style and tension once its points have changed.
    if (copy->body.kind == ikCurve)
        computeCurveControls(copy->points, copy->body.shapeStyle, copy->body.curveTension);
    commitPoints(*copy);
    updateBox(*copy);
    finishEdit();
    return true;
}

bool HandleEditor::deletePointAt(QPoint canvas) {
    ItemList& document = context_.document();
    itemRec_t* item = singleSelected(document);
    if (!item || !isSplineOrCurve(*item) || !isLive(*item))
        return false;
    const int size = context_.params().appearance.handleSize;
    int code = 0;
    // The first point marker, with a negative code, that contains the canvas position wins; a miss
    // leaves the code at 0.
    for (const Marker& m : markersOf(*item, context_.view(), true, {size, size}))
        if (m.code < 0 && markerContains(m.rect, canvas)) {
            code = m.code;
            break;
        }
    if (code == 0)
        return false;
    if (item->points.size() <= 2) {
        // What is left is no spline: it goes as by the Delete key, so Undo can still bring it back.
        return deleteSelection();
    }
    // Marker code -1 is index 0 and -3 is index 2; the lambda checks the index again against the
    // copy's list.
    const std::size_t index = std::size_t(-code) - 1;
    return editPointList([index](PointList& points) {
        if (index < points.size())
            points.erase(points.begin() + std::ptrdiff_t(index));
    });
}

bool HandleEditor::insertPointAt(QPoint canvas) {
    ItemList& document = context_.document();
    itemRec_t* item = singleSelected(document);
    if (!item || !isSplineOrCurve(*item) || !isLive(*item) || item->points.empty())
        return false;
    const Point at = docOf(canvas);
    const PointList& p = item->points;
    // Styles 1 and 2 add the closing segment from the last point back to the first.
    const bool closed = item->body.shapeStyle == 1 || item->body.shapeStyle == 2;
    const std::size_t segments = closed ? p.size() : p.size() - 1;
    std::size_t best = 0;
    double bestDistance = -1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Point a = p[i].vertex, b = p[(i + 1) % p.size()].vertex;
        // A segment with equal ends measures from that end, since there is no line to project on.
        const Point foot = a == b ? a : projectOnLine(a, b, at).foot;
        const double d = distance(foot, at);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // This holds only when there are no segments, that is an open list with a single point.
    if (bestDistance < 0)
        return false;
    return editPointList([best, at](PointList& points) {
        // The point goes after the start of the nearest segment. With four open points the
        // segments are 0 to 2, and a nearest segment of 1 inserts at index 2.
        points.insert(points.begin() + std::ptrdiff_t(best + 1), nodeAt(at));
    });
}

namespace {

// A member line, text or picture of a mirrored or flipped group goes to its mirrored place unturned.
void reflectEnds(itemRec_t& item, Point c, bool horizontal) {
    ItemBody& b = item.body;
    // Starts from the reference ends, so repeated transforms work from the start geometry. With
    // c.x 50, refX1 10 and refX2 30, a horizontal reflection gives x1 70 and x2 90.
    b.x1 = b.refX1;
    b.y1 = b.refY1;
    b.x2 = b.refX2;
    b.y2 = b.refY2;
    if (horizontal) {
        b.x1 = 2 * c.x - b.refX2;
        b.x2 = 2 * c.x - b.refX1;
    } else {
        b.y1 = 2 * c.y - b.refY2;
        b.y2 = 2 * c.y - b.refY1;
    }
}

void transformShape(itemRec_t& item, Point c, SelectionTransform transform) {
    // Mirror reflects horizontally and Flip vertically; the turns are +1 and -1 quarter turns
    // about the given centre.
    switch (transform) {
    case SelectionTransform::Mirror:
        reflectShapeFromStart(item, c, true);
        break;
    case SelectionTransform::Flip:
        reflectShapeFromStart(item, c, false);
        break;
    case SelectionTransform::TurnCounterClockwise:
        quarterTurnShapeFromStart(item, c, 1);
        break;
    case SelectionTransform::TurnClockwise:
        quarterTurnShapeFromStart(item, c, -1);
        break;
    }
    commitPoints(item);
}

} // namespace

bool HandleEditor::transformSelection(SelectionTransform transform) {
    ItemList& document = context_.document();
    // Refused during a drag or with nothing selected, so a transform never mixes with a drag's
    // lifted copies.
    if (active_ || document.selectedItems().empty())
        return false;
    replaceSelected(document, false, context_.editHooks());
    // The selection is read after the copies replaced it, so every change lands on the undo step's
    // copies.
    const std::vector<itemRec_t*> selected = document.selectedItems();
    const bool turn = transform == SelectionTransform::TurnCounterClockwise ||
                      transform == SelectionTransform::TurnClockwise;
    // Used only when the transform is a turn.
    const double quarter = transform == SelectionTransform::TurnCounterClockwise ? kPi / 2 : -kPi / 2;
    for (itemRec_t* item : selected) {
        ItemBody& b = item->body;
        // A group record transforms its live selected members about its reference point: shapes by
        // their own rule, others by turning or by reflecting their ends.
        if (b.kind == ikGroup) {
            const Point c{b.refX1, b.refY1};
            for (itemRec_t* member : selected) {
                if (member == item || member->body.groupId != b.groupId || !isLive(*member))
                    continue;
                if (isShape(member->body.kind)) {
                    transformShape(*member, c, transform);
                } else if (turn) {
                    rotateGroupMember(*member, c, quarter);
                } else {
                    reflectEnds(*member, c, transform == SelectionTransform::Mirror);
                }
                updateBox(*member);
            }
            continue;
        }
        if (b.groupId != 0 || !isLive(*item))
            continue; // members change only through their group record
        if (isShape(b.kind)) {
            transformShape(*item, transformCentre(*item), transform);
            updateBox(*item);
        } else if (b.kind == ikClip && transformPicture) {
            transformPicture(*item, transform);
        } else if (b.kind == ikBarcode && turn) {
            // A barcode turns in its place; mirrored or flipped it would no longer read.
            rotateBarcodeFromStart(*item, quarter);
            updateBox(*item);
        }
    }
    finishEdit();
    return true;
}

} // namespace kelmora
