#pragma once
// Snapping to the document's gridlines. Snap works whether or not the gridlines are shown; it needs a
// header with snap on in that direction and at least one gridline that is not deleted. These are pure
// functions of the document: the insert tools and the handle editor call them with the mouse position.
//
// Gridline positions are document pixels measured from the origin of the window's scrollable area: a
// document coordinate plus round(boxLeft / zoom) (boxTop for y), boxLeft being the page's left edge at
// the current zoom.

#include "core/ItemRecord.h"
#include "pagesetup/CanvasGridlines.h" // visibleGridlines

#include <QPoint>

namespace kelmora {

// The page's left and top edge at zoom 1, the offsets between document coordinates and gridline
// positions.
std::int32_t gridOffsetX(const HeaderBody& header, double zoom);
std::int32_t gridOffsetY(const HeaderBody& header, double zoom);

struct SnapAxes {
    bool x = true;
    bool y = true;
};

// The document point moved to the nearest gridline in each direction that snaps (the first gridline
// of the list on ties, no distance limit). Unchanged when there is nothing to snap to.
Point snapPoint(const ItemList& document, Point point, double zoom, SnapAxes axes = {});
// The same with the gridlines record already looked up (a drag snaps every move against the same one).
Point snapPoint(const ItemList& document, const itemRec_t* gridlines, Point point, double zoom,
                SnapAxes axes = {});
// The same for a canvas pixel, handed back in canvas pixels: round(zoom · gridline) − tile origin −
// boxLeft (boxTop) on the axes that snapped.
QPoint snapCanvasPoint(const ItemList& document, QPoint canvasPixel, double zoom, QPoint tileOrigin);

// The centre of a picture being moved, shifted so that the edge of its box that needs the smaller move
// (the right or bottom one on ties) lies on a gridline. Half sizes come from the box at the start of the
// drag (refX1 … refY2), or the radius for a round clip.
Point snapPictureCentre(const ItemList& document, const itemRec_t& picture, Point centre, double zoom);

// Snaps each point of the item's point list that lies close to a gridline: a coordinate moves only when
// its move d is more than 0 and d / grid density (in pixels) is less than 0.07. True when any moved.
bool snapPointList(const ItemList& document, itemRec_t& item, double zoom);

} // namespace kelmora
