// Resample: the integer arithmetic of every filter on small rows worked out by hand, and the vector
// paths against the plain per-pixel version on many sizes.

#include "render/Resample.h"

#include <gtest/gtest.h>

#include <QImage>

#include <random>
#include <vector>

namespace kelmora {
namespace {

// A picture whose every line (or every column, when `vertical`) carries `values` in all three
// channels, and two copies of it across the other direction so that direction stays unchanged.
QImage strip(const std::vector<int>& values, bool vertical) {
    const int n = int(values.size());
    QImage image(vertical ? 2 : n, vertical ? n : 2, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int v = values[std::size_t(vertical ? y : x)];
            image.setPixel(x, y, qRgb(v, v, v));
        }
    return image;
}

std::vector<int> readStrip(const QImage& image, bool vertical, int channel) {
    std::vector<int> values;
    const int n = vertical ? image.height() : image.width();
    for (int i = 0; i < n; ++i) {
        const uchar* px = image.constScanLine(vertical ? i : 0) + 3 * (vertical ? 0 : i);
        values.push_back(px[channel]);
    }
    return values;
}

struct HandCase {
    const char* name;
    ResampleFilter filter;
    std::vector<int> source;
    std::vector<int> expected;
};

// Each worked out with the integer rules: scale from (size - 1), weights round(f x 256) (x scale when
// shrinking), zero weights dropped, mirrored indices, truncating division by the weight sum, clamping.
const HandCase kHandCases[] = {
    // sx = (5 - 1) / (2 - 1) = 4, so both ends land exactly on the source pixels.
    {"TriangleTwoToFive", ResampleFilter::Triangle, {0, 200}, {0, 50, 100, 150, 200}},
    // sx = 0.5: weights 128 for x in (-0.5, 0.5] only, so each pixel takes the one before it; the
    // first one mirrors index -1 to 1.
    {"BoxShrinkIsOneSided", ResampleFilter::Box, {10, 20, 30, 40, 50}, {15, 25, 45}},
    // 255 x 128 / 256 = 127.5 truncates to 127.
    {"HermiteTruncates", ResampleFilter::Hermite, {0, 255}, {0, 127, 255}},
    // Weights 16 64 96 64 16 (x 0.5 x 256) reaching two pixels past each end.
    {"BellShrinkMirrorsBothEnds", ResampleFilter::Bell, {0, 100, 200}, {75, 156}},
    // Weights 43 171 43 sum to 257, and the division is by that sum, not by 256.
    {"BSplineDividesByWeightSum", ResampleFilter::BSpline, {0, 255}, {85, 132, 212}},
    // Weights 14 228 14 at the pixels and -9 137 137 -9 between them.
    {"MitchellUpscale", ResampleFilter::Mitchell, {0, 255}, {27, 118, 241}},
    // Negative lobes: -23 becomes 0 and 284 becomes 255.
    {"Lanczos3ClampsOvershoot", ResampleFilter::Lanczos3, {0, 0, 255, 255}, {0, 0, 0, 127, 255, 255, 255}},
    // A two-pixel source under a kernel reaching three pixels: indices mirrored past the far end
    // are held at the edge instead of being read out of bounds (weights 6 -35 156 156 -35 6).
    {"Lanczos3TinySource", ResampleFilter::Lanczos3, {0, 255}, {0, 92, 255}},
};

TEST(Resample, HandComputedRowsAndColumns) {
    for (const HandCase& c : kHandCases) {
        for (const bool vertical : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? " (column)" : " (row)"));
            const QImage source = strip(c.source, vertical);
            const int n = int(c.expected.size());
            QImage target(vertical ? 2 : n, vertical ? n : 2, QImage::Format_RGB888);
            target.fill(Qt::black);
            Resample(source, target, c.filter);
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_EQ(readStrip(target, vertical, channel), c.expected);
            QImage reference(target.size(), QImage::Format_RGB888);
            ResampleReference(source, reference, c.filter);
            EXPECT_EQ(reference, target);
        }
    }
}

TEST(Resample, LeavesTargetAloneForDegenerateSizesAndFormats) {
    QImage source(1, 10, QImage::Format_RGB888);
    source.fill(Qt::white);
    QImage target(8, 8, QImage::Format_RGB888);
    target.fill(Qt::red);
    const QImage before = target;
    Resample(source, target, ResampleFilter::Mitchell); // one-pixel-wide source
    EXPECT_EQ(target, before);

    QImage wide(10, 10, QImage::Format_RGB888);
    wide.fill(Qt::white);
    QImage line(8, 1, QImage::Format_RGB888);
    line.fill(Qt::red);
    const QImage lineBefore = line;
    Resample(wide, line, ResampleFilter::Mitchell); // one-pixel-high target
    EXPECT_EQ(line, lineBefore);

    QImage argb(8, 8, QImage::Format_ARGB32);
    argb.fill(Qt::red);
    const QImage argbBefore = argb;
    Resample(wide, argb, ResampleFilter::Mitchell);
    EXPECT_EQ(argb, argbBefore);
}

// One channel of a colour picture as a one-byte-per-pixel image.
QImage channelOf(const QImage& image, int channel) {
    QImage values(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            values.scanLine(y)[x] = image.constScanLine(y)[3 * x + channel];
    return values;
}

// The vector paths take interior columns in groups, pair rows and overlap the last chunk of a row;
// every size and filter must still give the plain arithmetic byte for byte. One-byte images (shadow
// masks) scale exactly as one channel of a colour picture.
TEST(Resample, VectorPathsEqualPlainArithmetic) {
    std::mt19937 random(7);
    const auto noise = [&](int w, int h) {
        QImage image(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < 3 * w; ++x)
                line[x] = uchar(random() % 256);
        }
        return image;
    };
    const ResampleFilter filters[] = {
        ResampleFilter::Box,     ResampleFilter::Triangle, ResampleFilter::Hermite, ResampleFilter::Bell,
        ResampleFilter::BSpline, ResampleFilter::Lanczos3, ResampleFilter::Mitchell};
    const QSize sizes[][2] = {{{2, 2}, {3, 3}},         {{5, 4}, {17, 9}},      {{6, 7}, {2, 2}},
                              {{37, 23}, {11, 5}},      {{64, 48}, {201, 150}}, {{301, 199}, {97, 61}},
                              {{300, 200}, {611, 409}}, {{1000, 3}, {7, 600}},  {{9, 400}, {333, 2}}};
    for (const ResampleFilter filter : filters) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message()
                         << "filter " << int(filter) << " " << size[0].width() << "x" << size[0].height()
                         << " -> " << size[1].width() << "x" << size[1].height());
            const QImage source = noise(size[0].width(), size[0].height());
            QImage fast(size[1], QImage::Format_RGB888);
            QImage plain(size[1], QImage::Format_RGB888);
            Resample(source, fast, filter);
            ResampleReference(source, plain, filter);
            ASSERT_EQ(fast, plain);

            const QImage blue = channelOf(source, 2);
            QImage fastGrey(size[1], QImage::Format_Grayscale8);
            QImage plainGrey(size[1], QImage::Format_Grayscale8);
            Resample(blue, fastGrey, filter);
            ResampleReference(blue, plainGrey, filter);
            ASSERT_EQ(fastGrey, plainGrey);
            ASSERT_EQ(fastGrey, channelOf(plain, 2));
        }
    }
}

// A region of a scaling is exactly that part of the whole scaling, at either end and in the middle,
// enlarging and shrinking.
TEST(Resample, RegionEqualsThatPartOfTheWholeScaling) {
    std::mt19937 random(11);
    QImage source(47, 31, QImage::Format_RGB888);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < 3 * source.width(); ++x)
            source.scanLine(y)[x] = uchar(random() % 256);
    struct Case {
        ResampleFilter filter;
        QSize full;
        QRect region;
    } cases[] = {
        {ResampleFilter::Mitchell, {301, 203}, {0, 0, 40, 30}},
        {ResampleFilter::Mitchell, {301, 203}, {250, 170, 51, 33}},
        {ResampleFilter::Lanczos3, {301, 203}, {120, 60, 7, 90}},
        {ResampleFilter::Triangle, {20, 9}, {3, 2, 16, 6}},
        {ResampleFilter::BSpline, {2000, 1500}, {1000, 700, 300, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.filter) << " region " << c.region.x() << "," << c.region.y());
        QImage whole(c.full, QImage::Format_RGB888);
        ResampleReference(source, whole, c.filter);
        QImage part(c.region.size(), QImage::Format_RGB888);
        ResampleRegion(source, part, c.full, c.region.topLeft(), c.filter);
        EXPECT_EQ(part, whole.copy(c.region));
    }
    // A region reaching past the whole scaling is left alone.
    QImage outside(10, 10, QImage::Format_RGB888);
    outside.fill(Qt::red);
    ResampleRegion(source, outside, {100, 100}, {95, 0}, ResampleFilter::Mitchell);
    EXPECT_EQ(outside.pixel(0, 0), qRgb(255, 0, 0));
}

} // namespace
} // namespace kelmora
