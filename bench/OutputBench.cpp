// Output of a full sheet: an A4 sheet of ten business cards (two columns of five) whose card carries
// a photo with a bevelled frame, texts, shapes with shadows and rounded 3-D surfaces. "Smooth" export
// renders the sheet at 200 pixels per inch and reduces it to the screen's size; printing renders it at
// 300 pixels per inch and sends it to a PDF in 512 × 512 tiles. Goals: under 1 s and under 2 s.
//
// `kelmora_output_bench --write-document FILE` writes the sheet as a document instead, so that
// `klmr export` and `klmr print` can be timed on it as a whole program (peak memory included).
// `--write-effect-documents DIR` writes the documents that once cost far more than they paint, for the
// same: far-corner.klmr (a rounded triangle with a corner 100,000,000 pixels down), text-200000.klmr
// (200,000 shadowed empty lines) and digital-16000.klmr (a 16000 × 16000 digital image, whose export
// should peak near one bitmap of that size).

#include "BusinessCardSheet.h"
#include "RenderDocuments.h"

#include "core/DocumentFile.h"
#include "output/ExportPicture.h"
#include "output/PrintEngine.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

using namespace kelmora;
using namespace kelmora::rendertest;

constexpr Colour kNavy = 0x802000;
constexpr Colour kGold = 0x30B0E0;
constexpr Colour kRose = 0x6040D0;

void shadow(itemRec_t& item, int elevation, int fade, int lightness) {
    item.body.shadowElevation = std::uint8_t(elevation);
    item.body.shadowFade = std::uint8_t(fade);
    item.body.shadowLightness = std::uint8_t(lightness);
}

} // namespace

// Business cards of 85 × 55 mm (321 × 208 screen pixels).
ItemList kelmora::benchBusinessCardSheet() {
    ItemList doc = businessCardSheet();
    addPicture(doc, 501, u"/home/user/Pictures/harbour.bmp", samplePhoto(800, 600));
    itemRec_t& photo = addClip(doc, {12, 12}, {132, 102}, 0, 0.0, 501);
    photo.body.srcX2 = 800;
    photo.body.srcY2 = 600;
    photo.body.framed = 1;
    photo.body.lineWidth = 1.5;
    photo.body.lineColor = kGold;
    photo.body.surface = 127;
    shadow(photo, 50, 20, 110);

    itemRec_t& badge = addShape(doc, ikCircle, {{285, 118}, {305, 118}}, kRose, kFillSolid, 1.0);
    badge.body.surface = 127;
    shadow(badge, 30, 10, 100);
    itemRec_t& band =
        addShape(doc, ikRectangle, {{10, 150}, {310, 150}, {310, 196}, {10, 196}}, kNavy, kGold, 1.0);
    band.body.surface = 60;
    shadow(band, 50, 20, 110);
    itemRec_t& star = addShape(doc, ikStar, {{232, 118}, {252, 118}, {242, 108}}, kGold, kFillSolid, 0.5, 5);
    shadow(star, 30, 10, 100);

    itemRec_t& name = addText(doc, {145, 40}, {315, 40}, u"Ms A. Sample", 0, 16, kNavy);
    shadow(name, 30, 10, 100);
    addText(doc, {145, 70}, {315, 70}, u"Harbour Photography", 0, 10, 0);
    itemRec_t& title = addText(doc, {20, 186}, {300, 186}, u"1 Long Road \u00b7 Seaside", 0, 11, 0xFFFFFF);
    title.body.surface = 60;
    return doc;
}

namespace {

void BM_SmoothExportA4BusinessCards(benchmark::State& state) {
    const ItemList doc = benchBusinessCardSheet();
    for (auto _ : state) {
        const ExportBitmap out = exportSmoothBitmap(doc);
        benchmark::DoNotOptimize(out.image.constBits());
        state.SetLabel(std::to_string(out.renderedSize.width()) + "x" +
                       std::to_string(out.renderedSize.height()) + " rendered, " +
                       std::to_string(out.image.width()) + "x" + std::to_string(out.image.height()) +
                       " exported");
    }
}
BENCHMARK(BM_SmoothExportA4BusinessCards)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PrintA4BusinessCardsToPdfAt300(benchmark::State& state) {
    const ItemList doc = benchBusinessCardSheet();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cards.pdf");
    for (auto _ : state) {
        const PrintResult result = printToPdf(doc, pdf, {300, 1}, {});
        if (!result.ok())
            state.SkipWithError("printing failed");
    }
    state.SetLabel("2480x3508 at 300 ppi");
}
BENCHMARK(BM_PrintA4BusinessCardsToPdfAt300)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

// The preview benchmarks link this file for its sheet and bring their own main.
#ifndef KELMORA_OUTPUT_BENCH_NO_MAIN
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-document") == 0) {
        ItemList doc = benchBusinessCardSheet();
        const WriteResult written = writeDocument(argv[2], doc);
        if (!written.ok())
            std::fprintf(stderr, "cannot write %s: %s\n", argv[2], written.error.c_str());
        return written.ok() ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--write-effect-documents") == 0) {
        ensureGui();
        const std::string dir = argv[2];
        std::pair<std::string, ItemList> documents[] = {
            {"far-corner.klmr", farCornerSurfaceTriangle(100000000)},
            {"text-200000.klmr", shadowedEmptyLinesText(200000)},
            {"digital-16000.klmr", largeDigitalImage(16000, 16000)}};
        for (auto& [name, doc] : documents) {
            const WriteResult written = writeDocument(dir + "/" + name, doc);
            if (!written.ok()) {
                std::fprintf(stderr, "cannot write %s: %s\n", name.c_str(), written.error.c_str());
                return 1;
            }
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
#endif
