// The insert-picture frame without its widgets: the first decoding and the zoom with its limit, clips
// through mirror, flip and turns, and "Insert" — items, picture source, undo step — checked down to the
// pixels the inserted clips show on the page.

#include "pictures/PictureFrame.h"

#include "core/History.h"
#include "core/ItemKinds.h"
#include "render/PicturePainter.h"
#include "SampleFiles.h"
#include "SamplePictures.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <QFile>

#include <random>

namespace kelmora {
namespace {

constexpr QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
               kYellow = qRgb(255, 255, 0);
constexpr QSize kView{900, 700};
constexpr QSize kBars{17, 17};

// Four flat quadrants: red, green on top, blue, yellow below.
QImage quadrants(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kYellow));
    return image;
}

using samples::writeFile;

struct Page {
    ItemList doc;
    Page() {
        testdocs::ensureGuiApplication();
        testdocs::addHeader(doc);
    }
    std::vector<itemRec_t*> live(std::int32_t kind) {
        std::vector<itemRec_t*> found;
        for (itemRec_t& r : doc)
            if (r.body.kind == kind && !r.body.hidden)
                found.push_back(&r);
        return found;
    }
    // The colour at the middle of a picture item as the page draws it.
    QRgb centreOf(const itemRec_t& item) {
        QImage image(1200, 1000, QImage::Format_RGB32);
        image.fill(qRgb(40, 200, 220));
        RenderView view;
        view.document = &doc;
        Canvas canvas(image);
        PaintPicture(canvas, view, item, false);
        const ItemBody& b = item.body;
        return image.pixel((b.boxLeft + b.boxRight) / 2, (b.boxTop + b.boxBottom) / 2) | 0xFF000000u;
    }
};

PictureFrame openOn(const QString& path) {
    PictureFrame frame;
    EXPECT_EQ(frame.openFile(path, kView, kBars), PictureStatus::decoded);
    return frame;
}

TEST(PictureFrame, FirstDecodingPicksTheZoomTheViewAllows) {
    testdocs::ensureGuiApplication();
    struct Case {
        const char* name;
        samples::Bytes bytes;
        double zoom;
        int reduction;
    };
    const Case cases[] = {
        {"frame-small.jpg", samples::jpeg(quadrants(400, 300)), 1.0, 0},
        {"frame-large.jpg", samples::jpeg(quadrants(3200, 2400)), 0.25, 2},
        {"frame-wide.jpg", samples::jpeg(quadrants(7200, 800)), 0.125, 3},
        // Other formats decode whole and show at the zoom a JPEG of their size would.
        {"frame-large.bmp", samples::bmp(quadrants(1200, 900)), 0.5, 0},
    };
    for (const Case& c : cases) {
        const PictureFrame frame = openOn(writeFile(c.name, c.bytes));
        EXPECT_DOUBLE_EQ(frame.zoom(), c.zoom) << c.name;
        EXPECT_EQ(frame.reduction(), c.reduction) << c.name;
    }
    // A reduced JPEG decoding still knows its full size: clip corners are full-size pixels.
    EXPECT_EQ(openOn(writeFile("frame-odd.jpg", samples::jpeg(quadrants(3203, 2401)))).fullSize(),
              QSize(3203, 2401));
}

TEST(PictureFrame, ZoomIsTheScaleShownEvenBeyondTheViewLimit) {
    testdocs::ensureGuiApplication();
    // Either long side caps the zoom: a panorama at 300 % would otherwise need gigabytes.
    PictureFrame panorama = openOn(writeFile("frame-panorama.bmp", samples::bmp(quadrants(8000, 40))));
    panorama.setZoom(3.0);
    EXPECT_DOUBLE_EQ(panorama.zoom(), 0.2);
    EXPECT_EQ(panorama.display().width(), kFrameViewLimit);
    EXPECT_EQ(panorama.zoomPercent(), 20);

    // A 2000-pixel picture at 100 % shows 1600 wide; what is outlined on it is what lands on the page.
    Page page;
    PictureFrame frame = openOn(writeFile("frame-2000.bmp", samples::bmp(quadrants(2000, 1500))));
    frame.setZoom(1.0);
    EXPECT_DOUBLE_EQ(frame.zoom(), 0.8);
    ASSERT_EQ(frame.display().size(), QSize(1600, 1200));
    frame.addClip(false, frame.toPicture({700, 100}), frame.toPicture({1100, 500})); // across red | green
    ASSERT_EQ(frame.insert(page.doc, 4711, {}), InsertOutcome::inserted);
    const itemRec_t& clip = *page.live(ikClip).front();
    EXPECT_EQ(clip.body.boxWidth, 400);
    EXPECT_EQ(clip.body.boxHeight, 400);
    EXPECT_EQ(clip.body.srcX1, 875);
    EXPECT_EQ(clip.body.srcX2, 1375);
    EXPECT_EQ(page.centreOf(clip), kGreen); // the middle (view 900) lies right of the picture's middle (800)
}

// On a screen of ratio 2 the frame shows its picture with twice the pixels at the same logical size:
// what is outlined lands on the page as at ratio 1, and the view limit still caps the zoom.
TEST(PictureFrame, ShowsThePictureSharpAtAPixelRatio) {
    testdocs::ensureGuiApplication();
    PictureFrame frame = openOn(writeFile("frame-ratio.bmp", samples::bmp(quadrants(2000, 1500))));
    frame.setZoom(0.5);
    const QImage plain = frame.display();
    frame.setPixelRatio(2.0);
    EXPECT_EQ(frame.displaySize(), QSize(1000, 750));
    EXPECT_EQ(frame.display().size(), QSize(2000, 1500));
    EXPECT_EQ(frame.display().devicePixelRatio(), 2.0);
    // The same quadrant at the same logical place (a pixel away from the colour edges).
    for (const QPoint at : {QPoint(10, 10), QPoint(990, 10), QPoint(10, 740), QPoint(990, 740)})
        EXPECT_EQ(frame.display().pixel(at * 2) | 0xFF000000u, plain.pixel(at) | 0xFF000000u);
    frame.setZoom(1.0);
    EXPECT_DOUBLE_EQ(frame.zoom(), 0.8);
    EXPECT_EQ(frame.displaySize(), QSize(1600, 1200));
    frame.setPixelRatio(1.0);
    EXPECT_EQ(frame.display().size(), QSize(1600, 1200));
}

TEST(PictureFrame, InsertsTheWholePictureAsOneStep) {
    Page page;
    for (const auto& [w, h, corner] : {std::tuple{400, 300, QPoint(399, 299)}, {401, 301, QPoint(401, 301)}}) {
        const QString path = writeFile("frame-whole.bmp", samples::bmp(quadrants(w, h)));
        PictureFrame frame = openOn(path);
        ASSERT_EQ(frame.insert(page.doc, 1000 + w, {}), InsertOutcome::inserted);
        const itemRec_t& item = *page.live(ikClip).back();
        EXPECT_EQ(item.body.clipShape, clipWhole);
        EXPECT_EQ(QPoint(item.body.srcX2, item.body.srcY2), corner);
        EXPECT_EQ(QRect(item.body.boxLeft, item.body.boxTop, item.body.boxWidth, item.body.boxHeight),
                  QRect(20, 20, w, h));
        EXPECT_EQ(item.body.pictureId, 1000 + w);
        EXPECT_TRUE(item.body.selected);
    }
    const std::vector<itemRec_t*> sources = page.live(ikPicture);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]->body.clipShape, pfBitmap);
    EXPECT_EQ(QString::fromStdU16String(getText(*sources[0])).endsWith(u"frame-whole.bmp"), true);
    undo(page.doc);
    EXPECT_EQ(page.live(ikClip).size(), 1u);
}

TEST(PictureFrame, InsertsEveryClipFromOneSourceInOneStep) {
    Page page;
    PictureFrame frame = openOn(writeFile("frame-clips.bmp", samples::bmp(quadrants(200, 100))));
    frame.addClip(false, {60, 40}, {10, 5});   // red, corners given the wrong way round
    frame.addClip(false, {110, 60}, {190, 95}); // yellow
    frame.addClip(true, {40, 75}, {50, 75});    // blue, radius 10
    frame.addClip(false, {5, 5}, {5, 30});      // empty: skipped
    frame.setZoom(2.0);
    ASSERT_EQ(frame.insert(page.doc, 99, {}), InsertOutcome::inserted);
    const std::vector<itemRec_t*> items = page.live(ikClip);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(page.live(ikPicture).size(), 1u);
    EXPECT_EQ(QPoint(items[0]->body.boxLeft, items[0]->body.boxTop), QPoint(20, 20));
    EXPECT_EQ(QSize(items[0]->body.boxWidth, items[0]->body.boxHeight), QSize(100, 70));
    EXPECT_EQ(QPoint(items[1]->body.boxLeft, items[1]->body.boxTop), QPoint(30, 30));
    EXPECT_EQ(QPoint(items[2]->body.x1, items[2]->body.y1), QPoint(60, 60)); // centre: 2 x 10 + 20 + 2 x 10
    EXPECT_EQ(items[2]->body.clipShape, clipRound);
    for (const itemRec_t* item : items)
        EXPECT_EQ(item->body.step, items[0]->body.step);
    EXPECT_EQ(page.centreOf(*items[0]), kRed);
    EXPECT_EQ(page.centreOf(*items[1]), kYellow);
    EXPECT_EQ(page.centreOf(*items[2]), kBlue);
    undo(page.doc);
    EXPECT_TRUE(page.live(ikClip).empty());
}

// Mirror, flip and turns move the picture and its clips together, in the frame and on the page.
TEST(PictureFrame, ClipsFollowMirrorFlipAndTurns) {
    const QString path = writeFile("frame-turns.bmp", samples::bmp(quadrants(81, 61)));
    const std::string sequences[] = {"", "m", "f", "l", "r", "ml", "mr", "fl", "rm", "lll", "rr", "mfr", "rf"};
    for (const std::string& sequence : sequences) {
        Page page;
        PictureFrame frame = openOn(path);
        frame.addClip(false, {5, 5}, {30, 22});   // red
        frame.addClip(true, {62, 45}, {70, 45}); // yellow
        for (char step : sequence) {
            if (step == 'm')
                frame.mirror();
            else if (step == 'f')
                frame.flip();
            else if (step == 'l')
                frame.rotateLeft();
            else
                frame.rotateRight();
        }
        const std::vector<FrameClip>& clips = frame.clips();
        ASSERT_EQ(clips.size(), 2u);
        EXPECT_LT(clips[0].p1.x, clips[0].p2.x) << sequence;
        EXPECT_LT(clips[0].p1.y, clips[0].p2.y) << sequence;
        const Rect box = clipBox(clips[0]);
        const QPoint middle = frame.toView({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
        EXPECT_EQ(frame.display().pixel(middle) | 0xFF000000u, kRed) << sequence;
        EXPECT_EQ(frame.display().pixel(frame.toView(clips[1].p1)) | 0xFF000000u, kYellow) << sequence;

        ASSERT_EQ(frame.insert(page.doc, 5, {}), InsertOutcome::inserted);
        const std::vector<itemRec_t*> items = page.live(ikClip);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(page.centreOf(*items[0]), kRed) << sequence;
        EXPECT_EQ(page.centreOf(*items[1]), kYellow) << sequence;
    }
}

TEST(PictureFrame, FourTurnsAndTwoMirrorsComeBackToTheStart) {
    testdocs::ensureGuiApplication();
    PictureFrame frame = openOn(writeFile("frame-back.bmp", samples::bmp(quadrants(80, 60))));
    frame.addClip(false, {5, 6}, {30, 22});
    const std::vector<FrameClip> before = frame.clips();
    for (int i = 0; i < 4; ++i)
        frame.rotateRight();
    EXPECT_EQ(frame.rotation(), 0);
    EXPECT_EQ(frame.clips(), before);
    frame.rotateLeft();
    EXPECT_EQ(frame.rotation(), 270);
    frame.mirror(); // a turned picture mirrored on the screen is flipped at its base
    EXPECT_EQ(frame.flipSign(), -1);
    EXPECT_EQ(frame.mirrorSign(), 1);
    frame.mirror();
    frame.rotateRight();
    EXPECT_EQ(frame.clips(), before);
    // Every change was a step of the clip history.
    while (frame.history().canUndo())
        frame.history().undo();
    EXPECT_TRUE(frame.clips().empty());
    frame.history().redo();
    EXPECT_EQ(frame.clips(), before);
}

TEST(PictureFrame, EditsAPlacedClipAndRefusesOneThatIsGone) {
    Page page;
    PictureFrame frame = openOn(writeFile("frame-edit.bmp", samples::bmp(quadrants(200, 100))));
    frame.addClip(false, {10, 10}, {50, 40});
    ASSERT_EQ(frame.insert(page.doc, 321, {}), InsertOutcome::inserted);
    itemRec_t* placed = page.live(ikClip).front();

    PictureFrame edit;
    ASSERT_TRUE(edit.openClip(page.doc, *placed, FrameMode::editClip));
    ASSERT_EQ(edit.clips().size(), 1u);
    std::vector<FrameClip> moved = edit.clips();
    moved[0].p1 = {110, 60};
    moved[0].p2 = {190, 95};
    edit.history().change(moved);
    ASSERT_EQ(edit.insert(page.doc, 0, {}), InsertOutcome::inserted);
    const std::vector<itemRec_t*> items = page.live(ikClip);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(QPoint(items[0]->body.boxLeft, items[0]->body.boxTop), QPoint(20, 20)); // kept its corner
    EXPECT_EQ(page.centreOf(*items[0]), kYellow);
    EXPECT_EQ(page.live(ikPicture).size(), 1u);

    // The clip went (undone) while the frame was open: nothing is changed.
    PictureFrame late;
    ASSERT_TRUE(late.openClip(page.doc, *items[0], FrameMode::editClip));
    undo(page.doc);
    undo(page.doc);
    EXPECT_EQ(late.insert(page.doc, 0, {}), InsertOutcome::clipGone);
}

TEST(PictureFrame, AFileThatChangedMeanwhileInsertsNothing) {
    Page page;
    const QString path = writeFile("frame-changed.bmp", samples::bmp(quadrants(80, 60)));
    PictureFrame frame = openOn(path);
    writeFile("frame-changed.bmp", {'n', 'o', 't'});
    EXPECT_EQ(frame.insert(page.doc, 1, {}), InsertOutcome::pictureNotStored);
    EXPECT_TRUE(page.live(ikClip).empty());
    EXPECT_TRUE(page.live(ikPicture).empty());

    PictureFrame broken;
    EXPECT_EQ(broken.openFile(path, kView, kBars), PictureStatus::notValid);
    EXPECT_TRUE(broken.empty());
    EXPECT_EQ(broken.insert(page.doc, 1, {}), InsertOutcome::nothingToInsert);
}

TEST(PictureFrame, ZoomButtonSteps) {
    const std::tuple<int, double, double> cases[] = {
        {10, 12.5, 25}, {25, 12.5, 50}, {26, 25, 50}, {50, 25, 100}, {99, 50, 100}, {100, 50, 125},
        {101, 100, 125}, {149, 125, 150}, {175, 150, 200}, {200, 175, 300}, {260, 200, 300},
    };
    for (const auto& [percent, out, in] : cases) {
        EXPECT_DOUBLE_EQ(zoomOutStep(percent), out) << percent;
        EXPECT_DOUBLE_EQ(zoomInStep(percent), in) << percent;
    }
}

} // namespace
} // namespace kelmora
