#include "app/ZoomSteps.h"

#include "core/Geometry.h"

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
    if (p > 300)
        return zoom;
    // The highest level strictly below p; nothing is below 25 %.
    int result = kZoomMenuPercents.front();
    for (int level : kZoomMenuPercents)
        if (level < p)
            result = level;
    return result / 100.0;
}

double zoomInFrom(double zoom) {
    const int p = zoomPercent(zoom);
    if (p >= 300)
        return zoom;
    // Below 50 % the next level is 50 %, so 25 % and the levels under it all go to 50 %.
    for (int level : kZoomMenuPercents)
        if (level > p && level >= 50)
            return level / 100.0;
    return zoom;
}

} // namespace kelmora
