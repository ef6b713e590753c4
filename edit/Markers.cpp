/*
 * Works out where the handles of each selected item sit on the canvas and what each handle does
 * when grabbed. A Builder collects one item's markers, each with a hit rectangle from markerRect,
 * and markersOf picks the layout for the item's kind, converting document points through the
 * RenderView. MarkerSet keeps those lists keyed by item pointer, along with a drawing order, and
 * byItem_ and order_ are changed together so each listed item appears once in both. hitTest finds
 * the first marker under a pixel and turns it into a drag state, a passed-on code and a cursor,
 * while paint draws the lists in drawing order.
 */
#include "edit/Markers.h"

#include "core/BarcodeTurn.h"
#include "core/ListQueries.h"
#include "edit/Selection.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelmora {

namespace {

// Offsets in canvas pixels, y down; angles counter-clockwise with y up, as everywhere in the editor.
QPoint atAngle(QPoint from, double length, double angle) {
    // Subtracting the sine turns an upward angle into a smaller canvas y: from (100, 100) with
    // length 40 at angle π/2 the point is (100, 60), above the start.
    return {roundHalfEven(from.x() + std::cos(angle) * length), roundHalfEven(from.y() - std::sin(angle) * length)};
}

// The sums are taken in double so large coordinates cannot overflow int and odd sums keep their
// half for roundHalfEven: (2, 4) and (6, 10) give (4, 7).
QPoint midpoint(QPoint a, QPoint b) {
    return {roundHalfEven((double(a.x()) + b.x()) / 2), roundHalfEven((double(a.y()) + b.y()) / 2)};
}

double angleBetween(QPoint a, QPoint b) {
    return angleOf({a.x(), a.y()}, {b.x(), b.y()});
}

double normalised(double angle) {
    // std::fmod keeps the sign of its first argument, so a negative remainder is lifted by one
    // turn: −π/2 becomes 3π/2.
    angle = std::fmod(angle, 2 * kPi);
    return angle < 0 ? angle + 2 * kPi : angle;
}

// The distance of `p` from the line through a and b (to its foot on that line).
double distanceFromLine(PointF a, PointF b, PointF p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // When a and b coincide there is no line, so the distance to a is returned instead.
    if (length == 0)
        return std::hypot(p.x - a.x, p.y - a.y);
    // The cross product of (b − a) and (a − p), divided by the length of b − a, is the
    // perpendicular distance: a = (0, 0), b = (4, 0), p = (1, 3) gives |4·(0 − 3) − 0| / 4 = 3.
    return std::abs(dx * (a.y - p.y) - dy * (a.x - p.x)) / length;
}

PointF toF(Point p) {
    return {double(p.x), double(p.y)};
}

// Gathers the markers of one item, giving every marker a rectangle from markerRect with the same
// size; take() moves the list out and leaves the builder empty.
class Builder {
public:
    Builder(const RenderView& view, MarkerSize size) : view_(view), size_(size) {}

    void add(int code, QPoint p) { markers_.push_back({code, p, markerRect(p, size_)}); }
    QPoint canvas(Point p) const { return view_.toCanvas(p); }
    double pixels(double documentLength) const { return documentLength * view_.zoom; }
    // The rotation dot's distance from its centre, as long on the screen whatever its pixel ratio.
    int rotationDistance() const { return view_.screenPixels(kRotationDotDistance); }
    // The rotation dot: kept clear of the top edge marker of straight boxes.
    void addRotationDot(QPoint dot, const QPoint* edgeMarker) {
        // A dot within one marker height of the edge marker's row is pushed two heights down the
        // canvas: with height 8, a dot at y 60 and an edge marker at y 58 differ by 2, so the dot
        // moves to y 76.
        if (edgeMarker && std::abs(dot.y() - edgeMarker->y()) < size_.height)
            dot.setY(dot.y() + 2 * size_.height);
        add(kMarkerRotate, dot);
    }
    std::vector<Marker> take() { return std::move(markers_); }

private:
    const RenderView& view_;
    MarkerSize size_;
    std::vector<Marker> markers_;
};

// Serves texts as well as lines: the two end markers always appear, while the middle move marker
// and any rotation dot appear only when exactly one item is selected.
void lineMarkers(Builder& b, const itemRec_t& item, bool oneSelected) {
    const ItemBody& body = item.body;
    const QPoint start = b.canvas({body.x1, body.y1});
    const QPoint end = b.canvas({body.x2, body.y2});
    const QPoint middle = midpoint(start, end);
    b.add(kMarkerStart, start);
    b.add(kMarkerEnd, end);
    if (!oneSelected)
        return;
    b.add(kMarkerLineMove, middle);
    // Only a line with a negative direction or a text with textDirection −1 turns freely, so only
    // these get a rotation dot, placed a quarter turn clockwise from the line's angle about its
    // middle.
    const bool freeAngle = body.kind == ikLine ? body.direction < 0 : body.textDirection == -1;
    if (freeAngle)
        b.add(kMarkerRotate, atAngle(middle, b.rotationDistance(), angleOf({body.x1, body.y1}, {body.x2, body.y2}) - kPi / 2));
}

// Works from canvas points; the caller has already checked that each index used here exists.
QPoint shapeCentre(const itemRec_t& item, const std::vector<QPoint>& p) {
    switch (item.body.kind) {
    case ikTriangle: {
        // A triangle's centre lies one third of the way from the midpoint of its first side to its
        // third point: (0, 0), (6, 0), (3, 9) give m = (3, 0) and centre (3, 3).
        const QPoint m = midpoint(p[0], p[1]);
        return {roundHalfEven(m.x() + (double(p[2].x()) - m.x()) / 3), roundHalfEven(m.y() + (double(p[2].y()) - m.y()) / 3)};
    }
    case ikSquare:
    case ikRectangle:
        return midpoint(p[0], p[2]);
    // For polygons and stars the first point is the centre itself.
    case ikPolygon:
    case ikStar:
        return p[0];
    // Splines and curves use the mean of all their points; p is never empty here, because
    // pointListMarkers requires at least one.
    default: {
        double sx = 0, sy = 0;
        for (const QPoint& q : p) {
            sx += q.x();
            sy += q.y();
        }
        return {roundHalfEven(sx / double(p.size())), roundHalfEven(sy / double(p.size()))};
    }
    }
}

// The rotation dot points from the centre toward a defining point, except for a square or
// rectangle, which uses the direction of its first side turned a quarter clockwise.
double shapeRotation(const itemRec_t& item, QPoint centre, const std::vector<QPoint>& p) {
    switch (item.body.kind) {
    case ikTriangle:
        return angleBetween(centre, p[0]);
    case ikSquare:
    case ikRectangle:
        return angleBetween(p[0], p[1]) - kPi / 2;
    case ikPolygon:
    case ikStar:
        return angleBetween(centre, p[1]);
    default:
        return angleBetween(centre, p[0]);
    }
}

// The kinds whose outline is their point list: triangle, square, rectangle, polygon, star, spline, curve.
void pointListMarkers(Builder& b, const itemRec_t& item, bool oneSelected) {
    const std::int32_t kind = item.body.kind;
    std::vector<QPoint> p;
    p.reserve(item.points.size());
    for (const PointNode& n : item.points)
        p.push_back(b.canvas(n.vertex));
    const bool centred = kind == ikPolygon || kind == ikStar;
    // Triangles, squares and rectangles index up to p[2], polygons and stars need a centre and one
    // vertex, and the rest need one point; with fewer points the item shows no markers at all.
    const std::size_t needed = kind == ikTriangle || kind == ikSquare || kind == ikRectangle ? 3 : centred ? 2 : 1;
    if (p.size() < needed)
        return;
    // Point markers get negative codes holding the 1-based vertex number: a rectangle's points get
    // −1 to −4, while for a polygon or star the centre p[0] gets no marker and vertex i gets −i.
    for (std::size_t i = centred ? 1 : 0; i < p.size(); ++i)
        b.add(-int(i + (centred ? 0 : 1)), p[i]);
    std::optional<QPoint> topEdge;
    // Edge markers appear only when the angle from the first point to the second is exactly 0, so
    // a turned box shows its corners alone; the first side's marker is kept in topEdge for the
    // rotation dot.
    if ((kind == ikSquare || kind == ikRectangle) && angleBetween(p[0], p[1]) == 0.0) {
        b.add(handles::RectangleEdge34, {midpoint(p[0], p[2]).x(), p[2].y()});
        b.add(handles::RectangleEdge23, {p[1].x(), midpoint(p[1], p[2]).y()});
        topEdge = QPoint(midpoint(p[0], p[1]).x(), p[0].y());
        b.add(handles::RectangleEdge12, *topEdge);
        b.add(handles::RectangleEdge41, {p[0].x(), midpoint(p[0], p[2]).y()});
    }
    if (!oneSelected)
        return;
    const QPoint centre = shapeCentre(item, p);
    b.add(kMarkerMove, centre);
    b.addRotationDot(atAngle(centre, b.rotationDistance(), shapeRotation(item, centre, p)),
                     topEdge ? &*topEdge : nullptr);
}

void circleMarkers(Builder& b, const itemRec_t& item, bool oneSelected) {
    if (item.points.size() < 2)
        return;
    const QPoint c = b.canvas(item.points[0].vertex);
    // The radius is the document distance from the centre to the second point, scaled by the zoom:
    // radius 10 at zoom 2 puts the four markers 20 pixels right, up, left and down of the centre.
    const int r = roundHalfEven(b.pixels(distance(item.points[0].vertex, item.points[1].vertex)));
    b.add(1, c + QPoint(r, 0));
    b.add(2, c - QPoint(0, r));
    b.add(3, c - QPoint(r, 0));
    b.add(4, c + QPoint(0, r));
    if (oneSelected)
        b.add(kMarkerMove, c);
}

void ellipseMarkers(Builder& b, const itemRec_t& item, bool oneSelected) {
    if (item.points.size() < 3)
        return;
    // p1 is the centre and p2 the end of the first axis; the second semi-axis is p3's distance
    // from the line through p1 and p2, so p3 need not lie on the perpendicular.
    const Point p1 = item.points[0].vertex, p2 = item.points[1].vertex, p3 = item.points[2].vertex;
    const double a = b.pixels(distance(p1, p2));
    const double bAxis = b.pixels(distanceFromLine(toF(p1), toF(p2), toF(p3)));
    const double axis = angleOf(p1, p2);
    const QPoint c = b.canvas(p1);
    // Marker 1 sits on p2 and marker 3 opposite it, with markers 2 and 4 a quarter turn either
    // side at the second semi-axis; codePassedOn folds these four into codes 1 and 2.
    b.add(1, b.canvas(p2));
    b.add(3, atAngle(c, a, axis + kPi));
    b.add(2, atAngle(c, bAxis, axis + kPi / 2));
    b.add(4, atAngle(c, bAxis, axis + 3 * kPi / 2));
    if (!oneSelected)
        return;
    b.add(kMarkerMove, c);
    b.add(kMarkerRotate, atAngle(c, b.rotationDistance(), axis));
}

void pieMarkers(Builder& b, const itemRec_t& item, bool oneSelected) {
    if (item.points.size() < 3)
        return;
    const Point centre = item.points[0].vertex, start = item.points[1].vertex, end = item.points[2].vertex;
    const QPoint c = b.canvas(centre);
    b.add(1, c);
    b.add(2, b.canvas(start));
    b.add(3, b.canvas(end));
    if (!oneSelected)
        return;
    const double from = angleOf(centre, start);
    // The sweep runs counter-clockwise from start to end and is normalised into one turn, so the
    // middle bisects it even across angle 0: from 3π/2 to 0 the sweep is π/2 and the middle 7π/4.
    const double sweep = normalised(angleOf(centre, end) - from);
    const double middle = from + sweep / 2;
    const double radius = b.pixels(distance(centre, start));
    // A pie's move marker sits two thirds of the way out along the middle angle; an arc's sits on
    // the arc itself.
    b.add(kMarkerMove, atAngle(c, item.body.kind == ikPie ? radius * 2 / 3 : radius, middle));
    b.add(kMarkerRotate, atAngle(c, b.rotationDistance(), middle));
}

void pictureMarkers(Builder& b, const itemRec_t& item, bool oneSelected) {
    const ItemBody& body = item.body;
    std::optional<QPoint> topEdge;
    QPoint centre;
    // A round clip is centred on (x1, y1), takes the distance to (x2, y2) as its radius, and gets
    // only the four edge markers.
    if (body.clipShape == clipRound) {
        centre = b.canvas({body.x1, body.y1});
        const int r = roundHalfEven(b.pixels(distance({body.x1, body.y1}, {body.x2, body.y2})));
        b.add(handles::PictureEdgeY1, centre + QPoint(0, r));
        b.add(handles::PictureEdgeX2, centre + QPoint(r, 0));
        b.add(handles::PictureEdgeY2, centre - QPoint(0, r));
        b.add(handles::PictureEdgeX1, centre - QPoint(r, 0));
        topEdge = centre - QPoint(0, r);
    } else {
        const QPoint tl = b.canvas({body.boxLeft, body.boxTop});
        const QPoint br = b.canvas({body.boxRight, body.boxBottom});
        const QPoint tr(br.x(), tl.y()), bl(tl.x(), br.y());
        centre = midpoint(tl, br);
        // Corner and edge markers appear only for an unturned frame; a turned frame shows its four
        // turned corners from pictureFrameCorners, in the order of the PictureCorner codes.
        if (body.rotation == 0.0) {
            b.add(handles::PictureCornerX1Y1, tl);
            b.add(handles::PictureCornerX2Y1, tr);
            b.add(handles::PictureCornerX2Y2, br);
            b.add(handles::PictureCornerX1Y2, bl);
            b.add(handles::PictureEdgeY1, midpoint(tl, tr));
            b.add(handles::PictureEdgeX2, midpoint(tr, br));
            b.add(handles::PictureEdgeY2, midpoint(br, bl));
            b.add(handles::PictureEdgeX1, midpoint(bl, tl));
            topEdge = midpoint(br, bl);
        } else {
            const std::array<PointF, 4> corners = pictureFrameCorners(item);
            for (int i = 0; i < 4; ++i)
                b.add(handles::PictureCornerX1Y1 + i, b.canvas({roundHalfEven(corners[std::size_t(i)].x), roundHalfEven(corners[std::size_t(i)].y)}));
        }
    }
    if (!oneSelected)
        return;
    b.add(kMarkerMove, centre);
    // The dot points a quarter turn clockwise from the picture's rotation, which puts it below the
    // centre when the rotation is 0.
    b.addRotationDot(atAngle(centre, b.rotationDistance(), body.rotation - kPi / 2), topEdge ? &*topEdge : nullptr);
}

// A barcode: the four corners of its turned box and, alone, the move marker and the rotation dot
// (below the centre when it is not turned, as a picture's).
void barcodeMarkers(Builder& b, const itemRec_t& item, bool oneSelected) {
    const ItemBody& body = item.body;
    // The corners come in document coordinates and are rounded before conversion to the canvas.
    const std::array<PointF, 4> corners = barcodeCorners(body);
    for (int i = 0; i < 4; ++i) {
        const PointF& c = corners[std::size_t(i)];
        b.add(handles::PictureCornerX1Y1 + i, b.canvas({roundHalfEven(c.x), roundHalfEven(c.y)}));
    }
    if (!oneSelected)
        return;
    const QPoint centre = midpoint(b.canvas({body.x1, body.y1}), b.canvas({body.x2, body.y2}));
    b.add(kMarkerMove, centre);
    // This dot uses kRotationDotDistance directly rather than rotationDistance(), and no edge
    // marker is passed, since a barcode has none.
    b.addRotationDot(atAngle(centre, kRotationDotDistance, body.rotation - kPi / 2), nullptr);
}

// A group record's markers do not depend on oneSelected: the group move marker at (x1, y1) and the
// group rotation dot a quarter turn clockwise from its angle.
void groupMarkers(Builder& b, const itemRec_t& item) {
    const QPoint c = b.canvas({item.body.x1, item.body.y1});
    b.add(kMarkerGroupMove, c);
    b.add(kMarkerGroupRotate, atAngle(c, b.rotationDistance(), item.body.angle - kPi / 2));
}

} // namespace

QRect markerRect(QPoint p, MarkerSize size) {
    // Both ends are inclusive: width 8 at x 10 gives left 6 and right 15, ten pixels that
    // markerContains accepts.
    const int left = p.x() - size.width / 2;
    const int top = p.y() - size.height / 2;
    const int right = p.x() + size.width / 2 + 1;
    const int bottom = p.y() + size.height / 2 + 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool markerContains(const QRect& rect, QPoint p) {
    return rect.left() <= p.x() && p.x() <= rect.right() && rect.top() <= p.y() && p.y() <= rect.bottom();
}

std::array<PointF, 4> pictureFrameCorners(const itemRec_t& clip) {
    const ItemBody& b = clip.body;
    // The frame turns about the centre of its box: for a 0–10 box turned by π/2, top-left (0, 0)
    // maps to (0, 10), the bottom-left on a y-down canvas.
    const double cx = (double(b.boxLeft) + b.boxRight) / 2;
    const double cy = (double(b.boxTop) + b.boxBottom) / 2;
    const double c = std::cos(b.rotation), s = std::sin(b.rotation);
    // Counter-clockwise on screen: y points down, so the turn of (dx, dy) is (dx c + dy s, −dx s + dy c).
    auto turned = [&](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        return PointF{cx + dx * c + dy * s, cy - dx * s + dy * c};
    };
    return {turned(b.boxLeft, b.boxTop), turned(b.boxRight, b.boxTop), turned(b.boxRight, b.boxBottom),
            turned(b.boxLeft, b.boxBottom)};
}

std::vector<Marker> markersOf(const itemRec_t& item, const RenderView& view, bool oneSelected, MarkerSize size) {
    Builder b(view, size);
    // Texts share the line layout, and any kind not listed yields an empty list.
    switch (item.body.kind) {
    case ikText:
    case ikLine:
        lineMarkers(b, item, oneSelected);
        break;
    case ikTriangle:
    case ikSquare:
    case ikRectangle:
    case ikPolygon:
    case ikStar:
    case ikSpline:
    case ikCurve:
        pointListMarkers(b, item, oneSelected);
        break;
    case ikCircle:
        circleMarkers(b, item, oneSelected);
        break;
    case ikEllipse:
        ellipseMarkers(b, item, oneSelected);
        break;
    case ikPie:
    case ikArc:
        pieMarkers(b, item, oneSelected);
        break;
    case ikClip:
        pictureMarkers(b, item, oneSelected);
        break;
    case ikBarcode:
        barcodeMarkers(b, item, oneSelected);
        break;
    case ikGroup:
        groupMarkers(b, item);
        break;
    default:
        break;
    }
    return b.take();
}

// ---- The window's markers ----

void MarkerSet::rebuild(const ItemList& document, const RenderView& view, MarkerSize size) {
    clear();
    const std::vector<itemRec_t*> selected = document.selectedItems();
    // oneSelected is computed once, so every list built in this call agrees on whether move and
    // rotation markers appear.
    const bool oneSelected = countSelected(document, false) == 1;
    // Group markers last, so that they lie on top of their members'.
    for (int pass = 0; pass < 2; ++pass) {
        for (const itemRec_t* item : selected) {
            // Pass 0 takes everything except group records and pass 1 takes only group records;
            // dead items are skipped in both passes.
            if ((item->body.kind == ikGroup) != (pass == 1) || !isLive(*item))
                continue;
            byItem_[item] = kelmora::markersOf(*item, view, oneSelected, size);
            order_.push_back(item);
        }
    }
}

void MarkerSet::rebuildItem(const ItemList& document, const itemRec_t& item, const RenderView& view,
                            MarkerSize size) {
    // Dropping the item first keeps it once in order_; a selected item is then appended, so its
    // markers draw over all others, groups included, while the other items keep markers built for
    // the earlier selection count.
    eraseItem(item);
    if (!item.body.selected || !isLive(item))
        return;
    byItem_[&item] = kelmora::markersOf(item, view, countSelected(document, false) == 1, size);
    order_.push_back(&item);
}

void MarkerSet::eraseItem(const itemRec_t& item) {
    if (byItem_.erase(&item))
        order_.erase(std::remove(order_.begin(), order_.end(), &item), order_.end());
}

void MarkerSet::clear() {
    byItem_.clear();
    order_.clear();
}

const std::vector<Marker>* MarkerSet::markersOf(const itemRec_t& item) const {
    const auto it = byItem_.find(&item);
    return it == byItem_.end() ? nullptr : &it->second;
}

QRect MarkerSet::bounds() const {
    QRect r;
    for (const auto& [item, markers] : byItem_)
        for (const Marker& m : markers)
            r |= m.rect.adjusted(0, 0, 1, 1);
    return r;
}

namespace {

EditState dragStateOf(const itemRec_t& item, int code) {
    // Barcodes share the picture drag; a group record's rotation dot starts a group rotation and
    // its move marker starts the shape drag.
    switch (item.body.kind) {
    case ikText:
        return EditState::TextHandleDrag;
    case ikLine:
        return EditState::LineHandleDrag;
    case ikCircle:
        return EditState::CircleHandleDrag;
    case ikEllipse:
        return EditState::EllipseHandleDrag;
    case ikClip:
    case ikBarcode:
        return EditState::PictureHandleDrag;
    case ikGroup:
        return code == kMarkerGroupRotate ? EditState::GroupRotationDrag : EditState::ShapeHandleDrag;
    default:
        return EditState::ShapeHandleDrag;
    }
}

int codePassedOn(const itemRec_t& item, int code) {
    // Every circle perimeter marker passes code 1, the radius; ellipse markers 1 and 3 pass 1, the
    // first axis, and 2 and 4 pass 2; move and rotation codes pass through unchanged.
    if (item.body.kind == ikCircle && code >= 1 && code <= 4)
        return 1;
    if (item.body.kind == ikEllipse && (code == 1 || code == 3))
        return 1;
    if (item.body.kind == ikEllipse && (code == 2 || code == 4))
        return 2;
    return code;
}

Qt::CursorShape cursorFor(const itemRec_t& item, int code, bool oneSelected) {
    // With several items selected every marker gets the all-directions cursor; otherwise sizing
    // cursors follow the marker's direction.
    if (!oneSelected)
        return Qt::SizeAllCursor;
    const ItemBody& b = item.body;
    if (b.kind == ikBarcode && (b.rotation != 0.0 || code == kMarkerRotate))
        return Qt::SizeAllCursor;
    if (b.kind == ikBarcode)
        return code == handles::PictureCornerX1Y1 || code == handles::PictureCornerX2Y2 ? Qt::SizeFDiagCursor
               : code == kMarkerMove                                                    ? Qt::SizeAllCursor
                                                                                        : Qt::SizeBDiagCursor;
    if (b.kind == ikClip) {
        // Round clips have no corner markers, so only a turned box frame loses the diagonal
        // cursors, and edge markers exist only on unturned or round frames.
        const bool rotated = b.clipShape != clipRound && b.rotation != 0.0;
        if ((code == handles::PictureCornerX1Y1 || code == handles::PictureCornerX2Y2) && !rotated)
            return Qt::SizeFDiagCursor;
        if ((code == handles::PictureCornerX2Y1 || code == handles::PictureCornerX1Y2) && !rotated)
            return Qt::SizeBDiagCursor;
        if (code == handles::PictureEdgeY1 || code == handles::PictureEdgeY2)
            return Qt::SizeVerCursor;
        if (code == handles::PictureEdgeX2 || code == handles::PictureEdgeX1)
            return Qt::SizeHorCursor;
    }
    if (b.kind == ikSquare || b.kind == ikRectangle) {
        if (code == handles::RectangleEdge34 || code == handles::RectangleEdge12)
            return Qt::SizeVerCursor;
        if (code == handles::RectangleEdge23 || code == handles::RectangleEdge41)
            return Qt::SizeHorCursor;
    }
    return Qt::SizeAllCursor;
}

} // namespace

MarkerHit MarkerSet::hitTest(const ItemList& document, QPoint canvasPixel) const {
    MarkerHit hit;
    if (byItem_.empty())
        return hit;
    // Items are searched in document list order, not drawing order, so where markers of two items
    // overlap, the earlier item in the list wins even if the other is drawn on top.
    for (itemRec_t& item : document) {
        if (!isLive(item))
            continue;
        const std::vector<Marker>* markers = markersOf(item);
        if (!markers)
            continue;
        for (const Marker& m : *markers) {
            if (!markerContains(m.rect, canvasPixel))
                continue;
            hit.item = &item;
            hit.rawCode = m.code;
            hit.code = codePassedOn(item, m.code);
            hit.state = dragStateOf(item, m.code);
            hit.cursor = cursorFor(item, m.code, countSelected(document, false) == 1);
            return hit;
        }
    }
    return hit;
}

void MarkerSet::paint(QPainter& painter, QRect exposed) const {
    painter.save();
    // Antialiasing is switched off so the one-pixel outlines land on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const itemRec_t* item : order_) {
        const auto it = byItem_.find(item);
        if (it == byItem_.end())
            continue;
        for (const Marker& m : it->second) {
            if (!exposed.intersects(m.rect.adjusted(0, 0, 1, 1)))
                continue;
            // An outlined drawRect covers one pixel beyond its rectangle's right and bottom, so
            // the box shrinks by one to paint exactly the marker's rectangle.
            const QRect box = m.rect.adjusted(0, 0, -1, -1);
            const bool turning = m.code == kMarkerRotate || m.code == kMarkerGroupRotate;
            painter.setPen(QColor(0, 0, 0));
            // Rotation dots are red and round, move markers green, and all other markers white
            // squares.
            painter.setBrush(turning ? QColor(255, 0, 0) : m.code == kMarkerMove || m.code == kMarkerLineMove
                                                              ? QColor(0, 160, 0)
                                                              : QColor(255, 255, 255));
            if (turning)
                painter.drawEllipse(box);
            else
                painter.drawRect(box);
        }
    }
    painter.restore();
}

} // namespace kelmora
