// The vector PDF of an A4 sheet of ten business cards, each with a 1200 x 800 photo and two texts,
// beside gLabels' batch tool (`glabels-3-batch`) making the PDF of the same sheet from
// bench/data/photo-cards.glabels. Goals: at most a fifth of the peer's time and of its file size. The
// peer's run is only registered when its tool is installed; without it the comparison is skipped.

#include "RenderDocuments.h"

#include "output/VectorPdf.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#ifndef KELMORA_BENCH_DATA
#define KELMORA_BENCH_DATA "bench/data"
#endif

namespace {

using namespace kelmora;

// The sample landscape with a camera's grain (a fixed pseudo-random ±20 per channel): a flat drawing
// compresses to almost nothing, a photo does not, and storing it once or ten times then shows.
QImage benchPhoto() {
    QImage photo = rendertest::samplePhoto(1200, 800).convertToFormat(QImage::Format_RGB888);
    std::uint32_t seed = 12345;
    for (int y = 0; y < photo.height(); ++y) {
        uchar* line = photo.scanLine(y);
        for (int i = 0; i < 3 * photo.width(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            line[i] = uchar(std::clamp(int(line[i]) + int(seed >> 24) % 41 - 20, 0, 255));
        }
    }
    return photo;
}

void BM_VectorPdfPhotoCards(benchmark::State& state) {
    const ItemList doc = rendertest::photoCardSheet(benchPhoto());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cards.pdf");
    for (auto _ : state) {
        if (!writeVectorPdf(doc, pdf).ok())
            state.SkipWithError("the PDF was not written");
    }
    state.counters["bytes"] = double(QFileInfo(pdf).size());
}
BENCHMARK(BM_VectorPdfPhotoCards)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_GlabelsBatchPhotoCards(benchmark::State& state, const QString& tool) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("harbour.png");
    benchPhoto().save(photo);
    QFile templateFile(QStringLiteral(KELMORA_BENCH_DATA "/photo-cards.glabels"));
    if (!templateFile.open(QIODevice::ReadOnly)) {
        state.SkipWithError("bench/data/photo-cards.glabels is missing");
        return;
    }
    const QString project = dir.filePath("cards.glabels");
    QFile projectFile(project);
    projectFile.open(QIODevice::WriteOnly);
    projectFile.write(templateFile.readAll().replace("@PHOTO@", photo.toUtf8()));
    projectFile.close();
    const QString pdf = dir.filePath("cards.pdf");
    for (auto _ : state) {
        QProcess batch;
        batch.start(tool, {QStringLiteral("-o"), pdf, project});
        if (!batch.waitForFinished(300000) || batch.exitCode() != 0)
            state.SkipWithError("glabels-3-batch failed");
    }
    state.counters["bytes"] = double(QFileInfo(pdf).size());
}

} // namespace

int main(int argc, char** argv) {
    rendertest::ensureGui();
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    if (tool.isEmpty()) {
        std::puts("glabels-3-batch is not installed: the comparison with gLabels is skipped");
    } else {
        benchmark::RegisterBenchmark("BM_GlabelsBatchPhotoCards", BM_GlabelsBatchPhotoCards, tool)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
