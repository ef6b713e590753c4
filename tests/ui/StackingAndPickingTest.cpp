// What a newcomer's hand expects of stacking and picking on the real window: moving or changing an
// item never lifts it above the others (the saved file keeps the order too), and a click on a photo
// or a filled shape picks what is seen there, never an item hidden beneath it.

#include "UiTestSupport.h"

#include "RenderDocuments.h"

#include "app/DocumentView.h"
#include "app/MainMenu.h"
#include "app/PaintSurface.h"
#include "app/Sandbox.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "edit/CanvasEditor.h"

#include <QCoreApplication>

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;
using uitest::makePixelCanvas;

constexpr Colour kCaptionRed = 0x0000FF; // nowhere in the sample photo

// The live item that is `original` now: every edit replaces an item by a copy that names it.
itemRec_t* liveSuccessor(ItemList& doc, std::int32_t sequence) {
    for (bool found = true; found;) {
        found = false;
        for (itemRec_t& r : doc) {
            if (r.body.subState == subItem && r.body.replaces == sequence && r.body.kind != ikDiscarded) {
                sequence = r.body.sequence;
                found = true;
                break;
            }
        }
    }
    itemRec_t* item = findSequence(doc, sequence);
    return item && isLive(*item) ? item : nullptr;
}

int pixelsOf(const QImage& image, QRect area, Colour colour) {
    const QRgb wanted = qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    int count = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF) ? 1 : 0;
    return count;
}

// A main window with one pixel page and the pointer tool, snap off so that drags land where they end.
struct PageFixture {
    MainWindowFixture f;
    TSandbox* window = nullptr;

    PageFixture() {
        rendertest::ensureGui();
        window = f.documents().newDocument();
        makePixelCanvas(window, 600, 400);
        HeaderBody& h = window->document().header()->header;
        h.snapH = h.snapV = 0;
        rendertest::addPicture(window->document(), 7, u"harbour.bmp", rendertest::samplePhoto(160, 120));
        f.window->setMode(modes::Pointer);
        f.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    }
    ItemList& doc() { return window->document(); }
    PaintSurface* surface() { return window->documentView().surface(); }
    QPoint canvas(Point p) { return window->documentView().toCanvas(p); }
    std::int32_t photo(Point p1, Point p2) { return rendertest::addClip(doc(), p1, p2, clipWhole, 0.0, 7).body.sequence; }
    std::int32_t caption(Point from, Point to) {
        return rendertest::addText(doc(), from, to, u"Harbour", 0, 28, kCaptionRed).body.sequence;
    }
    void shown() {
        window->documentView().documentReplaced();
        window->documentView().finishProgressiveRepaint();
    }
    void click(Point at) {
        QTest::mouseMove(surface(), canvas(at));
        QTest::mouseClick(surface(), Qt::LeftButton, {}, canvas(at));
    }
    void drag(Point from, QPoint by) {
        const QPoint press = canvas(from);
        QTest::mouseMove(surface(), press);
        QTest::mousePress(surface(), Qt::LeftButton, {}, press);
        QTest::mouseMove(surface(), press + by / 2);
        QTest::mouseMove(surface(), press + by);
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, press + by);
    }
    int captionPixels(const QImage& image, std::int32_t caption) {
        const itemRec_t* text = liveSuccessor(doc(), caption);
        const QRect box(canvas({text->body.boxLeft, text->body.boxTop}), canvas({text->body.boxRight, text->body.boxBottom}));
        return pixelsOf(image, box.adjusted(-4, -40, 4, 40), kCaptionRed);
    }
};

TEST(Stacking, DraggingAPhotoLeavesTheCaptionOnTopOnTheCanvasAndInTheSavedFile) {
    PageFixture p;
    const std::int32_t photo = p.photo({100, 100}, {260, 220});
    const std::int32_t caption = p.caption({110, 190}, {250, 190});
    p.shown();
    const int before = p.captionPixels(p.window->documentView().tile().image, caption);
    ASSERT_GT(before, 20) << "the caption shows over the photo";

    // Drag the photo by its sky, far from the caption, and drop it a little to the left.
    p.drag({200, 120}, {-20, 0});
    itemRec_t* moved = liveSuccessor(p.doc(), photo);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->body.x1, 80) << "the photo moved";
    EXPECT_LT(moved->body.stackOrder, liveSuccessor(p.doc(), caption)->body.stackOrder);
    EXPECT_GT(p.captionPixels(p.window->documentView().tile().image, caption), 20) << "still on top after the drag";

    // Nudges, undo and redo keep the order as well.
    p.f.window->menu().undo->trigger();
    p.f.window->menu().redo->trigger();
    p.window->documentView().finishProgressiveRepaint();
    EXPECT_GT(p.captionPixels(p.window->documentView().tile().image, caption), 20) << "after undo and redo";

    // Saved and opened again, the caption is still drawn over the photo.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("postcard.klmr"));
    p.f.chooser.answers.push_back(file);
    ASSERT_TRUE(p.f.documents().saveDocumentAs(p.window));
    ASSERT_TRUE(p.f.documents().closeActive());
    TSandbox* reopened = p.f.documents().openDocument(file);
    ASSERT_NE(reopened, nullptr);
    p.window = reopened;
    p.shown();
    const std::int32_t captionNow = [&] {
        for (itemRec_t& r : p.doc())
            if (isLive(r) && r.body.kind == ikText)
                return r.body.sequence;
        return 0;
    }();
    EXPECT_GT(p.captionPixels(reopened->documentView().tile().image, captionNow), 20) << "in the saved file";
}

// A click at each spot picks the item named; the document holds, bottom to top, a caption under a
// photo, a line under a filled rectangle, a photo under a line, and a line under an unfilled rectangle.
// Raise One Step twice on the lowest of three overlapping filled squares, as a newcomer drew them (a
// shadow and a 3-D surface on each): what shows where all three overlap is the top one's fill after
// every stacking command and every undo of one, on the plain and the smoothed screen.
TEST(Stacking, EveryStackingCommandShowsTheNewOrderOnTheCanvas) {
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "Smooth Screen" : "plain");
        PageFixture p;
        p.window->documentView().setSmoothScreen(smooth);
        constexpr Colour kFills[] = {0x0000FF, 0x00FF00, 0xFF0000}; // red, green, blue as drawn, lowest first
        std::vector<std::int32_t> squares;
        for (int i = 0; i < 3; ++i) {
            itemRec_t& square = rendertest::addShape(p.doc(), ikRectangle,
                                                     {{100 + 20 * i, 100 + 20 * i}, {220 + 20 * i, 100 + 20 * i},
                                                      {220 + 20 * i, 220 + 20 * i}, {100 + 20 * i, 220 + 20 * i}},
                                                     0, std::int32_t(kFills[i]), 0);
            square.body.shadowElevation = 20;
            square.body.surface = 1;
            squares.push_back(square.body.sequence);
        }
        p.shown();
        const auto topFill = [&] {
            QCoreApplication::processEvents();
            // The 3-D surface shades the fill: the strongest channel tells which square shows.
            const QRgb seen = p.surface()->grab().toImage().pixel(p.canvas({170, 170}));
            const int channels[] = {qRed(seen), qGreen(seen), qBlue(seen)};
            return kFills[std::max_element(std::begin(channels), std::end(channels)) - std::begin(channels)];
        };
        ASSERT_EQ(topFill(), kFills[2]);
        p.click({105, 105}); // the red one's corner, where it is alone
        ASSERT_TRUE(isSelectedItem(*liveSuccessor(p.doc(), squares[0])));
        const auto press = [&](Qt::KeyboardModifiers modifiers, int key) {
            QTest::keyClick(p.surface(), Qt::Key(key), modifiers);
        };
        press(Qt::ControlModifier, Qt::Key_Up);
        EXPECT_EQ(topFill(), kFills[2]) << "red is in the middle now";
        press(Qt::ControlModifier, Qt::Key_Up);
        EXPECT_EQ(topFill(), kFills[0]) << "red is on top";
        press(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Down);
        EXPECT_EQ(topFill(), kFills[2]) << "red went to the back";
        press(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Up);
        EXPECT_EQ(topFill(), kFills[0]) << "red came to the front";
        p.f.window->menu().undo->trigger();
        EXPECT_EQ(topFill(), kFills[2]) << "undone: at the back again";
    }
}

TEST(Picking, AClickPicksWhatIsSeenThereNotWhatLiesBeneath) {
    PageFixture p;
    const std::int32_t hiddenCaption = p.caption({70, 160}, {210, 160});
    const std::int32_t photo = p.photo({60, 100}, {220, 220});
    rendertest::addLine(p.doc(), {300, 60}, {500, 60}, 0, 1, 0.0);
    const std::int32_t filled =
        rendertest::addShape(p.doc(), ikRectangle, {{280, 30}, {520, 30}, {520, 90}, {280, 90}}, 0, 0xFF0000, 0)
            .body.sequence;
    const std::int32_t lowPhoto = p.photo({300, 150}, {500, 250});
    const std::int32_t lineOverPhoto = rendertest::addLine(p.doc(), {320, 200}, {480, 200}, 0, 1, 0.0).body.sequence;
    const std::int32_t lineUnderOutline = rendertest::addLine(p.doc(), {320, 330}, {480, 330}, 0, 1, 0.0).body.sequence;
    rendertest::addShape(p.doc(), ikRectangle, {{300, 290}, {500, 290}, {500, 380}, {300, 380}}, 0, -1, 0);
    p.shown();

    const struct {
        const char* what;
        Point at;
        std::int32_t picked;
    } cases[] = {
        {"the photo over its caption", {140, 158}, photo},
        {"the filled rectangle over a line", {400, 61}, filled},
        {"a line over a photo", {400, 202}, lineOverPhoto},
        {"the photo away from the line over it", {400, 170}, lowPhoto},
        {"a line under an unfilled rectangle, by its outline", {400, 332}, lineUnderOutline},
    };
    for (const auto& c : cases) {
        p.click(c.at);
        const itemRec_t* single = singleSelected(p.doc());
        ASSERT_NE(single, nullptr) << c.what;
        EXPECT_EQ(single->body.sequence, c.picked) << c.what;
    }

    // Pressing on the photo over its caption and dragging moves the photo, not the caption.
    p.drag({140, 158}, {30, 0});
    EXPECT_EQ(liveSuccessor(p.doc(), photo)->body.x1, 90);
    EXPECT_EQ(liveSuccessor(p.doc(), hiddenCaption)->body.x1, 70);
}

// An item pushed partly or wholly off the page stays the user's: its outline and markers show on the
// grey background, a press there picks and drags it, and Edit > Bring Into Page puts it back.
TEST(OffPage, ItemsBeyondTheCanvasShowTheirMarkersAndComeBack) {
    PageFixture p;
    makePixelCanvas(p.window, 300, 200);
    HeaderBody& h = p.doc().header()->header;
    h.snapH = h.snapV = 0;
    itemRec_t& half = rendertest::addShape(p.doc(), ikRectangle, {{250, 50}, {400, 50}, {400, 120}, {250, 120}}, 0,
                                           0xFF0000, 0);
    const std::int32_t halfOff = half.body.sequence;
    const std::int32_t gone =
        rendertest::addShape(p.doc(), ikRectangle, {{320, 140}, {380, 140}, {380, 190}, {320, 190}}, 0, 0xFF0000, 0)
            .body.sequence;
    p.shown();
    QWidget* viewport = p.surface()->parentWidget();
    p.window->parentWidget()->resize(700, 500);
    QCoreApplication::processEvents();
    const QPoint canvasAt = p.surface()->pos();
    ASSERT_LT(canvasAt.x() + 300, viewport->width() - 120) << "grey background to the right of the page";

    // A press on the part off the page selects the rectangle and drags it.
    const QPoint press = canvasAt + p.canvas({370, 85});
    QTest::mouseMove(viewport, press);
    QTest::mousePress(viewport, Qt::LeftButton, {}, press);
    EXPECT_TRUE(isSelectedItem(*findSequence(p.doc(), halfOff))) << "picked on the grey background";
    QTest::mouseMove(viewport, press + QPoint(-40, 0));
    QTest::mouseMove(viewport, press + QPoint(-80, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, press + QPoint(-80, 0));
    itemRec_t* dragged = liveSuccessor(p.doc(), halfOff);
    ASSERT_NE(dragged, nullptr);
    EXPECT_NEAR(dragged->body.boxLeft, 170, 5) << "dragged back towards the page";

    // Its markers show where they fall off the canvas.
    p.window->editor()->refreshMarkers();
    const QImage shown = viewport->grab().toImage();
    const QPoint corner = canvasAt + p.canvas({320, 120}); // the bottom-right corner marker
    ASSERT_TRUE(QRect(QPoint(0, 0), shown.size()).contains(corner));
    EXPECT_NE(shown.pixel(corner) & 0xFFFFFF, shown.pixel(corner + QPoint(30, 30)) & 0xFFFFFF)
        << "a marker, not the bare background";

    // Bring Into Page: the rectangle wholly off the page comes back inside its edge, as one step.
    p.click({0, 0});
    p.doc().setSelected(*findSequence(p.doc(), gone), true);
    p.f.window->commandsChanged();
    ASSERT_TRUE(p.f.window->menu().bringIntoPage->isEnabled());
    p.f.window->menu().bringIntoPage->trigger();
    const itemRec_t* back = liveSuccessor(p.doc(), gone);
    EXPECT_EQ(back->body.boxRight, 300);
    EXPECT_EQ(back->body.boxLeft, 240);
    EXPECT_EQ(back->body.boxBottom, 190);
    p.f.window->menu().undo->trigger();
    const itemRec_t* original = findSequence(p.doc(), gone);
    ASSERT_TRUE(original && isLive(*original)) << "undo brings the rectangle back where it was";
    EXPECT_EQ(original->body.boxLeft, 320);
}

} // namespace
} // namespace kelmora
