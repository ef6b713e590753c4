#include "app/ZoomSteps.h"

#include "core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

int zoomPercent(double zoom) {
    return roundHalfEven(zoom * 100.0);
}

int zoomMenuIndex(double zoom) {
    const int p = zoomPercent(zoom);
    for (int i = 0; i < int(kZoomMenuPercents.size()); ++i)
        if (kZoomMenuPercents[std::size_t(i)] == p)
            return i;
    return -1;
}

double zoomOutFrom(double zoom) {
    const int p = zoomPercent(zoom);
    // The highest level strictly below p; nothing is below 25 %.
    int result = kZoomMenuPercents.front();
    for (int level : kZoomMenuPercents)
        if (level < p)
            result = level;
    return result / 100.0;
}

double zoomInFrom(double zoom) {
    const int p = zoomPercent(zoom);
    if (p >= kMaxZoomPercent)
        return zoom;
    // Below 50 % the next level is 50 %, so 25 % and the levels under it all go to 50 %.
    for (int level : kZoomMenuPercents)
        if (level > p && level >= 50)
            return level / 100.0;
    return zoom;
}

namespace {

// The margin the view keeps right of and below the canvas, as the layout does.
constexpr int kFitMargin = 12;
constexpr double kMinFitZoom = 0.05;

double fitted(double zoom) {
    return std::clamp(std::floor(zoom * 100.0) / 100.0, kMinFitZoom, kMaxZoomPercent / 100.0);
}

} // namespace

double fitPageZoom(double canvasWidth, double canvasHeight, int viewportWidth, int viewportHeight) {
    if (!(canvasWidth > 0.0) || !(canvasHeight > 0.0))
        return 1.0;
    return fitted(std::min((viewportWidth - kFitMargin) / canvasWidth, (viewportHeight - kFitMargin) / canvasHeight));
}

double fitWidthZoom(double canvasWidth, int viewportWidth) {
    if (!(canvasWidth > 0.0))
        return 1.0;
    return fitted((viewportWidth - kFitMargin) / canvasWidth);
}

} // namespace kelmora
