#pragma once
// The handles (markers) a selected item shows: where each sits and what its code is, the marker list
// of the window, and the test that finds the marker under the mouse and the drag it starts.

#include "core/ItemRecord.h"
#include "render/RenderView.h"

#include <QPainter>
#include <QRect>
#include <Qt>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kelmora {

// What the canvas is doing between mouse events.
enum class EditState {
    Idle,
    AreaSelection,
    TextHandleDrag,
    LineHandleDrag,
    CircleHandleDrag,
    EllipseHandleDrag,
    PictureHandleDrag,
    ShapeHandleDrag,
    GroupRotationDrag,
};

// Marker codes with a role of their own (the others are end points, perimeter points, sizes).
constexpr int kMarkerStart = 1;
constexpr int kMarkerEnd = 2;
constexpr int kMarkerLineMove = 3;
constexpr int kMarkerRotate = 5;
constexpr int kMarkerMove = 7;
constexpr int kMarkerGroupMove = 3;
constexpr int kMarkerGroupRotate = 500;

// The codes of the markers that stretch a picture's frame or move one edge of a square or rectangle.
// A picture's corners and edges are named after the box ends (x1, y1) and (x2, y2) they move; a
// rectangle's edges after the points of its outline they join.
namespace handles {
constexpr int PictureCornerX1Y1 = 101;
constexpr int PictureCornerX2Y1 = 102;
constexpr int PictureCornerX2Y2 = 103;
constexpr int PictureCornerX1Y2 = 104;
constexpr int PictureEdgeY1 = 105;
constexpr int PictureEdgeX2 = 106;
constexpr int PictureEdgeY2 = 107;
constexpr int PictureEdgeX1 = 108;
constexpr int RectangleEdge34 = 205;
constexpr int RectangleEdge23 = 206;
constexpr int RectangleEdge12 = 207;
constexpr int RectangleEdge41 = 208;
} // namespace handles

// The distance of the rotation dot from its centre, in canvas pixels.
constexpr int kRotationDotDistance = 40;

struct MarkerSize {
    int width = 8;
    int height = 8;
};

struct Marker {
    int code = 0;
    QPoint centre; // canvas pixels
    QRect rect;    // canvas pixels; right and bottom are included in the hit test
};

// The rectangle of a marker centred on `p`: left = x − w div 2, right = x + w div 2 + 1.
QRect markerRect(QPoint p, MarkerSize size);
bool markerContains(const QRect& rect, QPoint p);

// The markers of one item in drawing order. `oneSelected`: exactly one item of the document is selected
// (the move and rotation markers appear only then; a group record shows its own always).
std::vector<Marker> markersOf(const itemRec_t& item, const RenderView& view, bool oneSelected,
                              MarkerSize size = {});

// The four corners of a picture's frame in document coordinates, turned by its rotation about the
// centre of its box: top-left, top-right, bottom-right, bottom-left (before turning).
std::array<PointF, 4> pictureFrameCorners(const itemRec_t& clip);

struct MarkerHit {
    EditState state = EditState::Idle;
    int code = 0;     // the code passed on to the handle drag
    int rawCode = 0;  // the code of the marker that was hit
    itemRec_t* item = nullptr;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    bool hit() const { return item != nullptr; }
};

// The markers the window shows: one list per selected item, rebuilt when the selection changes and
// painted over the canvas.
class MarkerSet {
public:
    // Recomputes the markers of every selected item of `document` (group records after the others, so
    // that their markers lie on top).
    void rebuild(const ItemList& document, const RenderView& view, MarkerSize size = {});
    // Recomputes the markers of one item (it must be selected) or drops them.
    void rebuildItem(const ItemList& document, const itemRec_t& item, const RenderView& view,
                     MarkerSize size = {});
    void eraseItem(const itemRec_t& item);
    void clear();
    bool empty() const { return byItem_.empty(); }

    const std::vector<Marker>* markersOf(const itemRec_t& item) const;
    // Items in the order their markers were drawn.
    const std::vector<const itemRec_t*>& drawingOrder() const { return order_; }
    // The canvas rectangle all markers cover (empty without markers).
    QRect bounds() const;

    // The first marker (live items in list order, markers in list order) containing `canvasPixel`.
    MarkerHit hitTest(const ItemList& document, QPoint canvasPixel) const;

    // Draws every marker: a filled square with a dark outline, the rotation dots round.
    void paint(QPainter& painter, QRect exposed) const;

private:
    std::unordered_map<const itemRec_t*, std::vector<Marker>> byItem_;
    std::vector<const itemRec_t*> order_;
};

} // namespace kelmora
