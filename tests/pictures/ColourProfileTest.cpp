// Embedded colour profiles: a Display P3 and an Adobe RGB picture made here, as a JPEG (APP2) and a
// PNG (iCCP), decode to the sRGB pixels that ImageMagick's conversion to an sRGB profile gives, within 2
// levels a channel; sRGB, damaged and absurd profiles leave the pixels as they were.

#include "pictures/ColourProfile.h"
#include "pictures/PictureCodecs.h"

#include "SampleFiles.h"
#include "SamplePictures.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace kelmora {
namespace {

// Patches of strong and middle colours, where wide-gamut and sRGB pixels differ most and least.
QImage patches() {
    // Each of the 64 cells is a 16 by 16 block of one colour, so an 8 by 8 grid of cells fills the
    // 128 by 128 image exactly.
    QImage image(128, 128, QImage::Format_RGB888);
    // Five levels for each channel, from none through middle to full strength; every cell takes
    // one level for each channel.
    const int levels[] = {0, 40, 128, 200, 255};
    int n = 0;
    for (int py = 0; py < 8; ++py)
        for (int px = 0; px < 8; ++px, ++n) {
            // The channel indexes are the digits of n in base five, but blue adds n/25 to n, so
            // blue repeats red for n below 25 and differs after that. For n = 7: red levels[2] =
            // 128, green levels[1] = 40, blue levels[7 % 5] = 128. For n = 30: red 0, green
            // levels[1] = 40, blue levels[31 % 5] = 40.
            const QRgb colour = qRgb(levels[n % 5], levels[(n / 5) % 5], levels[(n / 25 + n) % 5]);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    image.setPixel(px * 16 + x, py * 16 + y, colour);
        }
    return image;
}

// The pixel values stay those of `picture`, while the saved PNG states through the tagged colour
// space that they are in `space`.
samples::Bytes pngWith(const QImage& picture, const QColorSpace& space) {
    QImage tagged = picture;
    tagged.setColorSpace(space);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed save is only
    // recorded, and whatever bytes were written are still returned.
    EXPECT_TRUE(tagged.save(&buffer, "PNG"));
    return samples::Bytes(bytes.begin(), bytes.end());
}

using samples::writeFile;

// ImageMagick's own conversion of the file to an sRGB profile.
QImage imageMagickSrgb(const QString& path) {
    // ImageMagick converts to Qt's own sRGB profile, so both conversions aim at the same target.
    const QString profile = QString::fromStdString(testdocs::tempPath("srgb.icc"));
    QFile out(profile);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QColorSpace(QColorSpace::SRgb).iccProfile());
    out.close();
    const QString result = path + ".srgb.png";
    QProcess convert;
    // /usr/bin/convert is used when it exists, and otherwise the name is looked up on the PATH.
    // -strip keeps the profile out of the result, and -depth 8 with PNG24 gives 8-bit RGB with no
    // alpha.
    convert.start(QFileInfo::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert",
                  {path, "-profile", profile, "-strip", "-depth", "8", "PNG24:" + result});
    // When the exit code is not zero, the check reports ImageMagick's error text.
    convert.waitForFinished(60000);
    EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    // If the conversion wrote no file, a null image comes back, and the size check in
    // largestDifference reports it.
    return QImage(result).convertToFormat(QImage::Format_RGB888);
}

// The largest difference in any one channel, taken over the area the two images share. A size
// mismatch is reported, but the shared area is still compared. For example, (10, 20, 30) against
// (12, 17, 30) gives 3.
int largestDifference(const QImage& a, const QImage& b) {
    EXPECT_EQ(a.size(), b.size());
    int largest = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// The span points into `bytes` and is valid only while that vector lives.
ByteSpan span(const samples::Bytes& bytes) {
    return {bytes.data(), bytes.size()};
}

TEST(ColourProfile, WideGamutPicturesBecomeTheSrgbAnIndependentConversionGives) {
    testdocs::ensureGuiApplication();
    const QImage picture = patches();
    // A JPEG at quality 100 that is not progressive and has no profile; the tagged JPEGs below are
    // made from these same bytes.
    const samples::Bytes plainJpeg = samples::jpeg(picture, {samples::JpegColours::rgb, false, 100});
    QImage asIfSrgb;
    // Decoded without any profile, this is the reference for checking that a profile really
    // changed the colours.
    ASSERT_TRUE(decodePictureBytes(span(plainJpeg), pfJpeg, 0, asIfSrgb));
    for (const auto& [name, space] : {std::pair{"display-p3", QColorSpace(QColorSpace::DisplayP3)},
                                      std::pair{"adobe-rgb", QColorSpace(QColorSpace::AdobeRgb)}}) {
        SCOPED_TRACE(name);
        struct File {
            const char* extension;
            std::int32_t format;
            samples::Bytes bytes;
        } files[] = {{"jpg", pfJpeg, samples::withIccProfile(plainJpeg, space.iccProfile())},
                     {"png", pfPng, pngWith(picture, space)}};
        for (const File& file : files) {
            SCOPED_TRACE(file.extension);
            // ImageMagick reads from a file, so the bytes are written out first.
            const QString path = writeFile(std::string("profile-") + name + "." + file.extension, file.bytes);
            QImage decoded;
            ASSERT_TRUE(decodePictureBytes(span(file.bytes), file.format, 0, decoded));
            EXPECT_EQ(decoded.format(), QImage::Format_RGB888);
            EXPECT_LE(largestDifference(decoded, imageMagickSrgb(path)), 2);
            // The conversion did change the strong colours.
            EXPECT_GE(largestDifference(decoded, file.format == pfJpeg ? asIfSrgb : picture), 20);
        }
    }
}

TEST(ColourProfile, SrgbDamagedAndAbsurdProfilesLeaveThePixelsAlone) {
    testdocs::ensureGuiApplication();
    const samples::Bytes plain = samples::jpeg(patches(), {samples::JpegColours::rgb, false, 100});
    QImage expected;
    ASSERT_TRUE(decodePictureBytes(span(plain), pfJpeg, 0, expected));
    // Half a profile: its header is present but most of its data is missing.
    QByteArray cut = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    cut.truncate(cut.size() / 2);
    QByteArray wrongSize = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    wrongSize[0] = char(0x7F); // the header's size field claims two gigabytes
    // 600 bytes of one repeated value, laid out as no profile is.
    QByteArray noise(600, '\x5A');
    const struct Case {
        const char* name;
        samples::Bytes bytes;
    } cases[] = {
        {"sRGB", samples::withIccProfile(plain, QColorSpace(QColorSpace::SRgb).iccProfile())},
        {"cut short", samples::withIccProfile(plain, cut)},
        {"size beyond the data", samples::withIccProfile(plain, wrongSize)},
        {"noise", samples::withIccProfile(plain, noise)},
        {"empty", samples::withIccProfile(plain, {})},
        {"segment 2 of 1", samples::withIccProfile(plain, QColorSpace(QColorSpace::DisplayP3).iccProfile(), 2, 1)},
        {"segment 1 of 3, the rest missing", samples::withIccProfile(plain, QColorSpace(QColorSpace::DisplayP3).iccProfile(), 1, 3)},
    };
    // An sRGB profile or one that cannot be used must give exactly the pixels of the plain JPEG, a
    // difference of 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage decoded;
        ASSERT_TRUE(decodePictureBytes(span(c.bytes), pfJpeg, 0, decoded));
        EXPECT_EQ(largestDifference(decoded, expected), 0);
    }
}

} // namespace
} // namespace kelmora
