// The vector PDF of an A4 sheet of ten business cards, each with a 1200 x 800 photo and two texts,
// beside gLabels' batch tool (`glabels-3-batch`) making the PDF of the same sheet from
// bench/data/photo-cards.glabels. Goals: at most a fifth of the peer's time and of its file size. The
// peer's run is only registered when its tool is installed; without it the comparison is skipped.
//
// The pages that once made the PDF hold every image it made until the end (50 rounded rectangles
// over an A4 page; 40 clips showing nearly all of a 24-megapixel photo; 300 cuts of a 4000 x 4000
// PNG): `klmr export` of each to PDF and to PNG as a program of its own, with the peak memory of each
// run (maximum resident size). Goal: the PDF's peak within 1.5 times the PNG's. And the time of every
// output of the 300 cuts, which once decoded the picture for each clip.
//
// The pages whose PDF once took far longer than their picture (200 rectangles with a rounded surface
// over an A4 page; 2,000 shadowed ones; one text of 40,000 lines on a sheet of 30 labels): the vector
// PDF against the export to a PNG picture, both as `klmr export` makes them. Goal: the PDF within three
// times the picture's time. `--write-heavy-pages DIR` writes all six pages for timing `klmr` on them by
// hand.

#include "RenderDocuments.h"

#include "core/DocumentFile.h"
#include "output/ExportPicture.h"
#include "output/RenderToBitmap.h"
#include "output/SaveBitmap.h"
#include "output/VectorPdf.h"
#include "pictures/PictureCodecs.h"
#include "render/DecodedPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The maximum resident size of `klmr export FILE OUT` in MB, or a negative number when it failed.
double klmrExportPeakMb(const QString& file, const QString& out) {
    const std::string binary = KLMR_BINARY, in = file.toStdString(), to = out.toStdString();
    const pid_t child = fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(binary.c_str(), binary.c_str(), "export", in.c_str(), to.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

ItemList heavyPage(int which) {
    switch (which) {
    case 0:
        return rendertest::fullPageSurfaces(50);
    case 1:
        return rendertest::clipCollage(rendertest::samplePhoto(6000, 4000), pfJpeg, 40, true);
    case 2:
        return rendertest::clipCollage(rendertest::samplePhoto(4000, 4000), pfPng, 300, false);
    case 3:
        return rendertest::fullPageSurfaces(200);
    case 4:
        return rendertest::fullPageShadows(2000);
    default:
        return rendertest::longTextOnLabelSheet(40000);
    }
}

const char* const kHeavyPageNames[] = {"50 full-page 3-D rectangles",   "40 near-whole clips of a 24 MP JPEG",
                                       "300 cuts of a 4000 x 4000 PNG", "200 full-page 3-D rectangles",
                                       "2,000 shadowed full-page rectangles", "a text of 40,000 lines on 30 labels"};
constexpr int kHeavyPages = 6;

void BM_VectorPdfPeakMemory(benchmark::State& state) {
    const int which = int(state.range(0));
    state.SetLabel(kHeavyPageNames[which]);
    QTemporaryDir dir;
    const QString file = dir.filePath("page.klmr");
    ItemList page = heavyPage(which);
    if (!writeDocument(file.toStdString(), page).ok()) {
        state.SkipWithError("the document was not written");
        return;
    }
    double pdf = 0, png = 0;
    for (auto _ : state) {
        pdf = klmrExportPeakMb(file, dir.filePath("page.pdf"));
        png = klmrExportPeakMb(file, dir.filePath("page.png"));
        if (pdf < 0 || png < 0)
            state.SkipWithError("klmr export failed");
    }
    state.counters["pdf_peak_MB"] = pdf;
    state.counters["png_peak_MB"] = png;
    state.counters["pdf_over_png"] = png > 0 ? pdf / png : 0.0;
    state.counters["document_KB"] = double(QFileInfo(file).size()) / 1024.0;
}
BENCHMARK(BM_VectorPdfPeakMemory)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

// Seconds `output` took, or a negative number when it failed.
double secondsOf(const std::function<bool()>& output) {
    const auto start = std::chrono::steady_clock::now();
    if (!output())
        return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The vector PDF and the PNG picture of one page, as `klmr export` writes each.
void BM_VectorPdfAgainstPng(benchmark::State& state) {
    const int which = int(state.range(0));
    state.SetLabel(kHeavyPageNames[which]);
    const ItemList page = heavyPage(which);
    QTemporaryDir dir;
    double pdf = 0, png = 0;
    for (auto _ : state) {
        pdf = secondsOf([&] { return writeVectorPdf(page, dir.filePath("page.pdf")).ok(); });
        png = secondsOf([&] {
            const ExportBitmap bitmap = exportExactBitmap(page);
            return bitmap.ok() && SaveBitmapAs(bitmap.image, dir.filePath("page.png")).ok();
        });
        if (pdf < 0 || png < 0)
            state.SkipWithError("an export failed");
    }
    state.counters["pdf_s"] = pdf;
    state.counters["png_s"] = png;
    state.counters["pdf_over_png"] = png > 0 ? pdf / png : 0.0;
}
BENCHMARK(BM_VectorPdfAgainstPng)->DenseRange(3, 5)->Iterations(1)->Unit(benchmark::kSecond);

// Every output of the 300 cuts, from a cold start of the decoded pictures each time.
void BM_CollageOfCuts(benchmark::State& state) {
    const ItemList doc = heavyPage(2);
    QTemporaryDir dir;
    const std::function<bool()> outputs[] = {
        [&] { return exportExactBitmap(doc).ok(); },
        [&] { return RenderToBitmap(doc, OutputMode::Print, {}, {300, 300, 0, 0, 2481, 3509}).ok(); },
        [&] { return writeVectorPdf(doc, dir.filePath("cuts.pdf")).ok(); },
    };
    const char* const names[] = {"export", "print at 300 ppi", "vector PDF"};
    state.SetLabel(names[state.range(0)]);
    for (auto _ : state) {
        state.PauseTiming();
        releaseDecodedPictures();
        state.ResumeTiming();
        if (!outputs[state.range(0)]())
            state.SkipWithError("the output failed");
    }
}
BENCHMARK(BM_CollageOfCuts)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    rendertest::ensureGui();
    // `--write-heavy-pages DIR` writes the heavy pages as DIR/heavy-0.klmr ... for timing `klmr` on them.
    if (argc == 3 && std::string(argv[1]) == "--write-heavy-pages") {
        for (int which = 0; which < kHeavyPages; ++which) {
            ItemList page = heavyPage(which);
            const std::string file = std::string(argv[2]) + "/heavy-" + std::to_string(which) + ".klmr";
            if (!writeDocument(file, page).ok())
                return 1;
            std::printf("%s: %s\n", file.c_str(), kHeavyPageNames[which]);
        }
        return 0;
    }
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
