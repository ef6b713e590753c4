// A full repaint of a 1600 × 1600 canvas tile holding 20 pictures of one 1600 × 1200 JPEG: whole
// pictures, rectangular and round clips, mirrored, turned, with flat and bevelled frames, and once
// more with rounded corners. Warm: every
// picture draws from the bitmap cached with it, as after scrolling or a change of a speed option.
// Cold: every cache dropped first, as after a change of zoom (decoding and scaling every picture).

#include "core/ItemKinds.h"
#include "output/JpegWriter.h"
#include "pictures/PictureCodecs.h"
#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"
#include "render/PicturePainter.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using namespace kelmora;

constexpr std::int32_t kPictureId = 4242;

QImage landscape(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            line[3 * x] = uchar(120 + 100 * std::sin(7 * u + 3 * v));
            line[3 * x + 1] = uchar(130 + 90 * std::cos(5 * v - 2 * u));
            line[3 * x + 2] = uchar(((x / 80 + y / 60) % 2) ? 200 : 60);
        }
    }
    return image;
}

itemRec_t& addClip(ItemList& doc, Point p1, Point p2, std::int32_t shape, Point s1, Point s2) {
    itemRec_t& clip = *createItem(doc, ikClip);
    ItemBody& b = clip.body;
    b.clipShape = shape;
    b.pictureId = kPictureId;
    b.x1 = p1.x, b.y1 = p1.y, b.x2 = p2.x, b.y2 = p2.y;
    b.srcX1 = s1.x, b.srcY1 = s1.y, b.srcX2 = s2.x, b.srcY2 = s2.y;
    b.shadowElevation = 0;
    updateBoxFromCorners(clip);
    return clip;
}

// With `cornerRadius` (hundredths of a millimetre), every picture but the round ones has rounded corners.
ItemList pictureTile(std::int32_t cornerRadius = 0) {
    ItemList doc;
    testdocs::addHeader(doc, 1, 1600, 1600);
    itemRec_t& source = *createItem(doc, ikPicture);
    source.body.subState = subPicture;
    source.body.historyState = 0;
    source.body.clipShape = pfJpeg;
    source.body.pictureId = kPictureId;
    const QByteArray jpeg = encodeJpeg(landscape(1600, 1200), 90);
    source.stream = std::make_shared<const std::vector<std::uint8_t>>(jpeg.begin(), jpeg.end());
    for (int i = 0; i < 20; ++i) {
        const std::int32_t left = 20 + (i % 5) * 315, top = 20 + (i / 5) * 390;
        const Point p1{left, top}, p2{left + 280, top + 210};
        switch (i % 5) {
        case 0: { // turned
            itemRec_t& clip = addClip(doc, {left + 30, top + 40}, {left + 250, top + 205}, clipRectangular,
                                      {200, 100}, {1400, 1000});
            clip.body.rotation = 0.3 + 0.2 * i;
            break;
        }
        case 1: { // round
            itemRec_t& clip = addClip(doc, {left + 140, top + 140}, {left + 270, top + 140}, clipRound,
                                      {800, 600}, {1300, 600});
            clip.body.rotation = i > 10 ? 0.7 : 0.0;
            break;
        }
        case 2: { // bevelled frame
            itemRec_t& clip =
                addClip(doc, {left + 8, top + 8}, {p2.x - 8, p2.y - 8}, clipWhole, {0, 0}, {1600, 1200});
            clip.body.framed = 1;
            clip.body.lineWidth = 2.0;
            clip.body.lineColor = 0x3060A0;
            clip.body.surface = 60;
            break;
        }
        case 3: { // mirrored, colours adjusted
            itemRec_t& clip = addClip(doc, p1, p2, clipWhole, {0, 0}, {1600, 1200});
            clip.body.scaleX = -1;
            clip.body.lightness = 20;
            clip.body.saturation = 40;
            break;
        }
        default:
            addClip(doc, p1, {p2.x, p2.y + 150}, clipRectangular, {300, 200}, {900, 1100});
        }
    }
    for (itemRec_t& item : doc)
        if (item.body.kind == ikClip && item.body.clipShape != clipRound)
            item.body.cornerRadius = cornerRadius;
    return doc;
}

struct TileScene {
    ItemList document;
    CanvasTile tile = makeCanvasTile(document, 1.0, {});
    RenderView view;
    PaintPipeline pipeline{tile, view, standardPaintHooks()};
    // The members are made in this order: the tile from the document made here.
    explicit TileScene(std::int32_t cornerRadius = 0) : document(pictureTile(cornerRadius)) {
        pipeline.view().document = &document;
    }
};

// Repaints of the tile after a first one filled every picture's cache.
void repaintWarm(benchmark::State& state, std::int32_t cornerRadius) {
    testdocs::ensureGuiApplication();
    TileScene scene(cornerRadius);
    scene.pipeline.RepaintAll(false);
    for (auto _ : state) {
        scene.pipeline.RepaintAll(false);
        benchmark::DoNotOptimize(scene.tile.image.constBits());
    }
}

void BM_RepaintTile20PicturesWarm(benchmark::State& state) {
    repaintWarm(state, 0);
    state.SetLabel("1600x1600 tile, 20 pictures, caches warm");
}
BENCHMARK(BM_RepaintTile20PicturesWarm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same with rounded corners (4 mm): the canvas under each corner is put back on every repaint.
void BM_RepaintTile20RoundedPicturesWarm(benchmark::State& state) {
    repaintWarm(state, 400);
    state.SetLabel("20 pictures, 16 of them with rounded corners, caches warm");
}
BENCHMARK(BM_RepaintTile20RoundedPicturesWarm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RepaintTile20PicturesCold(benchmark::State& state) {
    testdocs::ensureGuiApplication();
    TileScene scene;
    for (auto _ : state) {
        releasePictureCaches(scene.document);
        scene.pipeline.RepaintAll(false);
        benchmark::DoNotOptimize(scene.tile.image.constBits());
    }
    state.SetLabel("every picture decoded and scaled again");
}
BENCHMARK(BM_RepaintTile20PicturesCold)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
