#pragma once
// The status-bar hints of the tools whose next gesture is not obvious: the rectangle's click for its
// height, the star's inner radius, Enter ending a spline. Shown while the tool waits for that gesture.

#include "resources/StringTable.h"

#include <optional>

namespace kelmora {

// The hint of `toolMode` after `clickCount` clicks of its sequence; none when the next click is plain.
std::optional<Str> gestureHint(int toolMode, int clickCount);

} // namespace kelmora
