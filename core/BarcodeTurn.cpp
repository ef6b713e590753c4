/*
 * Converts a barcode's turn between radians and whole tenths of a degree (0 to 3599), snaps turns
 * near a quarter turn onto it, and derives the turned box's corners from x1, y1 - x2, y2. Those
 * corners feed both the pixel bounds and the hit test; the file helpers move the turn between
 * `rotation` and `textAngle` in opposite directions.
 */
#include "core/BarcodeTurn.h"

#include "core/ConvexQuad.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

// The cosine and sine of the turn, exact for quarter turns so that their boxes come out whole.
std::pair<double, double> cosSin(double radians) {
    // quarterTurns goes through turnTenths, so a turn within rounding of a quarter still takes
    // these exact values; -1 falls to the trigonometric default.
    switch (quarterTurns(radians)) {
    case 0: return {1.0, 0.0};
    case 1: return {0.0, 1.0};
    case 2: return {-1.0, 0.0};
    case 3: return {0.0, -1.0};
    default: return {std::cos(radians), std::sin(radians)};
    }
}

std::int32_t clamped(double v) {
    // Keeps a very large box's sizes within int32 instead of overflowing the conversion.
    return std::int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

std::int32_t turnTenths(double radians) {
    if (!std::isfinite(radians))
        return 0;
    // fmod keeps the sign and rounding can reach 3600, so the next step folds both back: -pi/2
    // gives -900, then 2700; 3599.6 rounds to 3600, then 0.
    const double tenths = std::round(std::fmod(radians * 1800.0 / kPi, double(kFullTurnTenths)));
    const auto t = std::int32_t(tenths);
    return ((t % kFullTurnTenths) + kFullTurnTenths) % kFullTurnTenths;
}

double radiansOfTenths(std::int64_t tenths) {
    const std::int64_t t = ((tenths % kFullTurnTenths) + kFullTurnTenths) % kFullTurnTenths;
    return double(t) * kPi / 1800.0;
}

double barcodeTurn(double radians) {
    std::int32_t t = turnTenths(radians);
    // Rounds to the nearest multiple of 900: 3595 gives 4045 / 900 = 4, so 3600, which is within
    // 10 tenths, and the modulo makes it 0.
    const std::int32_t nearestQuarter = (t + 450) / 900 * 900;
    if (std::abs(t - nearestQuarter) < 10)
        t = nearestQuarter % kFullTurnTenths;
    return radiansOfTenths(t);
}

int quarterTurns(double radians) {
    const std::int32_t t = turnTenths(radians);
    return t % 900 == 0 ? int(t / 900) : -1;
}

std::array<PointF, 4> barcodeCorners(const ItemBody& b) {
    const double left = std::min(b.x1, b.x2), right = std::max(b.x1, b.x2);
    const double top = std::min(b.y1, b.y2), bottom = std::max(b.y1, b.y2);
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const std::pair<double, double> turn = cosSin(b.rotation);
    const double c = turn.first, s = turn.second;
    // Counter-clockwise on the screen, whose y points down.
    const auto turned = [&](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        // With y pointing down, a counter-clockwise turn subtracts dx times the sine from y.
        return PointF{cx + dx * c + dy * s, cy - dx * s + dy * c};
    };
    return {turned(left, top), turned(right, top), turned(right, bottom), turned(left, bottom)};
}

bool barcodeHolds(const ItemBody& body, Point at) {
    // Unturned, or a box without area: its bounds, edges included.
    if (quarterTurns(body.rotation) == 0 || body.x1 == body.x2 || body.y1 == body.y2)
        return body.boxLeft <= at.x && at.x <= body.boxRight && body.boxTop <= at.y && at.y <= body.boxBottom;
    // The corners come in order round the box, as insideConvexQuad needs.
    return insideConvexQuad(barcodeCorners(body), PointF{double(at.x), double(at.y)});
}

void setTurnedBarcodeBox(ItemBody& b) {
    const std::array<PointF, 4> corners = barcodeCorners(b);
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const PointF& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Rounded to the nearest pixel, as Align rounds a turned picture's box, so that the box of the
    // same barcode does not grow each time it moves.
    b.boxLeft = roundHalfEven(left);
    b.boxTop = roundHalfEven(top);
    b.boxRight = roundHalfEven(right);
    b.boxBottom = roundHalfEven(bottom);
    b.boxWidth = clamped(double(b.boxRight) - b.boxLeft);
    b.boxHeight = clamped(double(b.boxBottom) - b.boxTop);
    b.diagonal = clamped(std::round(std::hypot(double(b.boxWidth), double(b.boxHeight))));
}

void takeBarcodeTurnFromFile(ItemBody& b) {
    // The turn then lives only in `rotation`, with `rotationStart` equal to it and `textAngle`
    // cleared.
    b.rotation = radiansOfTenths(b.textAngle);
    b.rotationStart = b.rotation;
    b.textAngle = 0;
}

void putBarcodeTurnIntoFile(ItemBody& b) {
    b.textAngle = turnTenths(b.rotation);
    b.rotation = 0.0;
    b.rotationStart = 0.0;
}

} // namespace kelmora
