#pragma once
// Installs the Customize pages with the host windows: line weights (9), line patterns (10), line
// angles (11), text angles (40), font sizes (41) and shadows (63).

#include "customize/ShadowsPage.h"

namespace kelmora {

class TParams;

// `openDocuments` lists the open document windows, which the shadows page gives its light direction.
void installCustomizePages(TParams& params, OpenDocuments openDocuments);

} // namespace kelmora
