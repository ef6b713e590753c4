// An SVG logo on a sheet of business cards, through `klmr export` as the built binary runs it: sharp
// in the exported picture at 600 dots an inch, and vectors in the vector PDF (no image in it at all),
// where it looks as it does in the export.

#include "RenderDocuments.h"
#include "support/GuiApplication.h"

#include "core/DocumentFile.h"
#include "core/ItemKinds.h"
#include "pictures/PictureCodecs.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelmora;

namespace {

// 100 x 50: a red left half with a black stripe along its top, a blue disc on the right.
const QByteArray kLogo = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 200 100">
  <rect x="0" y="0" width="100" height="100" fill="#ff0000"/>
  <rect x="0" y="0" width="100" height="10" fill="#000000"/>
  <circle cx="150" cy="50" r="40" fill="#0000ff"/>
</svg>)";

QString run(const QStringList& args, int* status = nullptr) {
    QProcess process;
    process.start(QStringLiteral(KLMR_BINARY), args);
    process.waitForFinished(60000);
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardError());
}

QString tool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 &&
           std::abs(qBlue(a) - qBlue(b)) <= 40;
}

// Ten business cards of 85 x 55 mm on A4 (margins 15 and 10 mm), each with the logo at (12, 12) -
// (132, 72) in document pixels.
ItemList logoCards() {
    testdocs::ensureGuiApplication();
    ItemList doc = rendertest::businessCardSheet();
    itemRec_t& source = rendertest::addPictureSource(doc, 808, u"logo.svg");
    source.body.clipShape = pfSvg;
    source.stream = std::make_shared<const std::vector<std::uint8_t>>(kLogo.begin(), kLogo.end());
    itemRec_t& clip = rendertest::addClip(doc, {12, 12}, {132, 72}, clipWhole, 0.0, 808);
    clip.body.srcX2 = 99;
    clip.body.srcY2 = 49;
    clip.body.scaleX = clip.body.scaleY = 1.2;
    return doc;
}

TEST(SvgLogoOutput, SharpInTheExportAndVectorsInThePdf) {
    QTemporaryDir dir;
    const QString file = dir.filePath("cards.klmr");
    ItemList cards = logoCards();
    ASSERT_TRUE(writeDocument(file.toStdString(), cards).ok());

    // One card at 600 dots an inch: the logo spans 75 to 825 across and 75 to 450 down.
    const QString png = dir.filePath("card.png");
    int status = -1;
    QString err = run({"export", file, png, "--card", "--dpi", "600"}, &status);
    ASSERT_EQ(status, 0) << err.toStdString();
    const QImage card = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(card.isNull());
    EXPECT_TRUE(near(card.pixel(200, 300), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(card.pixel(637, 262), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(card.pixel(200, 90), qRgb(0, 0, 0)));
    // The stripe's lower edge (near 112) is a step, not the ramp of a bitmap scaled six times.
    int ramp = 0;
    for (int y = 95; y < 135; ++y)
        if (const int red = qRed(card.pixel(200, y)); red > 30 && red < 225)
            ++ramp;
    EXPECT_LE(ramp, 3);

    const QString pdf = dir.filePath("cards.pdf");
    err = run({"export", file, pdf}, &status);
    ASSERT_EQ(status, 0) << err.toStdString();
    const QStringList images = tool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(images.size(), 2) << "only the two heading lines, no image:\n" << images.join('\n').toStdString();
    // The sheet at 96 dots an inch: card (1, 1) starts at 57, 38; its logo's red and blue there, and the
    // logo on the tenth card too.
    tool("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, dir.filePath("sheet")});
    const QImage sheet = QImage(dir.filePath("sheet.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(near(sheet.pixel(57 + 42, 38 + 52), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(sheet.pixel(57 + 102, 38 + 42), qRgb(0, 0, 255)));
    const int tenthX = 57 + int((85 + 10) * 96 / 25.4), tenthY = 38 + int(4 * (55 + 2) * 96 / 25.4);
    EXPECT_TRUE(near(sheet.pixel(tenthX + 102, tenthY + 42), qRgb(0, 0, 255)));
}

} // namespace
