// Effects cost what they paint, not what the item measures: a full repaint (as `klmr render` does it)
// of a triangle with a rounded surface whose third corner lies 100,000,000 pixels below the page, and
// of a text of 200,000 empty lines with a shadow. Both once took minutes (a surface profile of one
// colour per row of the whole triangle; the shadow looking up each line of the text from its start).
// Goal: each well under a second.

#include "RenderDocuments.h"

#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kelmora;

void repaintWhole(benchmark::State& state, const ItemList& document) {
    RenderView view;
    view.screen = document.screen();
    view.document = &document;
    view.zoom = documentZoom(document);
    for (auto _ : state) {
        CanvasTile tile = makeCanvasTile(document, view.zoom, QPoint(0, 0), view.background);
        PaintPipeline pipeline(tile, view, standardPaintHooks());
        pipeline.RepaintAll(false);
        benchmark::DoNotOptimize(tile.image.constBits());
    }
}

void BM_FarCornerSurfaceTriangle(benchmark::State& state) {
    rendertest::ensureGui();
    const ItemList document = rendertest::farCornerSurfaceTriangle(100000000);
    repaintWhole(state, document);
    state.SetLabel("third corner at y = 100,000,000, surface 127");
}
BENCHMARK(BM_FarCornerSurfaceTriangle)->Unit(benchmark::kMillisecond);

void BM_ShadowedText200000EmptyLines(benchmark::State& state) {
    rendertest::ensureGui();
    const ItemList document = rendertest::shadowedEmptyLinesText(200000);
    repaintWhole(state, document);
    state.SetLabel("200,000 empty lines, shadow 50/20/110");
}
BENCHMARK(BM_ShadowedText200000EmptyLines)->Unit(benchmark::kMillisecond);

} // namespace
