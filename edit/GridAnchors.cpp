/*
 * Edits the gridlines of a document's visible gridlines record, and draws and drives their anchors
 * on the window's rulers. Moves, inserts, deletes and resets go through beginGridStep, which puts
 * a copy of the record in its place under a history step and hands the copy back to change, so
 * each of them is one Undo. Extending and shifting change the visible record in place.
 * moveAttachedItems carries the items lying on a gridline along with it. GridAnchorEditor keeps
 * the hover pick, the press and the drag between its mouse calls: a hover picks, a press records
 * the start, moves drag, and the release commits.
 */
#include "edit/GridAnchors.h"

#include "core/History.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "shell/EditContext.h"
#include "edit/GridSnap.h"
#include "pagesetup/CanvasGridlines.h"
#include "render/Colour.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_set>

namespace kelmora {

namespace {

// The anchor pictures: blue at rest, red while picked or dragged.
constexpr Colour kAnchorColour = 16742981;
constexpr Colour kAnchorHighlightColour = 255;
// Items whose coordinate lies this close to a moved gridline move with it.
constexpr std::int32_t kAttachDistance = 2;

// A zero, negative, NaN or infinite zoom falls back to 1, so the divisions by zoom below never
// divide by zero.
double safeZoom(double zoom) {
    return zoom > 0.0 && std::isfinite(zoom) ? zoom : 1.0;
}

// An X anchor sits at an x position, so it marks a vertical gridline; a Y anchor marks a
// horizontal one.
std::int32_t orientationOf(GridAxis axis) {
    return axis == GridAxis::X ? gridVertical : gridHorizontal;
}

} // namespace

GridAnchorList& anchorsOf(itemRec_t& gridlines, GridAxis axis) {
    return axis == GridAxis::X ? gridlines.gridX : gridlines.gridY;
}

const GridAnchorList& anchorsOf(const itemRec_t& gridlines, GridAxis axis) {
    return axis == GridAxis::X ? gridlines.gridX : gridlines.gridY;
}

// The anchor is square: one size gives both its width and its height, and `stem` is the length of
// the line drawn from it towards the canvas.
AnchorSize anchorSizeOf(std::int32_t anchorSize, std::int32_t stem) {
    return {anchorSize, anchorSize, stem};
}

// Returns the copy for the caller to change, or null when no gridlines record is visible. With
// joinLastStep, and when the document has a step, the copy joins the latest step, so one Undo
// reverts it together with that step's other changes. Otherwise a new step is taken.
itemRec_t* beginGridStep(ItemList& document, const EditHooks& hooks, bool joinLastStep) {
    itemRec_t* old = visibleGridlines(document);
    if (!old)
        return nullptr;
    // Redo is dropped only when a new step is taken; a joined step keeps it.
    if (!joinLastStep || document.maxStep() == 0)
        discardRedo(document, hooks);
    const std::int32_t step =
        joinLastStep && document.maxStep() > 0 ? document.maxStep() : nextStep(document);
    itemRec_t* copy = copyItem(document, old);
    copy->gridX = old->gridX;
    copy->gridY = old->gridY;
    // The copy starts with no anchor flagged as picked, whatever the old record held.
    for (GridAnchor& g : copy->gridX)
        g.picked = false;
    for (GridAnchor& g : copy->gridY)
        g.picked = false;
    // The copy is marked not hidden: from now on it is the visible record.
    copy->body.hidden = 0;
    replaceWithCopy(document, *old, *copy, step, false);
    document.reindex(*old);
    hooks.callCommandsChanged();
    return copy;
}

// Returns false and takes no step when there is no visible record, the index is out of range or
// the gridline is deleted. The check runs on the current record before beginGridStep, so a refused
// move leaves the history untouched.
bool moveGridline(ItemList& document, GridAxis axis, std::size_t index, std::int32_t position,
                  const AnchorSize& size, const EditHooks& hooks, bool joinLastStep) {
    const itemRec_t* current = visibleGridlines(document);
    if (!current || index >= anchorsOf(*current, axis).size() || anchorsOf(*current, axis)[index].deleted)
        return false;
    itemRec_t* copy = beginGridStep(document, hooks, joinLastStep);
    anchorsOf(*copy, axis)[index].setPosition(position, size);
    return true;
}

// The new gridline goes before the first one that lies beyond it. With gridlines at 100, 200 and
// 300, a new one at 200 goes before 300, after the existing 200; an equal position always lands
// after its twin.
bool insertGridline(ItemList& document, GridAxis axis, std::int32_t position, const AnchorSize& size,
                    const EditHooks& hooks) {
    if (!visibleGridlines(document))
        return false;
    itemRec_t* copy = beginGridStep(document, hooks);
    GridAnchorList& anchors = anchorsOf(*copy, axis);
    // Kept in order of position, so that the list reads left to right (top to bottom) as on screen.
    const auto at = std::find_if(anchors.begin(), anchors.end(),
                                 [&](const GridAnchor& g) { return g.position > position; });
    GridAnchor anchor;
    anchor.orientation = orientationOf(axis);
    anchor.setPosition(position, size);
    anchors.insert(at, anchor);
    return true;
}

// Deleting only flags the anchor and keeps it in the list, so the indices of the other anchors,
// which the strip's picked index refers to, do not shift.
bool deleteGridline(ItemList& document, GridAxis axis, std::size_t index, const EditHooks& hooks) {
    const itemRec_t* current = visibleGridlines(document);
    if (!current || index >= anchorsOf(*current, axis).size() || anchorsOf(*current, axis)[index].deleted)
        return false;
    itemRec_t* copy = beginGridStep(document, hooks);
    anchorsOf(*copy, axis)[index].deleted = true;
    return true;
}

namespace {

// The count of gridlines is pageSize / density, and the k-th sits at offset + k · spacing.
struct AxisGeometry {
    std::int32_t offset = 0;    // the page's edge at zoom 1
    std::int32_t spacing = 0;   // the density in pixels
    double pageSize = 0.0;      // units
    double density = 0.0;       // units
    std::int32_t canvasEnd = 0; // the canvas's far edge at zoom 1
};

// The spacing turns the density from units into pixels with the header's unit scale: a density of
// 0.5 at unit scale 40 gives 20 pixels. canvasEnd divides the box's far edge by the zoom, so 800
// at zoom 2 gives 400.
AxisGeometry axisGeometry(const HeaderBody& h, GridAxis axis, double zoom) {
    zoom = safeZoom(zoom);
    if (axis == GridAxis::X)
        return {gridOffsetX(h, zoom), roundHalfEven(h.gridSpacingX * h.unitScaleX), h.pageWidth,
                h.gridSpacingX, roundHalfEven(h.boxRight / zoom)};
    return {gridOffsetY(h, zoom), roundHalfEven(h.gridSpacingY * h.unitScaleY), h.pageHeight, h.gridSpacingY,
            roundHalfEven(h.boxBottom / zoom)};
}

} // namespace

// Replaces the axis's gridlines with an evenly spaced set as one new step. Counting starts at k =
// 1, so no gridline sits on the page's edge itself. Page 8.5 at density 1 gives a count of 8; with
// offset 30 and spacing 96 they sit at 126, 222, … 798. A zero, negative or non-finite density
// leaves the axis with no gridlines and still takes a step.
bool resetGridlines(ItemList& document, GridAxis axis, double zoom, const AnchorSize& size,
                    const EditHooks& hooks) {
    const itemRec_t* header = document.header();
    if (!header || !visibleGridlines(document))
        return false;
    const AxisGeometry g = axisGeometry(header->header, axis, zoom);
    std::int64_t count = 0;
    if (g.density > 0 && std::isfinite(g.density) && std::isfinite(g.pageSize))
        count = std::clamp<std::int64_t>(truncate(g.pageSize / g.density), 0, kMaxGridlines);
    itemRec_t* copy = beginGridStep(document, hooks);
    GridAnchorList& anchors = anchorsOf(*copy, axis);
    anchors.clear();
    // Each position is computed in 64 bits and held to the int32 range, so a large offset or
    // spacing cannot overflow.
    for (std::int64_t k = 1; k <= count; ++k)
        appendGridline(anchors, orientationOf(axis),
                       std::int32_t(std::clamp<std::int64_t>(g.offset + k * std::int64_t(g.spacing),
                                                             INT32_MIN, INT32_MAX)),
                       size);
    return true;
}

// Changes the visible record in place and takes no history step. A spacing of zero or less adds
// nothing.
void extendGridlines(ItemList& document, GridAxis axis, double zoom, const AnchorSize& size) {
    const itemRec_t* header = document.header();
    itemRec_t* gridlines = visibleGridlines(document);
    if (!header || !gridlines)
        return;
    const AxisGeometry g = axisGeometry(header->header, axis, zoom);
    if (g.spacing <= 0)
        return;
    GridAnchorList& anchors = anchorsOf(*gridlines, axis);
    // Not the page-setup rule (pagesetup/CanvasGridlines.cpp), which measures from the page's edge at
    // the header's zoom and passes over deleted gridlines: a ruler end measures at the window's zoom and
    // continues beyond every gridline of the record, deleted ones included. Only the appending is shared.
    std::int64_t last = INT64_MIN;
    // With an empty list, last stays at INT64_MIN.
    for (const GridAnchor& a : anchors)
        last = std::max<std::int64_t>(last, a.position);
    appendGridlinesBeyond(anchors, orientationOf(axis), g.offset, g.spacing, last, g.canvasEnd, size);
}

// Moves every gridline of the axis, deleted ones included, in place and without a step. The shift
// is limited so that the lowest non-deleted gridline lands no lower than 0. With the lowest at 30
// and by = −50, delta becomes max(−50, −30) = −30, and that gridline lands at 0. With no live
// gridline, nothing moves.
void shiftGridlines(ItemList& document, GridAxis axis, std::int32_t by, const AnchorSize& size) {
    itemRec_t* gridlines = visibleGridlines(document);
    if (!gridlines)
        return;
    GridAnchorList& anchors = anchorsOf(*gridlines, axis);
    std::optional<std::int32_t> first;
    for (const GridAnchor& anchor : anchors)
        if (!anchor.deleted)
            first = first ? std::min(*first, anchor.position) : anchor.position;
    if (!first)
        return;
    const std::int32_t delta = std::max<std::int32_t>(by, -*first);
    for (GridAnchor& anchor : anchors)
        anchor.setPosition(anchor.position + delta, size);
}

namespace {

bool nearLine(std::int64_t v, std::int64_t line) {
    return std::llabs(v - line) <= kAttachDistance;
}

// Whether the item has a coordinate on the gridline at document coordinate `line`.
bool attachedTo(const itemRec_t& item, GridAxis axis, std::int32_t line) {
    const ItemBody& b = item.body;
    const bool x = axis == GridAxis::X;
    auto coordinate = [x](Point p) { return std::int64_t(x ? p.x : p.y); };
    const Point p1{b.x1, b.y1};
    const Point p2{b.x2, b.y2};
    auto vertex = [&](std::size_t i) { return item.points[i].vertex; };
    // Which coordinates count depends on the kind: text and lines attach by either end point.
    switch (b.kind) {
    case ikText:
    case ikLine:
        return nearLine(coordinate(p1), line) || nearLine(coordinate(p2), line);
    // A circle attaches by its centre or by either extreme along the axis. On X, a centre at 100
    // with radius 40 attaches to lines at 60, 100 and 140. With fewer than two points it never
    // attaches.
    case ikCircle: {
        if (item.points.size() < 2)
            return false;
        const std::int64_t centre = coordinate(vertex(0));
        const std::int64_t r = roundHalfEven(distance(vertex(0), vertex(1)));
        return nearLine(centre, line) || nearLine(centre - r, line) || nearLine(centre + r, line);
    }
    // An ellipse attaches only by its first vertex.
    case ikEllipse:
        return !item.points.empty() && nearLine(coordinate(vertex(0)), line);
    case ikPie:
    case ikArc:
        return false;
    // A barcode attaches by its box's two edges along the axis.
    case ikBarcode:
        return nearLine(x ? b.boxLeft : b.boxTop, line) || nearLine(x ? b.boxRight : b.boxBottom, line);
    case ikClip: {
        // A round clip takes p1 as its centre and the distance from p1 to p2 as its radius; any
        // other clip shape uses its box edges.
        if (b.clipShape == clipRound) {
            const std::int64_t r = roundHalfEven(distance(p1, p2));
            return nearLine(coordinate(p1) - r, line) || nearLine(coordinate(p1) + r, line);
        }
        return nearLine(x ? b.boxLeft : b.boxTop, line) || nearLine(x ? b.boxRight : b.boxBottom, line);
    }
    // Any other shape attaches by any of its vertices; a kind that is not a shape never attaches.
    default:
        if (!isShape(b.kind))
            return false;
        return std::any_of(item.points.begin(), item.points.end(),
                           [&](const PointNode& n) { return nearLine(coordinate(n.vertex), line); });
    }
}

Point shifted(Point p, GridAxis axis, std::int32_t delta) {
    if (axis == GridAxis::X)
        p.x += delta;
    else
        p.y += delta;
    return p;
}

} // namespace

// Moves to newPosition every item with a coordinate on the gridline at oldPosition, and returns
// how many moved. Only items whose subState is subItem, that are not being edited and not hidden
// are tested. Returns 0 when there is no header or nothing moves. It borrows the selection: the
// attached items are selected and replaced by copies, each copy is shifted, and then the earlier
// selection is put back.
int moveAttachedItems(ItemList& document, GridAxis axis, std::int32_t oldPosition, std::int32_t newPosition,
                      double zoom, const EditHooks& hooks) {
    const itemRec_t* header = document.header();
    if (!header || oldPosition == newPosition)
        return 0;
    const std::int32_t offset =
        axis == GridAxis::X ? gridOffsetX(header->header, zoom) : gridOffsetY(header->header, zoom);
    const std::int32_t line = oldPosition - offset;
    // The shift is the same in both systems, because the offset cancels out.
    const std::int32_t delta = newPosition - oldPosition;

    // The selection is remembered both by record and by sequence number, because the attached
    // items are replaced by copies below.
    std::vector<itemRec_t*> remembered = document.selectedItems();
    std::unordered_set<std::int32_t> rememberedSequences;
    for (const itemRec_t* item : remembered)
        rememberedSequences.insert(item->body.sequence);
    // Cleared so that replaceSelected acts on the attached items alone.
    document.deselectAll();
    int attached = 0;
    for (itemRec_t& item : document) {
        const ItemBody& b = item.body;
        if (b.subState != subItem || b.editing || b.hidden)
            continue;
        if (attachedTo(item, axis, line)) {
            document.setSelected(item, true);
            ++attached;
        }
    }
    if (attached > 0) {
        // The loop then works on what is selected after the replacement: the copies.
        replaceSelected(document, false, hooks);
        for (itemRec_t* copy : document.selectedItems()) {
            // A selected item that moved stays selected as its moved copy.
            if (rememberedSequences.count(std::int32_t(copy->body.replaces)))
                remembered.push_back(copy);
            ItemBody& b = copy->body;
            // Each point is rebuilt from its reference or start value plus delta, not from its
            // current value.
            const Point p1 = shifted({b.refX1, b.refY1}, axis, delta);
            const Point p2 = shifted({b.refX2, b.refY2}, axis, delta);
            // Shifting the origin gives (delta, 0) or (0, delta): the box moves along the axis
            // only.
            const Point boxDelta = shifted({}, axis, delta);
            b.x1 = p1.x;
            b.y1 = p1.y;
            b.x2 = p2.x;
            b.y2 = p2.y;
            updateScaledCoords(*copy, document.screen());
            // A shift keeps the box's size: the box (a text's laid-out box included) moves along.
            b.boxLeft += boxDelta.x;
            b.boxRight += boxDelta.x;
            b.boxTop += boxDelta.y;
            b.boxBottom += boxDelta.y;
            for (PointNode& n : copy->points) {
                n.vertex = shifted(n.vertexStart, axis, delta);
                n.handleOut = shifted(n.handleOutStart, axis, delta);
                n.handleIn = shifted(n.handleInStart, axis, delta);
                // The start values take the result, so a later move starts from here.
                n.vertexStart = n.vertex;
                n.handleOutStart = n.handleOut;
                n.handleInStart = n.handleIn;
            }
        }
    }
    // The moved items are copies now; the selection comes back on the records that are still visible.
    document.deselectAll();
    // A remembered record that is now hidden is not selected again; its copy was added to the list
    // above.
    for (itemRec_t* item : remembered)
        if (!item->body.hidden)
            document.setSelected(*item, true);
    return attached;
}

// ---- The anchor strips ----

GridAnchorEditor::GridAnchorEditor(EditContext& context) : context_(context) {}

AnchorSize GridAnchorEditor::anchorSize() const {
    const Appearance& a = context_.params().appearance;
    return anchorSizeOf(a.anchorSize, a.anchorOffset);
}

// A strip is live only while a visible gridlines record exists and both its gridlines and its
// anchors are shown. The X strip follows the H flags and the Y strip the V flags.
bool GridAnchorEditor::stripActive(GridAxis axis) const {
    const itemRec_t* header = context_.document().header();
    if (!header || !visibleGridlines(context_.document()))
        return false;
    const HeaderBody& h = header->header;
    return axis == GridAxis::X ? h.showGridlinesH && h.showAnchorsH : h.showGridlinesV && h.showAnchorsV;
}

int GridAnchorEditor::anchorLeft(std::int32_t position, GridAxis axis) const {
    const double zoom = safeZoom(context_.view().screenZoom());
    const AnchorSize size = anchorSize();
    const QPoint scroll = context_.scrollPosition();
    if (axis == GridAxis::X)
        return roundHalfEven(zoom * position) - scroll.x() - size.width / 2;
    return roundHalfEven(zoom * position) - scroll.y() - size.height / 2;
}

// Returns the index of the live anchor under p and sets axis to its strip, or returns −1 with axis
// untouched. The X strip is searched first, so an X anchor wins where the strips meet. The hit box
// covers the anchor's width across, and along it runs from 1 to one pixel past the stem's end.
int GridAnchorEditor::anchorAt(QPoint p, GridAxis& axis) const {
    const itemRec_t* gridlines = visibleGridlines(context_.document());
    if (!gridlines)
        return -1;
    const AnchorSize size = anchorSize();
    // The marks as drawn: along the top strip for x anchors, the left strip for y anchors.
    for (GridAxis a : {GridAxis::X, GridAxis::Y}) {
        if (!stripActive(a))
            continue;
        const GridAnchorList& anchors = anchorsOf(*gridlines, a);
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            if (anchors[i].deleted)
                continue;
            const int start = anchorLeft(anchors[i].position, a);
            const bool inside = a == GridAxis::X ? p.x() >= start && p.x() <= start + size.width &&
                                                       p.y() >= 1 && p.y() <= size.height + size.stem + 1
                                                 : p.y() >= start && p.y() <= start + size.height &&
                                                       p.x() >= 1 && p.x() <= size.width + size.stem + 1;
            if (inside) {
                axis = a;
                return int(i);
            }
        }
    }
    return -1;
}

// Inverts the zoom and the scroll without the half-anchor offset, so the mouse marks the gridline
// itself. At zoom 1.5 with scroll 40, x 110 gives (110 + 40) / 1.5 = 100.
std::int32_t GridAnchorEditor::positionAt(QPoint p, GridAxis axis) const {
    const double zoom = safeZoom(context_.view().screenZoom());
    const QPoint scroll = context_.scrollPosition();
    return axis == GridAxis::X ? roundHalfEven((p.x() + scroll.x()) / zoom)
                               : roundHalfEven((p.y() + scroll.y()) / zoom);
}

// Repaints only when the pick changes, because every hover move calls this.
void GridAnchorEditor::setPicked(int index, GridAxis axis) {
    if (index == pickedIndex_ && axis == pickedAxis_)
        return;
    pickedIndex_ = index;
    pickedAxis_ = axis;
    context_.updateOverlay();
}

// While a press holds a picked anchor, each move makes it a drag and only records the mouse for
// painting. Otherwise hovering picks the anchor under the mouse and sets the resize cursor of its
// axis.
void GridAnchorEditor::mouseMove(QPoint p, Qt::MouseButtons, Qt::KeyboardModifiers) {
    if (pressed_ && pickedIndex_ >= 0) {
        dragging_ = true;
        dragAt_ = p;
        context_.updateOverlay();
        return;
    }
    GridAxis axis = GridAxis::X;
    const int index = anchorAt(p, axis);
    setPicked(index, axis);
    if (index < 0)
        context_.setStripCursor(Qt::ArrowCursor);
    else
        context_.setStripCursor(axis == GridAxis::X ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

// A left press only arms. The anchor picked by the hover is the one dragged, and its current
// position is kept in dragFrom_ for the release. A pick that no longer indexes the record is
// dropped.
void GridAnchorEditor::mousePress(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::LeftButton)
        return;
    pressed_ = true;
    dragging_ = false;
    dragAt_ = p;
    if (pickedIndex_ >= 0) {
        const itemRec_t* gridlines = visibleGridlines(context_.document());
        if (gridlines && std::size_t(pickedIndex_) < anchorsOf(*gridlines, pickedAxis_).size())
            dragFrom_ = anchorsOf(*gridlines, pickedAxis_)[std::size_t(pickedIndex_)].position;
        else
            pickedIndex_ = -1;
    }
}

// A drag that ends at its start changes nothing. Otherwise the gridline's move joins the items'
// step only when some item moved; with none moved it takes a step of its own.
void GridAnchorEditor::mouseRelease(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    ItemList& document = context_.document();
    const EditHooks& hooks = context_.editHooks();
    const double zoom = context_.view().screenZoom();
    if (dragging_ && pickedIndex_ >= 0) {
        dragging_ = false;
        const std::int32_t to = positionAt(p, pickedAxis_);
        if (to != dragFrom_) {
            // The items on the gridline and the gridline move in one step: one Undo puts both back.
            const bool itemsMoved = moveAttachedItems(document, pickedAxis_, dragFrom_, to, zoom, hooks) > 0;
            moveGridline(document, pickedAxis_, std::size_t(pickedIndex_), to, anchorSize(), hooks,
                         itemsMoved);
            context_.documentEdited();
            context_.repaintAll();
        }
        context_.updateOverlay();
        return;
    }
    dragging_ = false;
    // A click without a drag does nothing more unless Shift is held.
    if (!(modifiers & Qt::ShiftModifier))
        return;
    // Shift-click between anchors: a new gridline in the strip under the mouse.
    const GridAxis axis = p.y() < p.x() ? GridAxis::X : GridAxis::Y;
    if (!stripActive(axis))
        return;
    if (insertGridline(document, axis, positionAt(p, axis), anchorSize(), hooks)) {
        context_.documentEdited();
        context_.repaintAll();
        context_.updateOverlay();
    }
}

// Leaving during a drag keeps its state, so a later release can still commit it; otherwise the
// press and the pick are dropped.
void GridAnchorEditor::mouseLeave() {
    if (dragging_)
        return;
    pressed_ = false;
    setPicked(-1, pickedAxis_);
}

// Deletes the anchor the mouse is over. It returns true whenever an anchor is picked on a live
// strip, even when deleteGridline refuses. The pick is cleared first, so painting no longer
// highlights it.
bool GridAnchorEditor::deleteKey() {
    if (pickedIndex_ < 0 || !stripActive(pickedAxis_))
        return false;
    const std::size_t index = std::size_t(pickedIndex_);
    pickedIndex_ = -1;
    dragging_ = false;
    pressed_ = false;
    if (deleteGridline(context_.document(), pickedAxis_, index, context_.editHooks())) {
        context_.documentEdited();
        context_.repaintAll();
        context_.setStripCursor(Qt::ArrowCursor);
    }
    context_.updateOverlay();
    return true;
}

// Draws each live anchor of each live strip at its place. The anchor being dragged is drawn once
// instead, highlighted and centred on the mouse.
void GridAnchorEditor::paint(QPainter& painter, QRect exposed) const {
    const itemRec_t* gridlines = visibleGridlines(context_.document());
    if (!gridlines)
        return;
    const AnchorSize size = anchorSize();
    auto drawAnchor = [&](GridAxis axis, int start, bool highlighted) {
        const QColor colour = toQColor(highlighted ? kAnchorHighlightColour : kAnchorColour);
        const QColor stemColour = toQColor(kAnchorColour);
        // The picture: a small cylinder seen from the side, then the stem towards the canvas.
        if (axis == GridAxis::X) {
            const QRect body(start, 1, size.width, size.height);
            // An anchor whose body and stem miss the exposed rectangle is not drawn.
            if (!exposed.intersects(body.adjusted(0, 0, 0, size.stem + 1)))
                return;
            painter.setPen(colour.darker(140));
            painter.setBrush(colour);
            painter.drawRoundedRect(body.adjusted(0, 0, -1, -1), 2, 2);
            painter.setPen(stemColour);
            const int x = start + size.width / 2;
            painter.drawLine(x, size.height + 1, x, size.height + 1 + size.stem);
        } else {
            const QRect body(1, start, size.width, size.height);
            if (!exposed.intersects(body.adjusted(0, 0, size.stem + 1, 0)))
                return;
            painter.setPen(colour.darker(140));
            painter.setBrush(colour);
            painter.drawRoundedRect(body.adjusted(0, 0, -1, -1), 2, 2);
            painter.setPen(stemColour);
            const int y = start + size.height / 2;
            painter.drawLine(size.width + 1, y, size.width + 1 + size.stem, y);
        }
    };
    // The pen and brush are saved and restored, so the caller's painter state is unchanged
    // afterwards.
    painter.save();
    for (GridAxis axis : {GridAxis::X, GridAxis::Y}) {
        if (!stripActive(axis))
            continue;
        const GridAnchorList& anchors = anchorsOf(*gridlines, axis);
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            if (anchors[i].deleted)
                continue;
            const bool isPicked = pickedIndex_ == int(i) && pickedAxis_ == axis;
            if (isPicked && dragging_)
                continue; // drawn at the mouse below
            const int start = anchorLeft(anchors[i].position, axis);
            // An anchor whose leading edge has scrolled before the strip's start is skipped, not
            // clipped.
            if (start < 0)
                continue;
            drawAnchor(axis, start, isPicked);
        }
    }
    if (dragging_ && pickedIndex_ >= 0) {
        const int start =
            pickedAxis_ == GridAxis::X ? dragAt_.x() - size.width / 2 : dragAt_.y() - size.height / 2;
        if (start >= 0)
            drawAnchor(pickedAxis_, start, true);
    }
    painter.restore();
}

} // namespace kelmora
