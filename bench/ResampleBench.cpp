// Resampling a camera-sized picture to its place on the page (Mitchell, as pictures are drawn) and to an
// output or preview size (Triangle), and enlarging a small picture; one core, one call per iteration,
// into a target bitmap that is reused as the painter reuses its bitmaps.
//
// The same scalings by ImageMagick run in the same program for comparison: /usr/bin/convert (by full
// path: another program named convert may come first on PATH) on one thread, reading the very pixels
// Resample gets from a PPM file. Its time includes starting the program and reading and writing the
// files, so each ImageMagick scaling has a baseline that does all of that with a crop or an extent in
// place of the resize; the net figure (scaling minus baseline) is what the ratios printed at the end
// compare with.
//
// The input is a photo-like 6000 × 4000 picture made in code, or the picture file named by the
// environment variable KELMORA_RESAMPLE_INPUT. The upscale takes an 800 × 600 picture scaled down
// from it first.

#include "render/Resample.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <sys/resource.h>

namespace {

using namespace kelmora;

const char* const kConvert = "/usr/bin/convert";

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

std::string sizeLabel(QSize from, int w, int h) {
    return std::to_string(from.width()) + "x" + std::to_string(from.height()) + " -> " + std::to_string(w) +
           "x" + std::to_string(h);
}

void runResample(benchmark::State& state, const QImage& source, int w, int h, ResampleFilter filter) {
    QImage target(w, h, QImage::Format_RGB888);
    target.fill(0); // the first write to fresh pages is not what a repaint pays
    for (auto _ : state) {
        Resample(source, target, filter);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    state.SetLabel(sizeLabel(source.size(), w, h));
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

BENCHMARK(BM_ResampleDownMitchell)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ResampleDownTriangle)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ResampleUpMitchell)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ---------------------------------------------------------------------------------------------------
// ImageMagick on the same pixels.

struct MagickFiles {
    QTemporaryDir dir;
    QString large, small, output;
    bool usable = false;

    MagickFiles() {
        if (!dir.isValid() || !QFile::exists(kConvert))
            return;
        large = dir.filePath("large.ppm");
        small = dir.filePath("small.ppm");
        output = dir.filePath("out.ppm");
        usable = largeInput().save(large, "PPM") && smallInput().save(small, "PPM");
    }
};

MagickFiles& magickFiles() {
    static MagickFiles files;
    return files;
}

// User and system time of the finished child processes so far.
double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void runConvert(benchmark::State& state, bool large, const QStringList& operation, const std::string& label) {
    MagickFiles& files = magickFiles();
    if (!files.usable) {
        state.SkipWithError("ImageMagick (/usr/bin/convert) is not installed");
        return;
    }
    // One thread, as Resample runs; the input and the output are the same for every run.
    QStringList arguments{"-limit", "thread", "1", large ? files.large : files.small};
    arguments += operation;
    arguments << files.output;
    double childCpuMs = 0;
    for (auto _ : state) {
        const double before = childrenCpuMs();
        QProcess convert;
        convert.start(kConvert, arguments);
        if (!convert.waitForFinished(120000) || convert.exitCode() != 0) {
            state.SkipWithError(("convert failed: " + convert.readAllStandardError().toStdString()).c_str());
            return;
        }
        childCpuMs += childrenCpuMs() - before;
    }
    // The benchmark's own CPU time leaves out the child's: count it apart, so that the comparison holds
    // on a busy machine too.
    state.counters["convert_cpu_ms"] = benchmark::Counter(childCpuMs, benchmark::Counter::kAvgIterations);
    state.SetLabel(label);
}

void BM_MagickDownMitchell(benchmark::State& state) {
    runConvert(state, true, {"-filter", "Mitchell", "-resize", "1600x1067!"}, "6000x4000 -> 1600x1067");
}
void BM_MagickDownTriangle(benchmark::State& state) {
    runConvert(state, true, {"-filter", "Triangle", "-resize", "1600x1067!"}, "6000x4000 -> 1600x1067");
}
// Start, read the large picture, write a picture of the scaled size.
void BM_MagickDownBaseline(benchmark::State& state) {
    runConvert(state, true, {"-crop", "1600x1067+0+0", "+repage"}, "read, crop, write");
}
void BM_MagickUpMitchell(benchmark::State& state) {
    runConvert(state, false, {"-filter", "Mitchell", "-resize", "2400x1800!"}, "800x600 -> 2400x1800");
}
void BM_MagickUpBaseline(benchmark::State& state) {
    runConvert(state, false, {"-background", "white", "-extent", "2400x1800"}, "read, extent, write");
}

BENCHMARK(BM_MagickDownMitchell)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MagickDownTriangle)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MagickDownBaseline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MagickUpMitchell)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MagickUpBaseline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Prints as usual and keeps the medians, for the comparison at the end.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    MedianCollector() : ConsoleReporter(OO_None) {}

    std::map<std::string, double> medians;    // wall-clock milliseconds
    std::map<std::string, double> cpuMedians; // CPU milliseconds (ImageMagick: the child's)

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name != "median" || run.error_occurred)
                continue;
            medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            const auto child = run.counters.find("convert_cpu_ms");
            cpuMedians[run.run_name.function_name] =
                child != run.counters.end() ? double(child->second) : run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printComparison(const std::map<std::string, double>& medians, const char* kind) {
    const auto find = [&](const char* name) {
        const auto it = medians.find(name);
        return it == medians.end() ? -1.0 : it->second;
    };
    struct Pair {
        const char* what;
        const char* ours;
        const char* magick;
        const char* baseline;
    } pairs[] = {
        {"downscale Mitchell", "BM_ResampleDownMitchell", "BM_MagickDownMitchell", "BM_MagickDownBaseline"},
        {"downscale Triangle", "BM_ResampleDownTriangle", "BM_MagickDownTriangle", "BM_MagickDownBaseline"},
        {"upscale Mitchell", "BM_ResampleUpMitchell", "BM_MagickUpMitchell", "BM_MagickUpBaseline"},
    };
    std::printf("\nMedian %s times of this run (ms): Resample | ImageMagick whole run | ImageMagick scaling "
                "alone (run minus baseline) | ratios\n",
                kind);
    for (const Pair& p : pairs) {
        const double ours = find(p.ours), magick = find(p.magick), baseline = find(p.baseline);
        if (ours <= 0 || magick <= 0 || baseline < 0)
            continue;
        const double net = magick - baseline;
        std::printf("%-20s %8.1f | %8.1f | %8.1f | %.1fx faster than the whole run, %.1fx than the scaling\n",
                    p.what, ours, magick, net, magick / ours, net / ours);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printComparison(reporter.medians, "wall-clock");
    printComparison(reporter.cpuMedians, "CPU");
    benchmark::Shutdown();
    return 0;
}
