#include "render/EffectHooks.h"

#include "render/Shadow.h"
#include "render/Surface3D.h"
#include "render/SurfaceHooks.h"

namespace kelmora {

PaintHooks standardPaintHooks() {
    PaintHooks hooks;
    hooks.shadow = DrawShadow;
    hooks.textLineShadow = DrawTextLineShadow;
    return hooks;
}

void installSurfaceRenderers() {
    SurfaceRenderers& renderers = surfaceRenderers();
    renderers.shape = Draw3DSurface;
    renderers.band = Draw3DBand;
    renderers.textLine = Draw3DTextLine;
}

} // namespace kelmora
