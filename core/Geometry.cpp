/*
 * Geometry helpers for item coordinates, where y grows downward. They cover rounding and
 * saturating conversion to int32, angles and distances between points, projection onto a line,
 * conversion between document and zoomed screen coordinates, rectangle tests, and the read-out
 * text for a length. Every double that becomes a coordinate goes through saturate, so
 * out-of-range, infinite or NaN values clamp to the int32 limits or 0 instead of being undefined
 * conversions.
 */
#include "core/Geometry.h"

#include "resources/StringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace kelmora {

namespace {

// In-range values truncate toward zero in the final cast; callers round first when they want
// rounding.
std::int32_t saturate(double r) {
    if (std::isnan(r))
        return 0;
    if (r >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

} // namespace

// Units 2 and 3 are the codes lengthText labels as millimetres and inches; any other code, pixels
// included, scales by 1.
PointF unitScale(std::int32_t units, const ScreenResolution& screen) {
    switch (units) {
    case 2:
        return {screen.pxPerMmX(), screen.pxPerMmY()};
    case 3:
        return {screen.dpiX, screen.dpiY};
    default:
        return {1.0, 1.0};
    }
}

// The step is clamped to twice the int32 range so that v + step always fits in int64 before the
// result is clamped back to int32.
std::int32_t shiftSaturating(std::int32_t v, std::int64_t by) {
    // by is at most an int32 sum in practice; held first so that the addition cannot overflow either.
    const std::int64_t step =
        std::clamp<std::int64_t>(by, std::int64_t(INT32_MIN) * 2, std::int64_t(INT32_MAX) * 2);
    return std::int32_t(std::clamp<std::int64_t>(v + step, INT32_MIN, INT32_MAX));
}

std::int32_t roundHalfEven(double x) {
    // Adding and taking away 1.5 × 2^52 rounds to an integer with halves to even (the default rounding
    // mode) without a library call; this runs for every point of every arc. Larger values, infinities
    // and NaN are left to saturate.
    constexpr double kShift = 6755399441055744.0;
    // Beyond 2^52 every double is already an integer, so the shift trick is needed only below it.
    if (std::abs(x) < 4503599627370496.0)
        return saturate((x + kShift) - kShift);
    return saturate(x);
}

std::int32_t truncate(double x) {
    return saturate(std::trunc(x));
}

// dy is taken as p1.y − p2.y so that upward is positive, and the result lies in [0, 2π). For
// example, p2 straight above p1 gives π/2, and equal points give 0.
double angleOf(Point p1, Point p2) {
    if (p2.y == p1.y)
        return p2.x < p1.x ? kPi : 0.0;
    if (p2.x == p1.x)
        return p1.y >= p2.y ? kPi / 2 : 3 * kPi / 2;
    const double dx = double(p2.x) - double(p1.x);
    const double dy = double(p1.y) - double(p2.y);
    double a = std::atan2(dy, dx);
    if (a < 0)
        a += 2 * kPi;
    return a;
}

// Differences and squares are rounded to float before the double sum and square root, so results
// follow float precision.
double distance(Point p1, Point p2) {
    const float dx = float(double(p2.x) - double(p1.x));
    const float dy = float(double(p2.y) - double(p1.y));
    const float sx = dx * dx;
    const float sy = dy * dy;
    return std::sqrt(double(sx) + double(sy));
}

// Each offset is rounded before it is added, and y is subtracted because screen y grows down. For
// example, length 10 at angle π/2 moves p to (p.x, p.y − 10).
Point polarOffset(Point p, double length, double angle) {
    return {roundHalfEven(double(p.x) + double(roundHalfEven(std::cos(angle) * length))),
            roundHalfEven(double(p.y) - double(roundHalfEven(length * std::sin(angle))))};
}

// The step ends (true) at p itself once the next point from start would be no closer to target
// than p is. Otherwise the unrounded next point is returned.
StepResult stepToward(Point start, double length, double angle, Point p, Point target) {
    const PointF next{start.x + std::cos(angle) * length, start.y - length * std::sin(angle)};
    const double nextToTarget = std::hypot(next.x - target.x, next.y - target.y);
    if (nextToTarget >= distance(p, target))
        return {{double(p.x), double(p.y)}, true};
    return {next, false};
}

Projection projectOnLine(Point p1, Point p2, Point q) {
    Projection r;
    // A line within 2 pixels of vertical drops q straight across, and a nearly horizontal one
    // (height under 1 or slope under 0.0001) drops it straight down. Otherwise the foot is the
    // intersection with the perpendicular through q.
    if (std::abs(double(p1.x) - double(p2.x)) > 2) {
        const double m = (double(p1.y) - double(p2.y)) / (double(p1.x) - double(p2.x));
        if (std::abs(double(p1.y) - double(p2.y)) < 1 || std::abs(m) < 0.0001) {
            r.foot = {q.x, p1.y};
        } else {
            const double o = -1.0 / m;
            const double t = p1.y - m * p1.x;
            r.foot.x = roundHalfEven(((q.y - q.x * o) - t) / (m - o));
            r.foot.y = roundHalfEven(t + m * r.foot.x);
        }
    } else {
        r.foot = {p1.x, q.y};
    }
    const bool xInside = (r.foot.x >= std::min(p1.x, p2.x) && r.foot.x <= std::max(p1.x, p2.x));
    // For a horizontal line the y test is skipped, so only x decides whether the foot lies on the
    // segment.
    const bool yInside =
        p1.y == p2.y || (r.foot.y >= std::min(p1.y, p2.y) && r.foot.y <= std::max(p1.y, p2.y));
    r.inside = xInside && yInside;
    return r;
}

std::int32_t toScreen(double zoom, std::int32_t coordinate, std::int32_t offset) {
    return roundHalfEven(double(roundHalfEven(zoom * coordinate)) - offset);
}

std::int32_t toDocument(double zoom, std::int32_t screenCoordinate, std::int32_t offset) {
    return roundHalfEven((double(screenCoordinate) + offset) / zoom);
}

// The pen is never thinner than the rounded zoom, so at zoom 1 it is at least one pixel.
std::int32_t penWidthPixels(double zoom, double widthMm, const ScreenResolution& screen) {
    return std::max(roundHalfEven(zoom), roundHalfEven(widthMm * screen.pxPerMmY() * zoom));
}

bool rectsTouch(const Rect& a, const Rect& b) {
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

bool pointInRect(Point p, const Rect& r) {
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

// Integer halving truncates, so an odd width of 5 spans only 4 (from −2 to +2).
Rect centredRect(Point p, std::int32_t width, std::int32_t height) {
    return {p.x - width / 2, p.y - height / 2, p.x + width / 2, p.y + height / 2};
}

bool nearlyEqual(double a, double b) {
    return std::abs(a - b) < 0.0001;
}

bool within(double a, double b, double tolerance) {
    return std::abs(b - a) <= tolerance;
}

namespace {

// Formats with the digit placeholders "#####" (no decimals) or "###.##" (up to two decimals, no
// trailing zeros). A value that rounds to nothing still shows its zero ("0 mm", "0.5 Inches"), so a
// read-out never starts with a bare unit or a bare point.
std::string formatPlaceholders(double value, int decimals) {
    // Rounding happens on the scaled value; for example, 1.499 with two decimals becomes 150,
    // shown as "1.5".
    const double scale = decimals == 0 ? 1.0 : 100.0;
    const double scaled = std::nearbyint(value * scale);
    if (!std::isfinite(scaled) || std::abs(scaled) > 1e17)
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, scaled / scale);
    std::string text = buffer;
    if (decimals > 0) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    // A small negative value such as −0.3 with no decimals prints as "-0".
    if (text == "-0")
        text = "0";
    return text;
}

} // namespace

std::string lengthText(std::int32_t units, double value) {
    // Negative values also fall here.
    if (value < 0.0001)
        return std::string(str(Str::LengthNone));
    if (units == 3) {
        std::string unit(str(Str::LengthInches));
        // Exactly 1 takes the singular by cutting the label's last two characters for inches or
        // its last one for pixels; the millimetre label is never changed.
        if (value == 1.0)
            unit.resize(unit.size() - 2);
        return formatPlaceholders(value, 2) + " " + unit;
    }
    if (units == 2)
        return formatPlaceholders(value, 0) + " " + std::string(str(Str::LengthMm));
    std::string unit(str(Str::LengthPixels));
    if (value == 1.0)
        unit.pop_back();
    return formatPlaceholders(value, 0) + " " + unit;
}

} // namespace kelmora
