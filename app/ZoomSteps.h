#pragma once
// The zoom levels of the Zoom menu and the steps of the "Zoom out" and "Zoom in" buttons between them.

#include <array>

namespace kelmora {

// The Zoom menu's levels in percent, in menu order; the levels past 300 % are for detail work.
inline constexpr std::array<int, 14> kZoomMenuPercents{25,  50,  75,  100, 125, 150,  175,
                                                      200, 300, 400, 600, 800, 1200, 1600};
// The highest zoom, also the end of the toolbar's track bar.
inline constexpr int kMaxZoomPercent = 1600;

// round(zoom × 100), halves to even.
int zoomPercent(double zoom);
// The menu index whose level equals the zoom's percentage, or -1 (a track-bar zoom between levels).
int zoomMenuIndex(double zoom);
// The next lower menu level; at 25 % and below it stays 25 %.
double zoomOutFrom(double zoom);
// The next higher menu level; from 1600 % on the zoom stays as it is.
double zoomInFrom(double zoom);

// Zoom > Fit Page: the zoom at which a canvas of `canvas` pixels at 100 % fits `viewport` whole, and
// Fit Width: fits its width (the height may scroll). Both leave room for the rulers' margin and stay
// between 5 % and kMaxZoomPercent; a canvas of no size gives 100 %.
double fitPageZoom(double canvasWidth, double canvasHeight, int viewportWidth, int viewportHeight);
double fitWidthZoom(double canvasWidth, int viewportWidth);

} // namespace kelmora
