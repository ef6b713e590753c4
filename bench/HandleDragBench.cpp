// A handle drag over documents of different sizes. Each mouse move restores the area the lifted item
// covered from the background captured at the press and paints the item at its new place, so the
// time of one move should not grow with the number of items in the document.

#include "core/ListQueries.h"
#include "shell/EditContext.h"
#include "edit/HandleEditor.h"
#include "support/CanvasContext.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <benchmark/benchmark.h>

namespace kelmora {
namespace {

const ScreenResolution kScreen{96.0, 96.0};

// A window without a screen: the document, its canvas tile and the settings.
class BenchContext : public testdocs::CanvasContext {
public:
    explicit BenchContext(std::size_t items) : CanvasContext(testdocs::largeDocument(items, kScreen)) {}
};

void BM_HandleDragMove(benchmark::State& state) {
    testdocs::ensureApplicationOf<QGuiApplication>("kelmora-edit-bench");
    BenchContext context(std::size_t(state.range(0)));
    ItemList& document = context.document();
    // Snap on: every move also finds the nearest gridline.
    document.header()->header.snapH = document.header()->header.snapV = state.range(1) ? 1 : 0;
    // The dragged item: a line in the middle of the page, on top of the others.
    itemRec_t* line = createItem(document, ikLine);
    line->body.lineWidth = 0.5;
    line->body.stackOrder = maxStackOrder(document) + 1;
    document.reindex(*line);
    setDefiningPoints(*line, {300, 400}, {380, 430}, document.screen());
    selectOnly(document, line);
    HandleEditor editor(context);
    const QPoint press = context.toCanvas({340, 415});
    if (!editor.begin(3, press)) {
        state.SkipWithError("the drag did not start");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // Back and forth over a small distance, as a hand moves the mouse.
        const int d = i++ % 20;
        editor.move(press + QPoint(d * 3, d * 2));
    }
    editor.commit(press);
    state.counters["items"] = double(state.range(0));
    state.counters["snap"] = double(state.range(1));
    state.counters["restored px"] = double(editor.lastMoveRect().width() * editor.lastMoveRect().height());
}

BENCHMARK(BM_HandleDragMove)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"items", "snap"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelmora
