#pragma once
// Reads the screen's resolution once, for the documents shown on it.

#include "core/Geometry.h"

namespace kelmora {

// Logical pixels per inch of the primary screen; 96 x 96 when there is no screen.
ScreenResolution primaryScreenResolution();

} // namespace kelmora
