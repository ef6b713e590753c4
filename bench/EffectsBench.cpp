// Shadows and 3-D surfaces. One item's soft shadow (a 400 × 300 rectangle at fade 30: mask, two
// B-spline resamplings, darkening), and a full repaint of a 1600 × 1600 tile holding 20 pictures and 20
// shapes, every one with a shadow, the shapes with rounded surfaces and a third of the pictures with
// bevelled frames. The pictures' clip caches are warm, as after scrolling or a change of a speed option.

#include "RenderDocuments.h"

#include "output/JpegWriter.h"
#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"
#include "render/Shadow.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <memory>
#include <string>

namespace {

using namespace kelmora;

// The one picture id given to the source and to every clip, so all 20 clips draw from the same
// JPEG stream and share its decoded pixels.
constexpr std::int32_t kPictureId = 7001;

// The three values are stored as single bytes, so anything above 255 would wrap; every caller here
// passes 110 or less.
void setShadow(itemRec_t& item, int elevation, int fade, int lightness) {
    item.body.shadowElevation = std::uint8_t(elevation);
    item.body.shadowFade = std::uint8_t(fade);
    item.body.shadowLightness = std::uint8_t(lightness);
}

void BM_Shadow400x300Fade30(benchmark::State& state) {
    rendertest::ensureGui();
    ItemList document = rendertest::pageDocument(
        {designIllustrations, unitPixels, {{textPaperWidth, "1600"}, {textPaperHeight, "1600"}}});
    itemRec_t& rectangle = rendertest::addShape(
        document, ikRectangle, {{600, 600}, {1000, 600}, {1000, 900}, {600, 900}}, 0x804020, 0x40A0E0, 0.5);
    setShadow(rectangle, 50, 30, 110);
    RenderView view;
    view.screen = rendertest::kScreen;
    view.document = &document;
    // The image is filled white only once and never refilled, so each timed iteration measures
    // DrawShadow alone, drawing over what the previous one left.
    QImage image(1600, 1600, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(image);
    for (auto _ : state) {
        DrawShadow(canvas, view, rectangle);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("400x300 rectangle, elevation 50, fade 30");
}
// Five repetitions with only the aggregates (mean, median, spread) reported, so one slow run does
// not stand as the result.
BENCHMARK(BM_Shadow400x300Fade30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

ItemList effectsTile() {
    ItemList doc = rendertest::pageDocument(
        {designIllustrations, unitPixels, {{textPaperWidth, "1600"}, {textPaperHeight, "1600"}}});
    // The stored file path is only a name here: the pixels come from the stream set below.
    itemRec_t& source = rendertest::addPictureSource(doc, kPictureId, u"/home/user/Pictures/landscape.jpg");
    source.body.clipShape = pictureJpeg;
    // A 1600 × 1200 photo at quality 90; the whole clips below take it from (0, 0) to (1600,
    // 1200), its full size.
    const QByteArray jpeg = encodeJpeg(rendertest::samplePhoto(1600, 1200), 90);
    source.stream = std::make_shared<const std::vector<std::uint8_t>>(jpeg.begin(), jpeg.end());

    const std::int32_t kinds[] = {ikTriangle, ikSquare, ikRectangle, ikCircle, ikEllipse,
                                  ikPolygon,  ikStar,   ikPie,       ikSpline, ikCurve};
    for (int i = 0; i < 20; ++i) {
        // Five columns 315 px apart and four rows 390 px apart: i = 7 gives left 650, top 410, and
        // the last cell (i = 19) starts at 1280, 1190, so its shape's lowest point, 1190 + 300 +
        // 50 = 1540, stays inside the 1600 px page.
        const std::int32_t left = 20 + (i % 5) * 315, top = 20 + (i / 5) * 390;
        // A picture in the upper part of the cell: whole, round or with a bevelled frame.
        itemRec_t* clip = nullptr;
        // Round clips for i = 1, 4, 7 … 19 (seven of them); all the others are whole clips.
        if (i % 3 == 1) {
            clip = &rendertest::addClip(doc, {left + 140, top + 110}, {left + 240, top + 110}, clipRound, 0.0,
                                        kPictureId);
            // The source points lie on one row, as the clip's two defining points do.
            clip->body.srcX1 = 800, clip->body.srcY1 = 600, clip->body.srcX2 = 1300, clip->body.srcY2 = 600;
        } else {
            clip = &rendertest::addClip(doc, {left + 10, top + 10}, {left + 270, top + 205}, clipWhole,
                                        i % 4 == 3 ? 0.3 : 0.0, kPictureId);
            clip->body.srcX2 = 1600, clip->body.srcY2 = 1200;
        }
        // Framed clips for i = 2, 5, 8, 11, 14, 17: six of the twenty, the bevelled third.
        if (i % 3 == 2) {
            clip->body.framed = 1;
            clip->body.lineWidth = 2.0;
            clip->body.lineColor = 0x3060A0;
            clip->body.surface = 127;
        }
        setShadow(*clip, 50, 20, 110);
        // A rounded shape below it.
        const std::int32_t kind = kinds[i % 10];
        const std::int32_t cx = left + 140, cy = top + 300;
        std::vector<Point> points;
        switch (kind) {
        case ikTriangle:
            points = {{cx - 60, cy + 50}, {cx + 60, cy + 50}, {cx, cy - 50}};
            break;
        case ikSquare:
        case ikRectangle:
            points = {{cx - 70, cy - 45}, {cx + 70, cy - 45}, {cx + 70, cy + 45}, {cx - 70, cy + 45}};
            break;
        case ikCircle:
        case ikPolygon:
            // The centre and a point 50 px to its right.
            points = {{cx, cy}, {cx + 50, cy}};
            break;
        case ikEllipse:
        case ikStar:
        case ikPie:
            points = {{cx, cy}, {cx + 60, cy - 20}, {cx + 10, cy + 40}};
            break;
        default:
            points = {{cx - 60, cy + 40}, {cx - 20, cy - 45}, {cx + 20, cy + 30}, {cx + 60, cy - 40}};
        }
        itemRec_t& shape =
            rendertest::addShape(doc, kind, points, 0x2050C0, i % 2 ? 0x40C0F0 : kFillSolid, 1.0, 6);
        shape.body.surface = 127;
        setShadow(shape, 30, 10, 100);
    }
    return doc;
}

void BM_RepaintTile20PicturesShadows3DWarm(benchmark::State& state) {
    rendertest::ensureGui();
    ItemList document = effectsTile();
    CanvasTile tile = makeCanvasTile(document, 1.0, {});
    RenderView view;
    view.screen = rendertest::kScreen;
    view.document = &document;
    PaintPipeline pipeline(tile, view, standardPaintHooks());
    // Run once outside the timing so that every timed repaint finds the pictures already decoded
    // and resampled.
    pipeline.RepaintAll(false); // fills every picture's cache
    for (auto _ : state) {
        pipeline.RepaintAll(false);
        benchmark::DoNotOptimize(tile.image.constBits());
    }
    // The label uses the tile's own size.
    state.SetLabel(std::to_string(tile.width()) + "x" + std::to_string(tile.height()) +
                   " tile, 20 pictures + 20 shapes, shadows and 3-D, caches warm");
}
BENCHMARK(BM_RepaintTile20PicturesShadows3DWarm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
