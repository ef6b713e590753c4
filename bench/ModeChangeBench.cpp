// A mode change of the main window with 10,000 selected items: it tags the selection for the step
// history, switches the side panel and makes the document window's canvas ready for the mode. Before
// the timed change the user has changed the mode 1,000 times, and the time must not grow with them.

#include "app/MainWindow.h"
#include "app/Sandbox.h"
#include "core/Modes.h"
#include "settings/FirstTimeSetup.h"
#include "settings/RegistryStore.h"
#include "support/TestDocuments.h"
#include "support/ProgramWindow.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kelmora {
namespace {

void BM_ModeChangeWithSelection(benchmark::State& state) {
    testdocs::ProgramWindow program("kelmora-mode-bench");
    TForm1* window = program.window.get();
    ItemList& items = program.loadLargeDocument(std::size_t(state.range(0)));
    for (itemRec_t& item : items)
        if (item.body.subState == subItem && isDrawable(item.body.kind))
            items.setSelected(item, true);

    // The user's earlier mode changes, between the two modes of a mixed selection.
    const int modesOf[2] = {modes::MixedSelection, modes::Pointer};
    for (int i = 0; i < state.range(1); ++i)
        window->setMode(modesOf[i % 2], false);
    int next = 0;
    for (auto _ : state) {
        window->setMode(modesOf[next], false);
        next = 1 - next;
    }
}
BENCHMARK(BM_ModeChangeWithSelection)->Args({10000, 1000})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmora
