#pragma once
// Where items drawn later hide an earlier one on the page. The vector PDF draws shadows and 3-D
// surfaces as images at the output resolution, which costs time and file size for every pixel; where a
// later item covers them with an opaque fill, those pixels can never be seen, and a page of effects
// stacked over each other would otherwise make a page-sized image for each of them. Only filled
// rectangles that stand square on the page count as cover: their edges lie on whole pixels, so the
// pixels they cover are known exactly and whatever shows is still drawn.

#include "core/ItemRecord.h"
#include "render/RenderView.h"

#include <QRegion>

#include <cstddef>
#include <vector>

namespace kelmora {

class OpaqueCover {
public:
    // `items` in drawing order, placed on the page by `view` (output pixels).
    OpaqueCover(const std::vector<const itemRec_t*>& items, const RenderView& view);
    // What the items after items[index] cover, in output pixels.
    const QRegion& after(std::size_t index) const { return after_[index]; }

private:
    std::vector<QRegion> after_;
};

} // namespace kelmora
