#include "render/RoundedCorners.h"

#include "core/ItemKinds.h"
#include "render/RenderView.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>

namespace kelmora {

namespace {

// A box with its turn's cosine and sine, worked out once for its many pixels.
struct TurnedBox {
    explicit TurnedBox(const RoundedBox& b) : box(b), c(std::cos(b.rotation)), s(std::sin(b.rotation)) {}
    RoundedBox box;
    double c, s;
};

// How much of the pixel whose centre is (x, y) lies inside the box: 1 inside, 0 outside, between the
// two across the one pixel the outline crosses (the signed distance to a rounded rectangle).
double coverage(const TurnedBox& t, double x, double y) {
    const RoundedBox& box = t.box;
    const double ex = x - box.centre.x(), ey = y - box.centre.y();
    // The picture painter turns (dx, dy) onto (dx c + dy s, -dx s + dy c); this is the way back.
    const double dx = std::abs(ex * t.c - ey * t.s), dy = std::abs(ex * t.s + ey * t.c);
    const double qx = dx - (box.size.width() / 2 - box.radius), qy = dy - (box.size.height() / 2 - box.radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    const double inside = std::min(std::max(qx, qy), 0.0);
    return std::clamp(0.5 - (outside + inside - box.radius), 0.0, 1.0);
}

// Calls `blend(x, y, share)` for the pixels of an image of `size` at `origin` that lie partly or wholly
// outside the box's corners, `share` being the part inside; each pixel once, in the first corner area
// that holds it. With `onlyCorner` (0 to 3), only that corner's area.
template <typename Blend>
void forPixelsOutside(QSize size, const RoundedBox& box, QPoint origin, int onlyCorner, Blend&& blend) {
    const TurnedBox turned(box);
    const std::array<QRect, 4> areas = roundedCornerAreas(box);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (onlyCorner >= 0 && i != std::size_t(onlyCorner))
            continue;
        const QRect area = areas[i].translated(-origin).intersected(QRect(QPoint(), size));
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                // A large radius makes the corners' areas meet.
                const QPoint onCanvas(origin.x() + x, origin.y() + y);
                if (std::any_of(areas.begin(), areas.begin() + i, [&](const QRect& a) { return a.contains(onCanvas); }))
                    continue;
                const double share = coverage(turned, onCanvas.x() + 0.5, onCanvas.y() + 0.5);
                if (share < 1.0)
                    blend(x, y, share);
            }
    }
}

std::uint8_t mix(std::uint8_t inside, std::uint8_t outside, double share) {
    return std::uint8_t(std::lround(outside + (inside - outside) * share));
}

} // namespace

double cornerRadiusMm(const ItemBody& clip) {
    if (clip.kind != ikClip || clip.clipShape == clipRound || clip.cornerRadius <= 0 ||
        clip.cornerRadius > kMostCornerRadius)
        return 0.0;
    return clip.cornerRadius / 100.0;
}

double cornerRadiusPixels(const RenderView& view, const ItemBody& clip) {
    const double pixels = cornerRadiusMm(clip) * view.screen.pxPerMmY() * view.zoom;
    return std::isfinite(pixels) && pixels > 0.0 ? pixels : 0.0;
}

RoundedBox roundedBox(QPointF topLeft, QSizeF size, double radius, double rotation) {
    RoundedBox box;
    box.size = size;
    box.centre = topLeft + QPointF(size.width() / 2, size.height() / 2);
    box.radius = std::clamp(radius, 0.0, std::min(size.width(), size.height()) / 2);
    box.rotation = std::isfinite(rotation) ? rotation : 0.0;
    return box;
}

void keepInsideRoundedBox(QImage& drawn, const QImage& under, const RoundedBox& box, QPoint origin, int onlyCorner) {
    if (box.radius <= 0.0 || drawn.format() != QImage::Format_RGB888 || under.format() != drawn.format() ||
        under.size() != drawn.size())
        return;
    forPixelsOutside(drawn.size(), box, origin, onlyCorner, [&](int x, int y, double share) {
        std::uint8_t* out = drawn.scanLine(y) + 3 * x;
        const std::uint8_t* back = under.constScanLine(y) + 3 * x;
        for (int k = 0; k < 3; ++k)
            out[k] = mix(out[k], back[k], share);
    });
}

void paintOutsideRoundedBox(QImage& image, QRgb colour, const RoundedBox& box, QPoint origin) {
    if (box.radius <= 0.0 || image.format() != QImage::Format_RGB888)
        return;
    const std::uint8_t paint[3] = {std::uint8_t(qRed(colour)), std::uint8_t(qGreen(colour)),
                                   std::uint8_t(qBlue(colour))};
    RoundedBox unturned = box;
    unturned.rotation = 0.0;
    forPixelsOutside(image.size(), unturned, origin, -1, [&](int x, int y, double share) {
        std::uint8_t* out = image.scanLine(y) + 3 * x;
        for (int k = 0; k < 3; ++k)
            out[k] = mix(out[k], paint[k], share);
    });
}

std::array<QRect, 4> roundedCornerAreas(const RoundedBox& box) {
    const TurnedBox turned(box);
    const double hw = box.size.width() / 2, hh = box.size.height() / 2, in = box.radius + 1;
    std::array<QRect, 4> areas;
    for (int i = 0; i < 4; ++i) {
        const double sx = i % 2 ? 1.0 : -1.0, sy = i / 2 ? 1.0 : -1.0;
        // The square from a pixel past the corner to a pixel inside its quarter circle's centre.
        double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
        for (const double dx : {sx * (hw + 1), sx * (hw - in)})
            for (const double dy : {sy * (hh + 1), sy * (hh - in)}) {
                const double x = box.centre.x() + dx * turned.c + dy * turned.s;
                const double y = box.centre.y() - dx * turned.s + dy * turned.c;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        const auto held = [](double v) { return int(std::clamp(v, double(INT_MIN / 2), double(INT_MAX / 2))); };
        areas[std::size_t(i)] = QRect(QPoint(held(std::floor(left)), held(std::floor(top))),
                                      QPoint(held(std::ceil(right)), held(std::ceil(bottom))));
    }
    return areas;
}

QPolygonF roundedBoxOutline(const RoundedBox& box) {
    const double hw = box.size.width() / 2, hh = box.size.height() / 2, r = box.radius;
    // Enough steps that no step strays half a pixel from the circle.
    const int steps =
        r > 0.0 ? std::clamp(int(std::ceil(std::numbers::pi / 2 / std::acos(std::max(0.0, 1.0 - 0.25 / r)))),
                             1, 64)
                : 0;
    const double c = std::cos(box.rotation), s = std::sin(box.rotation);
    QPolygonF outline;
    const auto add = [&](double dx, double dy) {
        outline << QPointF(box.centre.x() + dx * c + dy * s, box.centre.y() - dx * s + dy * c);
    };
    // Corner centres clockwise from the top left, each with the angle its quarter circle starts at.
    const struct {
        double x, y, from;
    } corners[4] = {{-hw + r, -hh + r, std::numbers::pi},
                    {hw - r, -hh + r, 1.5 * std::numbers::pi},
                    {hw - r, hh - r, 0.0},
                    {-hw + r, hh - r, 0.5 * std::numbers::pi}};
    for (const auto& corner : corners) {
        for (int i = 0; i <= steps; ++i) {
            const double a = corner.from + (std::numbers::pi / 2) * (steps ? double(i) / steps : 0.0);
            add(corner.x + r * std::cos(a), corner.y + r * std::sin(a));
        }
    }
    return outline;
}

} // namespace kelmora
