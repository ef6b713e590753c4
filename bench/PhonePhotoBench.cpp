// Photos as phones and cameras give them, and SVG logos:
// - a 12-megapixel HEIC photo from "open" to shown in the insert-picture frame (goal under 600 ms),
//   with the sizes of the file, of the JPEG the document keeps and of a PNG it could have kept;
// - a 24-megapixel JPEG decoded without and with a Display P3 profile, and the conversion to sRGB
//   alone (goal: the conversion under 15 % of the decoding);
// - an SVG logo drawn from the drawing onto a 1600 x 1600 tile (goal under 16 ms);
// - hostile SVG files refused or drawn (goal: each under a second).
// The HEIC benchmark needs heif-enc (libheif-examples, in scripts/setup.sh) and is skipped without it.

#include "core/ItemKinds.h"
#include "pictures/ColourProfile.h"
#include "pictures/PictureCodecs.h"
#include "pictures/PictureFrame.h"
#include "render/PicturePainter.h"
#include "support/TestDocuments.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>

#include <random>

namespace {

using namespace kelmora;

// Photo-like pixels: smooth gradients with a little sensor noise, so that codecs work as on photos.
QImage photoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[3 * x] = uchar(std::clamp((x * 255) / width + noise(random), 0, 255));
            line[3 * x + 1] = uchar(std::clamp((y * 255) / height + noise(random), 0, 255));
            line[3 * x + 2] = uchar(std::clamp((((x / 40) ^ (y / 40)) & 1) * 120 + 60 + noise(random), 0, 255));
        }
    }
    return image;
}

QByteArray encoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// A 4000 x 3000 HEIC made by heif-enc once; empty without the tool.
const QString& heicPath() {
    static const QString path = []() -> QString {
        if (QStandardPaths::findExecutable("heif-enc").isEmpty())
            return {};
        const QString png = QDir::temp().filePath("kelmora-phone-bench.png");
        const QString heic = QDir::temp().filePath("kelmora-phone-bench.heic");
        if (!QFile::exists(heic)) {
            photoLike(4000, 3000).save(png);
            QProcess encode;
            encode.start("heif-enc", {"-q", "80", "-o", heic, png});
            encode.waitForFinished(600000);
        }
        return QFile::exists(heic) ? heic : QString();
    }();
    return path;
}

void BM_FrameOpenHeic12MP(benchmark::State& state) {
    const QString& path = heicPath();
    if (path.isEmpty()) {
        state.SkipWithError("heif-enc (libheif-examples) is not installed");
        return;
    }
    for (auto _ : state) {
        PictureFrame frame;
        benchmark::DoNotOptimize(frame.openFile(path, {900, 700}, {17, 17}));
        benchmark::DoNotOptimize(frame.display().bits());
    }
    // What the document keeps of it, and what a PNG would have cost.
    int reduction = 0;
    std::int32_t format = 0;
    QImage decoded;
    decodePictureFile(path, reduction, decoded, format);
    state.counters["heic_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["stored_jpeg_MB"] = double(encoded(decoded, "jpeg", kHeifStoredJpegQuality).size()) / 1e6;
    state.counters["png_MB"] = double(encoded(decoded, "png", -1).size()) / 1e6;
}
BENCHMARK(BM_FrameOpenHeic12MP)->Unit(benchmark::kMillisecond)->Iterations(5);

// The part of the above that is libheif's: the decoding alone.
void BM_DecodeHeic12MP(benchmark::State& state) {
    const QString& path = heicPath();
    if (path.isEmpty()) {
        state.SkipWithError("heif-enc (libheif-examples) is not installed");
        return;
    }
    for (auto _ : state) {
        int reduction = 0;
        std::int32_t format = 0;
        QImage decoded;
        benchmark::DoNotOptimize(decodePictureFile(path, reduction, decoded, format));
    }
}
BENCHMARK(BM_DecodeHeic12MP)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 6000 x 4000 JPEG, with a Display P3 profile in APP2 when `profiled`.
const std::vector<std::uint8_t>& jpeg24MP(bool profiled) {
    static const QByteArray plain = encoded(photoLike(6000, 4000), "jpeg", 90);
    static const std::vector<std::uint8_t> bytes[2] = {
        std::vector<std::uint8_t>(plain.begin(), plain.end()), [] {
            const QByteArray icc = QColorSpace(QColorSpace::DisplayP3).iccProfile();
            std::vector<std::uint8_t> segment = {0xFF, 0xE2, 0, 0};
            for (const char c : std::string_view("ICC_PROFILE\0\1\1", 14))
                segment.push_back(std::uint8_t(c));
            segment.insert(segment.end(), icc.begin(), icc.end());
            segment[2] = std::uint8_t((segment.size() - 2) >> 8);
            segment[3] = std::uint8_t(segment.size() - 2);
            std::vector<std::uint8_t> file(plain.begin(), plain.end());
            file.insert(file.begin() + 2, segment.begin(), segment.end());
            return file;
        }()};
    return bytes[profiled ? 1 : 0];
}

void BM_DecodeJpeg24MP(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = jpeg24MP(state.range(0) != 0);
    for (auto _ : state) {
        QImage decoded;
        benchmark::DoNotOptimize(decodePictureBytes(bytes, pfJpeg, kReductionFull, decoded));
    }
}
BENCHMARK(BM_DecodeJpeg24MP)->Arg(0)->Arg(1)->ArgNames({"profile"})->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ConvertP3ToSrgb24MP(benchmark::State& state) {
    QImage decoded;
    decodePictureBytes(jpeg24MP(false), pfJpeg, kReductionFull, decoded);
    const QByteArray icc = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    for (auto _ : state) {
        state.PauseTiming();
        QImage picture = decoded.copy();
        state.ResumeTiming();
        benchmark::DoNotOptimize(convertToSrgb(picture, icc));
    }
}
BENCHMARK(BM_ConvertP3ToSrgb24MP)->Unit(benchmark::kMillisecond)->Iterations(5);

// A logo of the kind businesses have: a gradient badge, a few dozen shapes and curves, a name.
QByteArray logo() {
    QByteArray svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#0a4"/><stop offset="1" stop-color="#046"/></linearGradient></defs>
<circle cx="200" cy="200" r="190" fill="url(#g)" stroke="#023" stroke-width="8"/>)svg";
    for (int i = 0; i < 36; ++i)
        svg += QStringLiteral(R"svg(<path d="M200 200 L%1 %2 Q%3 %4 %5 %6 Z" fill="#ffffff" fill-opacity="0.15" transform="rotate(%7 200 200)"/>)svg")
                   .arg(200).arg(40).arg(260).arg(60).arg(230).arg(110).arg(i * 10)
                   .toUtf8();
    svg += R"(<text x="200" y="230" font-size="72" text-anchor="middle" fill="#fff" font-family="sans-serif">KLMR</text></svg>)";
    return svg;
}

void BM_SvgLogoOnTile1600(benchmark::State& state) {
    ItemList doc;
    testdocs::addHeader(doc);
    itemRec_t* source = createItem(doc, ikPicture);
    doc.setSubState(*source, subPicture);
    doc.setHistoryState(*source, 0);
    const QByteArray svg = logo();
    source->stream = std::make_shared<const std::vector<std::uint8_t>>(svg.begin(), svg.end());
    source->body.clipShape = pfSvg;
    source->body.pictureId = 5;
    itemRec_t* clip = createItem(doc, ikClip);
    ItemBody& b = clip->body;
    b.pictureId = 5;
    b.clipShape = clipWhole;
    b.srcX2 = b.srcY2 = 399;
    b.scaleX = b.scaleY = 4.0;
    setDefiningPoints(*clip, {0, 0}, {1600, 1600}, doc.screen());
    doc.reindex(*clip);
    QImage tile(1600, 1600, QImage::Format_RGB32);
    RenderView view;
    view.document = &doc;
    view.output = true; // no cached bitmap: every draw is from the drawing
    for (auto _ : state) {
        Canvas canvas(tile);
        PaintPicture(canvas, view, *clip, false);
        benchmark::DoNotOptimize(tile.bits());
    }
}
BENCHMARK(BM_SvgLogoOnTile1600)->Unit(benchmark::kMillisecond);

// Hostile SVG files, from the file on disk to the refusal or the picture (goal: each under a second).
void BM_HostileSvg(benchmark::State& state) {
    const auto repeat = [](const QByteArray& part, int times) {
        QByteArray all;
        for (int i = 0; i < times; ++i)
            all += part;
        return all;
    };
    const QByteArray open = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="64" height="64">)";
    QByteArray svg;
    switch (state.range(0)) {
    case 0: // a million elements
        svg = open + repeat(R"(<rect width="1" height="1"/>)", 1000000) + "</svg>";
        break;
    case 1: // nested 100,000 deep
        svg = open + repeat("<g>", 100000) + repeat("</g>", 100000) + "</svg>";
        break;
    case 2: { // <use> doubling 40 times
        svg = open + R"(<defs><rect id="u0" width="1" height="1"/>)";
        for (int level = 1; level <= 40; ++level)
            svg += QStringLiteral(R"svg(<g id="u%1"><use xlink:href="#u%2"/><use xlink:href="#u%2"/></g>)svg")
                       .arg(level).arg(level - 1).toUtf8();
        svg += R"(</defs><use xlink:href="#u40"/></svg>)";
        break;
    }
    default: // a viewBox of a billion units
        svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e9 1e9"><circle cx="5e8" cy="5e8" r="4e8" fill="blue"/></svg>)svg";
    }
    const QString path = QDir::temp().filePath("kelmora-hostile-bench.svg");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(svg);
    file.close();
    for (auto _ : state) {
        int reduction = 0;
        std::int32_t format = 0;
        QImage decoded;
        benchmark::DoNotOptimize(decodePictureFile(path, reduction, decoded, format));
    }
}
BENCHMARK(BM_HostileSvg)->DenseRange(0, 3)->ArgNames({"case"})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
