/*
 * Click and area selection over an ItemList, and the tool mode that follows from the result. A
 * click selects the nearest visible item within a tolerance and takes the item's group along. The
 * mode functions pick the mode from the kind of one deciding item, or MixedSelection when the
 * selected kinds differ. An area selects each live drawable item whose box it contains and, when
 * touching, each item whose outline segments cross one of its four edges. Selection keeps the
 * area's state across beginArea, repeated updateArea calls and endArea, and converts the canvas
 * rectangle to document coordinates on each update.
 */
#include "edit/Selection.h"

#include "core/BarcodeTurn.h"
#include "core/ListQueries.h"
#include "edit/HitTest.h"
#include "edit/Markers.h"
#include "render/RenderView.h"
#include "render/TextRenderer.h"

#include <algorithm>
#include <array>

namespace kelmora {

namespace {

// Every other visible record of the item's group, the group record included, follows its selection.
void selectGroupOf(ItemList& document, const itemRec_t& member, bool selected) {
    // A group id of 0 leaves no group to bring along.
    const std::int32_t group = member.body.groupId;
    if (group == 0)
        return;
    for (itemRec_t& r : document) {
        // Only visible records with the member's group id and subState subItem follow; the member
        // itself was set by the caller.
        if (&r == &member || r.body.groupId != group || r.body.subState != subItem || r.body.hidden)
            continue;
        document.setSelected(r, selected);
    }
}

PointF toF(Point p) {
    return {double(p.x), double(p.y)};
}

} // namespace

ClickResult clickSelect(ItemList& document, Point click, bool shift, const RenderView& view, int markerWidth) {
    // The hit tolerance is the marker width plus 2, so 10 with the default of 8.
    itemRec_t* hit = visibleItemAt(document, click, double(markerWidth + 2), view);
    ClickResult result;
    // Without Shift the selection is cleared first, so a click on empty space leaves nothing
    // selected.
    if (!shift) {
        document.deselectAll();
        if (hit)
            document.setSelected(*hit, true);
    } else if (hit) {
        // Shift toggles the hit item; taking it out sets `deselected`, so modeAfterClick lets
        // another selected item decide the mode.
        const bool nowSelected = hit->body.selected == 0;
        document.setSelected(*hit, nowSelected);
        result.deselected = !nowSelected;
    }
    if (hit) {
        // The group follows the hit item's new state, so a Shift-click on a member takes the whole
        // group out as well.
        selectGroupOf(document, *hit, hit->body.selected != 0);
        if (hit->body.selected)
            result.selected = hit;
    }
    return result;
}

int modeOfKind(const itemRec_t& item, bool distinguishFilled) {
    const bool filled = distinguishFilled && item.body.shapeStyle == 2;
    // A kind with no selection mode falls back to the pointer.
    return selectionModeOfKind(item.body.kind, filled).value_or(modes::Pointer);
}

int modeAfterClick(const ItemList& document, const ClickResult& result, int currentMode) {
    const itemRec_t* deciding = result.selected;
    bool distinguishFilled = true;
    // After a Shift-click removal the first remaining selected item decides, and filled and
    // unfilled shapes are not told apart for it.
    if (!deciding && result.deselected) {
        deciding = firstSelected(document);
        distinguishFilled = false;
    }
    if (!deciding)
        return modes::Pointer;
    // A group record leaves the mode unchanged.
    if (deciding->body.kind == ikGroup)
        return currentMode;
    if (!sameKindSelected(document))
        return modes::MixedSelection;
    return modeOfKind(*deciding, distinguishFilled);
}

int modeAfterArea(const ItemList& document) {
    const itemRec_t* first = firstSelected(document);
    if (!first)
        return modes::Pointer;
    if (!sameKindSelected(document))
        return modes::MixedSelection;
    return modeOfKind(*first, false);
}

namespace {

using Segment = std::pair<PointF, PointF>;

// The outline an area edge may cross, in document coordinates.
std::vector<Segment> outlineOf(const itemRec_t& item, const ScreenResolution& screen) {
    const ItemBody& b = item.body;
    std::vector<Segment> segments;
    // Texts and lines start with their defining line; the other kinds start with the diagonal of
    // their box, so an area edge crossing that diagonal also counts.
    if (b.kind == ikText || b.kind == ikLine)
        segments.push_back({toF({b.x1, b.y1}), toF({b.x2, b.y2})});
    else
        segments.push_back({toF({b.boxLeft, b.boxTop}), toF({b.boxRight, b.boxBottom})});
    // Closes the polygon: four corners give the edges 0-1, 1-2, 2-3 and 3-0.
    auto ring = [&](const auto& corners) {
        for (std::size_t i = 0; i < corners.size(); ++i)
            segments.push_back({corners[i], corners[(i + 1) % corners.size()]});
    };
    if (b.kind == ikText) {
        const std::array<Point, 4> corners = MeasureText(item, screen).corners;
        std::array<PointF, 4> f;
        for (std::size_t i = 0; i < 4; ++i)
            f[i] = toF(corners[i]);
        ring(f);
    } else if (isShape(b.kind) && item.points.size() >= 2) {
        std::vector<PointF> points;
        points.reserve(item.points.size());
        for (const PointNode& n : item.points)
            points.push_back(toF(n.vertex));
        ring(points);
    } else if (b.kind == ikClip || b.kind == ikBarcode) {
        // A rotated frame that is not round uses its turned corners; a round or unrotated frame
        // uses its axis-aligned box.
        if (b.kind == ikClip && b.rotation != 0.0 && b.clipShape != clipRound) {
            ring(pictureFrameCorners(item));
        } else if (b.kind == ikBarcode) {
            ring(barcodeCorners(b));
        } else {
            ring(std::array<PointF, 4>{toF({b.boxLeft, b.boxTop}), toF({b.boxRight, b.boxTop}),
                                       toF({b.boxRight, b.boxBottom}), toF({b.boxLeft, b.boxBottom})});
        }
    }
    return segments;
}

bool touches(const itemRec_t& item, const Rect& area, const ScreenResolution& screen) {
    // The corners go around the area, so each corner and the next, wrapping from 3 to 0, give its
    // four edges.
    const std::array<PointF, 4> corners{toF({area.left, area.top}), toF({area.right, area.top}),
                                        toF({area.right, area.bottom}), toF({area.left, area.bottom})};
    for (const Segment& s : outlineOf(item, screen))
        for (std::size_t i = 0; i < 4; ++i)
            if (segmentsIntersect(corners[i], corners[(i + 1) % 4], s.first, s.second))
                return true;
    return false;
}

int areaSelectImpl(ItemList& document, const Rect& area, bool touching, std::unordered_set<const itemRec_t*>* taken) {
    const ScreenResolution& screen = document.screen();
    int inside = 0;
    for (itemRec_t& item : document) {
        // Records that are not live keep whatever selection they had.
        if (!isLive(item))
            continue;
        const ItemBody& b = item.body;
        // Group records are always deselected; their members are judged one by one.
        if (b.kind == ikGroup) {
            document.setSelected(item, false);
            continue;
        }
        if (!isDrawable(b.kind))
            continue;
        // Containment is inclusive on all four sides, so a box that exactly matches the area
        // counts as inside.
        const bool contained = area.left <= b.boxLeft && b.boxRight <= area.right && area.top <= b.boxTop &&
                               b.boxBottom <= area.bottom;
        const bool in = contained || (touching && touches(item, area, screen));
        if (in) {
            ++inside;
            document.setSelected(item, true);
            if (taken)
                taken->insert(&item);
        } else if (!taken || taken->erase(&item)) {
            // With `taken` an item is deselected only when this area selected it earlier and the
            // erase removed it, so a selection kept by Shift survives; without `taken` every
            // outside item is deselected.
            document.setSelected(item, false);
        }
    }
    // Only the items found inside are counted, not the ones deselected.
    return inside;
}

} // namespace

int areaSelect(ItemList& document, const Rect& area, bool touching) {
    return areaSelectImpl(document, area, touching, nullptr);
}

void Selection::beginArea(QPoint canvasPress, bool shift) {
    // With Shift the existing selection stays and the area adds to it.
    if (!shift)
        document_.deselectAll();
    areaActive_ = true;
    pressAt_ = canvasPress;
    // The area starts as the empty rectangle at the press point.
    area_ = QRect(canvasPress, canvasPress);
    insideCount_ = 0;
    taken_.clear();
}

int Selection::updateArea(QPoint canvasMouse, bool touching, const RenderView& view) {
    if (!areaActive_)
        return 0;
    // Normalising gives a positive rectangle when the drag goes up or left of the press.
    area_ = QRect(pressAt_, canvasMouse).normalized();
    // Each edge goes through the zoom and the view origin of its own axis.
    const Rect documentArea{toDocument(view.zoom, area_.left(), view.origin.x()),
                            toDocument(view.zoom, area_.top(), view.origin.y()),
                            toDocument(view.zoom, area_.right(), view.origin.x()),
                            toDocument(view.zoom, area_.bottom(), view.origin.y())};
    insideCount_ = areaSelectImpl(document_, documentArea, touching, &taken_);
    return insideCount_;
}

void Selection::endArea() {
    if (!areaActive_)
        return;
    areaActive_ = false;
    // The last rectangle is kept until clearLastArea.
    lastArea_ = area_;
    taken_.clear();
}

} // namespace kelmora
