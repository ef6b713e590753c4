// The insert-picture frame with a 6000 x 4000 photo: from "open" to the picture shown (the first
// decoding at the reduction the view wants, resampled and oriented), a change of zoom, and one move
// of the rubber band while a clip is outlined (the mouse event and the repaint of the canvas). The
// peak resident memory of the process is reported with each.

#include "pictures/ClipCanvas.h"
#include "pictures/PictureFrame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>

#include <sys/resource.h>

namespace {

using namespace kelmora;

const QSize kView{900, 700};
const QSize kBars{17, 17};

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A photo-like 6000 x 4000 JPEG (gradients, so it compresses as photos do), written once.
const QString& photoPath() {
    static const QString path = [] {
        QImage image(6000, 4000, QImage::Format_RGB888);
        for (int y = 0; y < image.height(); ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                line[3 * x] = uchar((x * 255) / image.width());
                line[3 * x + 1] = uchar((y * 255) / image.height());
                line[3 * x + 2] = uchar(((x ^ y) >> 4) & 0xFF);
            }
        }
        const QString file = QDir::temp().filePath(QStringLiteral("kelmora-frame-bench.jpg"));
        image.save(file, "JPG", 90);
        return file;
    }();
    return path;
}

void BM_FrameOpenLargeJpeg(benchmark::State& state) {
    const QString& path = photoPath();
    for (auto _ : state) {
        PictureFrame frame;
        benchmark::DoNotOptimize(frame.openFile(path, kView, kBars));
        benchmark::DoNotOptimize(frame.display().bits());
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_FrameOpenLargeJpeg)->Unit(benchmark::kMillisecond);

void BM_FrameZoomChange(benchmark::State& state) {
    PictureFrame frame;
    frame.openFile(photoPath(), kView, kBars);
    bool larger = false;
    for (auto _ : state) {
        // 12.5 % and 25 %: the second wants the finer 1/4 decoding, so the file is decoded again.
        state.PauseTiming();
        PictureFrame fresh;
        fresh.openFile(photoPath(), kView, kBars);
        state.ResumeTiming();
        fresh.setZoom(larger ? 0.2 : 0.25);
        larger = !larger;
        benchmark::DoNotOptimize(fresh.display().bits());
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_FrameZoomChange)->Unit(benchmark::kMillisecond);

void BM_FrameRubberBandMove(benchmark::State& state) {
    PictureFrame frame;
    frame.openFile(photoPath(), kView, kBars);
    ClipCanvas canvas(frame);
    canvas.pictureChanged();
    canvas.show();
    canvas.setTool(toolOutline);
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, {10, 10});
    // The canvas painted into an image of its own: an offscreen window may skip a repaint.
    QImage target(canvas.size(), QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        const QPoint at(100 + step % 300, 80 + step % 200);
        ++step;
        QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&canvas, &move);
        canvas.render(&target);
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_FrameRubberBandMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
