// Resampling a camera-sized picture to its place on the page (Mitchell, as pictures are drawn) and to an
// output or preview size (Triangle), and enlarging a small picture. One core, one call per iteration.
//
// The input is a photo-like 6000 × 4000 picture made in code, or the PPM/BMP named by the environment
// variable KELMORA_RESAMPLE_INPUT (scripts/bench-resample-vs-imagemagick.sh passes the file it gives
// ImageMagick, so both work on the same pixels). The upscale takes an 800 × 600 picture scaled down
// from it first.

#include "render/Resample.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace kelmora;

// Smooth gradients with fine texture and a few hard edges, like a photograph.
QImage photoLike(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            const double u = double(x) / w, v = double(y) / h;
            const bool edge = (x / 700 + y / 500) % 3 == 0;
            const int r = int(128 + 100 * std::sin(6.0 * u + 2.0 * v)) + grain + (edge ? 40 : 0);
            const int g = int(120 + 90 * std::cos(4.0 * v - 3.0 * u)) + grain;
            const int b = int(110 + 80 * std::sin(9.0 * u * v + 1.0)) + grain - (edge ? 30 : 0);
            line[3 * x] = uchar(std::clamp(r, 0, 255));
            line[3 * x + 1] = uchar(std::clamp(g, 0, 255));
            line[3 * x + 2] = uchar(std::clamp(b, 0, 255));
        }
    }
    return image;
}

const QImage& largeInput() {
    static const QImage image = [] {
        if (const char* path = std::getenv("KELMORA_RESAMPLE_INPUT")) {
            QImage loaded(QString::fromLocal8Bit(path));
            if (!loaded.isNull())
                return loaded.convertToFormat(QImage::Format_RGB888);
        }
        return photoLike(6000, 4000);
    }();
    return image;
}

const QImage& smallInput() {
    static const QImage image = [] {
        QImage small(800, 600, QImage::Format_RGB888);
        Resample(largeInput(), small, ResampleFilter::Triangle);
        return small;
    }();
    return image;
}

void runResample(benchmark::State& state, const QImage& source, int w, int h, ResampleFilter filter) {
    QImage target(w, h, QImage::Format_RGB888);
    for (auto _ : state) {
        Resample(source, target, filter);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(source.width()) + "x" + std::to_string(source.height()) + " -> " +
                   std::to_string(w) + "x" + std::to_string(h));
}

void BM_ResampleDownMitchell(benchmark::State& state) {
    runResample(state, largeInput(), 1600, 1067, ResampleFilter::Mitchell);
}
void BM_ResampleDownTriangle(benchmark::State& state) {
    runResample(state, largeInput(), 1600, 1067, ResampleFilter::Triangle);
}
void BM_ResampleUpMitchell(benchmark::State& state) {
    runResample(state, smallInput(), 2400, 1800, ResampleFilter::Mitchell);
}

BENCHMARK(BM_ResampleDownMitchell)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ResampleDownTriangle)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ResampleUpMitchell)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
