// The decoders on files built in code: right pixels for the variants each format has, and a refusal,
// never a crash or a runaway allocation, for truncated, damaged and oversized files.

#include "SamplePictures.h"
#include "pictures/GifDecoder.h"
#include "pictures/JpegDecoder.h"
#include "pictures/MetafileDecoder.h"
#include "pictures/PictureCodecs.h"
#include "pictures/RasterDecoder.h"
#include "support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <functional>
#include <string>

namespace kelmora {
namespace {

using samples::Bytes;

class PictureDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testdocs::ensureGuiApplication(); }
};

// Whether the pixel is within `tolerance` of the colour in every channel.
::testing::AssertionResult near(const QImage& picture, int x, int y, QRgb expected, int tolerance) {
    const QRgb actual = picture.pixel(x, y);
    if (std::abs(qRed(actual) - qRed(expected)) <= tolerance && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
        std::abs(qBlue(actual) - qBlue(expected)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << (actual & 0xFFFFFF)
                                         << ", expected " << (expected & 0xFFFFFF);
}

// The centres of the four quarters of samples::quarters match it.
void expectQuarters(const QImage& picture, int tolerance, bool grey = false) {
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
    const int w = picture.width(), h = picture.height();
    const auto colour = [grey](QRgb c) {
        if (!grey)
            return c;
        const int v = (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000;
        return qRgb(v, v, v);
    };
    EXPECT_TRUE(near(picture, w / 4, h / 4, colour(qRgb(255, 0, 0)), tolerance));
    EXPECT_TRUE(near(picture, 3 * w / 4, h / 4, colour(qRgb(0, 255, 0)), tolerance));
    EXPECT_TRUE(near(picture, 3 * w / 4, 3 * h / 4, colour(qRgb(0, 0, 255)), tolerance));
    EXPECT_TRUE(near(picture, w / 4, 3 * h / 4, colour(qRgb(255, 255, 255)), tolerance));
}

TEST_F(PictureDecoderTest, JpegColourSpacesComeOutAsRgb) {
    using samples::JpegColours;
    const struct {
        const char* name;
        samples::JpegOptions options;
    } cases[] = {
        {"baseline", {}},
        {"progressive", {JpegColours::rgb, true, 95}},
        {"grey", {JpegColours::grey, false, 95}},
        {"cmyk with Adobe's inverted inks", {JpegColours::cmykAdobe, false, 95}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture;
        ASSERT_TRUE(decodeJpeg(samples::jpeg(samples::quarters(64, 48), c.options), 0, picture));
        EXPECT_EQ(picture.size(), QSize(64, 48));
        expectQuarters(picture, 12, c.options.colours == JpegColours::grey);
    }
}

TEST_F(PictureDecoderTest, JpegReductionsScaleByPowersOfTwo) {
    const Bytes file = samples::jpeg(samples::quarters(100, 60));
    const QSize expected[] = {{100, 60}, {50, 30}, {25, 15}, {13, 8}}; // libjpeg rounds up
    for (int reduction = 0; reduction < 4; ++reduction) {
        SCOPED_TRACE(reduction);
        QImage picture;
        ASSERT_TRUE(decodeJpeg(file, reduction, picture));
        EXPECT_EQ(picture.size(), expected[reduction]);
        expectQuarters(picture, 24);
    }
    QImage picture;
    EXPECT_FALSE(decodeJpeg(file, 4, picture));
    EXPECT_TRUE(picture.isNull());
}

TEST_F(PictureDecoderTest, GifTransparentPixelsAndUncoveredScreenAreWhite) {
    const std::vector<QRgb> palette = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
    // 4 x 2: red, transparent, blue, red / blue, red, transparent, blue.
    const std::vector<std::uint8_t> indexes = {0, 2, 1, 0, 1, 0, 2, 1};
    QImage picture;
    ASSERT_TRUE(decodeGif(samples::gif(indexes, 4, {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)}, {2}),
                          picture));
    ASSERT_EQ(picture.size(), QSize(4, 2));
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(2, 1), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(3, 1), qRgb(0, 0, 255));

    // A frame at (2, 1) on a 4 x 3 screen: the rest of the screen is white and the part of the frame
    // beyond the screen is cut off.
    std::vector<std::uint8_t> solid(4 * 4, 1);
    ASSERT_TRUE(decodeGif(samples::gif(solid, 4, palette, {-1, false, 4, 3, 2, 1}), picture));
    ASSERT_EQ(picture.size(), QSize(4, 3));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(3, 2), qRgb(0, 0, 255));
}

TEST_F(PictureDecoderTest, InterlacedGifRowsLandInPlace) {
    std::vector<std::uint8_t> indexes(3 * 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 3; ++x)
            indexes[std::size_t(y * 3 + x)] = std::uint8_t(y);
    std::vector<QRgb> palette;
    for (int i = 0; i < 11; ++i)
        palette.push_back(qRgb(i * 20, 0, 0));
    QImage picture;
    ASSERT_TRUE(decodeGif(samples::gif(indexes, 3, palette, {-1, true}), picture));
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(qRed(picture.pixel(1, y)), y * 20) << "row " << y;
}

TEST_F(PictureDecoderTest, GifPixelBeyondTheColourMapIsRefused) {
    // Two colours, but an LZW code size of 2 lets the data name colour 3: clear, 3, end.
    Bytes file = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
                  0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x5C, 0x01, 0, 0x3B};
    QImage picture;
    EXPECT_FALSE(decodeGif(file, picture));
    EXPECT_TRUE(picture.isNull());
    file[31] = 0x4C; // the same file naming colour 1 instead: clear, 1, end

    ASSERT_TRUE(decodeGif(file, picture));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(PictureDecoderTest, BitmapsAndIconsDecodeOntoWhite) {
    QImage picture;
    ASSERT_TRUE(decodeBitmap(samples::bmp(samples::quarters(20, 10)), picture));
    expectQuarters(picture, 0);
    ASSERT_TRUE(decodeBitmap(samples::bmp(samples::quarters(20, 10).convertToFormat(QImage::Format_Indexed8)), picture));
    expectQuarters(picture, 0);

    QImage icon = samples::quarters(16, 16).convertToFormat(QImage::Format_ARGB32);
    icon.setPixel(7, 7, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(decodeIcon(samples::ico(icon), picture));
    expectQuarters(picture, 0);
    EXPECT_EQ(picture.pixel(7, 7), qRgb(255, 255, 255)); // transparent: white, not black
}

// Pictures with an alpha channel: the see-through pixel comes out white, half see-through pixels
// blended with white, everything else as it was.
TEST_F(PictureDecoderTest, PngTiffAndWebpDecodeOntoWhite) {
    QImage translucent = samples::quarters(20, 12).convertToFormat(QImage::Format_ARGB32);
    translucent.setPixel(2, 2, qRgba(0, 0, 0, 0));
    translucent.setPixel(3, 2, qRgba(0, 0, 0, 128));
    const struct {
        const char* name;
        Bytes file;
        bool (*decode)(ByteSpan, QImage&);
    } cases[] = {
        {"png", samples::png(translucent), decodePng},
        {"indexed png", samples::png(samples::quarters(20, 12).convertToFormat(QImage::Format_Indexed8)), decodePng},
        {"tiff", samples::tiff(translucent), decodeTiff},
        {"webp", samples::webp(translucent), decodeWebp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture;
        ASSERT_TRUE(c.decode(c.file, picture));
        ASSERT_EQ(picture.size(), QSize(20, 12));
        expectQuarters(picture, 0);
        if (std::string(c.name) != "indexed png") {
            EXPECT_TRUE(near(picture, 2, 2, qRgb(255, 255, 255), 0));
            EXPECT_TRUE(near(picture, 3, 2, qRgb(127, 127, 127), 1));
        }
    }
    // Each reader is its file's own: a PNG is no TIFF or WebP.
    QImage picture;
    EXPECT_FALSE(decodeTiff(samples::png(translucent), picture));
    EXPECT_FALSE(decodeWebp(samples::png(translucent), picture));
    EXPECT_FALSE(decodePng(samples::tiff(translucent), picture));
}

TEST_F(PictureDecoderTest, MetafilesPlayAtTheirOwnSize) {
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"placeable WMF", samples::wmf(40, 30, true)},
        {"plain WMF", samples::wmf(40, 30, false)},
        {"EMF", samples::emf(40, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture;
        ASSERT_TRUE(decodeMetafile(c.file, picture));
        ASSERT_EQ(picture.size(), QSize(40, 30));
        EXPECT_EQ(picture.format(), QImage::Format_RGB888);
        EXPECT_TRUE(near(picture, 10, 15, qRgb(0, 0, 255), 0));   // the rectangle
        EXPECT_TRUE(near(picture, 30, 15, qRgb(255, 0, 0), 0));   // the ellipse's centre
        EXPECT_TRUE(near(picture, 38, 1, qRgb(255, 255, 255), 0)); // outside the ellipse
    }
}

struct Format {
    const char* name;
    std::function<Bytes()> sample;
    std::function<bool(const Bytes&, QImage&)> decode;
};

std::vector<Format> allFormats() {
    return {
        {"jpeg", [] { return samples::jpeg(samples::quarters(24, 16)); },
         [](const Bytes& b, QImage& p) { return decodeJpeg(b, 0, p); }},
        {"progressive jpeg at 1/8", [] { return samples::jpeg(samples::quarters(24, 16), {{}, true, 90}); },
         [](const Bytes& b, QImage& p) { return decodeJpeg(b, 3, p); }},
        {"gif", [] { return samples::gif(std::vector<std::uint8_t>(6 * 5, 1), 6, {qRgb(0, 0, 0), qRgb(255, 0, 0)}); },
         [](const Bytes& b, QImage& p) { return decodeGif(b, p); }},
        {"bmp", [] { return samples::bmp(samples::quarters(6, 4)); },
         [](const Bytes& b, QImage& p) { return decodeBitmap(b, p); }},
        {"ico", [] { return samples::ico(samples::quarters(16, 16)); },
         [](const Bytes& b, QImage& p) { return decodeIcon(b, p); }},
        {"wmf", [] { return samples::wmf(20, 10, true); },
         [](const Bytes& b, QImage& p) { return decodeMetafile(b, p); }},
        {"emf", [] { return samples::emf(20, 10); },
         [](const Bytes& b, QImage& p) { return decodeMetafile(b, p); }},
        {"png", [] { return samples::png(samples::quarters(6, 4).convertToFormat(QImage::Format_ARGB32)); },
         [](const Bytes& b, QImage& p) { return decodePng(b, p); }},
        {"tiff", [] { return samples::tiff(samples::quarters(6, 4)); },
         [](const Bytes& b, QImage& p) { return decodeTiff(b, p); }},
        {"webp", [] { return samples::webp(samples::quarters(6, 4)); },
         [](const Bytes& b, QImage& p) { return decodeWebp(b, p); }},
    };
}

// Every shorter piece of a file is refused; a picture half drawn from a cut-off file is no picture.
TEST_F(PictureDecoderTest, EveryTruncationIsRefused) {
    for (const Format& format : allFormats()) {
        SCOPED_TRACE(format.name);
        const Bytes file = format.sample();
        QImage picture;
        ASSERT_TRUE(format.decode(file, picture));
        // A GIF that ends after its one image, without the trailer byte, has lost nothing.
        const std::size_t whole = format.name == std::string("gif") ? file.size() - 1 : file.size();
        for (std::size_t length = 0; length < whole; ++length) {
            const bool ok = format.decode(Bytes(file.begin(), file.begin() + std::ptrdiff_t(length)), picture);
            EXPECT_FALSE(ok) << "cut after " << length << " of " << file.size() << " bytes";
            EXPECT_TRUE(picture.isNull());
        }
    }
}

// Damage anywhere ends in a refusal or a 24-bit picture within the limits, never in anything else;
// a damaged signature is always refused.
TEST_F(PictureDecoderTest, DamagedFilesEndInAPictureOrARefusal) {
    for (const Format& format : allFormats()) {
        SCOPED_TRACE(format.name);
        const Bytes file = format.sample();
        for (std::size_t at = 0; at < file.size(); ++at) {
            for (std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(file[at] ^ 0x10)}) {
                Bytes damaged = file;
                damaged[at] = value;
                QImage picture;
                const bool ok = format.decode(damaged, picture);
                ASSERT_EQ(ok, !picture.isNull()) << "byte " << at;
                if (ok) {
                    ASSERT_EQ(picture.format(), QImage::Format_RGB888) << "byte " << at;
                    ASSERT_TRUE(pictureSizeAllowed(picture.width(), picture.height(), 3)) << "byte " << at;
                }
            }
        }
        Bytes wrongSignature = file;
        wrongSignature[0] ^= 0x40;
        wrongSignature[1] ^= 0x40;
        QImage picture;
        EXPECT_FALSE(format.decode(wrongSignature, picture));
    }
}

// Files whose headers claim pictures of billions of pixels: refused from the header, before anything
// of that size is allocated or decoded (unguarded, the JPEG takes minutes and 12 GB).
TEST_F(PictureDecoderTest, HugeDeclaredSizesAreRefusedUpFront) {
    QImage picture;
    const Bytes gif = samples::gifHugeFrame();
    EXPECT_EQ(gif.size(), 29u);
    EXPECT_FALSE(decodeGif(gif, picture));

    Bytes hugeScreen = samples::gif({0}, 1, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
    hugeScreen[6] = hugeScreen[8] = 0x04; // logical screen 46340 x 46340
    hugeScreen[7] = hugeScreen[9] = 0xB5;
    EXPECT_FALSE(decodeGif(hugeScreen, picture));

    const Bytes jpeg = samples::jpegClaimingSize(65500, 65500);
    EXPECT_LT(jpeg.size(), 16000u);
    for (int reduction : {3, 0})
        EXPECT_FALSE(decodeJpeg(jpeg, reduction, picture)) << reduction;
    // Small enough at 1/8, but not as a whole picture.
    EXPECT_FALSE(decodeJpeg(samples::jpegClaimingSize(20000, 20000), 3, picture));

    Bytes bmp = samples::bmp(samples::quarters(4, 4));
    bmp[21] = 0x40; // 0x40000004 x 4
    EXPECT_FALSE(decodeBitmap(bmp, picture));

    // 65535 x 65535 pixels behind a valid header and a few bytes of data.
    EXPECT_FALSE(decodePng(samples::pngClaimingSize(65535, 65535), picture));
    EXPECT_FALSE(decodePng(samples::pngClaimingSize(20000, 20000), picture));

    Bytes wmf = samples::wmf(20, 10, true);
    wmf[10] = 0xFF; // 32767 x 10 units at one unit an inch
    wmf[11] = 0x7F;
    wmf[14] = 1;
    EXPECT_FALSE(decodeMetafile(wmf, picture));
    EXPECT_TRUE(picture.isNull());
}

// Inputs the fuzzers found, kept under tests/data/pictures, each with what went wrong.
TEST_F(PictureDecoderTest, FuzzerFindingsAreRefusedOrDrawn) {
    const struct {
        const char* file;
        const char* fault;
    } cases[] = {
        {"emf-description-overrun.emf", "libemf2svg read the header's description past the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        QFile file(QStringLiteral(KELMORA_TEST_DATA "/pictures/") + QString::fromLatin1(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        QImage picture;
        const bool ok = decodeMetafile(ByteSpan(reinterpret_cast<const std::uint8_t*>(data.data()), std::size_t(data.size())),
                                       picture);
        EXPECT_EQ(ok, !picture.isNull());
    }
}

} // namespace
} // namespace kelmora
