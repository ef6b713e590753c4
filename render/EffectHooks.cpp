#include "render/EffectHooks.h"

#include "barcode/BarcodePainter.h"
#include "render/PicturePainter.h"
#include "render/Shadow.h"
#include "render/Surface3D.h"
#include "render/SurfaceHooks.h"

namespace kelmora {

PaintHooks standardPaintHooks() {
    // Whoever paints with the standard effects wants the rounded surfaces too; installing them here
    // keeps the window, export and `klmr render` from drawing flat shapes by forgetting a second call.
    installSurfaceRenderers();
    PaintHooks hooks;
    hooks.shadow = DrawShadow;
    hooks.textLineShadow = DrawTextLineShadow;
    hooks.picture = PaintPicture;
    hooks.barcode = paintBarcode;
    hooks.releaseViewCaches = releaseStalePictureCaches;
    return hooks;
}

void installSurfaceRenderers() {
    SurfaceRenderers& renderers = surfaceRenderers();
    renderers.shape = Draw3DSurface;
    renderers.band = Draw3DBand;
    renderers.textLine = Draw3DTextLine;
}

} // namespace kelmora
