#include "output/OpaqueCover.h"

#include "core/ItemKinds.h"
#include "render/ShapeFigure.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace kelmora {

namespace {

// The cover is kept as simple as a few rectangles: items that would make it more intricate are left
// out of it, which only means that a little more is drawn.
constexpr int kMostCoverRects = 64;

// The pixels a filled rectangle standing square on the page covers: the figure's four corners in
// order, each side along an axis. Its corners lie on whole pixels' edges, so the pixels from its left
// and top corner up to those before its right and bottom one lie wholly inside.
std::optional<QRect> coveredPixels(const itemRec_t& item, const RenderView& view) {
    const std::int32_t kind = item.body.kind;
    if (kind != ikRectangle && kind != ikSquare)
        return std::nullopt;
    const ShapeFigure figure = shapeFigure(view, item);
    if (figure.form != ShapeFigure::Form::Polygon || !figure.paint.brush)
        return std::nullopt;
    std::vector<QPoint> corners = figure.points;
    if (corners.size() == 5 && corners.front() == corners.back())
        corners.pop_back();
    if (corners.size() != 4)
        return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i) {
        const QPoint a = corners[i], b = corners[(i + 1) % 4];
        if ((a.x() == b.x()) == (a.y() == b.y()))
            return std::nullopt; // a side across the axes, or two corners in one place
    }
    std::int64_t left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (QPoint p : corners) {
        left = std::min<std::int64_t>(left, p.x());
        right = std::max<std::int64_t>(right, p.x());
        top = std::min<std::int64_t>(top, p.y());
        bottom = std::max<std::int64_t>(bottom, p.y());
    }
    const auto held = [](std::int64_t v) {
        return int(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    return QRect(QPoint(held(left), held(top)), QPoint(held(right - 1), held(bottom - 1)));
}

} // namespace

OpaqueCover::OpaqueCover(const std::vector<const itemRec_t*>& items, const RenderView& view)
    : after_(items.size()) {
    QRegion cover;
    for (std::size_t i = items.size(); i-- > 0;) {
        after_[i] = cover; // shared with the next until the cover grows
        if (const std::optional<QRect> covered = coveredPixels(*items[i], view)) {
            const QRegion grown = cover.united(*covered);
            if (grown.rectCount() <= kMostCoverRects)
                cover = grown;
        }
    }
}

} // namespace kelmora
