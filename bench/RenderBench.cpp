// A full repaint of a 1600 × 1600 canvas tile holding 1,000 items: patterned lines, every shape kind
// filled and outlined, and 100 texts at several angles. The window repaints like this after every
// zoom and every change of a speed option, so its median decides whether the quick first pass is
// ever noticed.

#include "RenderDocuments.h"

#include "render/PaintPipeline.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kelmora;

void BM_RepaintAll1000Items(benchmark::State& state) {
    rendertest::ensureGui();
    ItemList document = rendertest::benchmarkDocument(1000);
    CanvasTile tile = makeCanvasTile(document, 1.0, {});
    RenderView view;
    view.screen = rendertest::kScreen;
    view.document = &document;
    PaintPipeline pipeline(tile, view);
    for (auto _ : state) {
        pipeline.RepaintAll(false);
        benchmark::DoNotOptimize(tile.image.constBits());
    }
    state.SetLabel(std::to_string(tile.width()) + "x" + std::to_string(tile.height()) + " tile, " +
                   std::to_string(document.size()) + " records");
}
BENCHMARK(BM_RepaintAll1000Items)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace
