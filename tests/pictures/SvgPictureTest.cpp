// SVG pictures: a logo made here decodes at its own size, is stored as the file's own bytes under its
// own format code, and a clip of it is drawn from the drawing at the size shown (sharp at 800 %), turns
// and all. Hostile files never read another file or the network, not even through a drawing inside a
// data: URI, and deep nesting, masses of elements, entity and <use> expansion, gradients QtSvg would
// take minutes over and huge viewBoxes are refused with their message or drawn within limits.

#include "core/ListQueries.h"
#include "pictures/PictureFrame.h"
#include "pictures/SvgPicture.h"

#include "core/DocumentFile.h"
#include "core/ItemKinds.h"
#include "render/PicturePainter.h"
#include "resources/StringTable.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QUrl>

namespace kelmora {
namespace {

// 100 x 50: a red left half with a black stripe along its top, a blue disc on the right.
const QByteArray kLogo = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="50" viewBox="0 0 200 100">
  <defs><circle id="dot" cx="150" cy="50" r="40"/></defs>
  <rect x="0" y="0" width="100" height="100" fill="#ff0000"/>
  <rect x="0" y="0" width="100" height="10" fill="#000000"/>
  <use xlink:href="#dot" fill="#0000ff"/>
</svg>
)";

QString writeFile(const std::string& name, const QByteArray& bytes) {
    const QString path = QString::fromStdString(testdocs::tempPath(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

ByteSpan span(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

bool near(QRgb a, QRgb b, int tolerance = 16) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(SvgPicture, ALogoDecodesAtItsOwnSizeOnWhite) {
    testdocs::ensureGuiApplication();
    QImage decoded;
    ASSERT_TRUE(decodePictureBytes(span(kLogo), pfSvg, 0, decoded));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB888);
    EXPECT_EQ(decoded.size(), QSize(100, 50));
    EXPECT_TRUE(near(decoded.pixel(25, 30), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(decoded.pixel(25, 2), qRgb(0, 0, 0)));
    EXPECT_TRUE(near(decoded.pixel(75, 25), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(decoded.pixel(98, 2), qRgb(255, 255, 255))); // outside the disc: white

    // Only the viewBox, or no size at all (Qt then takes the drawing's bounds).
    QImage sized;
    ASSERT_TRUE(decodeSvg(span(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 30"/>)"), sized));
    EXPECT_EQ(sized.size(), QSize(40, 30));
    ASSERT_TRUE(decodeSvg(span(R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)"), sized));
    EXPECT_FALSE(sized.isNull());
}

TEST(SvgPicture, IsStoredAsTheFilesOwnBytesUnderItsOwnCode) {
    testdocs::ensureGuiApplication();
    const QString path = writeFile("logo.svg", kLogo);
    EXPECT_EQ(pictureFormatOfPath(path), pfSvg);
    EXPECT_TRUE(pictureFileExtensions().contains("svg"));
    PictureFrame frame;
    ASSERT_EQ(frame.openFile(path, {900, 700}, {17, 17}), PictureStatus::decoded);
    EXPECT_EQ(frame.display().size(), QSize(100, 50));
    ItemList doc;
    testdocs::addHeader(doc);
    ASSERT_EQ(frame.insert(doc, 515, {}), InsertOutcome::inserted);
    const std::string file = testdocs::tempPath("logo.klmr");
    ASSERT_TRUE(writeDocument(file, doc).ok());
    ItemList read;
    ASSERT_TRUE(readDocument(file, read).ok());
    const itemRec_t* source = findPicture(read, 515);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->body.clipShape, pfSvg);
    ASSERT_TRUE(source->stream);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(source->stream->data()), qsizetype(source->stream->size())),
              kLogo);
}

// A picture item of the logo at `zoom`, turned by `quarterTurn`, drawn on a page.
QImage drawnLogo(double zoom, std::int32_t quarterTurn, QRect* box) {
    ItemList doc;
    testdocs::addHeader(doc);
    itemRec_t* source = createItem(doc, ikPicture);
    doc.setSubState(*source, subPicture);
    doc.setHistoryState(*source, 0);
    source->stream = std::make_shared<const std::vector<std::uint8_t>>(kLogo.begin(), kLogo.end());
    source->body.clipShape = pfSvg;
    source->body.pictureId = 9;
    const QSize oriented = orientedSize({100, 50}, quarterTurn);
    itemRec_t* clip = createItem(doc, ikClip);
    ItemBody& b = clip->body;
    b.pictureId = 9;
    b.clipShape = clipWhole;
    b.quarterTurn = quarterTurn;
    b.srcX2 = oriented.width() - 1;
    b.srcY2 = oriented.height() - 1;
    b.scaleX = b.scaleY = b.insertScale = zoom;
    const int w = int(oriented.width() * zoom), h = int(oriented.height() * zoom);
    b.pictureWidth = w;
    b.pictureHeight = h;
    setDefiningPoints(*clip, {10, 10}, {10 + w, 10 + h}, doc.screen());
    doc.reindex(*clip);
    *box = QRect(10, 10, w, h);
    QImage image(w + 40, h + 40, QImage::Format_RGB32);
    image.fill(qRgb(40, 200, 220));
    RenderView view;
    view.document = &doc;
    Canvas canvas(image);
    PaintPicture(canvas, view, *clip, false);
    return image;
}

TEST(SvgPicture, IsDrawnFromTheDrawingAtTheSizeShown) {
    testdocs::ensureGuiApplication();
    QRect box;
    const QImage page = drawnLogo(8.0, 0, &box);
    ASSERT_EQ(box.size(), QSize(800, 400));
    // The black stripe's lower edge lies 40 pixels down (10 of 100 units of 50 pixels, at 8 times): a
    // drawing makes it a step of at most two pixels, a scaled bitmap a ramp of a dozen.
    const int x = box.left() + 100;
    int ramp = 0;
    for (int y = box.top() + 20; y < box.top() + 60; ++y) {
        const int red = qRed(page.pixel(x, y));
        if (red > 30 && red < 225)
            ++ramp;
    }
    EXPECT_LE(ramp, 2);
    EXPECT_TRUE(near(page.pixel(x, box.top() + 10), qRgb(0, 0, 0)));
    EXPECT_TRUE(near(page.pixel(x, box.top() + 200), qRgb(255, 0, 0)));

    // A quarter turn to the right, as the frame gives it: the red half ends at the top.
    const QImage turned = drawnLogo(2.0, 90, &box);
    ASSERT_EQ(box.size(), QSize(100, 200));
    const QImage bitmap = [] {
        QImage decoded;
        decodeSvg(span(kLogo), decoded);
        return orientPicture(decoded, 1, 1, 90);
    }();
    // Each quarter of the drawn clip has the colour of the same quarter of the turned bitmap.
    for (const QPointF at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75),
                             QPointF(0.5, 0.1), QPointF(0.05, 0.4)}) {
        const QRgb drawn = turned.pixel(box.left() + int(at.x() * box.width()), box.top() + int(at.y() * box.height()));
        const QRgb wanted = bitmap.pixel(int(at.x() * bitmap.width()), int(at.y() * bitmap.height()));
        EXPECT_TRUE(near(drawn, wanted, 40)) << at.x() << "," << at.y() << std::hex << " " << drawn << " " << wanted;
    }
}

// A round clip of the blue disc with a frame, as a photo's would be: the disc fills the circle, the
// page shows outside it, and the frame's ring goes round it.
TEST(SvgPicture, RoundClipsAndFramesWorkAsOnAPhoto) {
    testdocs::ensureGuiApplication();
    ItemList doc;
    testdocs::addHeader(doc);
    itemRec_t* source = createItem(doc, ikPicture);
    doc.setSubState(*source, subPicture);
    doc.setHistoryState(*source, 0);
    source->stream = std::make_shared<const std::vector<std::uint8_t>>(kLogo.begin(), kLogo.end());
    source->body.clipShape = pfSvg;
    source->body.pictureId = 9;
    itemRec_t* clip = createItem(doc, ikClip);
    ItemBody& b = clip->body;
    b.pictureId = 9;
    b.clipShape = clipRound;
    b.srcX1 = 75; // the disc's centre, radius 12 of its 20
    b.srcY1 = 25;
    b.srcX2 = 87;
    b.srcY2 = 25;
    b.scaleX = b.scaleY = b.insertScale = 5.0;
    b.framed = 1;
    b.lineWidth = 1.0; // millimetres
    b.lineColor = 0x0000FF; // red
    setDefiningPoints(*clip, {100, 100}, {160, 100}, doc.screen()); // centre and a point on the circle
    doc.reindex(*clip);
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(qRgb(40, 200, 220));
    RenderView view;
    view.document = &doc;
    Canvas canvas(page);
    PaintPicture(canvas, view, *clip, false);
    EXPECT_TRUE(near(page.pixel(100, 100), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(page.pixel(100, 50), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(page.pixel(100, 38), qRgb(255, 0, 0))) << std::hex << page.pixel(100, 38); // the ring
    EXPECT_EQ(page.pixel(50, 50), qRgb(40, 200, 220)); // the box's corner, outside the circle
}

// Every hostile case is drawn without what it must not read, or refused with its message. How long the
// refusals take is measured by bench/PhonePhotoBench.cpp (BM_HostileSvg).
TEST(SvgPicture, HostileFilesReadNothingElseAndEndWithinASecond) {
    testdocs::ensureGuiApplication();
    // A red picture on disk that an external reference would show.
    QImage red(50, 50, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const QString redPath = QString::fromStdString(testdocs::tempPath("outside.png"));
    ASSERT_TRUE(red.save(redPath));
    const auto image = [](const QString& href) {
        return (R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="50" height="50">)"
                R"(<image x="0" y="0" width="50" height="50" xlink:href=")" + href + R"("/></svg>)").toUtf8();
    };
    const auto repeat = [](const QByteArray& part, int times) {
        QByteArray all;
        all.reserve(part.size() * times);
        for (int i = 0; i < times; ++i)
            all += part;
        return all;
    };
    const QByteArray svgOpen = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="64" height="64">)";
    QByteArray useBomb = svgOpen + R"(<defs><rect id="u0" width="1" height="1"/>)";
    for (int level = 1; level <= 40; ++level)
        useBomb += QStringLiteral(R"(<g id="u%1"><use xlink:href="#u%2"/><use xlink:href="#u%2"/></g>)")
                       .arg(level).arg(level - 1).toUtf8();
    useBomb += R"(</defs><use xlink:href="#u40"/></svg>)";
    QByteArray laughs = R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a0 "lollollollollollollollollollol">)";
    for (int level = 1; level <= 12; ++level)
        laughs += QStringLiteral(R"(<!ENTITY a%1 "&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;">)")
                      .arg(level).arg(level - 1).toUtf8();
    laughs += R"(]><svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><text>&a12;</text></svg>)";
    // One entity of 30,000 characters, each under the reader's own limit, named 4,000 times.
    const QByteArray manyNames = R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a ")" + repeat("A", 30000) +
                                 R"(">]><svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><text>)" +
                                 repeat("&a;", 4000) + "</text></svg>";
    QByteArray stops = svgOpen + R"(<defs><linearGradient id="g">)";
    for (int i = 0; i < 99990; ++i)
        stops += QStringLiteral(R"(<stop offset="%1" stop-color="#%2"/>)").arg(i / 99989.0).arg(i * 97 % 0xffffff, 6, 16, QChar(u'0')).toUtf8();
    stops += R"x(</linearGradient></defs><rect width="64" height="64" fill="url(#g)"/></svg>)x";
    QByteArray chain = svgOpen + R"(<defs><linearGradient id="g0"><stop offset="0" stop-color="red"/></linearGradient>)";
    for (int i = 1; i < 50000; ++i)
        chain += QStringLiteral(R"(<linearGradient id="g%1" xlink:href="#g%2"/>)").arg(i).arg(i - 1).toUtf8();
    chain += R"x(</defs><rect width="64" height="64" fill="url(#g49999)"/></svg>)x";
    // A drawing inside a data: URI is a file of its own that may point outside, or be a bomb.
    const auto inData = [](const QByteArray& svg, const char* type = "image/svg+xml") {
        return QStringLiteral("data:%1;base64,").arg(QLatin1String(type)) + QString::fromLatin1(svg.toBase64());
    };
    const QByteArray nestedOnce = image(inData(image(redPath), "image/png")); // the media type says nothing
    const QByteArray nestedTwice = image(inData(image(inData(image(QUrl::fromLocalFile(redPath).toString())))));

    struct Case {
        const char* name;
        QByteArray svg;
        PictureStatus status;
    } cases[] = {
        {"a file beside it", image(redPath), PictureStatus::decoded},
        {"a file by its URL", image(QUrl::fromLocalFile(redPath).toString()), PictureStatus::decoded},
        {"the network", image("http://192.0.2.1/logo.png"), PictureStatus::decoded},
        {"deep nesting", svgOpen + repeat("<g>", 100000) + repeat("</g>", 100000) + "</svg>", PictureStatus::tooComplex},
        {"masses of elements", svgOpen + repeat(R"(<rect width="1" height="1"/>)", 1000000) + "</svg>",
         PictureStatus::tooComplex},
        {"a <use> bomb", useBomb, PictureStatus::tooComplex},
        {"a <use> circle", svgOpen + R"(<g id="a"><use xlink:href="#b"/></g><g id="b"><use xlink:href="#a"/></g></svg>)",
         PictureStatus::tooComplex},
        {"entity expansion", laughs, PictureStatus::tooComplex},
        {"one entity named many times", manyNames, PictureStatus::tooComplex},
        {"a gradient of 99,990 stops", stops, PictureStatus::tooComplex},
        {"a chain of 50,000 gradients", chain, PictureStatus::tooComplex},
        {"a drawing in a data: URI naming a file", nestedOnce, PictureStatus::decoded},
        {"a drawing in a drawing in a data: URI naming a file by its URL", nestedTwice, PictureStatus::decoded},
        {"a bomb in a data: URI", image(inData(laughs)), PictureStatus::tooComplex},
        {"a huge viewBox", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e9 1e9"><circle cx="5e8" cy="5e8" r="4e8" fill="blue"/></svg>)",
         PictureStatus::decoded},
        {"a huge size", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e30" height="3e29"><rect width="100%" height="100%" fill="blue"/></svg>)",
         PictureStatus::notValid}, // QtSvg refuses a size beyond its range
        {"no XML", "<svg <<<", PictureStatus::notValid},
        {"another root", R"(<html><svg xmlns="http://www.w3.org/2000/svg"/></html>)", PictureStatus::notValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile("hostile.svg", c.svg);
        int reduction = 0;
        std::int32_t format = 0;
        QImage decoded;
        EXPECT_EQ(decodePictureFile(path, reduction, decoded, format), c.status);
        if (c.status == PictureStatus::decoded) {
            EXPECT_LE(std::max(decoded.width(), decoded.height()), kMaxMetafileSide);
            // Nothing of the red picture outside.
            EXPECT_FALSE(near(decoded.pixel(decoded.width() / 2, decoded.height() / 2), qRgb(255, 0, 0)));
        }
        if (c.status == PictureStatus::tooComplex) {
            EXPECT_EQ(pictureWarning(c.status), "This drawing is too complex to show.");
        }
    }
    // The references are gone from what QtSvg is given; a reference inside the file stays.
    const std::optional<QByteArray> safe = safeSvg(span(image(redPath)));
    ASSERT_TRUE(safe);
    EXPECT_FALSE(safe->contains("outside.png"));
    EXPECT_TRUE(safeSvg(span(kLogo))->contains("#dot"));

    // What was left out is counted, for the message; a picture's own bytes in a data: URI stay.
    EXPECT_EQ(svgReferencesLeftOut(span(kLogo)), 0);
    EXPECT_EQ(svgReferencesLeftOut(span(image(redPath))), 1);
    EXPECT_EQ(svgReferencesLeftOut(span(nestedTwice)), 1);
    QByteArray redPng;
    QBuffer buffer(&redPng);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && red.save(&buffer, "PNG"));
    const QString pngPath = writeFile("own-picture.svg", image(inData(redPng, "image/png")));
    int reduction = 0;
    std::int32_t format = 0;
    QImage own;
    ASSERT_EQ(decodePictureFile(pngPath, reduction, own, format), PictureStatus::decoded);
    EXPECT_TRUE(near(own.pixel(25, 25), qRgb(255, 0, 0))) << "a picture inside the drawing is its own";
    PictureFrame frame;
    ASSERT_EQ(frame.openFile(writeFile("names-a-file.svg", nestedOnce), {400, 400}, {}), PictureStatus::decoded);
    EXPECT_EQ(frame.referencesLeftOut(), 1);
}

} // namespace
} // namespace kelmora
