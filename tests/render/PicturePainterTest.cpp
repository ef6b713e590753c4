// The picture painter at pixel level: where a picture lands, mirror and flip, round clips, the frame
// rule, the even crop before rotation, colour adjustments, and the per-item cache with the changes
// that must drop it.

#include "render/PicturePainter.h"

#include "core/ItemKinds.h"
#include "pictures/PictureCodecs.h"
#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"
#include "render/RoundedCorners.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cmath>
#include <numbers>
#include <set>

namespace kelmora {
namespace {

constexpr QRgb kBackground = qRgb(40, 200, 220);
constexpr QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
               kYellow = qRgb(255, 255, 0), kWhite = qRgb(255, 255, 255);
constexpr Colour kFrameColour = 0x404080; // RGB 80 40 40
constexpr QRgb kFrameRgb = qRgb(0x80, 0x40, 0x40);
constexpr std::int32_t kPictureId = 77;

// A 40 x 30 picture in four flat quadrants: red, green on top, blue, yellow below.
QImage quadrants(int w = 40, int h = 30) {
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kYellow));
    return image;
}

DataStream bmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

struct Scene {
    ItemList doc;
    QImage canvasImage{200, 160, QImage::Format_RGB32};
    RenderView view;
    itemRec_t* source = nullptr;

    explicit Scene(const QImage& picture = quadrants()) {
        testdocs::ensureGuiApplication();
        testdocs::addHeader(doc);
        canvasImage.fill(kBackground);
        view.document = &doc;
        source = createItem(doc, ikPicture);
        source->body.subState = subPicture;
        source->body.historyState = 0;
        source->body.clipShape = pfBitmap;
        source->body.pictureId = kPictureId;
        source->stream = bmpBytes(picture);
        doc.invalidateCaches();
    }

    // A rectangular clip of source pixels `src` placed with its corners at p1, p2.
    itemRec_t& clip(QRect src, Point p1, Point p2) {
        itemRec_t& item = *createItem(doc, ikClip);
        item.body.clipShape = clipRectangular;
        item.body.pictureId = kPictureId;
        item.body.srcX1 = src.left();
        item.body.srcY1 = src.top();
        item.body.srcX2 = src.left() + src.width();
        item.body.srcY2 = src.top() + src.height();
        item.body.x1 = p1.x;
        item.body.y1 = p1.y;
        item.body.x2 = p2.x;
        item.body.y2 = p2.y;
        updateBoxFromCorners(item);
        return item;
    }
    // The whole picture at its own size with its top-left corner at `at`.
    itemRec_t& whole(Point at, QSize size = {40, 30}) {
        itemRec_t& item = clip(QRect(QPoint(0, 0), size), at, {at.x + size.width(), at.y + size.height()});
        item.body.clipShape = clipWhole;
        return item;
    }
    // A round clip: source centre and radius, canvas centre and radius.
    itemRec_t& round(Point sourceCentre, int sourceRadius, Point centre, int radius) {
        itemRec_t& item = *createItem(doc, ikClip);
        item.body.clipShape = clipRound;
        item.body.pictureId = kPictureId;
        item.body.srcX1 = sourceCentre.x;
        item.body.srcY1 = sourceCentre.y;
        item.body.srcX2 = sourceCentre.x + sourceRadius;
        item.body.srcY2 = sourceCentre.y;
        item.body.x1 = centre.x;
        item.body.y1 = centre.y;
        item.body.x2 = centre.x + radius;
        item.body.y2 = centre.y;
        updateBoxFromCorners(item);
        return item;
    }

    void paint(const itemRec_t& item, bool show3D = true) {
        Canvas canvas(canvasImage);
        PaintPicture(canvas, view, item, show3D);
    }
    QRgb at(int x, int y) const { return canvasImage.pixel(x, y) | 0xFF000000u; }
    bool untouched() const {
        for (int y = 0; y < canvasImage.height(); ++y)
            for (int x = 0; x < canvasImage.width(); ++x)
                if (at(x, y) != kBackground)
                    return false;
        return true;
    }
    // The colours at the centres of the four quadrants of a 40 x 30 picture placed at `corner`.
    std::vector<QRgb> quadrantColours(Point corner) const {
        return {at(corner.x + 10, corner.y + 7), at(corner.x + 30, corner.y + 7),
                at(corner.x + 10, corner.y + 22), at(corner.x + 30, corner.y + 22)};
    }
};

TEST(PaintPicture, WholePictureFillsExactlyItsPlace) {
    Scene scene;
    itemRec_t& item = scene.whole({20, 30});
    scene.paint(item);
    EXPECT_EQ(scene.quadrantColours({20, 30}), (std::vector<QRgb>{kRed, kGreen, kBlue, kYellow}));
    // Its corners are on the canvas, the pixels beside them are not touched.
    EXPECT_EQ(scene.at(20, 30), kRed);
    EXPECT_EQ(scene.at(59, 59), kYellow);
    EXPECT_EQ(scene.at(19, 30), kBackground);
    EXPECT_EQ(scene.at(60, 59), kBackground);
    EXPECT_EQ(scene.at(59, 60), kBackground);
}

TEST(PaintPicture, ScalesAndBaseOrientationMirrorFlipAndTurn) {
    struct Case {
        const char* name;
        double scaleX, scaleY;
        std::int32_t flipX, flipY, quarterTurn;
        std::vector<QRgb> expected; // top-left, top-right, bottom-left, bottom-right
    } cases[] = {
        {"plain", 1, 1, 1, 1, 0, {kRed, kGreen, kBlue, kYellow}},
        {"mirrored by the scale", -1, 1, 1, 1, 0, {kGreen, kRed, kYellow, kBlue}},
        {"flipped by the scale", 1, -1, 1, 1, 0, {kBlue, kYellow, kRed, kGreen}},
        {"both scales negative", -1, -1, 1, 1, 0, {kYellow, kBlue, kGreen, kRed}},
        {"half turn", 1, 1, 1, 1, 180, {kYellow, kBlue, kGreen, kRed}},
        {"base mirror", 1, 1, -1, 1, 0, {kGreen, kRed, kYellow, kBlue}},
        {"half turn and base mirror", 1, 1, -1, 1, 180, {kBlue, kYellow, kRed, kGreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        itemRec_t& item = scene.whole({20, 30});
        item.body.scaleX = c.scaleX;
        item.body.scaleY = c.scaleY;
        item.body.flipX = c.flipX;
        item.body.flipY = c.flipY;
        item.body.quarterTurn = c.quarterTurn;
        scene.paint(item);
        EXPECT_EQ(scene.quadrantColours({20, 30}), c.expected);
    }

    // Both scales negative is exactly the half turn, pixel for pixel.
    Scene negative, turned;
    itemRec_t& a = negative.whole({20, 30});
    a.body.scaleX = a.body.scaleY = -1;
    negative.paint(a);
    itemRec_t& b = turned.whole({20, 30});
    b.body.quarterTurn = 180;
    turned.paint(b);
    EXPECT_EQ(negative.canvasImage, turned.canvasImage);
}

TEST(PaintPicture, QuarterTurnSwapsTheSidesAndDropsAnOddColumn) {
    // 41 x 30: the odd last column goes before the turn, leaving a 30 x 40 picture.
    Scene scene(quadrants(41, 30));
    itemRec_t& item = scene.whole({20, 30}, {30, 40});
    item.body.quarterTurn = 90;
    scene.paint(item);
    // Turned a quarter counter-clockwise: the right half comes to the top.
    EXPECT_EQ(scene.at(27, 37), kGreen);
    EXPECT_EQ(scene.at(42, 37), kYellow);
    EXPECT_EQ(scene.at(27, 62), kRed);
    EXPECT_EQ(scene.at(42, 62), kBlue);
}

TEST(PaintPicture, ClipOfAPartScaledToItsPlace) {
    Scene scene;
    // The green quadrant alone, doubled.
    itemRec_t& item = scene.clip(QRect(20, 0, 20, 15), {10, 10}, {50, 40});
    scene.paint(item);
    for (const QPoint p : {QPoint(10, 10), QPoint(30, 25), QPoint(49, 39)})
        EXPECT_EQ(scene.at(p.x(), p.y()), kGreen) << p.x() << "," << p.y();
    EXPECT_EQ(scene.at(50, 25), kBackground);
}

TEST(PaintPicture, RoundClipShowsWhiteWherePictureEndsAndKeepsTheCanvasOutside) {
    Scene scene;
    // Centred on the red quadrant's corner area, reaching 12 source pixels: above and left of the
    // picture lies nothing.
    itemRec_t& item = scene.round({5, 5}, 12, {80, 80}, 24);
    scene.paint(item);
    EXPECT_EQ(scene.at(80, 80), kRed);        // the centre
    EXPECT_EQ(scene.at(80, 60), kWhite);      // inside the circle, above the picture
    EXPECT_EQ(scene.at(60, 80), kWhite);      // inside the circle, left of the picture
    EXPECT_EQ(scene.at(58, 58), kBackground); // outside the circle, in its square's corner
    EXPECT_EQ(scene.at(102, 102), kBackground);
    EXPECT_EQ(scene.at(80, 105), kBackground); // below the circle
}

bool uniformBorder(const Scene& scene, QRect outer, int t, QRgb colour) {
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x) {
            const bool border = x < outer.left() + t || x > outer.right() - t || y < outer.top() + t ||
                                y > outer.bottom() - t;
            if (border && scene.at(x, y) != colour)
                return false;
        }
    return true;
}

TEST(PaintPicture, FrameIsBevelledOnlyFromFourPixelsWithDepthAndEffectsShown) {
    struct Case {
        const char* name;
        int pixels;
        std::uint8_t surface;
        bool show3D;
        bool bevelled;
    } cases[] = {
        {"3 pixels with depth", 3, 40, true, false},       {"4 pixels with depth", 4, 40, true, true},
        {"4 pixels, effects hidden", 4, 40, false, false}, {"4 pixels without depth", 4, 0, true, false},
        {"6 pixels with depth", 6, 40, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        itemRec_t& item = scene.whole({30, 30});
        item.body.framed = 1;
        item.body.lineWidth = c.pixels * kMmPerInch / 96.0;
        item.body.lineColor = kFrameColour;
        item.body.surface = c.surface;
        scene.paint(item, c.show3D);
        const int t = c.pixels;
        const QRect outer(30 - t, 30 - t, 40 + 2 * t, 30 + 2 * t);
        EXPECT_EQ(uniformBorder(scene, outer, t, kFrameRgb), !c.bevelled);
        // The frame ends where it should and the picture keeps its place inside it.
        EXPECT_EQ(scene.at(outer.left() - 1, 45), kBackground);
        EXPECT_NE(scene.at(outer.left(), 45), kBackground);
        EXPECT_EQ(scene.at(outer.right() + 1, 45), kBackground);
        EXPECT_EQ(scene.quadrantColours({30, 30}), (std::vector<QRgb>{kRed, kGreen, kBlue, kYellow}));
    }
}

TEST(PaintPicture, FlatRoundFrameRingsTheCircle) {
    Scene scene;
    itemRec_t& item = scene.round({20, 15}, 10, {80, 80}, 20);
    item.body.framed = 1;
    item.body.lineWidth = 4 * kMmPerInch / 96.0;
    item.body.lineColor = kFrameColour;
    scene.paint(item);
    for (const QPoint p : {QPoint(80, 58), QPoint(102, 80), QPoint(80, 101), QPoint(58, 80)})
        EXPECT_EQ(scene.at(p.x(), p.y()), kFrameRgb) << p.x() << "," << p.y();
    EXPECT_EQ(scene.at(80, 53), kBackground);
    EXPECT_EQ(scene.at(75, 75), kRed);
}

// A radius in hundredths of a millimetre that makes `pixels` at zoom 1 on the 96-dpi test screen.
std::int32_t cornerRadiusOf(double pixels) {
    return std::int32_t(std::lround(pixels * kMmPerInch / 96.0 * 100));
}

// Rounded corners put back the canvas beyond them and keep the picture inside; a frame follows them,
// its colour over the picture's corners. Unturned, turned, and too large to hold (drawn in parts).
TEST(PaintPicture, RoundedCornersKeepTheCanvasBeyondThemAndTheFrameFollowsThem) {
    struct Case {
        const char* name;
        double radiusPixels;
        int framePixels;
        double rotation;
        std::vector<std::pair<QPoint, QRgb>> expected;
    } cases[] = {
        // The 40 x 30 picture at (30, 30); its corner arcs centred 10 pixels in, its sides straight
        // between them.
        {"square", 0, 0, 0.0, {{{30, 30}, kRed}, {{69, 59}, kYellow}}},
        {"rounded",
         10,
         0,
         0.0,
         {{{30, 30}, kBackground},
          {{32, 32}, kBackground},
          {{34, 34}, kRed},
          {{69, 59}, kBackground},
          {{66, 56}, kYellow},
          {{30, 47}, kBlue},
          {{55, 30}, kGreen}}},
        // The frame reaches 4 pixels out; outside it is rounded by 14 pixels.
        {"rounded with a frame",
         10,
         4,
         0.0,
         {{{26, 26}, kBackground},
          {{27, 27}, kBackground},
          {{30, 30}, kFrameRgb},
          {{32, 32}, kFrameRgb},
          {{34, 34}, kRed},
          {{45, 26}, kFrameRgb},
          {{55, 30}, kGreen}}},
        // A quarter turn: 30 wide and 40 high about (50, 45), from (35, 25) to (65, 65).
        {"turned, square", 0, 0, std::numbers::pi / 2, {{{36, 26}, kGreen}, {{64, 64}, kBlue}}},
        {"turned, rounded",
         10,
         0,
         std::numbers::pi / 2,
         {{{36, 26}, kBackground}, {{64, 64}, kBackground}, {{40, 31}, kGreen}, {{58, 38}, kYellow}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        itemRec_t& item = scene.whole({30, 30});
        item.body.cornerRadius = cornerRadiusOf(c.radiusPixels);
        item.body.rotation = c.rotation;
        if (c.framePixels > 0) {
            item.body.framed = 1;
            item.body.lineWidth = c.framePixels * kMmPerInch / 96.0;
            item.body.lineColor = kFrameColour;
        }
        scene.paint(item);
        for (const auto& [point, colour] : c.expected)
            EXPECT_EQ(scene.at(point.x(), point.y()), colour) << point.x() << "," << point.y();
        // A round clip has no corners to round.
        item.body.clipShape = clipRound;
        EXPECT_EQ(cornerRadiusPixels(scene.view, item.body), 0.0);
    }
}

// The painter puts the canvas back one corner at a time; where a large radius makes the corners' areas
// meet, each pixel must still be blended once, as one pass over the whole picture blends it.
TEST(RoundedCorners, CornerByCornerEqualsAllAtOnceWhereTheCornersMeet) {
    for (const double rotation : {0.0, 0.4}) {
        SCOPED_TRACE(rotation);
        const RoundedBox box = roundedBox(QPointF(3.5, 2.0), QSizeF(40, 30), 100.0, rotation);
        QImage drawn(48, 36, QImage::Format_RGB888), under(48, 36, QImage::Format_RGB888);
        drawn.fill(kRed);
        under.fill(kBlue);
        QImage whole = drawn;
        keepInsideRoundedBox(whole, under, box, QPoint());
        QImage byCorners = drawn;
        for (int corner = 0; corner < 4; ++corner)
            keepInsideRoundedBox(byCorners, under, box, QPoint(), corner);
        EXPECT_EQ(byCorners, whole);
        EXPECT_EQ(whole.pixel(23, 17) | 0xFF000000u, kRed) << "the middle stays";
        EXPECT_EQ(whole.pixel(4, 3) | 0xFF000000u, kBlue) << "the corner is the canvas again";
    }
}

TEST(PaintPicture, RoundedCornersOfAPictureTooLargeToHoldAreDrawnInItsVisiblePart) {
    // As in the test below: 12000 x 9000 pixels with a 60-pixel frame, its bottom right corner shown;
    // a radius of 0.1 mm is 22.7 pixels at zoom 60, so the frame's outside is rounded by 82.7.
    for (const std::int32_t radius : {0, 10}) {
        SCOPED_TRACE(radius);
        Scene scene;
        itemRec_t& item = scene.clip(QRect(0, 0, 40, 30), {0, 0}, {200, 150});
        item.body.framed = 1;
        item.body.lineWidth = 0.1;
        item.body.lineColor = kFrameColour;
        item.body.cornerRadius = radius;
        scene.view.zoom = 60;
        scene.view.origin = {11950, 8950};
        scene.paint(item);
        EXPECT_EQ(scene.at(40, 40), kYellow);
        EXPECT_EQ(scene.at(49, 49), radius ? kFrameRgb : kYellow);
        EXPECT_EQ(scene.at(109, 109), radius ? kBackground : kFrameRgb);
        EXPECT_EQ(scene.at(109, 20), kFrameRgb);
    }
}

TEST(PaintPicture, OddSizedPictureLosesItsLastColumnAndRowBeforeRotation) {
    // An all but zero turn keeps every pixel in place, so only the dropped column and row differ.
    for (const double rotation : {0.0, 1e-9}) {
        SCOPED_TRACE(rotation);
        Scene scene;
        itemRec_t& item = scene.clip(QRect(0, 0, 40, 30), {20, 30}, {61, 61}); // 41 x 31
        item.body.rotation = rotation;
        scene.paint(item);
        const bool kept = rotation == 0.0;
        EXPECT_EQ(scene.at(60, 40) != kBackground, kept);
        EXPECT_EQ(scene.at(30, 60) != kBackground, kept);
        EXPECT_NE(scene.at(59, 59), kBackground);
        EXPECT_EQ(scene.at(20, 30), kRed);
    }
}

TEST(PaintPicture, RotationTurnsAboutTheCentreInsideItsBox) {
    Scene scene;
    itemRec_t& item = scene.whole({60, 60});
    item.body.rotation = std::numbers::pi / 2;
    scene.paint(item);
    // A quarter turn counter-clockwise about (80, 75): 30 wide and 40 high, the right half on top.
    EXPECT_EQ(scene.at(72, 63), kGreen);
    EXPECT_EQ(scene.at(87, 63), kYellow);
    EXPECT_EQ(scene.at(72, 88), kRed);
    EXPECT_EQ(scene.at(87, 88), kBlue);
    EXPECT_EQ(scene.at(62, 75), kBackground); // the picture's old left end
    EXPECT_EQ(scene.at(80, 53), kBackground); // above the turned box
}

// Through the standard painters, shadow included: the picture's own lightness adjusts its colours
// (0 leaves them), and a shadow of lightness 0 is no shadow at all, while the picture still paints.
TEST(PaintPicture, LightnessAndShadowLightnessThroughThePipeline) {
    struct Case {
        std::int32_t lightness;
        std::uint8_t shadowLightness;
        QRgb topLeft;
        bool shadowBeside;
    } cases[] = {
        {0, 0, kRed, false},
        {-100, 0, qRgb(155, 0, 0), false},
        {60, 0, qRgb(255, 60, 60), false},
        {0, 100, kRed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lightness << " " << int(c.shadowLightness));
        Scene scene;
        itemRec_t& item = scene.whole({20, 30});
        item.body.lightness = c.lightness;
        item.body.shadowElevation = 30; // 4 pixels down and right
        item.body.shadowFade = 0;
        item.body.shadowLightness = c.shadowLightness;
        CanvasTile tile{scene.canvasImage, {}};
        PaintPipeline pipeline(tile, scene.view, standardPaintHooks());
        pipeline.PaintItem(item);
        EXPECT_EQ(tile.image.pixel(30, 37) | 0xFF000000u, c.topLeft);
        EXPECT_EQ(tile.image.pixel(19, 37) | 0xFF000000u, kBackground);
        EXPECT_EQ((tile.image.pixel(62, 50) | 0xFF000000u) != kBackground, c.shadowBeside);
    }
}

TEST(PaintPicture, NothingDrawnForMissingOrBadPicturesOrTinyPlaces) {
    struct Case {
        const char* name;
        void (*spoil)(Scene&, itemRec_t&);
    } cases[] = {
        {"no source", [](Scene&, itemRec_t& item) { item.body.pictureId = 5; }},
        {"undecodable stream",
         [](Scene& s, itemRec_t&) {
             s.source->stream =
                 std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'B', 'M', 1});
         }},
        {"unknown format", [](Scene& s, itemRec_t&) { s.source->body.clipShape = 9; }},
        {"two pixels wide", [](Scene&, itemRec_t& item) { item.body.x2 = item.body.x1 + 2; }},
        {"crop of two pixels", [](Scene&, itemRec_t& item) { item.body.srcX2 = item.body.srcX1 + 2; }},
        {"crop outside the picture",
         [](Scene&, itemRec_t& item) { item.body.srcX1 = 500, item.body.srcX2 = 600; }},
        {"huge place", [](Scene&, itemRec_t& item) { item.body.x2 = 2000000000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        itemRec_t& item = scene.whole({20, 30});
        c.spoil(scene, item);
        scene.paint(item);
        EXPECT_TRUE(scene.untouched());
        EXPECT_FALSE(hasPictureCache(item));
    }
}

TEST(PaintPicture, PictureTooLargeToHoldDrawsTheVisiblePartUncached) {
    // 200 x 150 units at zoom 60 make 12000 x 9000 pixels (with a 60-pixel frame): more than a bitmap
    // may hold, so only what meets the canvas is scaled.
    struct Case {
        const char* name;
        double scaleX;
        QPoint origin;
        std::vector<std::pair<QPoint, QRgb>> expected;
    } cases[] = {
        {"top left", 1, {2000, 1500}, {{{0, 0}, kRed}, {{199, 159}, kRed}}},
        {"top left, mirrored", -1, {2000, 1500}, {{{0, 0}, kGreen}, {{199, 159}, kGreen}}},
        {"top right, mirrored", -1, {9000, 1500}, {{{0, 0}, kRed}}},
        {"bottom right corner and frame",
         1,
         {11950, 8950},
         {{{40, 40}, kYellow},
          {{49, 49}, kYellow},
          {{50, 40}, kFrameRgb},
          {{109, 109}, kFrameRgb},
          {{110, 110}, kBackground}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        itemRec_t& item = scene.clip(QRect(0, 0, 40, 30), {0, 0}, {200, 150});
        item.body.scaleX = c.scaleX;
        item.body.framed = 1;
        item.body.lineWidth = 0.1; // 60 pixels: the zoom at the least
        item.body.lineColor = kFrameColour;
        scene.view.zoom = 60;
        scene.view.origin = c.origin;
        scene.paint(item);
        for (const auto& [point, colour] : c.expected)
            EXPECT_EQ(scene.at(point.x(), point.y()), colour) << point.x() << "," << point.y();
        EXPECT_FALSE(hasPictureCache(item));
    }
}

TEST(PictureCache, KeptInThePrivateListAndUsedWithoutDecodingAgain) {
    Scene scene;
    itemRec_t& item = scene.whole({20, 30});
    item.body.rotation = 0.3;
    scene.paint(item);
    ASSERT_TRUE(hasPictureCache(item));
    EXPECT_EQ(pictureCacheSize(item), QSize(40, 30));
    std::multiset<std::int32_t> kinds;
    for (const itemRec_t& record : item.privateList) {
        kinds.insert(record.body.kind);
        ASSERT_TRUE(record.stream);
        QImage decoded;
        decoded.loadFromData(record.stream->data(), int(record.stream->size()), "BMP");
        EXPECT_EQ(decoded.size(), QSize(40, 30));
        // Offsets of the turned box and its size.
        const QSize box = rotatedBoxSize({40, 30}, 0.3);
        EXPECT_EQ(record.body.x2, box.width());
        EXPECT_EQ(record.body.x1, (box.width() - 40) / 2);
    }
    EXPECT_EQ(kinds, (std::multiset<std::int32_t>{ikClipFrame, ikClipCache}));
    const QImage first = scene.canvasImage;

    // Without its picture source the item still paints, from its cache, onto the current background.
    scene.source->stream.reset();
    scene.canvasImage.fill(kBackground);
    scene.paint(item);
    EXPECT_EQ(scene.canvasImage, first);
    scene.canvasImage.fill(qRgb(0, 0, 0));
    scene.paint(item);
    EXPECT_EQ(scene.at(20, 30), qRgb(0, 0, 0)); // a corner of the box outside the turned picture
    EXPECT_EQ(scene.at(40, 45), first.pixel(40, 45) | 0xFF000000u);
}

TEST(PictureCache, DroppedWhenWhatItWasMadeFromChanges) {
    struct Case {
        const char* name;
        void (*change)(Scene&, itemRec_t&, bool& show3D);
    } cases[] = {
        {"zoom", [](Scene& s, itemRec_t&, bool&) { s.view.zoom = 1.5; }},
        {"3-D effects switched", [](Scene&, itemRec_t&, bool& show3D) { show3D = false; }},
        {"lightness", [](Scene&, itemRec_t& item, bool&) { item.body.lightness = 20; }},
        {"mirror", [](Scene&, itemRec_t& item, bool&) { item.body.scaleX = -1; }},
        {"size", [](Scene&, itemRec_t& item, bool&) { item.body.x2 += 10; }},
        {"frame colour", [](Scene&, itemRec_t& item, bool&) { item.body.lineColor = 0x00FF00; }},
        {"too small to draw", [](Scene&, itemRec_t& item, bool&) { item.body.x2 = item.body.x1 + 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        itemRec_t& item = scene.whole({20, 30});
        item.body.framed = 1;
        item.body.lineWidth = 2.0; // 8 pixels: bevelled while 3-D effects are shown
        item.body.surface = 50;
        bool show3D = true;
        scene.paint(item, show3D);
        ASSERT_TRUE(hasPictureCache(item));
        // With the picture gone, a rebuild finds nothing to draw: the stale cache must not be shown.
        scene.source->stream.reset();
        c.change(scene, item, show3D);
        scene.canvasImage.fill(kBackground);
        scene.paint(item, show3D);
        EXPECT_FALSE(hasPictureCache(item));
        EXPECT_TRUE(item.privateList.empty());
        EXPECT_TRUE(scene.untouched());
    }
}

TEST(PictureCache, FullRepaintsKeepItUntilTheDocumentsZoomChanges) {
    Scene scene;
    itemRec_t& item = scene.whole({20, 30});
    CanvasTile tile{scene.canvasImage, {}};
    PaintPipeline pipeline(tile, scene.view, standardPaintHooks());
    pipeline.RepaintAll(false);
    pipeline.RepaintAll(false);
    EXPECT_TRUE(hasPictureCache(item));
    EXPECT_EQ(tile.image.pixel(30, 37) | 0xFF000000u, kRed);

    // The window changes the header's zoom, then lets the hook release what was made for the old one.
    scene.doc.header()->header.zoom = 2.0;
    pipeline.hooks().releaseViewCaches(scene.doc);
    EXPECT_FALSE(hasPictureCache(item));
    EXPECT_TRUE(item.privateList.empty());
}

TEST(PictureCache, OutputBitmapsNeitherReadNorWriteIt) {
    Scene scene;
    itemRec_t& item = scene.whole({20, 30});
    scene.view.output = true;
    scene.paint(item);
    EXPECT_FALSE(hasPictureCache(item));
    EXPECT_EQ(scene.at(30, 37), kRed);

    scene.view.output = false;
    scene.paint(item);
    ASSERT_TRUE(hasPictureCache(item));
    releasePictureCaches(scene.doc);
    EXPECT_FALSE(hasPictureCache(item));
    EXPECT_TRUE(item.privateList.empty());
}

} // namespace
} // namespace kelmora
