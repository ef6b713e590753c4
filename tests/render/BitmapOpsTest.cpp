// The pixel operations of the picture painter: nearest-pixel rotation, mirror and flip, the colour
// adjustments with their truncating arithmetic, and the round mask.

#include "render/BitmapOps.h"

#include "support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>

#include <climits>
#include <numbers>

namespace kelmora {
namespace {

// Every pixel a different colour, so any misplaced pixel shows.
QImage numbered(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(10 * x, 10 * y, 100 + x + y));
    return image;
}

QImage filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

TEST(RotateBitmap, QuarterTurnsMoveEveryPixelCounterClockwise) {
    const QImage source = numbered(6, 4);
    struct Case {
        int degrees;
        int qtDegrees; // the same turn as QTransform draws it (clockwise positive on the screen)
    } cases[] = {{90, -90}, {180, 180}, {270, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const QImage expected = source.transformed(QTransform().rotate(c.qtDegrees));
        QImage target = filled(expected.width(), expected.height(), qRgb(1, 2, 3));
        RotateBitmap(source, target, c.degrees * std::numbers::pi / 180.0);
        EXPECT_EQ(target, expected.convertToFormat(QImage::Format_RGB888));
    }
}

TEST(RotateBitmap, TargetKeepsItsPixelsWhereNoSourcePixelLands) {
    const QImage source = filled(6, 6, qRgb(255, 0, 0));
    QImage target = filled(12, 12, qRgb(0, 0, 255));
    RotateBitmap(source, target, std::numbers::pi / 4);
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(11, 11), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(6, 6), qRgb(255, 0, 0));
    // The turned square's corners reach about 4.2 pixels from the centre along the axes.
    EXPECT_EQ(target.pixel(6, 2), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(2, 2), qRgb(0, 0, 255));
}

TEST(MirrorFlip, SignsReverseRowsColumnsOrBoth) {
    const QImage source = numbered(5, 3);
    struct Case {
        int horizontal, vertical;
        bool mirrorX, mirrorY;
    } cases[] = {{1, 1, false, false}, {-1, 1, true, false}, {1, -1, false, true}, {-1, -1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << " " << c.vertical);
        QImage image = source;
        MirrorFlip(image, c.horizontal, c.vertical);
        EXPECT_EQ(image, source.mirrored(c.mirrorX, c.mirrorY));
    }
}

TEST(AdjustColours, EachStepTruncatesAndClampsInOrder) {
    struct Case {
        const char* name;
        int saturation, contrast, lightness;
        QRgb expected;
    } cases[] = {
        {"unchanged", 0, 0, 0, qRgb(200, 100, 50)},
        // Grey (200 + 50) >> 1 = 125: 64 x 75 / 128 = 37.5 -> 37, 64 x -25 / 128 = -12.5 -> -12.
        {"saturation", 64, 0, 0, qRgb(237, 88, 13)},
        // 100 x 72 / 256 = 28.1, 100 x -28 / 256 = -10.9 -> -10, 100 x -78 / 256 = -30.5 -> -30.
        {"contrast", 0, 100, 0, qRgb(228, 90, 20)},
        {"lightness", 0, 0, -60, qRgb(140, 40, 0)},
        // Clamped after every step: contrast gives (279, 73, -31) -> (255, 73, 0), then + 10.
        {"all three", 64, 100, 10, qRgb(255, 83, 10)},
        // Damaged values do not overflow: every channel away from the grey goes to its limit.
        {"extreme saturation", INT_MAX, 0, 0, qRgb(255, 0, 0)},
        {"extreme contrast", 0, INT_MIN, 0, qRgb(0, 255, 255)},
        {"extreme lightness", 0, 0, INT_MIN, qRgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = filled(3, 2, qRgb(200, 100, 50));
        AdjustColours(image, c.saturation, c.contrast, c.lightness);
        EXPECT_EQ(image.pixel(2, 1), c.expected);
    }
}

TEST(RoundMask, CopiesOnlyTheInscribedEllipse) {
    testdocs::ensureGuiApplication();
    const QImage source = filled(20, 12, qRgb(255, 0, 0));
    QImage target = filled(24, 16, qRgb(0, 0, 255));
    RoundMask(source, target);
    EXPECT_EQ(target.pixel(10, 6), qRgb(255, 0, 0)); // centre
    EXPECT_EQ(target.pixel(0, 6), qRgb(255, 0, 0));  // left end of the horizontal axis
    EXPECT_EQ(target.pixel(10, 0), qRgb(255, 0, 0)); // top end of the vertical axis
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 255));  // corners stay
    EXPECT_EQ(target.pixel(19, 11), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(21, 6), qRgb(0, 0, 255)); // beyond the source
    // Each row is one run, symmetric about the centre.
    for (int y = 0; y < 12; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < 20; ++x)
            if (target.pixel(x, y) == qRgb(255, 0, 0)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        EXPECT_EQ(first, 19 - last) << "row " << y;
    }
}

} // namespace
} // namespace kelmora
