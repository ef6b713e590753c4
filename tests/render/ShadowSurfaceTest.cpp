// Shadows and 3-D surfaces on real canvases: the shadow's offset for every light direction, its blur
// and darkening, the cases that must leave the canvas alone, the brightness profile, and the side the
// light falls on for every kind of surface and for picture frames.

#include "RenderDocuments.h"

#include "render/EffectHooks.h"
#include "render/ItemPainters.h"
#include "render/PaintPipeline.h"
#include "render/Shadow.h"
#include "render/Surface3D.h"
#include "render/SurfaceHooks.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace kelmora;
using namespace kelmora::rendertest;

namespace {

constexpr Colour kBlack = 0x000000;
constexpr Colour kYellow = 0x00FFFF;
constexpr Colour kGrey = 0x808080;

// A page, a white 200 × 160 canvas and the view that draws on it, lit from `light`.
struct Scene {
    ItemList doc;
    QImage image{200, 160, QImage::Format_RGB32};
    RenderView view;

    explicit Scene(int light = 0, double zoom = 1.0)
        : doc(pageDocument(
              {designIllustrations, unitPixels, {{textPaperWidth, "200"}, {textPaperHeight, "160"}}})) {
        ensureGui();
        doc.header()->header.lightDirection = std::uint8_t(light);
        image.fill(Qt::white);
        view.screen = kScreen;
        view.zoom = zoom;
        view.document = &doc;
    }

    void shadow(const itemRec_t& item) {
        Canvas canvas(image);
        DrawShadow(canvas, view, item);
    }
    // The item drawn flat on a white canvas of the same size.
    QImage flat(const itemRec_t& item) const {
        QImage flatImage(image.size(), QImage::Format_RGB32);
        flatImage.fill(Qt::white);
        Canvas canvas(flatImage);
        if (item.body.kind == ikLine)
            paintLine(canvas, view, item, 0);
        else
            paintShape(canvas, view, item, 0);
        return flatImage;
    }
};

void setShadow(itemRec_t& item, int elevation, int fade, int lightness) {
    item.body.shadowElevation = std::uint8_t(elevation);
    item.body.shadowFade = std::uint8_t(fade);
    item.body.shadowLightness = std::uint8_t(lightness);
}

bool white(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
}
bool inside(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}
int brightness(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c);
}

// A canvas no effect should be confused by: every pixel a different colour.
QImage patterned(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    return image;
}

// ---------------------------------------------------------------------------------------------------
// Shadows

TEST(Shadow, OffsetFollowsElevationZoomAndOutputScale) {
    struct Case {
        int elevation;
        double zoom;
        bool output;
        double outputScale;
        int offset;
    };
    const Case cases[] = {
        {30, 1.0, false, 1.0, 4},   // round(30 / 8.5) = 4
        {4, 1.0, false, 1.0, 0},    // round(0.47) = 0: the shadow lies under the item
        {50, 1.0, false, 1.0, 6},   // round(5.88)
        {30, 2.0, false, 1.0, 8},   // the zoom scales the screen offset
        {30, 0.625, false, 1.0, 2}, // round(2.5) rounds to even
        {30, 3.0, true, 2.0, 8},    // output bitmaps ignore the zoom and take their own scale
        {255, 1.0, false, 1.0, 30},
    };
    for (const Case& c : cases) {
        RenderView view;
        view.screen = kScreen;
        view.zoom = c.zoom;
        view.output = c.output;
        view.outputScaleY = c.outputScale;
        EXPECT_EQ(shadowOffsetPixels(c.elevation, view), c.offset)
            << "elevation " << c.elevation << ", zoom " << c.zoom << (c.output ? ", output" : "");
    }
}

// Without fade the shadow is the item's own outline, shifted away from the light and not blurred: the
// darkened pixels are exactly the pixels the item paints, moved by (±e, ±e).
TEST(Shadow, UnblurredShadowIsTheOutlineShiftedAwayFromTheLight) {
    struct Case {
        const char* what;
        std::int32_t kind;
        std::int32_t fill;
        int light;
        int elevation;
        QPoint shift;
    };
    const Case cases[] = {
        {"solid square, light top left", ikSquare, kFillSolid, 0, 30, {4, 4}},
        {"filled triangle, light top right", ikTriangle, 0x00FFFF, 1, 30, {-4, 4}},
        {"clear circle, light bottom left", ikCircle, kFillClear, 2, 30, {4, -4}},
        {"filled star, light bottom right", ikStar, 0x00FFFF, 3, 30, {-4, -4}},
        {"stored direction 7 counts as 0", ikSquare, kFillSolid, 7, 30, {4, 4}},
        {"elevation 4 lies under the item", ikTriangle, kFillClear, 0, 4, {0, 0}},
    };
    for (const Case& c : cases) {
        Scene scene(c.light);
        std::vector<Point> points;
        if (c.kind == ikSquare)
            points = {{60, 50}, {100, 50}, {100, 90}, {60, 90}};
        else if (c.kind == ikTriangle)
            points = {{50, 100}, {120, 100}, {85, 40}};
        else if (c.kind == ikStar)
            points = {{90, 75}, {90, 40}, {98, 67}};
        else
            points = {{90, 75}, {120, 75}};
        itemRec_t& shape = addShape(scene.doc, c.kind, points, kGrey, c.fill, 1.0, 5);
        setShadow(shape, c.elevation, 0, 0);
        scene.shadow(shape);
        const QImage flat = scene.flat(shape);

        int darkened = 0, mismatches = 0;
        for (int y = 0; y < scene.image.height(); ++y)
            for (int x = 0; x < scene.image.width(); ++x) {
                const QPoint from = QPoint(x, y) - c.shift;
                const bool expected = inside(flat, from.x(), from.y()) && !white(flat, from.x(), from.y());
                const bool shadowed = !white(scene.image, x, y);
                if (shadowed) {
                    ++darkened;
                    EXPECT_EQ(scene.image.pixel(x, y) & 0xFFFFFF, 0u) << c.what << ": lightness 0 is black";
                }
                mismatches += expected != shadowed;
            }
        EXPECT_GT(darkened, 50) << c.what;
        EXPECT_EQ(mismatches, 0) << c.what;
        if (c.fill == kFillClear && c.kind == ikCircle) {
            EXPECT_TRUE(white(scene.image, 90 + 4, 75 - 4)) << "a shape without fill casts its ring only";
        }
    }
}

TEST(Shadow, BlurShrinksTheMaskOnlyWhenTheFadeMakesItSmaller) {
    QImage mask(60, 40, QImage::Format_RGB888);
    mask.fill(Qt::white);
    for (int y = 10; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            mask.setPixel(x, y, qRgb(0, 0, 0));
    struct Case {
        int fade;
        double outputScale;
        bool blurred;
    };
    const Case cases[] = {
        {0, 1.0, false},                   // w' = W
        {10, 1.0, true},                   // halved, then enlarged
        {0, 0.5, false},                   // an output smaller than the screen: w' = 2W
        {10, 3.0, true}, {255, 1.0, true}, // shrunk to the least 6 × 6
    };
    for (const Case& c : cases) {
        const QImage result = blurShadowMask(mask, c.fade, c.outputScale);
        ASSERT_EQ(result.size(), mask.size());
        if (!c.blurred) {
            for (int y = 0; y < result.height(); ++y)
                for (int x = 0; x < result.width(); ++x)
                    ASSERT_EQ(qBlue(result.pixel(x, y)), qBlue(mask.pixel(x, y))) << "fade " << c.fade;
            continue;
        }
        int greys = 0;
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x) {
                const int b = qBlue(result.pixel(x, y));
                greys += b > 0 && b < 255;
            }
        EXPECT_GT(greys, 100) << "fade " << c.fade << ": the edge is soft";
        EXPECT_LT(qBlue(result.pixel(30, 20)), qBlue(result.pixel(2, 2))) << "fade " << c.fade;
    }
    // A fade of 10 keeps the middle of a large dark area dark and the far corners white.
    const QImage halved = blurShadowMask(mask, 10, 1.0);
    EXPECT_LT(qBlue(halved.pixel(30, 20)), 40);
    EXPECT_GT(qBlue(halved.pixel(1, 1)), 240);
}

TEST(Shadow, DarkensEveryChannelByTheShadowsLightness) {
    Scene scene;
    scene.image.fill(qRgb(200, 100, 50));
    itemRec_t& square =
        addShape(scene.doc, ikSquare, {{40, 40}, {80, 40}, {80, 80}, {40, 80}}, kBlack, kFillSolid, 0.26);
    setShadow(square, 30, 0, 128);
    scene.shadow(square);
    // c + round((128 − 255) × c / 255)
    EXPECT_EQ(scene.image.pixel(60, 60), qRgb(100, 50, 25));
    EXPECT_EQ(scene.image.pixel(40 + 4, 40 + 4), qRgb(100, 50, 25));
    EXPECT_EQ(scene.image.pixel(40 + 3, 40 + 3), qRgb(200, 100, 50)) << "before the shifted corner";
}

// Every mask value against every channel value, with the canvas's alpha kept: rows of 259 pixels so
// that the last pixels of a row go the one-at-a-time way, and the mask hanging over the canvas's edges.
TEST(Shadow, DarkeningIsRoundedProductOfEveryMaskAndChannelValue) {
    QImage canvas(259, 256, QImage::Format_ARGB32);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            canvas.setPixel(x, y, qRgba(x % 256, 255 - x % 256, (x * 7) % 256, (x + y) % 256));
    const QImage before = canvas;
    QImage mask(261, 258, QImage::Format_Grayscale8);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            mask.scanLine(y)[x] = uchar(std::clamp(y - 1, 0, 255)); // canvas row y meets mask value y
    darkenUnderMask(canvas, mask, {-1, -1});
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb was = before.pixel(x, y);
            const auto expected = [y](int c) { return c + int(std::lround((y - 255) * c / 255.0)); };
            ASSERT_EQ(canvas.pixel(x, y),
                      qRgba(expected(qRed(was)), expected(qGreen(was)), expected(qBlue(was)), qAlpha(was)))
                << x << "," << y;
        }
}

TEST(Shadow, InvisibleShadowsLeaveTheCanvasAsItWas) {
    struct Case {
        const char* what;
        std::int32_t kind;
        int lightness;
    };
    const Case cases[] = {
        {"lightness 255", ikSquare, 255},
        {"a line of lightness 255", ikLine, 255},
        {"a picture of lightness 0", ikClip, 0},
    };
    for (const Case& c : cases) {
        Scene scene;
        const QImage before = patterned(scene.image.size());
        scene.image = before;
        itemRec_t* item = nullptr;
        if (c.kind == ikSquare)
            item = &addShape(scene.doc, ikSquare, {{40, 40}, {90, 40}, {90, 90}, {40, 90}}, kBlack, 0xFF0000,
                             1.0);
        else if (c.kind == ikLine)
            item = &addLine(scene.doc, {20, 30}, {150, 90}, kBlack, 8, 2.0);
        else
            item = &addClip(scene.doc, {40, 40}, {120, 100}, clipWhole, 0.0, 501);
        setShadow(*item, 50, 30, c.lightness);
        scene.shadow(*item);
        EXPECT_EQ(scene.image, before) << c.what;
    }
}

TEST(Shadow, PicturesCastTheirRectangleOrClipCircle) {
    Scene scene;
    itemRec_t& rect = addClip(scene.doc, {20, 20}, {80, 60}, clipWhole, 0.0, 501);
    setShadow(rect, 30, 0, 100);
    scene.shadow(rect);
    EXPECT_EQ(qBlue(scene.image.pixel(20 + 4, 20 + 4)), 100) << "the shifted top-left corner";
    EXPECT_EQ(qBlue(scene.image.pixel(79 + 4, 59 + 4)), 100) << "the shifted bottom-right corner";
    EXPECT_TRUE(white(scene.image, 20 + 3, 40)) << "left of the shifted rectangle";
    EXPECT_TRUE(white(scene.image, 80 + 4, 40)) << "right of the shifted rectangle";

    // A round clip: centre p1, radius |p1 p2|.
    itemRec_t& round = addClip(scene.doc, {140, 100}, {170, 100}, clipRound, 0.0, 501);
    setShadow(round, 30, 0, 100);
    scene.shadow(round);
    EXPECT_EQ(qBlue(scene.image.pixel(144, 104)), 100);
    EXPECT_EQ(qBlue(scene.image.pixel(140 + 4 + 28, 104)), 100);
    EXPECT_TRUE(white(scene.image, 140 - 30 + 4 + 3, 100 - 30 + 4 + 3)) << "the corner of its box";
}

TEST(Shadow, LinesAndTextLinesCastTheirShiftedShapes) {
    Scene scene;
    itemRec_t& line = addLine(scene.doc, {20, 30}, {150, 30}, kGrey, 6, 1.5);
    setShadow(line, 30, 0, 0);
    scene.shadow(line);
    const QImage flat = scene.flat(line);
    int mismatches = 0;
    for (int y = 4; y < scene.image.height(); ++y)
        for (int x = 4; x < scene.image.width(); ++x)
            mismatches += white(scene.image, x, y) != white(flat, x - 4, y - 4);
    EXPECT_EQ(mismatches, 0);

    // A text painted by the pipeline: its black pixels are the shadow, the glyphs are red.
    Scene textScene;
    itemRec_t& text = addText(textScene.doc, {20, 80}, {180, 80}, u"Kelmora", 0, 28, 0x0000FF);
    setShadow(text, 30, 0, 0);
    CanvasTile tile;
    tile.image = textScene.image;
    PaintPipeline shadowed(tile, textScene.view, standardPaintHooks());
    shadowed.PaintItem(text);
    CanvasTile plainTile;
    plainTile.image = textScene.image;
    PaintPipeline plain(plainTile, textScene.view);
    plain.PaintItem(text);
    int black = 0;
    for (int y = 4; y < tile.image.height(); ++y)
        for (int x = 4; x < tile.image.width(); ++x)
            if ((tile.image.pixel(x, y) & 0xFFFFFF) == 0) {
                ++black;
                EXPECT_FALSE(white(plainTile.image, x - 4, y - 4)) << "shadow pixel " << x << "," << y;
            }
    EXPECT_GT(black, 30);
}

// A huge elevation and fade at a high zoom must neither allocate a mask of the whole enlarged item
// nor take long: only what can fall on the canvas is worked on.
TEST(Shadow, ExtremeElevationAndZoomStayOnTheCanvas) {
    Scene scene(0, 40.0);
    // At zoom 40 the square covers −2400 … 400 and its shadow, 1200 pixels away, the whole canvas.
    itemRec_t& square =
        addShape(scene.doc, ikSquare, {{-60, -60}, {10, -60}, {10, 10}, {-60, 10}}, kBlack, kFillSolid, 10.0);
    setShadow(square, 255, 255, 0);
    scene.shadow(square);
    for (QPoint p : {QPoint(0, 0), QPoint(100, 80), QPoint(199, 159)})
        EXPECT_EQ(scene.image.pixel(p) & 0xFFFFFF, 0u) << p.x() << "," << p.y();
}

// ---------------------------------------------------------------------------------------------------
// The brightness profile

TEST(SurfaceProfile, RowsFallFromTheMiddleToTheDepthAtTheEnds) {
    // A profile of one row has s = sin(π) = 0: it is all at the dark end.
    EXPECT_EQ(SurfaceProfile(1, 127, 0xFFFFFF), std::vector<Colour>{0x7F7F7F});
    // Black is lightened by round(0.75 × 128) = 96 first, then taken to 127 / 255 of that.
    EXPECT_EQ(SurfaceProfile(1, 127, 0x000000), std::vector<Colour>{0x303030});
    // Depth 255 is flat, and so is depth 0 at its dark end: black.
    EXPECT_EQ(SurfaceProfile(4, 255, 0x336699), std::vector<Colour>(4, 0x336699));
    EXPECT_EQ(SurfaceProfile(1, 0, 0x336699), std::vector<Colour>{0x000000});
    EXPECT_TRUE(SurfaceProfile(0, 127, 0x336699).empty());

    for (int n : {2, 7, 12, 40}) {
        const std::vector<Colour> rows = SurfaceProfile(n, 127, 0x2060C0);
        ASSERT_EQ(rows.size(), std::size_t(n));
        const auto red = [&](int r) { return int(rows[std::size_t(r)] & 0xFF); };
        EXPECT_EQ(rows[std::size_t(n - 1)], SurfaceProfile(1, 127, 0x2060C0)[0])
            << n << ": last row is the end";
        // s = sin(π (r + 1) / n) is symmetric about r + 1 = n / 2, brightest there.
        for (int r = 0; r + 1 < n; ++r)
            EXPECT_EQ(rows[std::size_t(r)], rows[std::size_t(n - 2 - r)]) << n << ": row " << r;
        for (int r = 1; r < n / 2; ++r)
            EXPECT_LE(red(r - 1), red(r)) << n << ": rising to the middle at row " << r;
        EXPECT_GE(red(n / 2 - 1), 0xC0 - 1) << n << ": the middle keeps the colour";
        EXPECT_LT(red(n - 1), 0xC0 * 3 / 4) << n << ": the ends are darker";
    }
}

// ---------------------------------------------------------------------------------------------------
// 3-D surfaces

// The centroid of the brightest pixels of a surface drawn on black, and that of all its pixels.
struct Highlight {
    QPointF bright, all;
    QPointF offset() const { return bright - all; }
};
Highlight highlightOf(const QImage& image) {
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, brightness(image.pixel(x, y)));
    double ax = 0, ay = 0, bx = 0, by = 0;
    int all = 0, bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int b = brightness(image.pixel(x, y));
            if (b == 0)
                continue;
            ax += x, ay += y, ++all;
            if (b >= most - 9)
                bx += x, by += y, ++bright;
        }
    if (all == 0 || bright == 0)
        return {};
    return {{bx / bright, by / bright}, {ax / all, ay / all}};
}

// The light's side: −1 (left or top) or +1 for each light direction.
int lightY(int light) {
    return light >= 2 ? 1 : -1;
}

TEST(Surface3D, EveryShapeKindIsLitFromTheDocumentsLight) {
    installSurfaceRenderers();
    struct Case {
        const char* what;
        std::int32_t kind;
        std::vector<Point> points;
        bool alongX; // false: a cylinder lit across its top and bottom only
    };
    const Case cases[] = {
        {"circle", ikCircle, {{100, 80}, {150, 80}}, true},
        {"ellipse", ikEllipse, {{100, 80}, {160, 60}, {90, 110}}, true},
        {"triangle", ikTriangle, {{40, 130}, {160, 130}, {100, 20}}, true},
        {"polygon", ikPolygon, {{100, 80}, {150, 80}}, true},
        {"star", ikStar, {{100, 80}, {100, 25}, {115, 65}}, true},
        {"pie", ikPie, {{100, 80}, {155, 80}, {45, 80}}, true},
        {"spline", ikSpline, {{40, 130}, {60, 20}, {150, 30}, {160, 140}}, true},
        {"curve", ikCurve, {{40, 80}, {100, 20}, {160, 80}, {100, 140}}, true},
        {"square", ikSquare, {{50, 30}, {150, 30}, {150, 130}, {50, 130}}, false},
        {"rectangle turned the other way", ikRectangle, {{30, 130}, {170, 130}, {170, 40}, {30, 40}}, false},
    };
    for (const Case& c : cases) {
        QPointF at[4];
        for (int light = 0; light < 4; ++light) {
            Scene scene(light);
            scene.image.fill(Qt::black);
            itemRec_t& shape = addShape(scene.doc, c.kind, c.points, 0x3070B0, 0x3070B0, 1.0, 6);
            shape.body.surface = 127;
            Canvas canvas(scene.image);
            paintShape(canvas, scene.view, shape, 127);
            at[light] = highlightOf(scene.image).bright;
        }
        // Light from the left puts the highlight further left than light from the right, and so on.
        const auto where = [&] {
            std::string text;
            for (const QPointF& p : at)
                text += " (" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")";
            return std::string(c.what) + ":" + text;
        };
        EXPECT_LT(at[0].y() + 2, at[2].y()) << where();
        EXPECT_LT(at[1].y() + 2, at[3].y()) << where();
        if (c.alongX) {
            EXPECT_LT(at[0].x() + 2, at[1].x()) << where();
            EXPECT_LT(at[2].x() + 2, at[3].x()) << where();
        }
    }
}

TEST(Surface3D, OutlineAndFillRegionsTakeTheirOwnColours) {
    installSurfaceRenderers();
    Scene scene;
    itemRec_t& circle = addShape(scene.doc, ikCircle, {{100, 80}, {150, 80}}, 0x0000C0, 0xC00000, 2.0);
    Canvas canvas(scene.image);
    paintShape(canvas, scene.view, circle, 127);
    // The ring is red only, the inside blue only; nothing outside the circle's box changes.
    const QRgb ring = scene.image.pixel(51, 80), middle = scene.image.pixel(100, 80);
    EXPECT_GT(qRed(ring), qBlue(ring)) << std::hex << ring;
    EXPECT_GT(qBlue(middle), qRed(middle)) << std::hex << middle;
    EXPECT_TRUE(white(scene.image, 40, 20));
    EXPECT_TRUE(white(scene.image, 100, 140));

    // A clear circle keeps the canvas inside its ring.
    Scene clearScene;
    itemRec_t& clear = addShape(clearScene.doc, ikCircle, {{100, 80}, {150, 80}}, 0x0000C0, kFillClear, 2.0);
    Canvas clearCanvas(clearScene.image);
    paintShape(clearCanvas, clearScene.view, clear, 127);
    EXPECT_TRUE(white(clearScene.image, 100, 80));
    EXPECT_FALSE(white(clearScene.image, 51, 80));
}

TEST(Surface3D, WideLinesAreLitAcrossTheirBand) {
    installSurfaceRenderers();
    struct Case {
        Point from, to;
        int light;
    };
    const Case cases[] = {
        {{20, 80}, {180, 80}, 0}, {{20, 80}, {180, 80}, 3}, {{180, 80}, {20, 80}, 0},
        {{180, 80}, {20, 80}, 2}, {{20, 80}, {180, 80}, 1},
    };
    for (const Case& c : cases) {
        Scene scene(c.light);
        scene.image.fill(Qt::black);
        itemRec_t& line = addLine(scene.doc, c.from, c.to, 0x3070B0, 24, 6.35);
        line.body.surface = 127;
        Canvas canvas(scene.image);
        paintLine(canvas, scene.view, line, 127);
        const QPointF offset = highlightOf(scene.image).offset();
        EXPECT_GT(offset.y() * lightY(c.light), 1.0)
            << "from " << c.from.x << " light " << c.light << ": " << offset.y();
    }
}

TEST(Surface3D, TextGlyphsAreShadedTowardsTheLight) {
    installSurfaceRenderers();
    double centre[4] = {};
    for (int light : {0, 3}) {
        Scene scene(light);
        scene.image.fill(Qt::black);
        itemRec_t& text = addText(scene.doc, {10, 100}, {190, 100}, u"HIMH", 0, 48, 0x3070B0);
        text.body.surface = 127;
        CanvasTile tile;
        tile.image = scene.image;
        PaintPipeline pipeline(tile, scene.view, standardPaintHooks());
        pipeline.PaintItem(text);
        centre[light] = highlightOf(tile.image).offset().y();
        // The glyphs are not a flat colour.
        int least = 1000, most = 0;
        for (int y = 0; y < tile.image.height(); ++y)
            for (int x = 0; x < tile.image.width(); ++x)
                if (const int b = brightness(tile.image.pixel(x, y)); b > 0)
                    least = std::min(least, b), most = std::max(most, b);
        EXPECT_GT(most - least, 100) << "light " << light;
    }
    EXPECT_LT(centre[0] + 2.0, centre[3]) << "lit from the top, the highlight is higher";
}

TEST(Surface3D, FlatWhenTheSurfaceRenderersAreNotInstalledOrTheSpeedOptionIsOff) {
    const SurfaceRenderers saved = surfaceRenderers();
    surfaceRenderers() = {};
    (void)standardPaintHooks();
    EXPECT_TRUE(surfaceRenderers().shape && surfaceRenderers().band && surfaceRenderers().textLine)
        << "the standard hooks bring the surfaces with them";

    Scene scene;
    itemRec_t& circle = addShape(scene.doc, ikCircle, {{100, 80}, {140, 80}}, 0x3070B0, 0x3070B0, 1.0);
    circle.body.surface = 127;
    const auto paint = [&](bool show3D) {
        CanvasTile tile;
        tile.image = scene.image;
        RenderView view = scene.view;
        view.show3DEffects = show3D;
        PaintPipeline pipeline(tile, view, standardPaintHooks());
        pipeline.PaintItem(circle);
        return tile.image;
    };
    EXPECT_EQ(paint(false), scene.flat(circle));
    EXPECT_NE(paint(true), scene.flat(circle));
    surfaceRenderers() = saved;
}

// ---------------------------------------------------------------------------------------------------
// 3-D frames of pictures

// The depth (from the outer edge) of the brightest pixel along a line into the frame.
int brightestDepth(const QImage& image, QPoint edge, QPoint inward, int width) {
    int best = 0, most = -1;
    for (int d = 0; d < width; ++d) {
        const QPoint p = edge + inward * d;
        if (const int b = brightness(image.pixel(p)); b > most)
            most = b, best = d;
    }
    return best;
}

TEST(Draw3DFrame, TheHighlightMovesTowardsTheLightOnEveryStrip) {
    constexpr int t = 12;
    struct Case {
        int light;
        double rotation;
        int towards; // −1: the top and left strips have their highlight nearer the outer edge
    };
    const Case cases[] = {{0, 0.0, -1}, {3, 0.0, 1}, {0, kPi, 1}};
    for (const Case& c : cases) {
        QImage framed(80 + 2 * t, 60 + 2 * t, QImage::Format_RGB888);
        framed.fill(qRgb(10, 200, 30));
        itemRec_t item;
        item.body.kind = ikClip;
        item.body.lineColor = 0x3070B0;
        item.body.surface = 127;
        item.body.rotation = c.rotation;
        Draw3DFrame(framed, t, item, c.light);
        const int top = brightestDepth(framed, {50, 0}, {0, 1}, t);
        const int bottom = brightestDepth(framed, {50, framed.height() - 1}, {0, -1}, t);
        const int left = brightestDepth(framed, {0, 40}, {1, 0}, t);
        const int right = brightestDepth(framed, {framed.width() - 1, 40}, {-1, 0}, t);
        const std::string what =
            "light " + std::to_string(c.light) + ", rotation " + std::to_string(c.rotation);
        EXPECT_EQ(top < bottom, c.towards < 0) << what << ": top " << top << ", bottom " << bottom;
        EXPECT_EQ(left < right, c.towards < 0) << what << ": left " << left << ", right " << right;
        EXPECT_EQ(framed.pixel(t, t), qRgb(10, 200, 30)) << what << ": the picture stays";
        EXPECT_EQ(framed.pixel(framed.width() - 1 - t, framed.height() - 1 - t), qRgb(10, 200, 30)) << what;
        EXPECT_NE(framed.pixel(t - 1, t - 1), qRgb(10, 200, 30)) << what << ": the frame reaches the corner";
    }
}

TEST(Draw3DFrame, RoundFramesBevelTheRingAroundTheClip) {
    constexpr int t = 10;
    for (int light : {0, 3}) {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        Canvas canvas(image);
        itemRec_t item;
        item.body.kind = ikClip;
        item.body.lineColor = 0x3070B0;
        item.body.surface = 127;
        const QRect square(20, 20, 80, 80);
        Draw3DRoundFrame(canvas, square, t, item, light);
        EXPECT_TRUE(white(image, 60, 60)) << "the picture's circle is left alone";
        EXPECT_TRUE(white(image, 60, 60 - 40 - t - 1)) << "nothing beyond the ring";
        EXPECT_TRUE(white(image, 12, 12)) << "the corner of the square outside the ring";
        EXPECT_FALSE(white(image, 60, 15)) << "the ring";
        // The ring runs from y = 10 to 19 above the centre (60, 60), and so on round it.
        const int top = brightestDepth(image, {60, 10}, {0, 1}, t);
        const int left = brightestDepth(image, {10, 60}, {1, 0}, t);
        const int bottom = brightestDepth(image, {60, 109}, {0, -1}, t);
        const int right = brightestDepth(image, {109, 60}, {-1, 0}, t);
        const std::string what = "light " + std::to_string(light);
        EXPECT_EQ(top < bottom, light == 0) << what << ": top " << top << ", bottom " << bottom;
        EXPECT_EQ(left < right, light == 0) << what << ": left " << left << ", right " << right;
    }
}

} // namespace
