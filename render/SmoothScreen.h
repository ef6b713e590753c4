#pragma once
// Smooth Screen: the canvas drawn as the Smooth export draws a page, at twice its pixels and reduced
// with the Triangle filter, so that every edge is anti-aliased. The pixel-exact canvas stays the
// default; while an item is dragged its preview is drawn exactly, and the smooth pixels come back with
// the repaint that ends the drag.

#include "render/PaintPipeline.h"

#include <QRect>

namespace kelmora {

// Canvas pixels are drawn this many times over on each side before the reduction.
constexpr int kSmoothScreenFactor = 2;

// Draws `canvasRect` (tile pixels) of the pipeline's tile anew, smoothed: the background, the page
// outlines, the gridlines when `withGridlines`, and every item over it. Works in bands, so that the
// supersampled copy never holds more than a band of the tile; a band reads a few pixels past its
// edges, so bands and partial repaints meet without a seam.
void smoothRepaint(PaintPipeline& pipeline, QRect canvasRect, bool withGridlines);

} // namespace kelmora
