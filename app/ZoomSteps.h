#pragma once
// The zoom levels of the Zoom menu and the steps of the "Zoom out" and "Zoom in" buttons between them.

#include <array>

namespace kelmora {

// The Zoom menu's levels in percent, in menu order.
inline constexpr std::array<int, 9> kZoomMenuPercents{25, 50, 75, 100, 125, 150, 175, 200, 300};

// round(zoom × 100), halves to even.
int zoomPercent(double zoom);
// The menu index whose level equals the zoom's percentage, or -1 (a track-bar zoom between levels).
int zoomMenuIndex(double zoom);
// The next lower menu level; at 25 % and below it stays 25 %, above 300 % the zoom stays as it is.
double zoomOutFrom(double zoom);
// The next higher menu level; from 300 % on the zoom stays as it is.
double zoomInFrom(double zoom);

} // namespace kelmora
