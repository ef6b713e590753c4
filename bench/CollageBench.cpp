// The collage in one step, on camera photos (4000 x 3000 JPEGs of sensor-like grain):
// - 200 photos read as the collage window reads them (sizes from the headers, thumbnails decoded at
//   a reduced size), arranged on A3, and inserted into a document. Goal: under 3 s in all.
// - The arrangement alone of 500 photos of mixed shapes.
// - `klmr collage` of 50 photos as a program of its own (wall time).
// The 12-megapixel JPEG is made once; the other names are hard links to it, so the files are read
// from disk as separate photos without filling the disk.

#include "PhotoCollage.h"

#include "collage/CollageDocument.h"
#include "collage/CollageLayout.h"
#include "RenderDocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

using namespace kelmora;

// A folder of `count` names of one camera photo.
QStringList cameraPhotos(const QTemporaryDir& dir, int count) {
    const QString first = dir.filePath("photo-000.jpg");
    if (!QFile::exists(first)) {
        QFile file(first);
        file.open(QIODevice::WriteOnly);
        file.write(rendertest::jpegBytes(rendertest::grainyPhoto(QSize(4000, 3000)), 90));
    }
    QStringList paths{first};
    for (int i = 1; i < count; ++i) {
        const QString name = dir.filePath(QStringLiteral("photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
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

void BM_Collage200CameraPhotosReadArrangedAndInserted(benchmark::State& state) {
    const QStringList paths = cameraPhotos(photoDir(), 200);
    for (auto _ : state) {
        const CollagePhotos read = readCollagePhotos(paths);
        // The window's thumbnails: decoded at 240 pixels by the reader's scaling.
        for (const CollagePhoto& photo : read.photos) {
            QImageReader reader(photo.path);
            reader.setScaledSize(photo.upright.scaled(240, 240, Qt::KeepAspectRatio));
            benchmark::DoNotOptimize(reader.read());
        }
        ItemList document = rendertest::pageDocument(
            {designIllustrations, unitMillimeters, {{textPaperWidth, "297"}, {textPaperHeight, "420"}}});
        const CollageStyle style{3.0, 5.0, 0.0, 0};
        const CollageLayout layout = arrangeCollage(collageRequest(document, read.photos, style, 5, 0));
        benchmark::DoNotOptimize(insertCollage(document, read.photos, layout, style));
    }
}
BENCHMARK(BM_Collage200CameraPhotosReadArrangedAndInserted)->Unit(benchmark::kMillisecond)->Iterations(1);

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
