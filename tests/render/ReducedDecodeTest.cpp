// JPEGs decoded at the size they are drawn (libjpeg's 1/2, 1/4, 1/8) draw the same page as the full
// decoding within a small tolerance: every clip shape, turn, mirror and crop, on export and print, and
// the reference documents with their pictures as large JPEGs. And the reduction is really taken.

#include "PhotoCollage.h"
#include "RenderDocuments.h"

#include "output/ExportPicture.h"
#include "output/RenderToBitmap.h"
#include "pictures/PictureCodecs.h"
#include "render/DecodedPictures.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace kelmora {
namespace {

using namespace rendertest;

// Per channel value, over the whole page: the largest difference, the mean one, and the share of
// values that differ by more than 8 levels.
struct Difference {
    int largest = 0;
    double mean = 0.0;
    double beyond8 = 0.0;
};

Difference compare(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
    Difference d;
    if (x.size() != y.size()) {
        d.largest = 256;
        return d;
    }
    double total = 0, beyond = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < 3 * x.width(); ++i) {
            const int diff = std::abs(int(p[i]) - int(q[i]));
            d.largest = std::max(d.largest, diff);
            total += diff;
            beyond += diff > 8 ? 1 : 0;
        }
    }
    d.mean = total / (3.0 * x.width() * x.height());
    d.beyond8 = beyond / (3.0 * x.width() * x.height());
    return d;
}

const PrinterPage kA4At300{300, 300, 0, 0, 2481, 3509};

QImage exported(const ItemList& doc) {
    return exportExactBitmap(doc).image;
}
QImage printed(const ItemList& doc) {
    return RenderToBitmap(doc, OutputMode::Print, {}, kA4At300).image;
}

// The page drawn from full decodings and from reduced ones.
std::pair<QImage, QImage> fullAndReduced(const ItemList& doc, const std::function<QImage(const ItemList&)>& render) {
    setReducedDecoding(false);
    QImage full = render(doc);
    setReducedDecoding(true);
    QImage reduced = render(doc);
    return {full, reduced};
}

// One 2400 x 1800 JPEG (the flat sample scene, whose sharp edges show any shift) in every way a clip
// can show it, each drawn far smaller than the picture.
ItemList clipsOfOnePhoto() {
    ensureGui();
    ItemList doc = pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "794"}, {textPaperHeight, "1123"}}});
    addJpegPicture(doc, 901, jpegBytes(samplePhoto(2400, 1800), 92));
    struct Way {
        Point p1, p2;
        std::int32_t shape;
        Point s1, s2;
        std::int32_t turn, flipX, flipY;
        double rotation, scaleX;
    };
    const Way ways[] = {
        {{20, 20}, {320, 245}, clipWhole, {0, 0}, {2400, 1800}, 0, 1, 1, 0.0, 1.0},
        {{360, 20}, {560, 170}, clipRectangular, {301, 199}, {1501, 1103}, 0, 1, 1, 0.0, 1.0},
        {{660, 120}, {760, 120}, clipRound, {1200, 900}, {1800, 900}, 0, 1, 1, 0.0, 1.0},
        {{20, 300}, {170, 500}, clipWhole, {0, 0}, {1800, 2400}, 90, 1, 1, 0.0, 1.0},
        {{220, 300}, {370, 450}, clipRectangular, {100, 333}, {1700, 2001}, 270, -1, 1, 0.0, 1.0},
        {{420, 300}, {720, 525}, clipWhole, {0, 0}, {2400, 1800}, 180, 1, -1, 0.0, -1.0},
        {{60, 620}, {360, 845}, clipRectangular, {55, 17}, {2301, 1777}, 0, -1, -1, 0.3, 1.0},
        {{560, 720}, {560, 800}, clipRound, {900, 1300}, {900, 1777}, 90, -1, 1, 0.5, 1.0},
        // Small enough a reduction does not pay: decoded whole either way.
        {{450, 900}, {750, 1100}, clipRectangular, {1000, 800}, {1300, 1000}, 0, 1, 1, 0.0, 1.0},
    };
    for (const Way& w : ways) {
        itemRec_t& clip = addClip(doc, w.p1, w.p2, w.shape, w.rotation, 901);
        ItemBody& b = clip.body;
        b.srcX1 = w.s1.x, b.srcY1 = w.s1.y, b.srcX2 = w.s2.x, b.srcY2 = w.s2.y;
        b.quarterTurn = w.turn, b.flipX = w.flipX, b.flipY = w.flipY, b.scaleX = w.scaleX;
    }
    return doc;
}

// A reference document whose pictures are stored as JPEGs eight times their size (the clips' corners
// moved with them), so that each is drawn at a fraction of it.
ItemList withLargeJpegs(ItemList doc) {
    for (itemRec_t& record : doc) {
        if (record.body.kind == ikPicture && record.stream) {
            QImage picture;
            if (!decodePictureStream(record, picture))
                continue;
            const QImage large = picture.scaled(picture.size() * 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QByteArray jpeg = jpegBytes(large, 92);
            record.stream = std::make_shared<const std::vector<std::uint8_t>>(jpeg.begin(), jpeg.end());
            record.body.clipShape = pfJpeg;
        }
    }
    for (itemRec_t& record : doc) {
        if (record.body.kind == ikClip) {
            ItemBody& b = record.body;
            b.srcX1 *= 8, b.srcY1 *= 8, b.srcX2 *= 8, b.srcY2 *= 8;
        }
    }
    return doc;
}

// The tolerance of the reduced decoding. The drawing's pixels are resampled from the same places of
// the picture (ResampleMapped), so nothing moves; what differs is that libjpeg's scaled decoding
// averages blocks of the picture before the Mitchell filter weighs them, which the eye does not see
// (a mean of about 0.1 level), and the crop's edges: the resampler mirrors the picture there about
// the edge pixel, which in a smaller decoding lies up to half its pixel further in, so a sharp
// contrast just inside a crop's edge can change that one edge pixel by a few tens of levels.
constexpr int kLargestDifference = 80;
constexpr double kMeanDifference = 0.25;
constexpr double kBeyond8 = 0.002;

struct OutputCase {
    const char* name;
    std::function<QImage(const ItemList&)> render;
};

const OutputCase kOutputs[] = {{"exact export", exported}, {"print at 300 ppi", printed}};

TEST(ReducedDecode, EveryClipDrawsAsFromTheFullPicture) {
    const ItemList doc = clipsOfOnePhoto();
    for (const OutputCase& output : kOutputs) {
        SCOPED_TRACE(output.name);
        const auto [full, reduced] = fullAndReduced(doc, output.render);
        ASSERT_FALSE(full.isNull());
        const Difference d = compare(full, reduced);
        std::printf("[ reduced ] clips of one photo, %s: largest %d, mean %.3f, beyond 8 levels %.4f %%\n",
                    output.name, d.largest, d.mean, 100 * d.beyond8);
        EXPECT_LE(d.largest, kLargestDifference);
        EXPECT_LE(d.mean, kMeanDifference);
        EXPECT_LE(d.beyond8, kBeyond8);
    }
}

TEST(ReducedDecode, ReferenceDocumentsWithLargeJpegsDrawTheSame) {
    ensureGui();
    int withPictures = 0;
    for (NamedDocument& named : referenceDocuments()) {
        bool hasPicture = false;
        for (const itemRec_t& record : named.document)
            hasPicture = hasPicture || record.body.kind == ikPicture;
        if (!hasPicture)
            continue;
        ++withPictures;
        SCOPED_TRACE(named.name);
        const ItemList doc = withLargeJpegs(std::move(named.document));
        for (const OutputCase& output : kOutputs) {
            SCOPED_TRACE(output.name);
            const auto [full, reduced] = fullAndReduced(doc, output.render);
            ASSERT_FALSE(full.isNull());
            const Difference d = compare(full, reduced);
            std::printf("[ reduced ] %s, %s: largest %d, mean %.3f, beyond 8 levels %.4f %%\n", named.name.c_str(),
                        output.name, d.largest, d.mean, 100 * d.beyond8);
            EXPECT_LE(d.largest, kLargestDifference);
            EXPECT_LE(d.mean, kMeanDifference);
            EXPECT_LE(d.beyond8, kBeyond8);
        }
    }
    EXPECT_GE(withPictures, 2);
}

TEST(ReducedDecode, APhotoDrawnSmallIsDecodedAtAnEighth) {
    const ItemList doc = photoCollagePage(2, QSize(1600, 1200));
    releaseDecodedPictures();
    ASSERT_TRUE(exportExactBitmap(doc).ok());
    // Two pictures of 200 x 150 at 1/8: 90 000 bytes each, against 5.76 MB at full size.
    EXPECT_EQ(decodedPicturesState().pictures, 2);
    EXPECT_EQ(decodedPicturesState().bytesHeld, 2 * 200 * 150 * 3);
    setReducedDecoding(false);
    ASSERT_TRUE(exportExactBitmap(doc).ok());
    EXPECT_EQ(decodedPicturesState().bytesHeld, 2 * 1600 * 1200 * 3);
    setReducedDecoding(true);
}

} // namespace
} // namespace kelmora
