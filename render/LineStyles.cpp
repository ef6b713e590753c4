#include "render/LineStyles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmora {

DashList builtInDashList(std::int32_t pattern, int w) {
    // A damaged width may be near the int range: the multiples are taken in 64 bits and held below it.
    const auto times = [w](int k) { return int(std::min<std::int64_t>(std::int64_t(k) * w, kSolidDashLength)); };
    const int dash = times(6) > 4 ? times(6) : 6;
    const int space = times(2) > 0 ? times(2) : 2;
    const int gap = times(2) > 2 ? times(2) : 3;
    DashList list;
    list.lengths = {};
    auto set = [&list](std::initializer_list<int> lengths) {
        list.count = int(lengths.size());
        std::copy(lengths.begin(), lengths.end(), list.lengths.begin());
    };
    switch (pattern) {
    case patternDot:
        set({std::max(w, 1), std::max(times(2), 1)});
        break;
    case patternDash:
        set({dash, space});
        break;
    case patternCenter:
        set({dash, gap, space, gap});
        break;
    case patternPhantom:
        set({dash, gap, space, gap, space, gap});
        break;
    default:
        set({kSolidDashLength});
        break;
    }
    return list;
}

namespace {

const itemRec_t* findPatternDefinition(const ItemList& document, std::int32_t id) {
    for (const itemRec_t& record : document)
        if (record.body.subState == subPatternDef && record.body.kind == id)
            return &record;
    return nullptr;
}

DashList customDashList(const PatternDefBody& pattern, double scale, const ScreenResolution& screen) {
    DashList list;
    list.lengths = {};
    // A damaged count still gives a usable list.
    list.count = std::clamp(pattern.segmentCount, 1, kMaxDashes);
    long long total = 0;
    for (int i = 0; i < list.count; ++i) {
        int length = roundHalfEven(pattern.segments[i] * screen.pxPerMmX());
        if (scale != 1.0)
            length = roundHalfEven(scale * length);
        list.lengths[i] = std::max(0, length);
        total += list.lengths[i];
    }
    // Lengths that all come to nothing would make the walk stand still: such a pattern keeps its
    // shape at the smallest length that moves.
    if (total == 0)
        for (int i = 0; i < list.count; ++i)
            list.lengths[i] = 1;
    return list;
}

} // namespace

DashList buildDashList(const ItemList* document, const itemRec_t& line, double scale,
                       const ScreenResolution& screen) {
    const int w0 = std::max(1, roundHalfEven(line.body.lineWidth * screen.pxPerMmY()));
    const int w = roundHalfEven(w0 * scale);
    const std::int32_t pattern = line.body.linePattern;
    if (pattern >= patternDot && pattern <= patternPhantom)
        return builtInDashList(pattern, w);
    // Pattern definitions carry negative ids only, so "Solid" (0) needs no search of the document.
    if (pattern < 0 && document)
        if (const itemRec_t* definition = findPatternDefinition(*document, pattern))
            return customDashList(definition->pattern, scale, screen);
    return builtInDashList(patternSolid, w);
}

namespace {

// The stretch of the line p + s·(dx, dy) that lies inside `rect`, as a range of s; empty when the
// line misses it.
std::optional<std::pair<double, double>> rangeInside(QPoint p, double dx, double dy, const QRect& rect) {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    auto clip = [&](double start, double d, double min, double max) {
        if (std::abs(d) < 1e-12)
            return start >= min && start <= max;
        double t0 = (min - start) / d;
        double t1 = (max - start) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        return lo <= hi;
    };
    if (!clip(p.x(), dx, rect.left(), rect.right()) || !clip(p.y(), dy, rect.top(), rect.bottom()))
        return std::nullopt;
    return std::pair{lo, hi};
}

} // namespace

std::vector<DashSegment> walkDashes(QPoint p1, QPoint p2, double angle, const DashList& dashes,
                                    const std::optional<QRect>& visible) {
    std::vector<DashSegment> segments;
    if (!std::isfinite(angle))
        angle = angleOf({p1.x(), p1.y()}, {p2.x(), p2.y()});
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    const double length = std::hypot(double(p2.x()) - p1.x(), double(p2.y()) - p1.y());
    const int count = std::clamp(dashes.count, 1, kMaxDashes);
    auto lengthAt = [&](int i) { return i < count ? std::max(0, dashes.lengths[i]) : 0; };
    double period = 0;
    for (int i = 0; i < count; ++i)
        period += lengthAt(i);
    if (period <= 0)
        period = 1; // cannot happen with the lists built here; guards the walk against standing still

    // Where along the line dashes can show.
    double sLow = -std::numeric_limits<double>::infinity();
    double sHigh = std::numeric_limits<double>::infinity();
    if (visible) {
        const auto range = rangeInside(p1, cosA, -sinA, *visible);
        if (!range || range->second < 0 || range->first > length + 1)
            return segments;
        sLow = range->first;
        sHigh = range->second;
    }

    // The point at running length s; `reached` when it is as far from p1 as p2 is, and then it is p2.
    auto pointAt = [&](double s, bool& reached) {
        const double x = p1.x() + std::nearbyint(cosA * s);
        const double y = p1.y() - std::nearbyint(sinA * s);
        reached = std::hypot(x - p1.x(), y - p1.y()) >= length;
        return reached ? p2 : QPoint(int(x), int(y));
    };
    auto clampedPoint = [&](double s, QPoint exact) {
        if (s >= sLow && s <= sHigh)
            return exact;
        bool ignored = false;
        return pointAt(std::clamp(s, sLow, sHigh), ignored);
    };

    // Whole repetitions that end before the visible stretch are skipped; the running total stays an
    // exact sum of lengths, so the dashes that follow land where a full walk puts them.
    double s = 0;
    if (visible && sLow > 2 * period + 2) {
        const double repetitions = std::floor((std::min(sLow, length) - 2) / period) - 1;
        if (repetitions > 0)
            s = repetitions * period;
    }
    bool reached = false;
    QPoint a = s == 0 ? p1 : pointAt(s, reached);
    for (;;) {
        for (int i = 0; i < count; i += 2) {
            const double start = s;
            if (start > sHigh)
                return segments;
            s += lengthAt(i);
            const QPoint b = pointAt(s, reached);
            const double end = reached ? std::min(s, length) : s;
            if (end >= sLow)
                segments.push_back({clampedPoint(start, a), clampedPoint(end, b)});
            if (reached)
                return segments;
            s += lengthAt(i + 1);
            a = pointAt(s, reached);
            if (reached)
                return segments;
        }
    }
}

Quad bandQuad(QPoint a, QPoint b, int width, double angle) {
    const int d = roundHalfEven(width / 2.0);
    const int e = width - d;
    auto near = [angle](double target) { return std::abs(angle - target) < 0.0001; };
    if (near(0))
        return {QPoint(a.x(), a.y() - d), QPoint(b.x(), a.y() - d), QPoint(b.x(), a.y() + e),
                QPoint(a.x(), a.y() + e)};
    if (near(kPi))
        return {QPoint(a.x(), a.y() + d), QPoint(b.x(), a.y() + d), QPoint(b.x(), a.y() - e),
                QPoint(a.x(), a.y() - e)};
    if (near(kPi / 2))
        return {QPoint(a.x() - d, a.y()), QPoint(a.x() - d, b.y()), QPoint(a.x() + e, b.y()),
                QPoint(a.x() + e, a.y())};
    if (near(3 * kPi / 2))
        return {QPoint(a.x() + d, a.y()), QPoint(a.x() + d, b.y()), QPoint(a.x() - e, b.y()),
                QPoint(a.x() - e, a.y())};
    const double phi = angle + kPi / 2;
    const double ux = std::cos(phi);
    const double uy = -std::sin(phi);
    const double h = width / 2.0;
    const QPoint c0(roundHalfEven(a.x() + h * ux), roundHalfEven(a.y() + h * uy));
    const QPoint c1(roundHalfEven(b.x() + h * ux), roundHalfEven(b.y() + h * uy));
    const QPoint c2(roundHalfEven(c1.x() - width * ux), roundHalfEven(c1.y() - width * uy));
    const QPoint c3(roundHalfEven(c0.x() - width * ux), roundHalfEven(c0.y() - width * uy));
    return {c0, c1, c2, c3};
}

std::array<Quad, 4> bandOutlineQuads(const Quad& band, double angle, int outline) {
    // Each edge moves perpendicular to itself, towards the inside of the band.
    const double inwards[4] = {angle - kPi / 2, angle + kPi, angle + kPi / 2, angle};
    std::array<Quad, 4> quads;
    for (int k = 0; k < 4; ++k) {
        const QPoint from = band[k];
        const QPoint to = band[(k + 1) % 4];
        const double vx = std::cos(inwards[k]) * outline;
        const double vy = -std::sin(inwards[k]) * outline;
        quads[k] = {from, to, QPoint(roundHalfEven(to.x() + vx), roundHalfEven(to.y() + vy)),
                    QPoint(roundHalfEven(from.x() + vx), roundHalfEven(from.y() + vy))};
    }
    return quads;
}

BandStyle bandStyle(Colour lineColour, std::int32_t fillColour, int widthPx, int outlinePx, double widthMm,
                    double outlineMm, const ScreenResolution& screen) {
    const bool plain = 2 * outlinePx >= widthPx || widthMm < 0.0001 ||
                       2 * penWidthPixels(1, outlineMm, screen) >= penWidthPixels(1, widthMm, screen);
    if (plain)
        return {lineColour, false};
    BandStyle style;
    if (fillColour == kFillSolid)
        style.interior = lineColour;
    else if (fillColour != kFillClear)
        style.interior = fillColour;
    style.outlined = outlinePx >= 2;
    return style;
}

} // namespace kelmora
