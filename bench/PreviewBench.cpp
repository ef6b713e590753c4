// The print preview and the print area page: the preview's picture from the document to the pixmap the
// page shows, for the A4 sheet of ten business cards and for a 10 x 10 label sheet (goal: under 1 s
// each), and one click on a card of a 100-card map, redrawn (goal: under 16 ms).

#include "BusinessCardSheet.h"
#include "RenderDocuments.h"

#include "output/PrintAreaPage.h"
#include "output/PrintPreviewPage.h"
#include "settings/RegistryStore.h"
#include "support/FakeWorkbench.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

using namespace kelmora;
using namespace kelmora::rendertest;

ItemList labelSheet10x10() {
    ItemList doc = pageDocument({designLabels,
                                 unitMillimeters,
                                 {{textPaperWidth, "210"},
                                  {textPaperHeight, "297"},
                                  {textCardWidth, "19"},
                                  {textCardHeight, "27"},
                                  {textLeftMargin, "5"},
                                  {textTopMargin, "5"},
                                  {textRows, "10"},
                                  {textColumns, "10"},
                                  {textRowGap, "1"},
                                  {textColumnGap, "1"}}});
    addShape(doc, ikCircle, {{36, 50}, {60, 50}}, 0x802000, kFillSolid, 0.5);
    addText(doc, {5, 90}, {70, 90}, u"Label", 0, 10, 0);
    return doc;
}

void previewShown(benchmark::State& state, const ItemList& doc) {
    for (auto _ : state) {
        const QPixmap shown = QPixmap::fromImage(previewPicture(doc, " x"));
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}

void BM_PreviewA4BusinessCards(benchmark::State& state) {
    const ItemList doc = benchBusinessCardSheet();
    previewShown(state, doc);
}
BENCHMARK(BM_PreviewA4BusinessCards)->Unit(benchmark::kMillisecond);

void BM_PreviewLabelSheet10x10(benchmark::State& state) {
    const ItemList doc = labelSheet10x10();
    previewShown(state, doc);
}
BENCHMARK(BM_PreviewLabelSheet10x10)->Unit(benchmark::kMillisecond);

void BM_ToggleOnA100CardMap(benchmark::State& state) {
    const ItemList doc = labelSheet10x10();
    RegistryStore store;
    TParams params(store, ScreenResolution{});
    testdocs::FakeWorkbench workbench(params);
    TPrsel page(workbench, 66, 0, doc, {});
    page.resize(720, 460);
    page.layoutNow();
    const QPoint card = page.cardRect(55).center();
    for (auto _ : state) {
        page.clickMap(card);
        benchmark::DoNotOptimize(page.map()->pixmap().cacheKey());
    }
}
BENCHMARK(BM_ToggleOnA100CardMap)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
