// Effects on items far larger than the canvas: a rounded surface, a shadow or a text's shadow costs
// what it paints on the canvas, never what the item measures. Each case once ran for minutes and took
// gigabytes; here they must simply finish (the benchmarks in bench/EffectCostBench.cpp time them) and
// paint the part that shows.

#include "RenderDocuments.h"

#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"

#include "render/LineStyles.h"

#include <gtest/gtest.h>

#include <climits>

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

// Tiles and canvas edges do not change a picture: an item cut by the canvas's left edge, or split
// between two tiles at zoom 4, paints the pixels it paints when a canvas shows it whole. The blurred
// shadow once differed by up to 10 levels (its mask was cut to the canvas before the blur), and a solid
// rectangle lost its bottom-right corner pixel.
TEST(EffectCost, AnItemCutByTheCanvasOrATileEdgePaintsAsWhole) {
    ensureGui();
    struct Case {
        const char* name;
        double zoom;
        Point from, to; // the rectangle's corners in document units
        int elevation; // 0: no shadow
        std::int32_t fill;
        QPoint cutOrigin, wholeOrigin; // tile origins: one cutting the item, one showing it whole
    };
    const Case cases[] = {
        {"shadow across a tile edge", 4.0, {350, 60}, {450, 140}, 50, 0x30B0E0, {1600, 0}, {800, 0}},
        {"shadow across the tile edge, other side", 4.0, {350, 60}, {450, 140}, 50, 0x30B0E0, {0, 0}, {800, 0}},
        {"shadow across the left edge", 1.0, {-60, 60}, {90, 140}, 70, kFillClear, {0, 0}, {-400, 0}},
        {"solid rectangle across a tile edge", 4.0, {380, 60}, {420, 100}, 0, kFillSolid, {1600, 0}, {800, 0}},
        {"solid rectangle across the left edge", 1.0, {-20, 60}, {40, 100}, 0, kFillSolid, {0, 0}, {-400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemList doc = pageDocument(
            {designIllustrations, unitPixels, {{textPaperWidth, "800"}, {textPaperHeight, "400"}}});
        doc.header()->header.designType = 0; // no page outlines, whose dots start at the tile's edge
        itemRec_t& box = addShape(doc, ikRectangle, {c.from, {c.to.x, c.from.y}, c.to, {c.from.x, c.to.y}},
                                  0x802000, c.fill, 0.5);
        box.body.shadowElevation = std::uint8_t(c.elevation);
        box.body.shadowFade = 30;
        box.body.shadowLightness = 90;
        const QImage cut = repaint(doc, c.zoom, c.cutOrigin);
        const QImage whole = repaint(doc, c.zoom, c.wholeOrigin);
        // Compare the canvas pixels both tiles show.
        const QRect common = QRect(c.cutOrigin, cut.size()) & QRect(c.wholeOrigin, whole.size());
        ASSERT_FALSE(common.isEmpty());
        int differing = 0;
        for (int y = common.top(); y <= common.bottom(); ++y)
            for (int x = common.left(); x <= common.right(); ++x)
                differing += cut.pixel(x - c.cutOrigin.x(), y - c.cutOrigin.y()) !=
                             whole.pixel(x - c.wholeOrigin.x(), y - c.wholeOrigin.y());
        EXPECT_EQ(differing, 0);
        // The shadow is there, below the item; a solid rectangle has its bottom-right corner.
        const QPoint below = QPoint(int((c.from.x + c.to.x) / 2 * c.zoom), int((c.to.y + 2) * c.zoom)) - c.cutOrigin;
        const QPoint corner = QPoint(int(c.to.x * c.zoom), int(c.to.y * c.zoom)) - c.cutOrigin;
        if (c.elevation > 0 && cut.rect().contains(below))
            EXPECT_FALSE(white(cut, below.x(), below.y()));
        if (c.elevation == 0 && cut.rect().contains(corner))
            EXPECT_FALSE(white(cut, corner.x(), corner.y())) << "the bottom-right corner pixel";
    }
}

// Damaged documents put sizes and corners at the ends of the int range. Every effect paints them
// without overflowing an integer (the sanitizer run of test.sh fails on any overflow): the dash
// lengths of a huge pen, a shadow's rectangle, a surface's bounds and spheres, an ellipse's corners.
TEST(EffectCost, ExtremeSizesPaintWithEveryEffect) {
    ensureGui();
    constexpr std::int32_t lo = INT32_MIN, hi = INT32_MAX;
    ItemList doc =
        pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "400"}, {textPaperHeight, "300"}}});
    const auto effects = [](itemRec_t& item) {
        item.body.surface = 127;
        item.body.shadowElevation = 255;
        item.body.shadowFade = 255;
        item.body.shadowLightness = 50;
        return &item;
    };
    effects(addLine(doc, {10, 10}, {390, 290}, 0x204080, hi, 1e9, patternDash));
    effects(addLine(doc, {lo, 150}, {hi, 150}, 0x204080, 3, 1.0, patternPhantom));
    effects(addShape(doc, ikTriangle, {{lo, lo}, {hi, 0}, {0, hi}}, 0x204080, 0x30B0E0, 1e9));
    effects(addShape(doc, ikRectangle, {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}, 0x204080, kFillSolid, 1));
    effects(addShape(doc, ikCircle, {{200, 150}, {hi, hi}}, 0x204080, 0x30B0E0, 1));
    effects(addShape(doc, ikEllipse, {{200, 150}, {hi, 150}, {200, lo}}, 0x204080, 0x30B0E0, 1));
    effects(addShape(doc, ikStar, {{200, 150}, {hi, 150}, {200, lo}}, 0x204080, 0x30B0E0, 1, 5));
    effects(addShape(doc, ikPolygon, {{lo, 150}, {hi, 150}}, 0x204080, kFillClear, 1, 6));
    effects(addShape(doc, ikPie, {{200, 150}, {hi, 150}, {200, lo}}, 0x204080, 0x30B0E0, 1));
    // A sphere whose centre lies farther from the canvas than an int reaches, and a text at the lowest
    // angle, whose turn was once negated.
    effects(addShape(doc, ikCircle, {{lo, lo}, {hi, hi}}, 0x204080, 0x30B0E0, 1));
    effects(addText(doc, {20, 200}, {380, 200}, u"Turned", lo));
    for (const double zoom : {1.0, 3.0}) {
        const QImage image = repaint(doc, zoom);
        EXPECT_EQ(image.size(), QSize(int(400 * zoom), int(300 * zoom)));
    }
}

} // namespace
