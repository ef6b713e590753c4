/*
 * Holds the one set of installed surface renderers, made on first use.
 */
#include "render/SurfaceHooks.h"

namespace kelmora {

SurfaceRenderers& surfaceRenderers() {
    static SurfaceRenderers renderers;
    return renderers;
}

} // namespace kelmora
