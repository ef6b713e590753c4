// The collage page of 24 camera photos (4000 x 3000 JPEGs) on A4, each drawn at 181 x 136 pixels,
// made by the tests' own tools (tests/render/PhotoCollage), beside libvips and ImageMagick doing the
// same page from the same files:
// - `klmr export PAGE.klmr PAGE.png` as a program of its own: wall time and peak memory (maximum
//   resident size). Goal: within 1.2 times libvips' time in the same run.
// - libvips: `vipsthumbnail` (shrink-on-load) of the 24 files to 181 x 136, then `vips arrayjoin` of
//   the thumbnails in four columns into the PNG; time and peak memory of the two programs together.
//   Install: apt-get install libvips-tools. Skipped when `vipsthumbnail` is not installed.
// - ImageMagick: `montage -define jpeg:size=362x272` (the JPEG size hint) of the 24 files in four
//   columns. Install: apt-get install imagemagick. Skipped when `montage` is not installed.
// - The export inside this process with the JPEGs decoded at the size drawn and at full size.
// - `klmr export PAGE.klmr PAGE.pdf` (the vector PDF) of 6, 12 and 24 photos: its peak memory beside
//   the document's size. The JPEGs go in as they are, so what the PDF itself holds does not grow with
//   the number of photos; the document, read whole and kept, does.
//
// `kelmora_large_photo_bench --write-collage DIR` writes the page and its JPEGs into DIR instead.

#include "PhotoCollage.h"
#include "ProgramRun.h"
#include "RenderDocuments.h"

#include "core/DocumentFile.h"
#include "output/ExportPicture.h"
#include "render/DecodedPictures.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace kelmora;
using namespace kelmora::rendertest;

using kelmora::benchrun::RunCost;
using kelmora::benchrun::runProgram;

// The collage page of `count` photos with its JPEGs as files beside it, written once per run.
struct Collage {
    QString document;
    std::vector<std::string> photos;
};

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

Collage writeCollage(const QString& folder, int count) {
    Collage collage;
    ItemList page = photoCollagePage(count);
    collage.document = folder + QStringLiteral("/collage-%1.klmr").arg(count);
    if (!writeDocument(collage.document.toStdString(), page).ok())
        return {};
    int n = 0;
    for (const itemRec_t& record : page) {
        if (record.body.kind != ikPicture || !record.stream)
            continue;
        const QString file = folder + QStringLiteral("/photo-%1-%2.jpg").arg(count).arg(++n, 2, 10, QChar(u'0'));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(reinterpret_cast<const char*>(record.stream->data()), qint64(record.stream->size()));
        collage.photos.push_back(file.toStdString());
    }
    return collage;
}

const Collage& collageOf(int count) {
    static std::map<int, Collage> written;
    auto it = written.find(count);
    if (it == written.end())
        it = written.emplace(count, writeCollage(scratch().path(), count)).first;
    return it->second;
}

void report(benchmark::State& state, const RunCost& cost) {
    if (cost.seconds < 0) {
        state.SkipWithError("the program failed");
        return;
    }
    state.counters["seconds"] = cost.seconds;
    state.counters["peak_MB"] = cost.peakMb;
}

void BM_CollagePngKlmr(benchmark::State& state) {
    const Collage& collage = collageOf(24);
    const std::string out = scratch().filePath(QStringLiteral("klmr.png")).toStdString();
    RunCost cost;
    for (auto _ : state)
        cost = runProgram({KLMR_BINARY, "export", collage.document.toStdString(), out});
    report(state, cost);
}

void BM_CollagePngVips(benchmark::State& state, const std::string& thumbnail, const std::string& vips) {
    const Collage& collage = collageOf(24);
    const QString folder = scratch().filePath(QStringLiteral("vips"));
    QDir().mkpath(folder);
    // vipsthumbnail writes each thumbnail into this folder; arrayjoin lays them out in four columns with
    // the cells' margins and frames the grid on the A4 page.
    std::vector<std::string> thumbs{thumbnail};
    thumbs.insert(thumbs.end(), collage.photos.begin(), collage.photos.end());
    for (const std::string& a : {std::string("--size"), std::string("181x136!"), std::string("-o"),
                                 (folder + QStringLiteral("/%s.png")).toStdString()})
        thumbs.push_back(a);
    std::string list;
    for (const std::string& photo : collage.photos)
        list += (list.empty() ? "" : " ") + (folder + u'/').toStdString() +
                QFileInfo(QString::fromStdString(photo)).completeBaseName().toStdString() + ".png";
    const std::vector<std::string> join{vips, "arrayjoin", list, scratch().filePath(QStringLiteral("vips.png")).toStdString(),
                                        "--across", "4", "--shim", "17", "--background", "255"};
    RunCost cost;
    for (auto _ : state) {
        const RunCost a = runProgram(thumbs);
        const RunCost b = a.seconds < 0 ? a : runProgram(join);
        cost = b.seconds < 0 ? b : RunCost{a.seconds + b.seconds, std::max(a.peakMb, b.peakMb)};
    }
    report(state, cost);
}

void BM_CollagePngMagick(benchmark::State& state, const std::string& montage) {
    const Collage& collage = collageOf(24);
    std::vector<std::string> argv{montage, "-define", "jpeg:size=362x272"};
    argv.insert(argv.end(), collage.photos.begin(), collage.photos.end());
    for (const char* a : {"-geometry", "181x136!+8+25", "-tile", "4x", "-background", "white"})
        argv.emplace_back(a);
    argv.push_back(scratch().filePath(QStringLiteral("magick.png")).toStdString());
    RunCost cost;
    for (auto _ : state)
        cost = runProgram(argv);
    report(state, cost);
}

// The export inside this process, the decoded pictures let go before each: decoded at the size drawn
// (0) and at full size (1).
void BM_CollageExportInProcess(benchmark::State& state) {
    const ItemList page = photoCollagePage(24);
    const bool full = state.range(0) == 1;
    state.SetLabel(full ? "full decoding" : "decoded at the size drawn");
    setReducedDecoding(!full);
    for (auto _ : state) {
        state.PauseTiming();
        releaseDecodedPictures();
        state.ResumeTiming();
        if (!exportExactBitmap(page).ok())
            state.SkipWithError("the export failed");
    }
    setReducedDecoding(true);
}
BENCHMARK(BM_CollageExportInProcess)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CollageVectorPdfPeak(benchmark::State& state) {
    const Collage& collage = collageOf(int(state.range(0)));
    const std::string out = scratch().filePath(QStringLiteral("collage.pdf")).toStdString();
    RunCost cost;
    for (auto _ : state)
        cost = runProgram({KLMR_BINARY, "export", collage.document.toStdString(), out});
    report(state, cost);
    state.counters["pdf_MB"] = double(QFileInfo(QString::fromStdString(out)).size()) / (1 << 20);
    // klmr holds the document it reads, the JPEGs' bytes with it: the peak less that is what the PDF costs.
    state.counters["document_MB"] = double(QFileInfo(collage.document).size()) / (1 << 20);
}
BENCHMARK(BM_CollageVectorPdfPeak)->Arg(6)->Arg(12)->Arg(24)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    ensureGui();
    if (argc == 3 && std::string(argv[1]) == "--write-collage") {
        const Collage collage = writeCollage(QString::fromLocal8Bit(argv[2]), 24);
        std::printf("%s and %zu photos\n", qPrintable(collage.document), collage.photos.size());
        return collage.photos.empty() ? 1 : 0;
    }
    // The peers and klmr one after the other, each three times.
    benchmark::RegisterBenchmark("BM_CollagePngKlmr", BM_CollagePngKlmr)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
    const std::string thumbnail = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail")).toStdString();
    const std::string vips = QStandardPaths::findExecutable(QStringLiteral("vips")).toStdString();
    if (thumbnail.empty() || vips.empty())
        std::puts("vipsthumbnail is not installed (apt-get install libvips-tools): the comparison with libvips is skipped");
    else
        benchmark::RegisterBenchmark("BM_CollagePngVips", BM_CollagePngVips, thumbnail, vips)
            ->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
    const std::string montage = QStandardPaths::findExecutable(QStringLiteral("montage")).toStdString();
    if (montage.empty())
        std::puts("montage is not installed (apt-get install imagemagick): the comparison with ImageMagick is skipped");
    else
        benchmark::RegisterBenchmark("BM_CollagePngMagick", BM_CollagePngMagick, montage)
            ->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
