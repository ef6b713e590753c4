// The collage in one step, on camera photos (4000 x 3000 JPEGs of sensor-like grain):
// - 200 photos read, arranged and shown as the collage window does it (sizes from the headers, the
//   arrangement, the thumbnails: embedded ones where the camera wrote them, else decoded at a reduced
//   size), on A3. Goal: under 3 s.
// - The same 200 photos inserted into a document (proven and placed, on every core).
// - The arrangement alone of 500 photos of mixed shapes.
// - `klmr collage` of 50 photos as a program of its own (wall time).
// - The arrangement's quality beside PhotoCollage's on the same photos, when it is installed.
// The 12-megapixel JPEG is made once; the other names are hard links to it, so the files are read
// from disk as separate photos without filling the disk.

#include "PhotoCollage.h"

#include "collage/CollageDocument.h"
#include "collage/CollageLayout.h"
#include "core/ParallelWork.h"
#include "RenderDocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <unistd.h>

namespace {

using namespace kelmora;

// A folder of `count` names of one camera photo, with the 160 x 120 thumbnail cameras embed in their
// EXIF data or without one (as photos that went through an editor may come).
QStringList cameraPhotos(const QTemporaryDir& dir, int count, bool embedded = true) {
    const QString prefix = dir.filePath(embedded ? "photo-" : "bare-");
    const QString first = prefix + "000.jpg";
    if (!QFile::exists(first)) {
        const QImage photo = rendertest::grainyPhoto(QSize(4000, 3000));
        QByteArray jpeg = rendertest::jpegBytes(photo, 90);
        if (embedded)
            jpeg = rendertest::withEmbeddedThumbnail(jpeg, photo.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QFile file(first);
        file.open(QIODevice::WriteOnly);
        file.write(jpeg);
    }
    QStringList paths{first};
    for (int i = 1; i < count; ++i) {
        const QString name = prefix + QStringLiteral("%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        if (!QFile::exists(name))
            ::link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData());
        paths << name;
    }
    return paths;
}

QTemporaryDir& photoDir() {
    static QTemporaryDir dir;
    return dir;
}

ItemList a3Page() {
    return rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "297"}, {textPaperHeight, "420"}}});
}

const CollageStyle kStyle{3.0, 5.0, 0.0, 0};

// What the collage window does before its arrangement stands complete: the sizes read from the
// headers, the arrangement, and every thumbnail made on every core. Argument: with the cameras'
// embedded thumbnails (1) or without (0).
void BM_Collage200CameraPhotosArrangedAndShown(benchmark::State& state) {
    const QStringList paths = cameraPhotos(photoDir(), 200, state.range(0) != 0);
    const ItemList document = a3Page();
    // The window's preview as it opens, 600 x 800 pixels.
    const int side = collageThumbnailSide(600.0 * 800.0, std::size_t(paths.size()));
    for (auto _ : state) {
        const CollagePhotos read = readCollagePhotos(paths);
        benchmark::DoNotOptimize(arrangeCollage(collageRequest(document, read.photos, kStyle, 5, 0)));
        std::vector<QImage> thumbnails(read.photos.size());
        forEachInParallel(read.photos.size(), [&](std::size_t i) {
            thumbnails[i] = collageThumbnail(read.photos[i].path, read.photos[i].upright, side);
        });
        if (thumbnails.size() != 200 || thumbnails.front().isNull())
            state.SkipWithError("a thumbnail is missing");
    }
}
BENCHMARK(BM_Collage200CameraPhotosArrangedAndShown)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// Insert: every photo proven and placed as a clip of its own picture, on every core.
void BM_Collage200CameraPhotosInserted(benchmark::State& state) {
    const QStringList paths = cameraPhotos(photoDir(), 200);
    const CollagePhotos read = readCollagePhotos(paths);
    const ItemList page = a3Page();
    const CollageLayout layout = arrangeCollage(collageRequest(page, read.photos, kStyle, 5, 0));
    for (auto _ : state) {
        ItemList document = a3Page();
        if (!insertCollage(document, read.photos, layout, kStyle).isEmpty())
            state.SkipWithError("a photo was left out");
    }
}
BENCHMARK(BM_Collage200CameraPhotosInserted)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Arrange500MixedShapes(benchmark::State& state) {
    CollageRequest request;
    const double shapes[] = {0.75, 1.5, 4.0, 1.0, 0.6667, 1.3333};
    for (int i = 0; i < 500; ++i)
        request.aspects.push_back(shapes[i % 6]);
    request.area = {0, 0, 1100, 1550};
    request.spacing = 11;
    for (auto _ : state)
        benchmark::DoNotOptimize(arrangeCollage(request));
}
BENCHMARK(BM_Arrange500MixedShapes)->Unit(benchmark::kMillisecond);

// The arrangement's quality beside PhotoCollage's (Debian's `photocollage`, not part of the project's
// setup: `apt install photocollage` to compare) on the same photos of mixed shapes, on an A3 page with
// no spacing: the share of the page the photos cover and the share of each photo cropped away
// (mean and largest). Skipped when PhotoCollage is not installed.
void BM_ArrangementBesidePhotoCollage(benchmark::State& state) {
    const int count = int(state.range(0));
    CollageRequest request;
    const int shapes[][2] = {{300, 400}, {600, 400}, {1200, 300}, {500, 500}, {400, 600}, {400, 300}};
    QStringList sizes;
    for (int i = 0; i < count; ++i) {
        const auto& shape = shapes[i % 6];
        request.aspects.push_back(double(shape[0]) / shape[1]);
        sizes << QStringLiteral("%1,%2").arg(shape[0]).arg(shape[1]);
    }
    request.area = {0, 0, 1123, 1587};
    request.seed = 5;
    CollageQuality ours;
    for (auto _ : state)
        ours = collageQuality(request, arrangeCollage(request));

    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral(PEERS_FOLDER "/photocollage_layout.py"), "1123", "1587", "5"} + sizes);
    if (!peer.waitForFinished(120000) || peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0) {
        state.SkipWithError("PhotoCollage is not installed (apt install photocollage)");
        return;
    }
    double covered = 0.0, cropSum = 0.0, largestCrop = 0.0;
    int cells = 0;
    for (const QByteArray& line : peer.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> v = line.simplified().split(' ');
        if (v.size() != 8)
            continue;
        const double x = v[0].toDouble(), y = v[1].toDouble(), w = v[2].toDouble(), h = v[3].toDouble();
        const double contentArea = v[6].toDouble() * v[7].toDouble();
        const double shownW = std::max(0.0, std::min(x + w, 1123.0) - std::max(x, 0.0));
        const double shownH = std::max(0.0, std::min(y + h, 1587.0) - std::max(y, 0.0));
        covered += shownW * shownH;
        const double crop = contentArea > 0 ? 1.0 - (w * h) / contentArea : 0.0;
        cropSum += crop;
        largestCrop = std::max(largestCrop, crop);
        ++cells;
    }
    state.counters["ours_coverage_pct"] = 100.0 * ours.coverage;
    state.counters["ours_mean_crop_pct"] = 100.0 * ours.meanCrop;
    state.counters["ours_largest_crop_pct"] = 100.0 * ours.largestCrop;
    state.counters["photocollage_coverage_pct"] = 100.0 * covered / (1123.0 * 1587.0);
    state.counters["photocollage_mean_crop_pct"] = cells ? 100.0 * cropSum / cells : 0.0;
    state.counters["photocollage_largest_crop_pct"] = 100.0 * largestCrop;
}
BENCHMARK(BM_ArrangementBesidePhotoCollage)->Arg(7)->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KlmrCollage50Photos(benchmark::State& state) {
    const QStringList paths = cameraPhotos(photoDir(), 50);
    QTemporaryDir out;
    for (auto _ : state) {
        QProcess klmr;
        klmr.start(QStringLiteral(KLMR_BINARY),
                   QStringList{"collage", out.filePath("collage.klmr"), "--page", "A3", "--seed", "3"} + paths);
        klmr.waitForFinished(300000);
        if (klmr.exitCode() != 0)
            state.SkipWithError("klmr collage failed");
    }
}
BENCHMARK(BM_KlmrCollage50Photos)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
