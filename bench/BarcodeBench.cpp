// Barcodes: a 1600 x 1600 canvas tile holding 1,000 QR codes of different data, painted with their
// encoded symbols cached (goal: under 16 ms; also turned by a quarter turn and by 30 degrees), and
// 10,000 different QR labels written to the vector PDF as 100 sheets of 100 labels, one after the
// other as a merge would, with the resident memory after 25, 50 and 100 sheets (goal: flat once the
// symbol cache has filled its budget).

#include "RenderDocuments.h"

#include "barcode/BarcodeData.h"
#include "barcode/BarcodeSymbol.h"
#include "core/BarcodeTurn.h"
#include "output/VectorPdf.h"
#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace kelmora;

std::u16string labelData(int n) {
    return (u"https://example.com/label/" + QString::number(n).toStdU16String());
}

// Resident memory of this process in megabytes.
double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

// The tile of 1,000 QR codes, each turned by `tenths` of a degree.
void paintQrTile(benchmark::State& state, std::int32_t tenths) {
    rendertest::ensureGui();
    ItemList document = rendertest::pageDocument(
        {designIllustrations, unitPixels, {{textPaperWidth, "1600"}, {textPaperHeight, "1600"}}});
    const BarcodeType& qr = *barcodeTypeByName("qr");
    for (int i = 0; i < 1000; ++i) {
        const Point at{(i % 32) * 50, (i / 32) * 50};
        itemRec_t* item = insertBarcode(document, qr, labelData(i), at, {at.x + 48, at.y + 48});
        if (tenths != 0) {
            item->body.rotation = radiansOfTenths(tenths);
            updateBoxFromCorners(*item);
        }
    }
    CanvasTile tile = makeCanvasTile(document, 1.0, {});
    RenderView view;
    view.screen = document.screen();
    view.document = &document;
    PaintPipeline pipeline(tile, view, standardPaintHooks());
    pipeline.RepaintAll(false); // encodes every symbol once
    for (auto _ : state) {
        pipeline.RepaintAll(false);
        benchmark::DoNotOptimize(tile.image.constBits());
    }
    state.SetLabel(std::to_string(tile.width()) + "x" + std::to_string(tile.height()) + " tile, 1000 QR codes turned " +
                   std::to_string(tenths / 10) + " degrees, " + std::to_string(cachedBarcodeSymbols()) +
                   " symbols cached");
}

void BM_Paint1000QrCodesOnATile(benchmark::State& state) {
    paintQrTile(state, 0);
}
BENCHMARK(BM_Paint1000QrCodesOnATile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same turned: by a quarter turn (bars still filled straight into the pixel rows) and by 30
// degrees (every symbol one smooth figure of turned modules).
void BM_Paint1000TurnedQrCodesOnATile(benchmark::State& state) {
    paintQrTile(state, std::int32_t(state.range(0)));
}
BENCHMARK(BM_Paint1000TurnedQrCodesOnATile)
    ->Arg(900)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_TenThousandQrLabelsToVectorPdf(benchmark::State& state) {
    rendertest::ensureGui();
    ItemList sheet = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "210"}, {textPaperHeight, "297"}}});
    const BarcodeType& qr = *barcodeTypeByName("qr");
    const double pxPerMm = sheet.screen().pxPerMmX();
    std::vector<itemRec_t*> labels;
    for (int i = 0; i < 100; ++i) {
        const Point at{roundHalfEven((5 + (i % 10) * 20) * pxPerMm), roundHalfEven((8 + (i / 10) * 28) * pxPerMm)};
        labels.push_back(insertBarcode(sheet, qr, labelData(i), at,
                                       {at.x + roundHalfEven(18 * pxPerMm), at.y + roundHalfEven(18 * pxPerMm)}));
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("labels.pdf");
    for (auto _ : state) {
        clearBarcodeCache();
        double at25 = 0, at50 = 0;
        for (int round = 0; round < 100; ++round) {
            // The next hundred records of the merge.
            for (int i = 0; i < 100; ++i)
                setText(*labels[std::size_t(i)], labelData(round * 100 + i));
            if (!writeVectorPdf(sheet, pdf).ok())
                state.SkipWithError("the PDF was not written");
            if (round == 24)
                at25 = residentMb();
            if (round == 49)
                at50 = residentMb();
        }
        state.counters["rss_MB_after_2500"] = at25;
        state.counters["rss_MB_after_5000"] = at50;
        state.counters["rss_MB_after_10000"] = residentMb();
        state.counters["symbols_cached"] = double(cachedBarcodeSymbols());
    }
    state.SetLabel("100 sheets of 100 different QR labels");
}
BENCHMARK(BM_TenThousandQrLabelsToVectorPdf)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
