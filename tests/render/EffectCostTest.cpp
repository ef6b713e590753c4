// Effects on items far larger than the canvas: a rounded surface, a shadow or a text's shadow costs
// what it paints on the canvas, never what the item measures. Each case once ran for minutes and took
// gigabytes; here they must simply finish (the benchmarks in bench/EffectCostBench.cpp time them) and
// paint the part that shows.

#include "RenderDocuments.h"

#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace kelmora;
using namespace kelmora::rendertest;

namespace {

QImage repaint(const ItemList& document, double zoom = 1.0, QPoint origin = {}) {
    RenderView view;
    view.screen = document.screen();
    view.document = &document;
    view.zoom = zoom;
    CanvasTile tile = makeCanvasTile(document, zoom, origin, view.background);
    PaintPipeline pipeline(tile, view, standardPaintHooks());
    pipeline.RepaintAll(false);
    return tile.image;
}

bool white(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
}

TEST(EffectCost, ASurfaceWithAFarCornerPaintsTheVisiblePartOfItsShape) {
    ensureGui();
    for (const std::int32_t farY : {100000000, 2000000000}) {
        SCOPED_TRACE(farY);
        const QImage image = repaint(farCornerSurfaceTriangle(farY));
        // Inside the triangle the surface is shaded; beside it the page stays white.
        EXPECT_FALSE(white(image, 200, 150));
        EXPECT_TRUE(white(image, 10, 150));
        EXPECT_TRUE(white(image, 390, 150));
    }
}

TEST(EffectCost, ARectangleWithAFarSideKeepsItsCylinderShading) {
    ensureGui();
    ItemList doc =
        pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "400"}, {textPaperHeight, "300"}}});
    itemRec_t& box = addShape(doc, ikRectangle, {{40, 40}, {360, 40}, {360, 300000000}, {40, 300000000}},
                              0x204080, 0x30B0E0, 1);
    box.body.surface = 127;
    const QImage image = repaint(doc);
    // The cylinder's rows run across the long side: along a column inside, the colour stays the same.
    EXPECT_FALSE(white(image, 200, 100));
    EXPECT_EQ(image.pixel(200, 100), image.pixel(200, 250));
}

TEST(EffectCost, ATextOfManyEmptyLinesCastsItsShadowsInOnePass) {
    ensureGui();
    // 200,000 empty lines: nothing to cast, and no line is looked up from the start of the text.
    const QImage image = repaint(shadowedEmptyLinesText(200000));
    for (int y = 0; y < image.height(); y += 10)
        for (int x = 0; x < image.width(); x += 10)
            ASSERT_TRUE(white(image, x, y) || qRed(image.pixel(x, y)) == 0xC0) << x << "," << y;

    // Each line's shadow is handed its own text, last line first.
    ItemList doc = shadowedEmptyLinesText(1);
    itemRec_t& text = *doc.last();
    setText(text, std::u16string(u"Top") + kLineSeparator + kLineSeparator + u"Low");
    std::vector<std::pair<int, QString>> cast;
    RenderView view;
    view.screen = doc.screen();
    view.document = &doc;
    CanvasTile tile = makeCanvasTile(doc, 1.0, QPoint(0, 0));
    PaintHooks hooks;
    hooks.textLineShadow = [&](Canvas&, const RenderView&, const itemRec_t&, int line, const QString& lineText,
                               QPoint, QPoint) { cast.emplace_back(line, lineText); };
    PaintPipeline(tile, view, hooks).PaintItem(text);
    const std::vector<std::pair<int, QString>> expected{{3, "Low"}, {2, ""}, {1, "Top"}};
    EXPECT_EQ(cast, expected);
}

} // namespace
