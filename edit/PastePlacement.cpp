/*
 * Lets freshly pasted items follow the mouse until a press drops them. begin records the items and
 * the mean of their box centres, each move shifts them by the pointer's travel, and a press makes
 * one last move and ends placing, as Escape does without a move; markersChanged runs after every
 * move and at the end.
 */
#include "edit/PastePlacement.h"

#include "shell/EditContext.h"
#include "render/PaintPipeline.h"

namespace kelmora {

PastePlacement::PastePlacement(EditContext& context, std::function<void()> markersChanged)
    : context_(context), markersChanged_(std::move(markersChanged)) {}

void PastePlacement::begin(const std::vector<itemRec_t*>& items) {
    placed_.clear();
    // Items are kept by sequence number and looked up on each move; group records are kept but
    // left out of the centre, which averages by integer division: box centres (10, 20) and (30,
    // 40) give (20, 30).
    std::int64_t sumX = 0, sumY = 0, count = 0;
    for (const itemRec_t* item : items) {
        placed_.push_back(std::int32_t(item->body.sequence));
        if (item->body.kind == ikGroup)
            continue;
        sumX += (item->body.boxLeft + item->body.boxRight) / 2;
        sumY += (item->body.boxTop + item->body.boxBottom) / 2;
        ++count;
    }
    if (count == 0) {
        placed_.clear();
        return;
    }
    centre_ = {std::int32_t(sumX / count), std::int32_t(sumY / count)};
    placing_ = true;
}

void PastePlacement::end() {
    if (!placing_)
        return;
    placing_ = false;
    placed_.clear();
    if (markersChanged_)
        markersChanged_();
}

void PastePlacement::moveTo(QPoint canvasPixel) {
    const Point target = context_.toDocument(canvasPixel);
    // The offset is measured from the previous centre, which then becomes the target, so each move
    // shifts only by the distance the pointer travelled since the last one.
    const Point by{target.x - centre_.x, target.y - centre_.y};
    if (by.x == 0 && by.y == 0)
        return;
    ItemList& document = context_.document();
    Rect area{};
    bool any = false;
    for (std::int32_t sequence : placed_) {
        itemRec_t* item = document.withSequence(sequence);
        if (!item || item->body.hidden)
            continue;
        const Rect before = repaintBox(*item, document.screen());
        // A group record is not shifted itself, only its members are, though its repaint box still
        // counts.
        if (item->body.kind != ikGroup)
            shiftItem(*item, by, document.screen());
        const Rect moved = unite(before, repaintBox(*item, document.screen()));
        area = any ? unite(area, moved) : moved;
        any = true;
    }
    centre_ = target;
    if (any)
        context_.repaintDocumentRect(area);
    if (markersChanged_)
        markersChanged_();
}

void PastePlacement::mousePress(QPoint canvasPixel, Qt::MouseButton, Qt::KeyboardModifiers) {
    if (!placing_)
        return;
    moveTo(canvasPixel);
    end();
    // Marks the release belonging to this press; mouseRelease clears it.
    swallowRelease_ = true;
}

void PastePlacement::mouseMove(QPoint canvasPixel, Qt::MouseButtons, Qt::KeyboardModifiers) {
    if (placing_)
        moveTo(canvasPixel);
}

void PastePlacement::mouseRelease(QPoint, Qt::MouseButton, Qt::KeyboardModifiers) {
    swallowRelease_ = false;
}

bool PastePlacement::keyPress(int key, Qt::KeyboardModifiers) {
    if (!placing_ || key != Qt::Key_Escape)
        return false;
    end();
    return true;
}

} // namespace kelmora
