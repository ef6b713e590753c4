/*
 * Reports and changes the selection's box and turn for the position fields. selectionGeometry
 * reads the box from the arrange units and an angle from the selected pictures and barcodes.
 * moveSelectionTo hands a uniform shift to moveUnits. resizeSelection and turnSelectedItems call
 * replaceSelected and then edit the selected records it leaves. Each returns false when nothing
 * would change, and in that case replaceSelected is never reached.
 */
#include "arrange/PositionSize.h"

#include "arrange/SelectionArrange.h"
#include "core/BarcodeTurn.h"
#include "core/ItemKinds.h"
#include "core/ItemRecord.h"
#include "core/ListEditing.h"
#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

// Upper bound for a scaled text's font size; the lower bound is 1.
constexpr std::int32_t kLargestFontSize = 1638;

std::vector<Rect> boxesOf(const std::vector<ArrangeUnit>& units) {
    std::vector<Rect> boxes;
    for (const ArrangeUnit& unit : units)
        boxes.push_back(unit.box);
    return boxes;
}

// A turned barcode keeps its turn: its centre moves with the scaling, and its own sides take the
// factors of the axes they lie closest to once turned.
void scaleTurnedBarcode(itemRec_t& item, PointF origin, double sx, double sy, const ScreenResolution& screen) {
    ItemBody& b = item.body;
    const double cx = origin.x + ((double(b.x1) + b.x2) / 2 - origin.x) * sx;
    const double cy = origin.y + ((double(b.y1) + b.y2) / 2 - origin.y) * sy;
    // Sideways when the turn is nearer a quarter or three-quarter turn than none or a half; then
    // the item's own width lies along y and takes sy. Example: a turn of pi/2 with sx 2 and sy 1
    // leaves a 40-wide barcode 40 wide and makes its 10-high side 20.
    const bool sideways = std::abs(std::sin(b.rotation)) > std::abs(std::cos(b.rotation));
    const double halfWidth = std::abs(double(b.x2) - b.x1) * (sideways ? sy : sx) / 2;
    const double halfHeight = std::abs(double(b.y2) - b.y1) * (sideways ? sx : sy) / 2;
    // The new corners stand symmetric about the scaled centre; the reference corners then copy
    // whatever setDefiningPoints stored.
    setDefiningPoints(item, {roundHalfEven(cx - halfWidth), roundHalfEven(cy - halfHeight)},
                      {roundHalfEven(cx + halfWidth), roundHalfEven(cy + halfHeight)}, screen);
    b.refX1 = b.x1;
    b.refY1 = b.y1;
    b.refX2 = b.x2;
    b.refY2 = b.y2;
}

// Scales every coordinate of the item about `origin`.
void scaleItem(itemRec_t& item, PointF origin, double sx, double sy, const ScreenResolution& screen) {
    ItemBody& b = item.body;
    if (b.kind == ikBarcode && b.rotation != 0.0) {
        scaleTurnedBarcode(item, origin, sx, sy, screen);
        return;
    }
    // Each coordinate moves to origin + (v - origin) * factor, rounded half to even: with origin x
    // 100 and sx 1.5, x 110 becomes 115.
    const auto x = [&](std::int32_t v) { return roundHalfEven(origin.x + (double(v) - origin.x) * sx); };
    const auto y = [&](std::int32_t v) { return roundHalfEven(origin.y + (double(v) - origin.y) * sy); };
    b.x1 = x(b.x1);
    b.y1 = y(b.y1);
    b.x2 = x(b.x2);
    b.y2 = y(b.y2);
    b.refX1 = b.x1;
    b.refY1 = b.y1;
    b.refX2 = b.x2;
    b.refY2 = b.y2;
    // Every vertex and handle, together with its Start counterpart, scales by the same mapping.
    for (PointNode& node : item.points)
        for (Point* p : {&node.vertex, &node.vertexStart, &node.handleOut, &node.handleIn, &node.handleOutStart,
                         &node.handleInStart})
            *p = {x(p->x), y(p->y)};
    updateScaledCoords(item, screen);
    switch (b.kind) {
    case ikText: {
        // The font size scales by the geometric mean of the two factors: sx 2 and sy 2 double it,
        // sx 2 with sy 0.5 leaves it as it was; the result is clamped to 1..kLargestFontSize
        // before the text is laid out again.
        const double factor = std::sqrt(sx * sy);
        b.fontSize = std::clamp(roundHalfEven(b.fontSize * factor), 1, kLargestFontSize);
        LayoutText(item, screen);
        return;
    }
    case ikClip:
    case ikLine:
        updateBoxFromCorners(item);
        return;
    case ikGroup:
        // A group's box collapses to its first corner.
        b.boxLeft = b.boxRight = b.x1;
        b.boxTop = b.boxBottom = b.y1;
        return;
    default: {
        // Shapes keep the box rules they were made with: the box scales with them.
        b.boxLeft = x(b.boxLeft);
        b.boxRight = x(b.boxRight);
        b.boxTop = y(b.boxTop);
        b.boxBottom = y(b.boxBottom);
        b.boxWidth = std::abs(b.boxRight - b.boxLeft);
        b.boxHeight = std::abs(b.boxBottom - b.boxTop);
        b.diagonal = roundHalfEven(std::hypot(double(b.boxWidth), double(b.boxHeight)));
        return;
    }
    }
}

} // namespace

SelectionGeometry selectionGeometry(ItemList& document) {
    SelectionGeometry geometry;
    const std::vector<ArrangeUnit> units = selectedUnits(document);
    if (units.empty())
        return geometry;
    geometry.any = true;
    geometry.box = boundsOfAll(boxesOf(units));
    bool allPictures = true; // or barcodes
    std::optional<double> angle;
    bool same = true;
    for (const ArrangeUnit& unit : units)
        for (const itemRec_t* item : unit.items) {
            // Group records carry no angle and neither allow nor forbid one; any other kind than
            // picture or barcode turns the angle off.
            if (item->body.kind == ikGroup)
                continue;
            if (item->body.kind != ikClip && item->body.kind != ikBarcode) {
                allPictures = false;
                continue;
            }
            // Radians to degrees; turns are compared within 1e-9 so rounding noise does not count
            // as a different turn.
            const double degrees = item->body.rotation * 180.0 / kPi;
            if (angle && std::abs(*angle - degrees) > 1e-9)
                same = false;
            angle = degrees;
        }
    // True whenever every non-group item is a picture or barcode, even when their turns differ;
    // angleDegrees then stays empty.
    geometry.anglesApply = allPictures;
    if (allPictures && same && angle)
        geometry.angleDegrees = std::abs(*angle) < 1e-9 ? 0.0 : *angle;
    return geometry;
}

bool moveSelectionTo(ItemList& document, Point topLeft, const EditHooks& hooks) {
    // Every unit gets the same shift, from the box's top-left to topLeft; moveUnits calls this
    // once to check and again on the copies. Both NothingMoved and OutOfRange give false.
    return moveUnits(
               document,
               [topLeft](const std::vector<Rect>& boxes) {
                   const Rect all = boundsOfAll(boxes);
                   return std::vector<Point>(boxes.size(),
                                             Point{roundHalfEven(double(topLeft.x) - all.left),
                                                   roundHalfEven(double(topLeft.y) - all.top)});
               },
               hooks) == ArrangeOutcome::Moved;
}

bool resizeSelection(ItemList& document, double width, double height, const ScreenResolution& screen,
                     const EditHooks& hooks) {
    std::vector<ArrangeUnit> units = selectedUnits(document);
    // Written as !(x > 0) so NaN is refused too.
    if (units.empty() || !(width > 0) || !(height > 0))
        return false;
    const Rect box = boundsOfAll(boxesOf(units));
    // Example: a box 100 wide asked for 150 gives sx 1.5.
    const double oldWidth = box.right - box.left, oldHeight = box.bottom - box.top;
    // A box without width (a vertical line) keeps it: there is nothing to scale.
    const double sx = oldWidth > 0 ? width / oldWidth : 1.0;
    const double sy = oldHeight > 0 ? height / oldHeight : 1.0;
    // Factors within 1e-9 of 1 change nothing; returning here, before replaceSelected, begins no
    // step.
    if (std::abs(sx - 1.0) < 1e-9 && std::abs(sy - 1.0) < 1e-9)
        return false;
    replaceSelected(document, false, hooks, false);
    // Units are gathered again because the records to scale are the ones replaceSelected left
    // selected; the origin still comes from the box taken before.
    units = selectedUnits(document);
    const PointF origin{double(box.left), double(box.top)};
    for (ArrangeUnit& unit : units)
        for (itemRec_t* item : unit.items)
            scaleItem(*item, origin, sx, sy, screen);
    hooks.callCommandsChanged();
    return true;
}

bool turnSelectedItems(ItemList& document, double degrees, const EditHooks& hooks) {
    // The turn wraps into [0, 2 pi): -90 degrees gives -pi/2 from fmod and then 3 pi/2.
    double radians = std::fmod(degrees, 360.0) * kPi / 180.0;
    if (radians < 0)
        radians += 2 * kPi;
    // Barcodes take barcodeTurn's form of the angle, both in the check below and in the write.
    const double barcodeRadians = barcodeTurn(radians);
    bool changes = false;
    for (const itemRec_t* item : document.selectedItems()) {
        const ItemBody& b = item->body;
        // Exact comparisons: a step begins only if some picture or barcode would get a different
        // stored angle; other kinds never count.
        changes |= (b.kind == ikClip && b.rotation != radians) || (b.kind == ikBarcode && b.rotation != barcodeRadians);
    }
    if (!changes)
        return false;
    replaceSelected(document, false, hooks, false);
    for (itemRec_t* item : document.selectedItems())
        if (item->body.kind == ikClip) {
            item->body.rotation = radians;
            // The picture's cached drawing is dropped so it is drawn again at the new turn.
            item->renderCache.reset();
        } else if (item->body.kind == ikBarcode) {
            item->body.rotation = barcodeRadians;
            // A barcode's box is worked out again from its corners after the turn.
            updateBoxFromCorners(*item);
        }
    hooks.callCommandsChanged();
    return true;
}

} // namespace kelmora
