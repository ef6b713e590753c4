#pragma once
// What a handle drag does to one item, as pure functions. Every function computes the item's new
// geometry from its start values (refX1 … refY2, rotationStart and the start fields of its point
// nodes, filled when the drag began) and the mouse, never from the previous step, so the item
// follows the mouse without drift however many moves arrive.

#include "core/ItemRecord.h"

#include <functional>

namespace kelmora {

// Snaps a document point to the grid (identity when snap is off).
using SnapFunction = std::function<Point(Point)>;

// Turns p about c by `turn` radians (counter-clockwise on the screen) at its distance from c.
Point turnAbout(Point c, Point p, double turn);
// Exact quarter turns: +1 counter-clockwise on the screen, −1 clockwise.
Point quarterTurnAbout(Point c, Point p, int direction);
// Brings an angle into [0, 2π) and to 0 when it lies below 1° or above 359°.
double straightenedAngle(double angle);

// Every defining point and every point and control point moved by `delta` from its start position.
void moveFromStart(itemRec_t& item, Point delta);

// The centre a shape turns about, from its start positions (triangle: centroid; square, rectangle:
// the midpoint of points 1 and 3; ellipse, polygon, star, pie, arc: point 1; spline, curve: the
// mean of their points, rounded).
Point rotationCentre(const itemRec_t& item);
// Turns a shape by `turn` about `centre` from its start positions; squares and rectangles whose first
// edge ends up within 1° of horizontal are straightened.
void rotateShapeFromStart(itemRec_t& item, Point centre, double turn);
// Line and text rotation: the start direction plus `turn`, about the start midpoint at the start
// length (a text's angle follows).
void rotateLineFromStart(itemRec_t& item, double turn);
// A picture's rotation: its start rotation plus `turn`.
void rotatePictureFromStart(itemRec_t& item, double turn);
// A barcode's turn: its start turn plus `turn`, in whole tenths of a degree and caught by a quarter
// turn within a degree of one.
void rotateBarcodeFromStart(itemRec_t& item, double turn);
// A member of a turning group: ends, points or a picture's or barcode's box centre turned about `centre`.
void rotateGroupMember(itemRec_t& item, Point centre, double turn);

// The end of a line or text (code 1 start, 2 end) dragged by `delta`. A preset direction keeps the
// end on the item's own direction line. Returns false when the move is refused; `constrained` gets
// the end the preset direction allowed (for the guide to the mouse).
bool dragLineEnd(itemRec_t& item, int code, Point delta, const SnapFunction& snap, Point* constrained = nullptr);

// A circle's size marker: the radius point goes to `mouse`.
void dragCircle(itemRec_t& item, Point mouse);
// An ellipse axis end: code 1 the first axis, code 2 the second. False when refused (shorter than 2).
bool dragEllipseAxis(itemRec_t& item, int code, Point mouse);
// A pie or arc marker: 1 centre, 2 start, 3 end. False when refused.
bool dragPieArc(itemRec_t& item, int code, Point mouse);
// A perimeter point (code −k) dragged by `delta` and snapped, with the rule of the kind.
void dragPerimeterPoint(itemRec_t& item, int code, Point delta, const SnapFunction& snap);
// The edge markers 205..208 of a square or rectangle.
void dragSquareEdge(itemRec_t& item, int code, Point delta);
// The scale markers 101..108 of a picture.
void dragPictureMarker(itemRec_t& item, int code, Point delta, Point mouse);
// A corner of an upright box (a barcode) moved by `delta` from where the drag started; the opposite
// corner stays.
void dragBoxCorner(itemRec_t& item, int code, Point delta);
// A corner of a turned barcode dragged to `mouse`: the opposite corner stays, and the box is rebuilt
// about the midpoint at the barcode's turn.
void dragTurnedBoxCorner(itemRec_t& item, int code, Point mouse);

// The release: stars regular again, ellipses normalised, pies and arcs with their end on the radius,
// and the point list committed (start fields = current ones).
void finishShape(itemRec_t& item);
void commitPoints(itemRec_t& item);

// Mirror (left to right), flip (top to bottom) of a shape about `centre` from its start positions;
// pies and arcs exchange start and end so that they still run counter-clockwise.
void reflectShapeFromStart(itemRec_t& item, Point centre, bool horizontal);
// A quarter turn of a shape about `centre` from its start positions.
void quarterTurnShapeFromStart(itemRec_t& item, Point centre, int direction);
// The centre a mirror, flip or quarter turn uses: a pie's or arc's move marker, else the mean of the
// start positions of the points.
Point transformCentre(const itemRec_t& item);

} // namespace kelmora
