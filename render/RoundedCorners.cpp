#include "render/RoundedCorners.h"

#include "core/ItemKinds.h"
#include "render/RenderView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace kelmora {

namespace {

// How much of the pixel whose centre is (x, y) lies inside `box`: 1 inside, 0 outside, between the
// two across the one pixel the outline crosses (the signed distance to a rounded rectangle).
double coverage(const RoundedBox& box, double x, double y) {
    const double ex = x - box.centre.x(), ey = y - box.centre.y();
    const double c = std::cos(box.rotation), s = std::sin(box.rotation);
    // The picture painter turns (dx, dy) onto (dx c + dy s, -dx s + dy c); this is the way back.
    const double dx = std::abs(ex * c - ey * s), dy = std::abs(ex * s + ey * c);
    const double qx = dx - (box.size.width() / 2 - box.radius),
                 qy = dy - (box.size.height() / 2 - box.radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    const double inside = std::min(std::max(qx, qy), 0.0);
    return std::clamp(0.5 - (outside + inside - box.radius), 0.0, 1.0);
}

// Calls `blend(x, y, share)` for the pixels of an image of `size` at `origin` that lie partly or wholly
// outside `box`, `share` being the part inside. An unturned box is looked at only in its corners.
void forPixelsOutside(QSize size, const RoundedBox& box, QPoint origin,
                      const std::function<void(int x, int y, double share)>& blend) {
    const auto visit = [&](int left, int top, int right, int bottom) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, size.width());
        bottom = std::min(bottom, size.height());
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const double share = coverage(box, origin.x() + x + 0.5, origin.y() + y + 0.5);
                if (share < 1.0)
                    blend(x, y, share);
            }
    };
    if (box.rotation != 0.0) {
        visit(0, 0, size.width(), size.height());
        return;
    }
    const double left = box.centre.x() - box.size.width() / 2 - origin.x();
    const double top = box.centre.y() - box.size.height() / 2 - origin.y();
    const int r = int(std::ceil(box.radius)) + 1;
    const int l = int(std::floor(left)), t = int(std::floor(top));
    const int rr = int(std::ceil(left + box.size.width())), b = int(std::ceil(top + box.size.height()));
    visit(l, t, l + r, t + r);
    visit(rr - r, t, rr, t + r);
    visit(l, b - r, l + r, b);
    visit(rr - r, b - r, rr, b);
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

void keepInsideRoundedBox(QImage& drawn, const QImage& under, const RoundedBox& box, QPoint origin) {
    if (box.radius <= 0.0 || drawn.format() != QImage::Format_RGB888 || under.format() != drawn.format() ||
        under.size() != drawn.size())
        return;
    forPixelsOutside(drawn.size(), box, origin, [&](int x, int y, double share) {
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
    forPixelsOutside(image.size(), unturned, origin, [&](int x, int y, double share) {
        std::uint8_t* out = image.scanLine(y) + 3 * x;
        for (int k = 0; k < 3; ++k)
            out[k] = mix(out[k], paint[k], share);
    });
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
