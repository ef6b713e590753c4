/*
 * Checks Geometry's numeric helpers against fixed cases. Rounding and truncation clamp to int32
 * and map NaN to 0, and angles are measured with the screen's y axis pointing down. Distances use
 * single-precision squares, and the other cases cover polar offsets, steps, projections, screen
 * and document conversions, pen widths, rectangle tests, unit scales and length texts.
 */
#include "core/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelmora;

TEST(Geometry, RoundHalfEvenAndTruncate) {
    struct Case {
        double x;
        std::int32_t rounded, truncated;
    };
    // Ties go to the even neighbour (2.5 to 2, 3.5 to 4), truncate drops the fraction toward zero,
    // values beyond int32 saturate, and NaN gives 0.
    const Case cases[] = {{2.5, 2, 2},
                          {3.5, 4, 3},
                          {-2.5, -2, -2},
                          {-3.5, -4, -3},
                          {0.49, 0, 0},
                          {-0.51, -1, 0},
                          {1e12, INT32_MAX, INT32_MAX},
                          {-1e12, INT32_MIN, INT32_MIN},
                          {std::nan(""), 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(c.x), c.rounded) << c.x;
        EXPECT_EQ(truncate(c.x), c.truncated) << c.x;
    }
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::infinity()), INT32_MAX);
}

TEST(Geometry, AngleOfFollowsTheScreenUpwards) {
    struct Case {
        Point p1, p2;
        double angle;
    };
    // Screen y grows downward, so (0,-10) is straight up at pi/2 and (10,10) is down-right at
    // 7pi/4; coincident points give 0.
    const Case cases[] = {
        {{0, 0}, {10, 0}, 0},           {{0, 0}, {-10, 0}, kPi},         {{0, 0}, {0, -10}, kPi / 2},
        {{0, 0}, {0, 10}, 3 * kPi / 2}, {{0, 0}, {10, 10}, 7 * kPi / 4}, {{0, 0}, {0, 0}, 0},
        {{5, 5}, {4, 4}, 3 * kPi / 4}};
    for (const Case& c : cases)
        EXPECT_NEAR(angleOf(c.p1, c.p2), c.angle, 1e-12) << c.p2.x << "," << c.p2.y;
}

TEST(Geometry, DistanceUsesSinglePrecisionSquares) {
    EXPECT_DOUBLE_EQ(distance({0, 0}, {3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(distance({0, 0}, {4096, 4096}), std::sqrt(2.0 * 4096 * 4096));
    // 5000^2 + 1 is not representable in single precision; the square loses the odd bit.
    const float big = 5001.0f;
    // 5001 squared is 25,010,001, which needs more bits than a float's 24-bit significand, so the
    // expected value is built from the float square too.
    EXPECT_DOUBLE_EQ(distance({0, 0}, {5001, 0}), std::sqrt(double(big * big)));
}

TEST(Geometry, PolarOffsetStepAndProjection) {
    // Angle pi/2 points up, so 10 above (10,10) is (10,0).
    EXPECT_EQ(polarOffset({10, 10}, 10, kPi / 2), (Point{10, 0}));
    EXPECT_EQ(polarOffset({10, 10}, 10, kPi), (Point{0, 10}));

    const StepResult step = stepToward({0, 0}, 5, 0, {0, 0}, {20, 0});
    EXPECT_FALSE(step.reached);
    EXPECT_DOUBLE_EQ(step.point.x, 5.0);
    // From 18, a step of 5 ends at 19 rather than 23, and reached is set.
    const StepResult past = stepToward({18, 0}, 5, 0, {19, 0}, {20, 0});
    EXPECT_TRUE(past.reached);
    EXPECT_DOUBLE_EQ(past.point.x, 19.0);

    struct Case {
        Point p1, p2, q, foot;
        bool inside;
    };
    // The foot lies on the line through p1 and p2 and inside says whether it falls between them;
    // for (50,40) against (10,0) to (11,100) the foot's x is about 10.4, given as 10.
    const Case cases[] = {
        {{0, 0}, {100, 0}, {50, 30}, {50, 0}, true},    // horizontal
        {{0, 0}, {100, 0}, {150, 30}, {150, 0}, false}, // beyond the end
        {{10, 0}, {11, 100}, {50, 40}, {10, 40}, true}, // nearly vertical
        {{0, 0}, {100, 100}, {100, 0}, {50, 50}, true}, // diagonal
        {{0, 0}, {100, 100}, {300, 0}, {150, 150}, false},
    };
    for (const Case& c : cases) {
        const Projection p = projectOnLine(c.p1, c.p2, c.q);
        EXPECT_EQ(p.foot, c.foot) << c.q.x << "," << c.q.y;
        EXPECT_EQ(p.inside, c.inside) << c.q.x << "," << c.q.y;
    }
}

TEST(Geometry, ScreenConversionsAndPens) {
    EXPECT_EQ(toScreen(1.5, 11, 4), 12);  // 16.5 ties to 16
    EXPECT_EQ(toDocument(2.0, 15, 0), 8); // 7.5 ties to 8
    EXPECT_EQ(toDocument(2.0, 13, 0), 6); // 6.5 ties to 6
    const ScreenResolution screen;
    EXPECT_EQ(penWidthPixels(1.0, 0.0, screen), 1);
    EXPECT_EQ(penWidthPixels(2.0, 0.1, screen), 2);
    EXPECT_EQ(penWidthPixels(1.0, 1.0, screen), 4); // 3.78 px per mm
}

TEST(Geometry, Rectangles) {
    const Rect a{0, 0, 10, 10};
    // Edges count as inside, so rectangles sharing an edge touch and the corner (10,10) is
    // contained.
    EXPECT_TRUE(rectsTouch(a, {10, 0, 20, 10})); // shares an edge
    EXPECT_FALSE(rectsTouch(a, {11, 0, 20, 10}));
    EXPECT_TRUE(pointInRect({10, 10}, a));
    EXPECT_FALSE(pointInRect({11, 10}, a));
    // The half sizes are 7/2 = 3 and 5/2 = 2 in integer division, giving 7 to 13 by 8 to 12.
    EXPECT_EQ(centredRect({10, 10}, 7, 5), (Rect{7, 8, 13, 12}));
    EXPECT_EQ(centredRect({-10, 0}, 7, 7), (Rect{-13, -3, -7, 3}));
    // The tolerance lies between 0.00009 and 0.00011.
    EXPECT_TRUE(nearlyEqual(1.0, 1.00009));
    EXPECT_FALSE(nearlyEqual(1.0, 1.00011));
    // The bound is inclusive: 1.5 is exactly 0.5 from 1.
    EXPECT_TRUE(within(1.0, 1.5, 0.5));
}

TEST(Geometry, LengthTexts) {
    struct Case {
        std::int32_t units;
        double value;
        const char* text;
    };
    // Units 3 print inches with at most two decimals and the singular for 1, units 2 whole
    // millimetres and units 1 whole pixels. Both 0.125 to 0.12 and 2.5 pixels to 2 tie to even.
    // Zero, negative and tiny values such as 0.00001 print None, while 0.3 mm prints 0 mm.
    const Case cases[] = {
        {3, 1.0, "1 Inch"},       {3, 2.5, "2.5 Inches"}, {3, 2.0, "2 Inches"}, {3, 0.125, "0.12 Inches"},
        {2, 0.00001, "None"},     {2, 25.4, "25 mm"},     {2, 0.3, "0 mm"},     {1, 1.0, "1 Pixel"},
        {1, 640.0, "640 Pixels"}, {1, 2.5, "2 Pixels"},   {1, 0.0, "None"},     {3, -1.0, "None"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lengthText(c.units, c.value), c.text) << c.units << " " << c.value;
}

TEST(Geometry, UnitScales) {
    const ScreenResolution screen{120, 96};
    EXPECT_DOUBLE_EQ(unitScale(1, screen).x, 1.0);
    // Units 2 give dots per millimetre on each axis, units 3 dots per inch, and units 1 the
    // identity.
    EXPECT_DOUBLE_EQ(unitScale(2, screen).x, 120 / 25.4);
    EXPECT_DOUBLE_EQ(unitScale(2, screen).y, 96 / 25.4);
    EXPECT_DOUBLE_EQ(unitScale(3, screen).x, 120.0);
}
