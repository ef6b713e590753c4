// Align on 10,000 selected items (goal: under 100 ms for the one undo step), alone and as the Format
// menu runs it with the repaint of a 1600 x 1600 canvas tile; Raise One Step on the same selection;
// and the Edit menu's step name after such a step, which the menu asks for after every command.

#include "arrange/ArrangeCommands.h"
#include "arrange/SelectionArrange.h"
#include "arrange/StepCaptions.h"
#include "core/History.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "shell/EditContext.h"
#include "support/CanvasContext.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <benchmark/benchmark.h>

namespace kelmora {
namespace {

const ScreenResolution kScreen{96.0, 96.0};
constexpr std::size_t kItems = 10000;

void selectEveryItem(ItemList& doc) {
    for (itemRec_t& item : doc)
        if (item.body.subState == subItem && !item.body.hidden && isDrawable(item.body.kind))
            doc.setSelected(item, true);
}

// 10,000 items of mixed kinds, every one selected, on a page whose canvas tile is 1600 x 1600.
ItemList selectedDocument() {
    ItemList doc = testdocs::largeDocument(kItems, kScreen);
    HeaderBody& h = doc.header()->header;
    h.pageWidth = h.pageHeight = 1600.0 / h.unitScaleX;
    updateHeaderGeometry(*doc.header());
    selectEveryItem(doc);
    return doc;
}

class BenchWindow : public testdocs::CanvasContext {
public:
    BenchWindow() : CanvasContext(selectedDocument(), 59) {}
};

// Takes the step back and forgets it, so that every round aligns the same 10,000 items.
void takeBack(ItemList& doc) {
    undo(doc);
    discardRedo(doc);
    selectEveryItem(doc);
}

void BM_AlignTenThousandSelected(benchmark::State& state) {
    ItemList doc = selectedDocument();
    bool left = false;
    for (auto _ : state) {
        left = !left;
        const bool moved = alignSelection(doc, left ? AlignEdge::Left : AlignEdge::Bottom, AlignReference::Selection, {}) ==
                           ArrangeOutcome::Moved;
        benchmark::DoNotOptimize(moved);
        state.PauseTiming();
        takeBack(doc);
        state.ResumeTiming();
    }
    state.counters["items"] = double(countSelected(doc, false));
}

void BM_AlignTenThousandInWindow(benchmark::State& state) {
    testdocs::ensureApplicationOf<QGuiApplication>("kelmora-arrange-bench");
    BenchWindow window;
    window.state<ArrangeChoices>().reference = AlignReference::Page;
    bool left = false;
    for (auto _ : state) {
        left = !left;
        benchmark::DoNotOptimize(alignWindow(window, left ? AlignEdge::Centre : AlignEdge::Middle));
        state.PauseTiming();
        takeBack(window.document());
        state.ResumeTiming();
    }
    state.counters["items"] = double(kItems);
}

void BM_DistributeTenThousandSelected(benchmark::State& state) {
    ItemList doc = selectedDocument();
    for (auto _ : state) {
        benchmark::DoNotOptimize(distributeSelection(doc, DistributeBy::GapsAcross));
        state.PauseTiming();
        takeBack(doc);
        state.ResumeTiming();
    }
}

void BM_RaiseOneStepHalfOfTenThousand(benchmark::State& state) {
    ItemList doc = selectedDocument();
    // Every other item selected: each one passes its neighbour, 10,000 copies in one step.
    const auto selectHalf = [&doc] {
        deselectAll(doc);
        bool every = false;
        for (itemRec_t& item : doc)
            if (item.body.subState == subItem && !item.body.hidden && isDrawable(item.body.kind) && (every = !every))
                doc.setSelected(item, true);
    };
    selectHalf();
    for (auto _ : state) {
        benchmark::DoNotOptimize(raiseOneStep(doc));
        state.PauseTiming();
        undo(doc);
        discardRedo(doc);
        selectHalf();
        state.ResumeTiming();
    }
}

void BM_UndoCaptionAfterAligningTenThousand(benchmark::State& state) {
    testdocs::ensureApplicationOf<QGuiApplication>("kelmora-arrange-bench");
    ItemList doc = selectedDocument();
    alignSelection(doc, AlignEdge::Left, AlignReference::Selection, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(undoCaption(&doc));
}

BENCHMARK(BM_AlignTenThousandSelected)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AlignTenThousandInWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DistributeTenThousandSelected)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RaiseOneStepHalfOfTenThousand)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_UndoCaptionAfterAligningTenThousand)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmora
