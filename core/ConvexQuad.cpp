#include "core/ConvexQuad.h"

namespace kelmora {

bool insideConvexQuad(const std::array<PointF, 4>& q, PointF p) {
    // Inside means on the same side of every edge; a point on an edge's line takes no side.
    int sign = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const PointF a = q[i], b = q[(i + 1) % 4];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int s = cross > 1e-9 ? 1 : cross < -1e-9 ? -1 : 0;
        if (s == 0)
            continue;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

} // namespace kelmora
