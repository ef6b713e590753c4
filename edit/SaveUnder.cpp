/*
 * Keeps one rectangle of a canvas tile's pixels so that something drawn over it for a while can be
 * erased by copying them back. `save` replaces any earlier copy; `restore` copies all of it back
 * and forgets it; `restorePart` copies back a piece and keeps the copy.
 */
#include "edit/SaveUnder.h"

#include <QPainter>

namespace kelmora {

void SaveUnder::save(CanvasTile& tile, QRect rect) {
    rect_ = rect.normalized() & tile.image.rect();
    pixels_ = rect_.isEmpty() ? QImage() : tile.image.copy(rect_);
}

QRect SaveUnder::restore(CanvasTile& tile) {
    const QRect restored = restorePart(tile, rect_);
    discard();
    return restored;
}

QRect SaveUnder::restorePart(CanvasTile& tile, QRect rect) const {
    const QRect part = rect.normalized() & rect_ & tile.image.rect();
    if (part.isEmpty() || pixels_.isNull())
        return {};
    QPainter painter(&tile.image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The saved copy has its own coordinates, so the source is the part shifted by the saved
    // top-left: part (12,8) of a copy saved at (10,5) reads from (2,3) of `pixels_`.
    painter.drawImage(part.topLeft(), pixels_, part.translated(-rect_.topLeft()));
    return part;
}

void SaveUnder::discard() {
    pixels_ = QImage();
    rect_ = QRect();
}

} // namespace kelmora
