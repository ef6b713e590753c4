// The label product library: reading the installed template library (goal under 150 ms; the program
// reads it on a thread of its own when the product search opens), one keystroke of the product search over every product
// (goal under 5 ms), the recognition of the product a typed setup is (run on every keystroke in a
// dimension box), and what the page setup window pays to ask for the library while it is being read.

#include "pagesetup/LabelTemplates.h"
#include "pagesetup/ProductCatalogue.h"
#include "pagesetup/ProductSearch.h"
#include "pagesetup/ProductSetup.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

using namespace kelmora;

const QString kInstalled = QStringLiteral("/usr/share/libglabels-3.0/templates");

bool installed(benchmark::State& state) {
    if (QFileInfo(kInstalled).isDir())
        return true;
    state.SkipWithError("glabels-data is not installed (scripts/setup.sh installs it)");
    return false;
}

void BM_ReadInstalledLibrary(benchmark::State& state) {
    if (!installed(state))
        return;
    std::size_t products = 0;
    for (auto _ : state) {
        const ProductLibrary library = loadProductLibrary({kInstalled});
        products = library.products.size();
        benchmark::DoNotOptimize(products);
    }
    state.counters["products"] = double(products);
}
BENCHMARK(BM_ReadInstalledLibrary)->Unit(benchmark::kMillisecond);

// Each keystroke of "avery 5160", "business 85 x 55" and "round 40 mm" searched anew, as the search box
// does; the time is per keystroke.
void BM_SearchKeystroke(benchmark::State& state) {
    if (!installed(state))
        return;
    const ProductLibrary library = loadProductLibrary({kInstalled});
    const ProductSearch search(library);
    std::vector<QString> keystrokes;
    for (const char* query : {"avery 5160", "business 85 x 55", "round 40 mm"})
        for (int n = 1; n <= int(qstrlen(query)); ++n)
            keystrokes.push_back(QString::fromLatin1(query, n));
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.find(keystrokes[k], 200));
        k = (k + 1) % keystrokes.size();
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

void BM_RecognizeProduct(benchmark::State& state) {
    if (!installed(state))
        return;
    const ProductLibrary library = loadProductLibrary({kInstalled});
    const LabelProduct& last = library.products.back();
    const pageset_t setup = productSetup(last);
    const DesignType type = productDesignType(last);
    for (auto _ : state)
        benchmark::DoNotOptimize(recognizeProduct(library, setup, type));
}
BENCHMARK(BM_RecognizeProduct)->Unit(benchmark::kMicrosecond);

// What the window's thread pays to ask for the library, read or not: it never waits for the reading.
void BM_AskForLibrary(benchmark::State& state) {
    startReadingProducts();
    for (auto _ : state)
        benchmark::DoNotOptimize(readyProducts());
}
BENCHMARK(BM_AskForLibrary)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
