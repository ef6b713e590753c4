#pragma once
// A rectangle of the canvas tile copied aside before something temporary (a tool's preview, a guide
// line, the items lifted by a handle drag) is drawn over it, and copied back to erase that again.
// Previews follow the mouse this way without repainting the document.

#include "render/PaintPipeline.h"

#include <QImage>
#include <QRect>

namespace kelmora {

class SaveUnder {
public:
    // Copies `rect` (tile pixels, clipped to the tile) aside, replacing what was saved before.
    void save(CanvasTile& tile, QRect rect);
    // Copies the saved pixels back and forgets them; returns the rectangle restored (empty when
    // nothing was saved).
    QRect restore(CanvasTile& tile);
    // Copies the part of the saved pixels inside `rect` back, keeping the copy.
    QRect restorePart(CanvasTile& tile, QRect rect) const;
    void discard();
    bool holds() const { return !rect_.isEmpty(); }
    QRect rect() const { return rect_; }

private:
    QImage pixels_;
    QRect rect_;
};

} // namespace kelmora
