#include "finetune/PictureTurns.h"

#include "core/ItemKinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmora {

namespace {

// The picture's size in source pixels, or nothing when the stored sizes do not make one.
bool sourceSize(const ItemBody& b, std::int32_t& width, std::int32_t& height) {
    const double s = b.insertScale;
    if (!std::isfinite(s) || s <= 0)
        return false;
    const double w = std::round(b.pictureWidth / s), h = std::round(b.pictureHeight / s);
    constexpr double limit = std::numeric_limits<std::int32_t>::max();
    if (!(w >= 0 && w <= limit && h >= 0 && h <= limit))
        return false;
    width = std::int32_t(w);
    height = std::int32_t(h);
    return true;
}

std::int32_t negated(std::int32_t sign) {
    return sign < 0 ? 1 : -1;
}

// Rectangular and whole clips keep their corners ordered; a round clip's are its centre and a point
// on its circle, which simply move with the picture.
void setCorners(ItemBody& b, Point p1, Point p2, bool round) {
    if (!round) {
        b.srcX1 = std::min(p1.x, p2.x);
        b.srcX2 = std::max(p1.x, p2.x);
        b.srcY1 = std::min(p1.y, p2.y);
        b.srcY2 = std::max(p1.y, p2.y);
        return;
    }
    b.srcX1 = p1.x;
    b.srcY1 = p1.y;
    b.srcX2 = p2.x;
    b.srcY2 = p2.y;
}

} // namespace

bool turnPicture(itemRec_t& clip, SelectionTransform transform, const ScreenResolution& screen) {
    ItemBody& b = clip.body;
    std::int32_t w = 0, h = 0;
    if (b.kind != ikClip || !sourceSize(b, w, h))
        return false;
    const bool sideways = b.quarterTurn == 90 || b.quarterTurn == 270;
    const bool round = b.clipShape == clipRound;
    const Point p1{b.srcX1, b.srcY1}, p2{b.srcX2, b.srcY2};
    switch (transform) {
    case SelectionTransform::Mirror:
        (sideways ? b.flipY : b.flipX) = negated(sideways ? b.flipY : b.flipX);
        setCorners(b, {w - p1.x, p1.y}, {w - p2.x, p2.y}, round);
        break;
    case SelectionTransform::Flip:
        (sideways ? b.flipX : b.flipY) = negated(sideways ? b.flipX : b.flipY);
        setCorners(b, {p1.x, h - p1.y}, {p2.x, h - p2.y}, round);
        break;
    case SelectionTransform::TurnCounterClockwise:
    case SelectionTransform::TurnClockwise: {
        // The frame's "left" turn, (x, y) -> (h - y, x), shows the picture turned clockwise on the
        // page; a counter-clockwise turn of the selection is the frame's "right" one, as for shapes.
        const bool left = transform == SelectionTransform::TurnClockwise;
        const std::int32_t turn = b.quarterTurn == 90 || b.quarterTurn == 180 || b.quarterTurn == 270 ? b.quarterTurn : 0;
        b.quarterTurn = left ? (turn == 0 ? 270 : turn - 90) : (turn == 270 ? 0 : turn + 90);
        // As the insert-picture frame turns its clips: left (x, y) -> (h - y, x), right (x, y) -> (y, w - x).
        const auto turned = [&](Point p) { return left ? Point{h - p.y, p.x} : Point{p.y, w - p.x}; };
        setCorners(b, turned(p1), turned(p2), round);
        std::swap(b.pictureWidth, b.pictureHeight);
        if (!round) {
            // The clip keeps its centre on the page and turns its width into its height.
            const std::int32_t left0 = std::min(b.x1, b.x2), top0 = std::min(b.y1, b.y2);
            const std::int64_t width = std::abs(std::int64_t(b.x2) - b.x1);
            const std::int64_t height = std::abs(std::int64_t(b.y2) - b.y1);
            const std::int64_t cx = left0 + width / 2, cy = top0 + height / 2;
            const Point tl{std::int32_t(cx - height / 2), std::int32_t(cy - width / 2)};
            setDefiningPoints(clip, tl, {std::int32_t(tl.x + height), std::int32_t(tl.y + width)}, screen);
        }
        break;
    }
    }
    return true;
}

} // namespace kelmora
