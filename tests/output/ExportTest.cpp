// Export as picture: "Exact" and "Smooth" sizes and rendering, the fallback sheet of small inch pages,
// the extension rule and the four picture formats read back from real files.

#include "OutputDocuments.h"

#include "output/ExportPicture.h"
#include "output/SaveBitmap.h"
#include "output/Screenshot.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace kelmora;
using namespace kelmora::outputtest;

namespace {

ItemList digitalImage800x600() {
    ItemList doc = pixelPage(designDigitalImages, {{textPaperWidth, "800"}, {textPaperHeight, "600"}});
    rendertest::addShape(doc, ikCircle, {{400, 300}, {600, 300}}, kInk, kFillSolid, 0);
    return doc;
}

std::set<QRgb> coloursOf(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

QByteArray readFile(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small picture with a white corner, a black corner and two colours, for the format round trips.
QImage samplePicture() {
    QImage image(37, 21, QImage::Format_RGB32);
    image.fill(QColor(0x30, 0x90, 0xE0));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            image.setPixel(x, y, 0xFFFFFFFF);
            image.setPixel(36 - x, 20 - y, 0xFF000000);
        }
    return image;
}

} // namespace

TEST(Export, DigitalImageExactKeepsItsSizeSmoothSupersamplesIt) {
    const ItemList doc = digitalImage800x600();
    const ExportBitmap exact = exportExactBitmap(doc);
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(exact.renderedSize, QSize(800, 600));
    EXPECT_EQ(exact.image.size(), QSize(800, 600));
    // Drawn without antialiasing: the ink and the paper, nothing between.
    EXPECT_EQ(coloursOf(exact.image).size(), 2u);

    const ExportBitmap smooth = exportSmoothBitmap(doc);
    ASSERT_TRUE(smooth.ok());
    EXPECT_EQ(smooth.renderedSize, QSize(1600, 1200));
    EXPECT_EQ(smooth.image.size(), QSize(800, 600));
    // Reduced from twice the size: the circle's edge is smoothed by in-between colours.
    EXPECT_GT(coloursOf(smooth.image).size(), 4u);
    EXPECT_EQ(smooth.image.pixel(400, 300), exact.image.pixel(400, 300));
    EXPECT_EQ(smooth.image.pixel(5, 5), QColor(Qt::white).rgb());
}

TEST(Export, SheetPagesExportAtTheScreensResolution) {
    testdocs::ensureGuiApplication();
    ItemList doc = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "210"}, {textPaperHeight, "297"}}});
    addBlock(doc, 700, 1000, 780, 1100);
    const ExportBitmap exact = exportExactBitmap(doc);
    const ExportBitmap smooth = exportSmoothBitmap(doc);
    ASSERT_TRUE(exact.ok() && smooth.ok());
    EXPECT_EQ(exact.image.size(), QSize(794, 1123));
    EXPECT_EQ(smooth.renderedSize, QSize(1654, 2339));
    EXPECT_EQ(smooth.image.size(), QSize(794, 1123));
    for (const QImage* image : {&exact.image, &smooth.image}) {
        EXPECT_FALSE(isWhite(*image, 740, 1050));
        EXPECT_TRUE(isWhite(*image, 690, 1050));
    }
}

TEST(Export, SmallInchPagesSitOnTheFallbackSheetAtTheirRealSize) {
    // 1.5 × 1.5 inches: 144 × 144 screen pixels, on a Letter-sized fallback sheet of 2550 × 3300 at
    // 200 pixels per inch, which is 1224 × 1584 on the screen.
    testdocs::ensureGuiApplication();
    ItemList doc = rendertest::pageDocument(
        {designIllustrations, unitInches, {{textPaperWidth, "1.5"}, {textPaperHeight, "1.5"}}});
    addBlock(doc, 0, 0, 143, 143);
    for (const ExportBitmap& out : {exportExactBitmap(doc), exportSmoothBitmap(doc)}) {
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(out.image.size(), QSize(1224, 1584));
        EXPECT_FALSE(isWhite(out.image, 140, 140));
        EXPECT_TRUE(isWhite(out.image, 150, 70));
        EXPECT_TRUE(isWhite(out.image, 70, 150));
    }
}

TEST(Export, TheTrimmedCaseInsensitiveExtensionPicksTheFormat) {
    const std::pair<const char*, SaveFormat> cases[] = {
        {"card.jpg", SaveFormat::Jpeg},     {"CARD.JPG ", SaveFormat::Jpeg},
        {"card.jpeg", SaveFormat::Jpeg},    {"card.Bmp", SaveFormat::Bmp},
        {" card.bmp  ", SaveFormat::Bmp},   {"card.ICO", SaveFormat::Icon},
        {"card.png", SaveFormat::Png},      {"card", SaveFormat::Jpeg},
        {"card.gif", SaveFormat::Jpeg},     {"my.folder/card", SaveFormat::Jpeg},
        {"card.bmp.txt", SaveFormat::Jpeg}, {"card.bmpx", SaveFormat::Jpeg},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(saveFormatFor(QString::fromUtf8(name)), format) << '"' << name << '"';
}

TEST(SaveBitmapAs, WritesEachFormatAsItsReadersExpect) {
    QTemporaryDir dir;
    const QImage picture = samplePicture();

    // BMP: a 24-bit Windows bitmap, lossless.
    const QString bmp = dir.filePath("p.BMP");
    ASSERT_TRUE(SaveBitmapAs(picture, bmp).ok());
    const QByteArray bmpBytes = readFile(bmp);
    ASSERT_GT(bmpBytes.size(), 30);
    EXPECT_EQ(bmpBytes.left(2), QByteArray("BM"));
    EXPECT_EQ(std::uint8_t(bmpBytes[28]), 24) << "bits per pixel";
    EXPECT_EQ(QImage(bmp).convertToFormat(QImage::Format_RGB32), picture);

    // PNG: lossless.
    const QString png = dir.filePath("p.png");
    ASSERT_TRUE(SaveBitmapAs(picture, png).ok());
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), picture);

    // JPEG: baseline (SOF0, no progressive SOF2) at quality 90, whose luminance table starts at 3.
    const QString jpg = dir.filePath("p.jpeg ");
    ASSERT_TRUE(SaveBitmapAs(picture, jpg).ok());
    const QByteArray jpegBytes = readFile(jpg);
    EXPECT_TRUE(jpegBytes.startsWith("\xFF\xD8"));
    EXPECT_TRUE(jpegBytes.contains(QByteArray("\xFF\xC0", 2)));
    EXPECT_FALSE(jpegBytes.contains(QByteArray("\xFF\xC2", 2)));
    const qsizetype dqt = jpegBytes.indexOf(QByteArray("\xFF\xDB", 2));
    ASSERT_GE(dqt, 0);
    EXPECT_EQ(std::uint8_t(jpegBytes[dqt + 5]), 3);
    const QImage jpegBack(jpg, "JPEG");
    ASSERT_EQ(jpegBack.size(), picture.size());
    EXPECT_LT(std::abs(qBlue(jpegBack.pixel(20, 12)) - 0xE0), 12);

    // Icon: one image of the picture's size, pure white transparent, everything else opaque; also
    // past the 256 pixels that an icon's directory can name.
    for (const QImage& source : {picture, picture.scaled(370, 210)}) {
        const QString ico = dir.filePath("p.ico");
        ASSERT_TRUE(SaveBitmapAs(source, ico).ok());
        QImageReader reader(ico);
        EXPECT_EQ(reader.imageCount(), 1);
        const QImage icon = reader.read();
        ASSERT_EQ(icon.size(), source.size()) << reader.errorString().toStdString();
        const int w = source.width(), h = source.height();
        EXPECT_EQ(qAlpha(icon.pixel(w / 12, h / 7)), 0);
        EXPECT_EQ(icon.pixel(w - 1 - w / 12, h - 1 - h / 7), 0xFF000000);
        EXPECT_EQ(icon.pixel(w / 2, h / 2), QColor(0x30, 0x90, 0xE0).rgb());
    }
}

TEST(SaveBitmapAs, AFailedWriteLeavesTheFolderAsItWas) {
    QTemporaryDir dir;
    const QImage picture = samplePicture();
    const SaveResult missing = SaveBitmapAs(picture, dir.filePath("no-such-folder/p.jpg"));
    EXPECT_EQ(missing.status, SaveStatus::WriteFailed);
    EXPECT_FALSE(missing.error.empty());

    // A picture that cannot be encoded leaves an earlier file of that name untouched.
    const QString earlier = dir.filePath("p.bmp");
    ASSERT_TRUE(SaveBitmapAs(picture, earlier).ok());
    const QByteArray before = readFile(earlier);
    EXPECT_EQ(SaveBitmapAs(QImage(), earlier).status, SaveStatus::EncodeFailed);
    EXPECT_EQ(readFile(earlier), before);
}

TEST(Screenshot, ThumbnailAndFourByThreeSheetOfTheCapture) {
    // A client area of 800 × 500 grown by 4 pixels on every side; its top half red, bottom half blue.
    QImage capture(808, 508, QImage::Format_RGB32);
    capture.fill(QColor(0, 0, 255));
    for (int y = 0; y < 254; ++y)
        for (int x = 0; x < 808; ++x)
            capture.setPixel(x, y, 0xFFFF0000);

    const QImage thumbnail = screenshotThumbnail(capture);
    EXPECT_EQ(thumbnail.size(), QSize(400, 251));
    EXPECT_EQ(thumbnail.pixel(200, 20), 0xFFFF0000);
    EXPECT_EQ(thumbnail.pixel(200, 230), 0xFF0000FF);

    const QImage sheet = screenshotFourByThree(capture);
    ASSERT_EQ(sheet.size(), QSize(808, 606));
    EXPECT_EQ(sheet.pixel(5, 48), QColor(0x23, 0x3F, 0x40).rgb());
    EXPECT_EQ(sheet.pixel(5, 49), 0xFFFF0000);
    EXPECT_EQ(sheet.pixel(5, 49 + 507), 0xFF0000FF);
    EXPECT_EQ(sheet.pixel(5, 49 + 508), QColor(0x23, 0x3F, 0x40).rgb());

    // A capture taller than 4:3 is cut equally at the top and the bottom.
    const QImage tall = screenshotFourByThree(capture.copy(0, 0, 100, 508));
    ASSERT_EQ(tall.size(), QSize(100, 75));
    EXPECT_EQ(tall.pixel(50, 0), 0xFFFF0000);
    EXPECT_EQ(tall.pixel(50, 74), 0xFF0000FF);

    const ScreenshotFiles names = screenshotFileNames(QStringLiteral("/home/u/my.shots/main.jpg"));
    EXPECT_EQ(names.thumbnail, QStringLiteral("/home/u/my.shots/main_400w.jpg"));
    EXPECT_EQ(names.fourByThree, QStringLiteral("/home/u/my.shots/main_4wx3h.jpg"));
    EXPECT_EQ(screenshotFileNames(QStringLiteral("/home/u/my.shots/main")).thumbnail,
              QStringLiteral("/home/u/my.shots/main_400w.jpg"));
}

// A 16000 × 16000 digital image once peaked at 1.77 GB on export: the render was copied whole into a
// 24-bit bitmap and again into the encoded file in memory. The render of a page that needs no
// resampling is now written as it is, its rows converted one at a time on their way into the file.
TEST(SaveBitmapAs, ARenderIsWrittenFromItsOwnRows) {
    const ExportBitmap exact = exportExactBitmap(digitalImage800x600());
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(exact.image.format(), QImage::Format_RGB32) << "no 24-bit copy of the render";

    QTemporaryDir dir;
    const QImage copy24 = exact.image.convertToFormat(QImage::Format_RGB888);
    for (const char* name : {"e.jpg", "e.png", "e.bmp"}) {
        const QString fromRows = dir.filePath(QString("rows-") + name), fromCopy = dir.filePath(name);
        ASSERT_TRUE(SaveBitmapAs(exact.image, fromRows).ok()) << name;
        ASSERT_TRUE(SaveBitmapAs(copy24, fromCopy).ok()) << name;
        if (QByteArray(name) == "e.jpg")
            EXPECT_EQ(readFile(fromRows), readFile(fromCopy)) << "the same JPEG, byte for byte";
        EXPECT_EQ(QImage(fromRows).convertToFormat(QImage::Format_RGB32),
                  QImage(fromCopy).convertToFormat(QImage::Format_RGB32))
            << name;
    }
}

// A card design exports one card at a chosen resolution, the size a print shop or an e-mail wants;
// the whole sheet at that resolution keeps every card. Both "Exact" and "Smooth" end at that size.
TEST(Export, OneCardOrTheWholeSheetAtAChosenResolution) {
    const ItemList doc = postcardA4Millimetres();
    ASSERT_TRUE(exportsOneCard(doc));
    ASSERT_TRUE(exportsAtResolution(doc));
    struct Case {
        const char* name;
        ExportChoice choice;
        bool smooth;
        QSize size;
    } cases[] = {
        {"one card, exact", {ExportExtent::Card, 300}, false, {1748, 1240}},
        {"one card, smooth", {ExportExtent::Card, 300}, true, {1748, 1240}},
        {"whole sheet", {ExportExtent::Sheet, 300}, false, {3508, 2480}},
        {"one card at 72", {ExportExtent::Card, 72}, false, {420, 298}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exportSizeFor(doc, c.choice), c.size);
        const ExportBitmap out = exportBitmap(doc, c.choice, c.smooth);
        ASSERT_TRUE(out.ok());
        ASSERT_EQ(out.image.size(), c.size);
        const double scale = c.choice.ppi / 96.0;
        const auto at = [scale](double x, double y) { return QPoint(int(x * scale), int(y * scale)); };
        // The card's two blocks, each at its place, and white between them.
        EXPECT_FALSE(isWhite(out.image, at(50, 25).x(), at(50, 25).y()));
        EXPECT_FALSE(isWhite(out.image, at(530, 380).x(), at(530, 380).y()));
        EXPECT_TRUE(isWhite(out.image, at(300, 200).x(), at(300, 200).y()));
        if (c.choice.extent == ExportExtent::Sheet) {
            // The card to the right of the first one is a copy of it.
            EXPECT_FALSE(isWhite(out.image, at(559 + 50, 25).x(), at(559 + 50, 25).y()));
            EXPECT_FALSE(isWhite(out.image, at(559 + 50, 397 + 25).x(), at(559 + 50, 397 + 25).y()));
        }
    }
    // Smooth supersamples: its edges hold colours between the ink and the paper.
    const ExportBitmap smooth = exportBitmap(doc, {ExportExtent::Card, 300}, true);
    EXPECT_GT(smooth.renderedSize.width(), 1748);
    EXPECT_GT(coloursOf(smooth.image).size(), 2u);
}

TEST(Export, ChoicesThatDoNotApplyFallBackToThePlainExport) {
    // A digital image in pixels keeps its own size; an illustration has no card to export alone.
    const ItemList image = digitalImage800x600();
    EXPECT_FALSE(exportsAtResolution(image));
    EXPECT_EQ(exportBitmap(image, {ExportExtent::Card, 300}, false).image.size(), QSize(800, 600));

    ItemList page = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "210"}, {textPaperHeight, "297"}}});
    EXPECT_FALSE(exportsOneCard(page));
    EXPECT_EQ(exportBitmap(page, {ExportExtent::Card, 300}, false).image.size(), QSize(2480, 3508));
    // At the screen's resolution the whole sheet is the plain "Exact".
    EXPECT_EQ(exportBitmap(page, {ExportExtent::Sheet, 96}, false).image, exportExactBitmap(page).image);
    // The output limit still holds at the highest resolution: a sheet of a metre is refused.
    ItemList huge = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "1000"}, {textPaperHeight, "1000"}}});
    EXPECT_EQ(exportBitmap(huge, {ExportExtent::Sheet, kExportMaxPpi}, false).status, RenderStatus::TooLarge);
}
