// The 1600 × 1600 logical tile of 1,000 items (patterned lines, every shape kind filled and outlined,
// 100 texts at several angles) repainted whole on screens of ratio 1, 1.5 and 2, pixel-exact and with
// Smooth Screen. At ratio r the tile holds r² as many pixels (3200 × 3200 at 2); the goal at ratio 2
// is under 40 ms. The label gives the tile's canvas pixels.

#include "RenderDocuments.h"

#include "render/PaintPipeline.h"
#include "render/SmoothScreen.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace kelmora;

void repaintAtRatio(benchmark::State& state, bool smooth) {
    rendertest::ensureGui();
    const double ratio = state.range(0) / 100.0;
    // The page is 1600 logical pixels at 100 %: the whole tile is covered at every ratio.
    ItemList document = rendertest::benchmarkDocument(1000);
    CanvasTile tile = makeCanvasTile(document, ratio, {}, 0xFFFFFF, ratio);
    RenderView view;
    view.zoom = ratio;
    view.pixelRatio = ratio;
    view.screen = rendertest::kScreen;
    view.document = &document;
    PaintPipeline pipeline(tile, view);
    for (auto _ : state) {
        if (smooth)
            smoothRepaint(pipeline, tile.image.rect(), false);
        else
            pipeline.RepaintAll(false);
        benchmark::DoNotOptimize(tile.image.constBits());
    }
    state.SetLabel(std::to_string(tile.width()) + "x" + std::to_string(tile.height()) + " canvas pixels");
}

void BM_RepaintTileAtRatio(benchmark::State& state) {
    repaintAtRatio(state, false);
}

void BM_SmoothScreenTileAtRatio(benchmark::State& state) {
    repaintAtRatio(state, true);
}

// The ratio in hundredths: 1, 1.5 and 2.
BENCHMARK(BM_RepaintTileAtRatio)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SmoothScreenTileAtRatio)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
