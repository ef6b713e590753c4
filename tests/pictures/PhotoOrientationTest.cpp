// Photos as the camera meant them: a JPEG of each of the eight EXIF orientations, made here from one
// upright picture, shows upright in the insert-picture frame and on the page, while the stored picture
// stays the file's own bytes; damaged or absurd tags are ignored, and pictures placed before are drawn
// as they always were.

#include "pictures/PhotoOrientation.h"
#include "pictures/PictureFrame.h"

#include "core/ItemKinds.h"
#include "render/PicturePainter.h"
#include "SampleFiles.h"
#include "SamplePictures.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTransform>

namespace kelmora {
namespace {

constexpr QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
               kYellow = qRgb(255, 255, 0);

// Red, green on top, blue, yellow below: each of the eight orientations puts them elsewhere.
QImage upright(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kYellow));
    return image;
}

// How a camera stores the upright scene for each tag: the inverse of what the tag asks the viewer to do.
QImage storedFor(const QImage& scene, int orientation) {
    const QImage cw = scene.transformed(QTransform().rotate(90));
    switch (orientation) {
    case 2:
        return scene.mirrored(true, false);
    case 3:
        return scene.mirrored(true, true);
    case 4:
        return scene.mirrored(false, true);
    case 5: // transposed
        return cw.mirrored(true, false);
    case 6: // shown turned clockwise, so stored turned anticlockwise
        return scene.transformed(QTransform().rotate(270));
    case 7: // transposed the other way
        return cw.mirrored(false, true);
    case 8:
        return cw;
    default:
        return scene;
    }
}

using samples::exifSegment;
using samples::withSegment;
using samples::writeFile;

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

// The colours at the middles of the four quarters of `rect` in `image`: top left, top right, bottom
// left, bottom right.
std::array<QRgb, 4> quarterColours(const QImage& image, QRect rect) {
    const int x1 = rect.left() + rect.width() / 4, x2 = rect.left() + 3 * rect.width() / 4;
    const int y1 = rect.top() + rect.height() / 4, y2 = rect.top() + 3 * rect.height() / 4;
    return {image.pixel(x1, y1), image.pixel(x2, y1), image.pixel(x1, y2), image.pixel(x2, y2)};
}

void expectUpright(const std::array<QRgb, 4>& colours, const char* where) {
    const std::array<QRgb, 4> wanted = {kRed, kGreen, kBlue, kYellow};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(colours[size_t(i)], wanted[size_t(i)]))
            << where << ": quarter " << i << " is " << std::hex << colours[size_t(i)];
}

QImage renderPage(const ItemList& doc) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(qRgb(40, 200, 220));
    RenderView view;
    view.document = &doc;
    Canvas canvas(image);
    for (const itemRec_t& r : doc)
        if (r.body.kind == ikClip && !r.body.hidden)
            PaintPicture(canvas, view, r, false);
    return image;
}

TEST(PhotoOrientation, EveryTagShowsUprightInTheFrameAndOnThePage) {
    testdocs::ensureGuiApplication();
    const QImage scene = upright(64, 48);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const samples::Bytes plain = samples::jpeg(storedFor(scene, orientation));
        const samples::Bytes tagged = withSegment(plain, exifSegment(std::uint16_t(orientation)));
        const QString path = writeFile("orientation-" + std::to_string(orientation) + ".jpg", tagged);
        // The fixture itself, through Qt's own reading of the tag: the scene comes back upright.
        QImageReader qtReader(path);
        qtReader.setAutoTransform(true);
        expectUpright(quarterColours(qtReader.read(), QRect(0, 0, 64, 48)), "Qt's reading of the file");
        EXPECT_EQ(exifOrientationOfFile(path, pfJpeg), orientation);

        PictureFrame frame;
        ASSERT_EQ(frame.openFile(path, {900, 700}, {17, 17}), PictureStatus::decoded);
        EXPECT_EQ(frame.display().size(), QSize(64, 48));
        expectUpright(quarterColours(frame.display(), frame.display().rect()), "the frame");

        ItemList doc;
        testdocs::addHeader(doc);
        ASSERT_EQ(frame.insert(doc, 4242, {}), InsertOutcome::inserted);
        const itemRec_t* clip = nullptr;
        const itemRec_t* source = nullptr;
        for (const itemRec_t& r : doc) {
            if (r.body.kind == ikClip && !r.body.hidden)
                clip = &r;
            if (r.body.kind == ikPicture)
                source = &r;
        }
        ASSERT_TRUE(clip && source);
        EXPECT_EQ(*source->stream, tagged); // the file's own bytes, tag and all
        const PhotoOrientation turn = orientationForExif(orientation);
        EXPECT_EQ(clip->body.quarterTurn, turn.quarterTurn);
        const QRect box(clip->body.boxLeft, clip->body.boxTop, clip->body.boxWidth, clip->body.boxHeight);
        EXPECT_EQ(box.size(), QSize(64, 48));
        expectUpright(quarterColours(renderPage(doc), box), "the page");
    }
}

TEST(PhotoOrientation, DamagedOrAbsurdTagsAreIgnored) {
    testdocs::ensureGuiApplication();
    const samples::Bytes plain = samples::jpeg(upright(64, 48));
    struct Case {
        const char* name;
        samples::Bytes segment;
    } cases[] = {
        {"zero", exifSegment(0)},
        {"nine", exifSegment(9)},
        {"huge", exifSegment(0xFFFF)},
        {"wrong type", exifSegment(6, 2)},
        {"count beyond the data", exifSegment(6, 3, 0x7FFFFFFF)},
        {"entries beyond the data", exifSegment(6, 3, 1, 0xFFFF)},
        {"cut short", [] {
             samples::Bytes s = exifSegment(6);
             s.resize(s.size() - 10);
             const std::size_t length = s.size() - 2;
             s[2] = std::uint8_t(length >> 8);
             s[3] = std::uint8_t(length);
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile("orientation-damaged.jpg", withSegment(plain, c.segment));
        const int read = exifOrientationOfFile(path, pfJpeg);
        // A damaged tag may still be read when its value is sound; it never leaves 1..8.
        EXPECT_GE(read, 1);
        EXPECT_LE(read, 8);
        if (std::string_view(c.name) == "zero" || std::string_view(c.name) == "nine" ||
            std::string_view(c.name) == "huge") {
            EXPECT_EQ(read, 1);
        }
        PictureFrame frame;
        ASSERT_EQ(frame.openFile(path, {900, 700}, {17, 17}), PictureStatus::decoded);
        EXPECT_EQ(frame.rotation(), orientationForExif(read).quarterTurn);
    }
    for (int value : {0, 9, -1, 1000})
        EXPECT_EQ(orientationForExif(value), PhotoOrientation{});
    // Formats without the tag, and paths that are no regular file.
    const QString bmp = writeFile("orientation.bmp", samples::bmp(upright(8, 8)));
    EXPECT_EQ(exifOrientationOfFile(bmp, pfBitmap), 1);
    EXPECT_EQ(exifOrientationOfFile(QString::fromStdString(testdocs::tempPath("")), pfJpeg), 1);
}

// A picture placed before photos were turned upright keeps no turn of its own: it is drawn from the
// stored bytes exactly as then, whatever tag they carry.
TEST(PhotoOrientation, PicturesPlacedBeforeAreDrawnAsThen) {
    testdocs::ensureGuiApplication();
    const samples::Bytes plain = samples::jpeg(storedFor(upright(64, 48), 6));
    const samples::Bytes tagged = withSegment(plain, exifSegment(6));
    const auto placedBefore = [](const samples::Bytes& bytes) {
        ItemList doc;
        testdocs::addHeader(doc);
        itemRec_t* source = createItem(doc, ikPicture);
        doc.setSubState(*source, subPicture);
        doc.setHistoryState(*source, 0);
        source->stream = std::make_shared<const std::vector<std::uint8_t>>(bytes);
        source->body.clipShape = pfJpeg;
        source->body.pictureId = 77;
        itemRec_t* clip = createItem(doc, ikClip);
        clip->body.pictureId = 77;
        clip->body.clipShape = clipWhole;
        clip->body.srcX2 = 47;
        clip->body.srcY2 = 63;
        clip->body.pictureWidth = 48;
        clip->body.pictureHeight = 64;
        setDefiningPoints(*clip, {20, 20}, {68, 84}, doc.screen());
        doc.reindex(*clip);
        return renderPage(doc);
    };
    const QImage withTag = placedBefore(tagged);
    EXPECT_EQ(withTag, placedBefore(plain));
    // Drawn as stored: red, the scene's top left, is at the bottom left of the stored picture.
    EXPECT_TRUE(near(withTag.pixel(30, 75), kRed));
}

} // namespace
} // namespace kelmora
