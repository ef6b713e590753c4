// The arrangement of a collage on photos of mixed shapes (portrait, landscape, panorama 4:1, square):
// the cover of the area, the crop of each photo, no overlaps, the spacing exactly kept, and the same
// arrangement for the same seed.

#include "collage/CollageLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace kelmora;

namespace {

// The shapes the photos take in turn, the first a portrait.
constexpr double kShapes[] = {3.0 / 4.0, 3.0 / 2.0, 4.0, 1.0, 2.0 / 3.0, 4.0 / 3.0, 16.0 / 9.0};

// An A4 page less 5 mm margins at 96 pixels per inch, 3 mm (11 pixels) between the photos.
CollageRequest a4Request(int photos, std::uint32_t seed = 7) {
    CollageRequest request;
    for (int i = 0; i < photos; ++i)
        request.aspects.push_back(kShapes[i % std::size(kShapes)]);
    request.area = {19.0, 19.0, 718.0, 1085.0};
    request.spacing = 11.0;
    request.seed = seed;
    return request;
}

// Every two frames next to each other in a row (or column) stand exactly the spacing apart, and every
// frame lies inside the area.
void expectSpacingKept(const CollageRequest& request, const CollageLayout& layout) {
    const auto& ps = layout.placements;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const CollageRect& f = ps[i].frame;
        EXPECT_GE(f.x, request.area.x - 1e-6);
        EXPECT_GE(f.y, request.area.y - 1e-6);
        EXPECT_LE(f.right(), request.area.right() + 1e-6);
        EXPECT_LE(f.bottom(), request.area.bottom() + 1e-6);
        if (i + 1 == ps.size())
            continue;
        const CollageRect& g = ps[i + 1].frame;
        if (!layout.byColumns && std::abs(f.y - g.y) < 1e-9)
            EXPECT_NEAR(g.x - f.right(), request.spacing, 1e-6);
        if (layout.byColumns && std::abs(f.x - g.x) < 1e-9)
            EXPECT_NEAR(g.y - f.bottom(), request.spacing, 1e-6);
    }
}

} // namespace

TEST(CollageLayout, MixedShapesCoverTheAreaWithLittleCropAndNoOverlap) {
    std::printf("photos  coverage  largest crop  mean crop  lines\n");
    for (const int photos : {1, 2, 7, 30, 200}) {
        SCOPED_TRACE(photos);
        const CollageRequest request = a4Request(photos);
        const CollageLayout layout = arrangeCollage(request);
        ASSERT_EQ(int(layout.placements.size()), photos);
        const CollageQuality quality = collageQuality(request, layout);
        std::printf("%6d  %7.1f %%  %10.1f %%  %7.1f %%  %d %s\n", photos, 100 * quality.coverage,
                    100 * quality.largestCrop, 100 * quality.meanCrop, layout.lines,
                    layout.byColumns ? "columns" : "rows");
        // Two photos of different shapes (a portrait over a landscape) would need a quarter of each cut
        // away to fill an A4 page: the crop keeps its bound, and a band of the page stays empty.
        EXPECT_GE(quality.coverage, photos == 2 ? 0.93 : 0.97);
        EXPECT_LE(quality.largestCrop, kMostCrop + 1e-9);
        EXPECT_FALSE(quality.overlaps);
        expectSpacingKept(request, layout);
        // Nothing stretched: each crop has the frame's shape.
        for (const CollagePlacement& p : layout.placements) {
            const double shown = request.aspects[std::size_t(p.photo)] * p.crop.width / p.crop.height;
            EXPECT_NEAR(shown, p.frame.width / p.frame.height, 1e-9);
        }
    }
}

TEST(CollageLayout, TheSameSeedGivesTheSameArrangementAndAnotherSeedAnother) {
    const CollageLayout first = arrangeCollage(a4Request(30, 11));
    const CollageLayout again = arrangeCollage(a4Request(30, 11));
    const CollageLayout other = arrangeCollage(a4Request(30, 12));
    ASSERT_EQ(first.placements.size(), again.placements.size());
    bool differs = false;
    for (std::size_t i = 0; i < first.placements.size(); ++i) {
        EXPECT_EQ(first.placements[i].photo, again.placements[i].photo);
        EXPECT_EQ(first.placements[i].frame, again.placements[i].frame);
        differs |= first.placements[i].photo != other.placements[i].photo;
    }
    EXPECT_TRUE(differs);
}

TEST(CollageLayout, MoreOrFewerLinesChangeTheDensityAndKeepTheRules) {
    CollageRequest request = a4Request(30);
    const int lines = arrangeCollage(request).lines;
    for (const int shift : {-1, 1}) {
        request.densityShift = shift;
        const CollageLayout layout = arrangeCollage(request);
        EXPECT_EQ(layout.lines, lines + shift);
        const CollageQuality quality = collageQuality(request, layout);
        EXPECT_LE(quality.largestCrop, kMostCrop + 1e-9);
        EXPECT_FALSE(quality.overlaps);
        expectSpacingKept(request, layout);
    }
}

// One landscape photo on a portrait page cannot fill it without losing half of itself: the crop keeps
// its bound, and the photo stands in the middle of the page.
TEST(CollageLayout, APhotoThatCannotFillThePageKeepsItsCropBoundAndIsCentred) {
    CollageRequest request = a4Request(1);
    request.aspects = {3.0 / 2.0};
    const CollageLayout layout = arrangeCollage(request);
    ASSERT_EQ(layout.placements.size(), 1u);
    const CollageQuality quality = collageQuality(request, layout);
    EXPECT_NEAR(quality.largestCrop, kMostCrop, 1e-9);
    EXPECT_LT(quality.coverage, 0.97);
    const CollageRect& f = layout.placements[0].frame;
    EXPECT_NEAR(f.x + f.width / 2, request.area.x + request.area.width / 2, 1e-6);
    EXPECT_NEAR(f.y + f.height / 2, request.area.y + request.area.height / 2, 1e-6);
}

TEST(CollageLayout, NoPhotosNoRoomOrABadShapeArrangeNothing) {
    CollageRequest empty = a4Request(0);
    EXPECT_TRUE(arrangeCollage(empty).empty());
    CollageRequest noRoom = a4Request(5);
    noRoom.area.width = 0.0;
    EXPECT_TRUE(arrangeCollage(noRoom).empty());
    CollageRequest gaps = a4Request(5);
    gaps.spacing = 5000.0;
    EXPECT_TRUE(arrangeCollage(gaps).empty());
    for (const double bad : {0.0, -1.0, double(std::nan("")), double(INFINITY)}) {
        CollageRequest request = a4Request(3);
        request.aspects[1] = bad;
        EXPECT_TRUE(arrangeCollage(request).empty()) << bad;
    }
}
