// A colour applied from the Format menu or a panel to 10,000 selected items: the setter's undo step
// with the repaint of a 1600 x 1600 canvas tile, and the Undo of that step with its repaint.

#include "core/History.h"
#include "core/ListQueries.h"
#include "shell/EditContext.h"
#include "finetune/SetterWindow.h"
#include "support/CanvasContext.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <benchmark/benchmark.h>

namespace kelmora {
namespace {

const ScreenResolution kScreen{96.0, 96.0};
constexpr std::size_t kItems = 10000;

// 10,000 items of mixed kinds, every one selected, on a page whose canvas tile is 1600 x 1600.
ItemList selectedDocument() {
    ItemList doc = testdocs::largeDocument(kItems, kScreen);
    HeaderBody& h = doc.header()->header;
    h.pageWidth = h.pageHeight = 1600.0 / h.unitScaleX;
    updateHeaderGeometry(*doc.header());
    for (itemRec_t& item : doc)
        if (item.body.subState == subItem && isDrawable(item.body.kind))
            doc.setSelected(item, true);
    return doc;
}

// The window of the benchmark: 10,000 selected items in the mixed selection mode.
class BenchWindow : public testdocs::CanvasContext {
public:
    BenchWindow() : CanvasContext(selectedDocument(), 59) {}
};

SetterResult applyColour(BenchWindow& window, std::int32_t colour) {
    return applyToWindow(&window, window.settings(), window.mode(),
                         [colour](SetterScope& scope) { return setColor(scope, colour); });
}

void BM_ColourOnTenThousandSelected(benchmark::State& state) {
    testdocs::ensureApplicationOf<QGuiApplication>("kelmora-setter-bench");
    BenchWindow window;
    ItemList& doc = window.document();
    std::int32_t colour = 0;
    for (auto _ : state) {
        const SetterResult result = applyColour(window, ++colour & 0xFFFFFF);
        benchmark::DoNotOptimize(result.changed.size());
        state.PauseTiming();
        // The document goes back to its size, so every round applies to the same 10,000 items.
        undo(doc);
        discardRedo(doc);
        for (itemRec_t& item : doc)
            if (item.body.subState == subItem && !item.body.hidden && isDrawable(item.body.kind))
                doc.setSelected(item, true);
        state.ResumeTiming();
    }
    state.counters["items"] = double(countSelected(doc, false));
    state.counters["tile"] = double(window.canvas().width()) * 10000 + window.canvas().height();
}

void BM_UndoColourOnTenThousand(benchmark::State& state) {
    testdocs::ensureApplicationOf<QGuiApplication>("kelmora-setter-bench");
    BenchWindow window;
    ItemList& doc = window.document();
    std::int32_t colour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        applyColour(window, ++colour & 0xFFFFFF);
        state.ResumeTiming();
        // Edit > Undo in the window: the step is undone and the canvas painted again.
        undo(doc, window.editHooks());
        window.repaintAll();
        state.PauseTiming();
        discardRedo(doc);
        for (itemRec_t& item : doc)
            if (item.body.subState == subItem && !item.body.hidden && isDrawable(item.body.kind))
                doc.setSelected(item, true);
        state.ResumeTiming();
    }
    state.counters["items"] = double(kItems);
}

BENCHMARK(BM_ColourOnTenThousandSelected)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_UndoColourOnTenThousand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace kelmora
