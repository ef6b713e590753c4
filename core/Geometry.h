#pragma once
// Units, coordinates and the small geometric helpers shared by the record, the file format, the
// editor and the renderers. Document coordinates are integer pixels at 100 % zoom; angles are radians
// in [0, 2 pi), counter-clockwise with y pointing up.

#include <algorithm>
#include <cstdint>
#include <string>

namespace kelmora {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMmPerInch = 25.4;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct PointF {
    double x = 0.0;
    double y = 0.0;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The smallest rectangle that holds both.
inline Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The screen's resolution. It is an input everywhere (read once from the real screen by the UI,
// 96 x 96 in the command-line tool and the tests), never a global.
struct ScreenResolution {
    double dpiX = 96.0;
    double dpiY = 96.0;
    double pxPerMmX() const { return dpiX / kMmPerInch; }
    double pxPerMmY() const { return dpiY / kMmPerInch; }
    friend bool operator==(const ScreenResolution&, const ScreenResolution&) = default;
};

// Unit systems of a document and of the settings.
enum class Units : std::int32_t { Pixels = 1, Millimeters = 2, Inches = 3 };

// Pixels per unit for a unit code (1 pixels, 2 millimetres, 3 inches); unknown codes count as pixels.
PointF unitScale(std::int32_t units, const ScreenResolution& screen);

// Rounds to the nearest integer, ties to the even neighbour. Every real that becomes an integer goes
// through here. Values beyond the int32 range saturate and NaN gives 0, so a damaged file can never
// turn into undefined behaviour.
std::int32_t roundHalfEven(double x);
// Drops the fraction (toward zero), saturating like roundHalfEven.
std::int32_t truncate(double x);
// v + by, held inside the int32 range: pixel positions moved by sizes that a damaged file may make huge.
std::int32_t shiftSaturating(std::int32_t v, std::int64_t by);

// Direction from p1 to p2, radians in [0, 2 pi), y up.
double angleOf(Point p1, Point p2);
// Euclidean distance with the squares formed in single precision, as the editor always measured it.
double distance(Point p1, Point p2);
// The point at `length` from p in direction `angle`.
Point polarOffset(Point p, double length, double angle);

struct StepResult {
    PointF point;
    bool reached = false;
};
// One step of `length` from `start` toward `angle`; when that does not bring us closer to `target`
// than `p` already is, the result is `p` itself and the walk has reached its end.
StepResult stepToward(Point start, double length, double angle, Point p, Point target);

struct Projection {
    Point foot;
    bool inside = false;
};
// The foot of the perpendicular from q to the line p1-p2, and whether it lies within the segment.
Projection projectOnLine(Point p1, Point p2, Point q);

// Document <-> window coordinates along one axis at a zoom factor and scroll offset.
std::int32_t toScreen(double zoom, std::int32_t coordinate, std::int32_t offset);
std::int32_t toDocument(double zoom, std::int32_t screenCoordinate, std::int32_t offset);

// Pen width in window pixels for a width in millimetres at a zoom factor.
std::int32_t penWidthPixels(double zoom, double widthMm, const ScreenResolution& screen);

bool rectsTouch(const Rect& a, const Rect& b);
bool pointInRect(Point p, const Rect& r);
Rect centredRect(Point p, std::int32_t width, std::int32_t height);
bool nearlyEqual(double a, double b);
bool within(double a, double b, double tolerance);

// A length as the rulers and read-outs show it, such as "25 mm", "1 Inch" or "None".
std::string lengthText(std::int32_t units, double value);

} // namespace kelmora
