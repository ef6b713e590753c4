// Editing a large document: creating items one step each, undoing and redoing all of them, and
// replacing a large selection. The time per operation must not grow with the document.

#include "core/History.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "support/RandomEdits.h"
#include "support/TestDocuments.h"

#include <benchmark/benchmark.h>

using namespace kelmora;

namespace {

ItemList emptyDocument() {
    ItemList doc;
    // historyState is written directly on the header and gridlines, so the caches are dropped
    // afterwards to keep cached lookups from holding the state from before.
    testdocs::addHeader(doc, 1, 2000, 2000, 100)->body.historyState = 0;
    testdocs::addGridlines(doc, 100)->body.historyState = 0;
    doc.invalidateCaches();
    return doc;
}

// Rectangles for even i, lines for odd i, each 40 × 30, stepping along rows of 1900: i = 3805
// starts at (5, 2). With the 2000 × 2000 header the right end stays within 1939.
void drawItems(ItemList& doc, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        itemRec_t* item = createNewItem(doc, i % 2 ? ikLine : ikRectangle);
        const Point p1{std::int32_t(i % 1900), std::int32_t(i / 1900 % 1900)};
        setDefiningPoints(*item, p1, {p1.x + 40, p1.y + 30}, doc.screen());
    }
}

// Seconds per item, shown as time per operation.
benchmark::Counter perItem(std::int64_t items) {
    // An iteration-invariant rate, inverted: items × iterations over the time, turned into seconds
    // per item.
    return benchmark::Counter(double(items),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CreateItemsOneStepEach(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        // Building and freeing the document are paused, so only the drawing is timed.
        state.PauseTiming();
        ItemList doc = emptyDocument();
        state.ResumeTiming();
        drawItems(doc, n);
        benchmark::DoNotOptimize(doc.last());
        state.PauseTiming();
        doc = ItemList();
        state.ResumeTiming();
    }
    state.counters["per_item"] = perItem(n);
}

void BM_UndoAll(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        ItemList doc = emptyDocument();
        drawItems(doc, n);
        state.ResumeTiming();
        // Undoes one step at a time until none is left; each created item is its own step.
        while (canUndo(doc))
            undo(doc);
        state.PauseTiming();
        doc = ItemList();
        state.ResumeTiming();
    }
    state.counters["per_step"] = perItem(n);
}

void BM_RedoAll(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        ItemList doc = emptyDocument();
        drawItems(doc, n);
        // The undo happens while paused, so the timed redo starts from a fully undone document.
        while (canUndo(doc))
            undo(doc);
        state.ResumeTiming();
        while (canRedo(doc))
            redo(doc);
        state.PauseTiming();
        doc = ItemList();
        state.ResumeTiming();
    }
    state.counters["per_step"] = perItem(n);
}

// 10,000 selected items in a document of range(0) items.
void BM_ReplaceSelected10k(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const std::int64_t selected = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        ItemList doc = emptyDocument();
        drawItems(doc, n);
        std::int64_t i = 0;
        // Every (n / 10000)-th item is selected, skipping gridlines: all of them at n = 10000,
        // every tenth at n = 100000, so 10000 in both cases.
        for (itemRec_t& r : doc)
            if (r.body.subState == subItem && r.body.kind != ikGridlines && i++ % (n / selected) == 0)
                doc.setSelected(r, true);
        state.ResumeTiming();
        // Only the replacement of the selection is timed.
        replaceSelected(doc, true);
        state.PauseTiming();
        doc = ItemList();
        state.ResumeTiming();
    }
    state.counters["per_item"] = perItem(selected);
}

// The history property sessions, many more of them than the test suite runs.
void BM_HistorySoak(benchmark::State& state) {
    // Each iteration uses a new seed, so no two sessions repeat; after the increment, seed − 1 is
    // the one that just ran, which the error names.
    std::uint32_t seed = 100000;
    std::int64_t sessions = 0;
    for (auto _ : state) {
        const auto result = testdocs::runRandomEdits(seed++, 60);
        if (!result.failure.empty()) {
            state.SkipWithError(("seed " + std::to_string(seed - 1) + ": " + result.failure).c_str());
            // Stops at the first failing session, so the count below includes only sessions that
            // passed.
            break;
        }
        ++sessions;
    }
    state.counters["sessions"] = double(sessions);
}

} // namespace

// Three fixed iterations: each one builds a whole document, too slow for the library to pick the
// count itself.
BENCHMARK(BM_CreateItemsOneStepEach)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RedoAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceSelected10k)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
// Keeps starting sessions for at least 20 seconds.
BENCHMARK(BM_HistorySoak)->Unit(benchmark::kMillisecond)->MinTime(20.0);
