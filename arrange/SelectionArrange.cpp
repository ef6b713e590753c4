#include "arrange/SelectionArrange.h"

#include "core/ItemKinds.h"
#include "core/ItemRecord.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "edit/InsertToolsGeometry.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kelmora {

Rect pageBoxOf(const ItemList& document) {
    const itemRec_t* header = document.header();
    if (!header)
        return {};
    const HeaderBody& h = header->header;
    return {0, 0, roundHalfEven(h.pageWidth * h.unitScaleX), roundHalfEven(h.pageHeight * h.unitScaleY)};
}

namespace {

// What a shape covers: its points without the growth its stored box keeps for the pen and the
// markers (so that a rectangle lines up with a photo by its outline), an ellipse by its turned axes.
Rect shapeExtent(const itemRec_t& item) {
    const PointList& p = item.points;
    if (item.body.kind == ikEllipse && p.size() >= 3) {
        const EllipseAxes axes = ellipseAxes(p[0].vertex, p[1].vertex, p[2].vertex);
        const double turn = angleOf(p[0].vertex, p[1].vertex);
        const double c = std::cos(turn), s = std::sin(turn);
        const double halfX = std::sqrt(axes.a * axes.a * c * c + axes.b * axes.b * s * s);
        const double halfY = std::sqrt(axes.a * axes.a * s * s + axes.b * axes.b * c * c);
        const Point centre = p[0].vertex;
        return {roundHalfEven(centre.x - halfX), roundHalfEven(centre.y - halfY), roundHalfEven(centre.x + halfX),
                roundHalfEven(centre.y + halfY)};
    }
    const Rect r = editBox(item, BoxGrowth{0, 0});
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

} // namespace

Rect arrangeBoxOf(const itemRec_t& item) {
    const ItemBody& b = item.body;
    Rect box{std::min(b.boxLeft, b.boxRight), std::min(b.boxTop, b.boxBottom), std::max(b.boxLeft, b.boxRight),
             std::max(b.boxTop, b.boxBottom)};
    if (isShape(b.kind) && !item.points.empty())
        return shapeExtent(item);
    if (b.kind != ikClip || b.clipShape == clipRound || b.rotation == 0.0 || !std::isfinite(b.rotation))
        return box;
    // A turned picture: the frame turns about its centre (counter-clockwise with y pointing down, as
    // the picture painter turns it); the box is that of its four turned corners.
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    const double c = std::cos(b.rotation), s = std::sin(b.rotation);
    double left = cx, right = cx, top = cy, bottom = cy;
    for (const auto& [x, y] : {std::pair<double, double>{box.left, box.top}, {box.right, box.top},
                               {box.right, box.bottom}, {box.left, box.bottom}}) {
        const double dx = x - cx, dy = y - cy;
        const double tx = cx + dx * c + dy * s, ty = cy - dx * s + dy * c;
        left = std::min(left, tx);
        right = std::max(right, tx);
        top = std::min(top, ty);
        bottom = std::max(bottom, ty);
    }
    // Rounded to the nearest pixel, not outward: a quarter turn's sine and cosine are not exact, and
    // the box of the same frame must not grow by a pixel each time it moves.
    return {roundHalfEven(left), roundHalfEven(top), roundHalfEven(right), roundHalfEven(bottom)};
}

std::vector<ArrangeUnit> selectedUnits(ItemList& document) {
    std::vector<ArrangeUnit> units;
    std::unordered_map<std::int32_t, std::size_t> unitOfGroup;
    std::vector<bool> hasBox;
    for (itemRec_t* item : document.selectedItems()) {
        const ItemBody& b = item->body;
        const bool drawn = isDrawable(b.kind);
        if (!drawn && b.kind != ikGroup)
            continue;
        std::size_t at;
        if (b.groupId != 0) {
            auto [found, added] = unitOfGroup.emplace(std::int32_t(b.groupId), units.size());
            if (added) {
                units.emplace_back();
                hasBox.push_back(false);
            }
            at = found->second;
        } else if (drawn) {
            at = units.size();
            units.emplace_back();
            hasBox.push_back(false);
        } else {
            continue; // a group record of no group
        }
        units[at].items.push_back(item);
        if (!drawn)
            continue;
        const Rect box = arrangeBoxOf(*item);
        units[at].box = hasBox[at] ? unite(units[at].box, box) : box;
        hasBox[at] = true;
    }
    // A group whose only selected record is its group record has nothing drawn to line up.
    std::vector<ArrangeUnit> drawn;
    for (std::size_t i = 0; i < units.size(); ++i)
        if (hasBox[i])
            drawn.push_back(std::move(units[i]));
    return drawn;
}

namespace {

std::vector<Rect> boxesOf(const std::vector<ArrangeUnit>& units) {
    std::vector<Rect> boxes;
    boxes.reserve(units.size());
    for (const ArrangeUnit& unit : units)
        boxes.push_back(unit.box);
    return boxes;
}

bool anyShift(const std::vector<Point>& shifts) {
    return std::any_of(shifts.begin(), shifts.end(), [](const Point& p) { return p.x != 0 || p.y != 0; });
}

bool shiftsStayInRange(const std::vector<ArrangeUnit>& units, const std::vector<Point>& shifts) {
    for (std::size_t i = 0; i < units.size() && i < shifts.size(); ++i)
        for (const itemRec_t* item : units[i].items)
            if (!shiftStaysInRange(*item, shifts[i]))
                return false;
    return true;
}

} // namespace

ArrangeOutcome moveUnits(ItemList& document,
                         const std::function<std::vector<Point>(const std::vector<Rect>&)>& shiftsFor,
                         const EditHooks& hooks) {
    const std::vector<ArrangeUnit> before = selectedUnits(document);
    if (before.empty())
        return ArrangeOutcome::NothingMoved;
    // Checked before the step begins, so that a refused move leaves no trace in the history.
    const std::vector<Point> planned = shiftsFor(boxesOf(before));
    if (!anyShift(planned))
        return ArrangeOutcome::NothingMoved;
    if (!shiftsStayInRange(before, planned))
        return ArrangeOutcome::OutOfRange;
    // The copies of the new step are what moves; they stand in the same order with the same boxes.
    replaceSelected(document, false, hooks, false);
    const std::vector<ArrangeUnit> units = selectedUnits(document);
    const std::vector<Point> shifts = shiftsFor(boxesOf(units));
    for (std::size_t i = 0; i < units.size() && i < shifts.size(); ++i) {
        if (shifts[i].x == 0 && shifts[i].y == 0)
            continue;
        for (itemRec_t* item : units[i].items)
            shiftItem(*item, shifts[i], document.screen());
    }
    hooks.callCommandsChanged();
    return ArrangeOutcome::Moved;
}

ArrangeOutcome alignSelection(ItemList& document, AlignEdge edge, AlignReference reference, const Rect& page,
                              const EditHooks& hooks) {
    return moveUnits(
        document,
        [&](const std::vector<Rect>& boxes) {
            // Lined up with itself, a lone item stays; the page is the one reference it can have.
            if (boxes.empty() || (boxes.size() < 2 && reference != AlignReference::Page))
                return std::vector<Point>(boxes.size());
            const Rect to = reference == AlignReference::Page        ? page
                            : reference == AlignReference::FirstSelected ? boxes.front()
                                                                         : boundsOfAll(boxes);
            return alignShifts(boxes, edge, to);
        },
        hooks);
}

ArrangeOutcome distributeSelection(ItemList& document, DistributeBy how, const EditHooks& hooks) {
    return moveUnits(document, [how](const std::vector<Rect>& boxes) { return distributeShifts(boxes, how); },
                     hooks);
}

} // namespace kelmora
