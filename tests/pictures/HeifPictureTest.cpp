// HEIC photos: a picture made here with libheif's own encoder tool (heif-enc) is opened in the
// insert-picture frame, inserted, kept in the document as a JPEG any reader decodes, and exported.

#include "core/ListQueries.h"
#include "pictures/HeifDecoder.h"
#include "pictures/PictureFrame.h"

#include "core/ItemKinds.h"
#include "output/ExportPicture.h"
#include "RenderDocuments.h"
#include "render/PicturePainter.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace kelmora {
namespace {

constexpr QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
               kYellow = qRgb(255, 255, 0);

// Each channel may be off by less than 32, which allows for lossy encoding at quality 95.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 32 && std::abs(qGreen(a) - qGreen(b)) < 32 &&
           std::abs(qBlue(a) - qBlue(b)) < 32;
}

// Samples the middle of each quarter, away from the edges where the colours meet. For the 96 by 64
// frame these are x 24 and 72, y 16 and 48.
void expectQuarters(const QImage& image, QRect rect, const char* where) {
    const int x1 = rect.left() + rect.width() / 4, x2 = rect.left() + 3 * rect.width() / 4;
    const int y1 = rect.top() + rect.height() / 4, y2 = rect.top() + 3 * rect.height() / 4;
    EXPECT_TRUE(near(image.pixel(x1, y1), kRed)) << where;
    EXPECT_TRUE(near(image.pixel(x2, y1), kGreen)) << where;
    EXPECT_TRUE(near(image.pixel(x1, y2), kBlue)) << where;
    EXPECT_TRUE(near(image.pixel(x2, y2), kYellow)) << where;
}

// A HEIC file of red, green, blue and yellow quarters, `width` x `height`, made by heif-enc; empty
// when the tool is missing.
QString heicQuarters(int width, int height) {
    // An empty path tells the callers to skip the test.
    if (QStandardPaths::findExecutable("heif-enc").isEmpty())
        return {};
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, y < height / 2 ? (x < width / 2 ? kRed : kGreen) : (x < width / 2 ? kBlue : kYellow));
    const QString png = QString::fromStdString(testdocs::tempPath("heic-source.png"));
    const QString heic = QString::fromStdString(testdocs::tempPath("photo.heic"));
    EXPECT_TRUE(picture.save(png));
    // Removes a photo.heic left by an earlier run, so a failed encode cannot leave old bytes to be
    // tested.
    QFile::remove(heic);
    QProcess encode;
    encode.start("heif-enc", {"-q", "95", "-o", heic, png});
    encode.waitForFinished(60000);
    EXPECT_EQ(encode.exitCode(), 0) << encode.readAllStandardError().toStdString();
    return heic;
}

TEST(HeifPicture, APhoneStylePhotoIsOpenedInsertedAndExported) {
    testdocs::ensureGuiApplication();
    const QString heic = heicQuarters(96, 64);
    if (heic.isEmpty())
        GTEST_SKIP() << "heif-enc (libheif-examples) is not installed";
    // The format is worked out from the path.
    EXPECT_EQ(pictureFormatOfPath(heic), pfHeif);

    PictureFrame frame;
    // On success the frame shows the photo at its full 96 by 64 size.
    ASSERT_EQ(frame.openFile(heic, {900, 700}, {17, 17}), PictureStatus::decoded);
    EXPECT_EQ(frame.display().size(), QSize(96, 64));
    expectQuarters(frame.display(), frame.display().rect(), "the frame");

    ItemList doc = rendertest::pageDocument(
        {designIllustrations, unitPixels, {{textPaperWidth, "400"}, {textPaperHeight, "300"}}});
    // 3131 is the picture id that findPicture looks up next.
    ASSERT_EQ(frame.insert(doc, 3131, {}), InsertOutcome::inserted);
    const itemRec_t* source = findPicture(doc, 3131);
    ASSERT_TRUE(source && source->stream);
    // The HEIC is kept as a JPEG: the format code is pfJpeg, and the stream opens with 0xFF 0xD8,
    // the JPEG start-of-image marker.
    EXPECT_EQ(source->body.clipShape, pfJpeg);
    const std::vector<std::uint8_t>& stored = *source->stream;
    ASSERT_GE(stored.size(), 2u);
    EXPECT_EQ(stored[0], 0xFF);
    EXPECT_EQ(stored[1], 0xD8);

    // The visible clip's box shows where the picture lies in the exported page.
    const ExportBitmap exported = exportExactBitmap(doc);
    ASSERT_TRUE(exported.ok());
    const itemRec_t* clip = nullptr;
    // If more than one clip is visible, the last one is used.
    for (const itemRec_t& r : doc)
        if (r.body.kind == ikClip && !r.body.hidden)
            clip = &r;
    ASSERT_TRUE(clip);
    expectQuarters(exported.image.convertToFormat(QImage::Format_RGB32),
                   QRect(clip->body.boxLeft, clip->body.boxTop, clip->body.boxWidth, clip->body.boxHeight),
                   "the export");
}

TEST(HeifPicture, DamagedFilesAreRefused) {
    testdocs::ensureGuiApplication();
    const QString heic = heicQuarters(64, 48);
    if (heic.isEmpty())
        GTEST_SKIP() << "heif-enc (libheif-examples) is not installed";
    QFile file(heic);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    // Whatever the input, a successful result must come with a picture, and a refusal must come
    // without one.
    const auto decodes = [](QByteArray bytes) {
        QImage decoded;
        const bool ok = decodeHeif({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())},
                                   decoded);
        EXPECT_EQ(ok, !decoded.isNull());
        return ok;
    };
    EXPECT_TRUE(decodes(whole));
    // Files cut to 8 bytes, 40 bytes, half, and all but the last 10 bytes must each be refused.
    for (const qsizetype cut : {qsizetype(8), qsizetype(40), whole.size() / 2, whole.size() - 10})
        EXPECT_FALSE(decodes(whole.left(cut))) << cut;
    QByteArray flipped = whole;
    // Every seventh byte in the second half is flipped.
    for (qsizetype i = whole.size() / 2; i < whole.size(); i += 7)
        flipped[i] = char(flipped[i] ^ 0x5A);
    decodes(flipped); // a picture or a refusal, never a crash
    // Plain text that is no HEIF container at all.
    EXPECT_FALSE(decodes("not a HEIF file at all"));
}

} // namespace
} // namespace kelmora
