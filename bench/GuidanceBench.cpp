// The step history on the real main window. refreshHistoryButtons looks through 1,000 steps whose
// items have all been deleted (the worst case: no step can be brought back, so every one is asked
// about), and a mode change records its step however many steps the session has made before it.

#include "app/MainWindow.h"
#include "app/Sandbox.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "guidance/GuidanceController.h"
#include "settings/FirstTimeSetup.h"
#include "settings/Params.h"
#include "settings/RegistryStore.h"
#include "support/TestDocuments.h"
#include "support/ProgramWindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

#include <memory>

namespace kelmora {
namespace {

// The panel of the mode left goes when the event loop next runs; here it runs after each change, as
// it would between two clicks of the user.
// What the event loop does between two of the user's clicks: the panels a mode change replaced are
// deleted, layouts and repaints posted by it are delivered. Left undelivered, the queue of posted events
// grows with every change and each new post searches it, which the program never sees.
void deliverPostedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Session : testdocs::ProgramWindow {
    explicit Session(std::size_t items) : ProgramWindow("kelmora-guidance-bench") { loadLargeDocument(items); }
};

void BM_RefreshHistoryButtons(benchmark::State& state) {
    Session session(std::size_t(state.range(1)));
    ItemList& list = session.document->document();
    // Each step selects one item, which is then deleted: its tag selects nothing later.
    std::vector<itemRec_t*> items;
    for (itemRec_t& item : list)
        if (item.body.subState == subItem && isDrawable(item.body.kind))
            items.push_back(&item);
    // Back past the oldest step, so that the steps recorded next replace every earlier one (the
    // pointer steps of the start, which could always be brought back).
    GuidanceController& guidance = session.window->guidance();
    while (guidance.history().back({}))
        ;
    for (int i = 0; i < state.range(0); ++i) {
        selectOnly(list, items[std::size_t(i) % items.size()]);
        session.window->setMode(i % 2 ? modes::MixedSelection : modes::CirclesSelected, false);
        deliverPostedEvents();
        items[std::size_t(i) % items.size()]->body.hidden = 255;
    }
    deselectAll(list);
    guidance.refreshHistoryButtons();
    if (guidance.historyButtons()->backButton()->isEnabled())
        state.SkipWithError("a step can be brought back: not the case measured");
    for (auto _ : state)
        guidance.refreshHistoryButtons();
    state.counters["steps"] = double(guidance.history().steps().size());
}
BENCHMARK(BM_RefreshHistoryButtons)->Args({1000, 1000})->Unit(benchmark::kMillisecond);

void BM_ModeChangeRecordsItsStep(benchmark::State& state) {
    Session session(1000);
    TParams& params = session.window->params();
    // Alternating tools with a new colour each time: every change is a step of its own.
    const int tools[2] = {modes::LineTool, modes::TextTool};
    std::int32_t colour = 0;
    for (int i = 0; i < state.range(0); ++i) {
        params.state.lineColor = ++colour;
        session.window->setMode(tools[i % 2], false);
        deliverPostedEvents();
    }
    int next = 0;
    for (auto _ : state) {
        params.state.lineColor = ++colour;
        session.window->setMode(tools[next], false);
        deliverPostedEvents();
        next = 1 - next;
    }
    state.counters["steps"] = double(session.window->guidance().history().steps().size());
}
BENCHMARK(BM_ModeChangeRecordsItsStep)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmora
