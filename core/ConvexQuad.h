#pragma once
// Hit tests on turned boxes: a turned text, a turned barcode.

#include "core/Geometry.h"

#include <array>

namespace kelmora {

// Whether `p` lies in the convex quadrilateral `q` (corners in order, either way round; edges and
// points within a hair of them included).
bool insideConvexQuad(const std::array<PointF, 4>& q, PointF p);

} // namespace kelmora
