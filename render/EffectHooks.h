#pragma once
// The one place that wires the effect painters into the paint pipeline and the flat renderers:
// shadows, 3-D surfaces and pictures. Every user of the pipeline (the window, export, print,
// `klmr render`) takes its hooks from here.

#include "render/PaintPipeline.h"

namespace kelmora {

// The pipeline hooks with every effect painter that exists set; installs the surface renderers too.
PaintHooks standardPaintHooks();

// Installs the 3-D surface renderers into the flat shape, line and text renderers (idempotent).
void installSurfaceRenderers();

} // namespace kelmora
