// The canvas on screens with a device pixel ratio, in the real program window. The offscreen platform
// is given three screens (tests/ui/hidpi-screens.json: ratios 1, 2 and 1.5); a window goes to one of
// them with QWidget::setScreen, which is what Qt does when a window moves to another screen.

#include "app/DocumentView.h"
#include "app/PaintSurface.h"
#include "app/MainMenu.h"
#include "app/Sandbox.h"
#include "settings/SettingsIO.h"
#include "edit/CanvasEditor.h"
#include "render/PaintPipeline.h"

#include "RenderDocuments.h"
#include "support/ProgramWindow.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// The program's main window with one document window, on the screen of that name.
struct ScreenWindow {
    testdocs::ProgramWindow program{"kelmora-hidpi-tests"};

    explicit ScreenWindow(const QString& screen, QSize size = {900, 700}) {
        moveTo(screen);
        program.window->resize(size);
        program.window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(program.window.get()));
        settle();
    }
    void moveTo(const QString& name) {
        QScreen* screen = screenNamed(name);
        ASSERT_NE(screen, nullptr) << "the test's screens are missing: " << name.toStdString();
        program.window->setScreen(screen);
        program.window->move(screen->geometry().topLeft() + QPoint(10, 10));
        settle();
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    DocumentView& view() { return program.document->documentView(); }
    // Shows `document` at `zoom` and paints it completely.
    void show(ItemList document, double zoom) {
        program.document->document() = std::move(document);
        program.document->documentLoaded();
        program.window->setZoom(zoom);
        view().finishProgressiveRepaint();
        view().repaintAll(false);
    }
};

// Where the two images differ first ("" when they agree on `area`).
std::string firstDifference(const QImage& a, QPoint aAt, const QImage& b, QPoint bAt, QSize area) {
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (a.pixel(aAt + QPoint(x, y)) != b.pixel(bAt + QPoint(x, y)))
                return "differs at " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

// 100 % on a screen of ratio 2 is 200 % on a screen of ratio 1, pixel for pixel: every item kind, the
// shadows, the 3-D surfaces and frames, pictures in rectangular and round clips, the page outlines.
TEST(HighDensityCanvas, HundredPercentAtRatioTwoIsTwoHundredPercentAtRatioOne) {
    ScreenWindow sharp("double");
    ScreenWindow plain("single");
    ASSERT_EQ(sharp.view().pixelRatio(), 2.0);
    ASSERT_EQ(plain.view().pixelRatio(), 1.0);
    auto documents = rendertest::referenceDocuments();
    auto copies = rendertest::referenceDocuments();
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const std::string& name = documents[i].name;
        sharp.show(std::move(documents[i].document), 1.0);
        plain.show(std::move(copies[i].document), 2.0);
        const QImage& hi = sharp.view().tile().image;
        const QImage& lo = plain.view().tile().image;
        // The tile limit is 1600 logical pixels: at ratio 2 the tile may hold more of a large page.
        ASSERT_GE(hi.width(), lo.width()) << name;
        ASSERT_GE(hi.height(), lo.height()) << name;
        EXPECT_EQ(sharp.view().view().zoom, 2.0) << name;
        EXPECT_EQ(firstDifference(hi, {}, lo, {}, lo.size()), "") << name;
        // The surface shows the tile in logical pixels: half as many as the tile has.
        EXPECT_EQ(sharp.view().surface()->size(), (QSizeF(hi.size()) / 2).toSize()) << name;
    }
}

// At ratio 1.5 a page larger than one tile is shown in tiles of whole canvas pixels, each placed at a
// whole logical pixel: the screen shows the tile's pixels one for one, and where two tiles overlap
// they hold the same pixels, so nothing marks where one ends and the next begins. (The documents are
// those whose drawing does not depend on the tile origin at any ratio; see the report of this change
// for the dotted outlines, patterned wide lines and effects that do, at ratio 1 as well.)
TEST(HighDensityCanvas, FractionalRatioTilesMeetWithoutASeam) {
    ScreenWindow window("fractional", {1200, 900});
    ASSERT_EQ(window.view().pixelRatio(), 1.5);
    // A viewport of an odd width, so that the tiles' steps (1600 less the viewport) are odd too: an odd
    // number of logical pixels is no whole number of canvas pixels at 1.5.
    auto* frame = qobject_cast<QMdiSubWindow*>(window.program.document->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->resize(701, 600);
    ScreenWindow::settle();
    if (window.view().viewport()->width() % 2 == 0)
        frame->resize(702, 600);
    ScreenWindow::settle();
    ASSERT_EQ(window.view().viewport()->width() % 2, 1);
    const int limit = tileLimitFor(1.5);
    ASSERT_EQ(limit, 2400);
    for (auto& [name, document] : rendertest::referenceDocuments()) {
        if (name != "postcard" && name != "picture-frames")
            continue;
        DocumentView& view = window.view();
        view.horizontalScrollBar()->setValue(0);
        view.verticalScrollBar()->setValue(0);
        window.show(std::move(document), 6.0);
        const QImage first = view.tile().image.copy();
        ASSERT_EQ(view.tile().origin, QPoint(0, 0)) << name;
        ASSERT_EQ(first.width(), limit) << name;

        // 200 × 120 logical pixels of the surface are 300 × 180 of the screen, and those are the tile's.
        const QImage shown =
            view.surface()->grab(QRect(0, 0, 200, 120)).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(300, 180)) << name;
        EXPECT_EQ(firstDifference(shown, {}, first, {}, shown.size()), "") << name;

        for (const QPoint to : {QPoint(view.horizontalScrollBar()->maximum(), 0),
                                QPoint(view.horizontalScrollBar()->maximum(), view.verticalScrollBar()->maximum()),
                                QPoint(1001, 677)}) {
            view.horizontalScrollBar()->setValue(to.x());
            view.verticalScrollBar()->setValue(to.y());
            view.finishProgressiveRepaint();
            view.repaintAll(false);
            const QPoint origin = view.tile().origin;
            const QImage& next = view.tile().image;
            // The surface sits exactly where the tile's first pixel belongs: origin / 1.5 logical pixels.
            const QPoint surfaceOnCanvas = view.surface()->pos() - view.viewportOrigin();
            EXPECT_EQ(surfaceOnCanvas * 3, origin * 2) << name;
            const QSize overlap(limit - origin.x(), std::min(first.height(), limit) - origin.y());
            if (overlap.width() <= 0 || overlap.height() <= 0)
                continue;
            EXPECT_EQ(firstDifference(first, origin, next, {}, overlap), "")
                << name << ": tile at " << origin.x() << "," << origin.y();
        }
        EXPECT_NE(view.tile().origin.x(), 0) << name << " never left its first tile";
    }
}

// A window that goes to a screen of another ratio draws its canvas anew for it; the mouse reaches the
// canvas pixel under it and the markers keep their size on the screen.
TEST(HighDensityCanvas, MovingToAnotherScreenRedrawsAtItsRatio) {
    ScreenWindow window("single");
    ItemList& document = window.program.document->document();
    const Point from{40, 40}, to{240, 140};
    itemRec_t& line = rendertest::addLine(document, from, to, 0x000000, 1, 0, 0);
    window.program.document->documentLoaded();
    window.view().finishProgressiveRepaint();
    const QSize before = window.view().tile().image.size();
    int markerWidth = 0; // on the screen of ratio 1

    struct Case {
        QString screen;
        double ratio;
    };
    for (const Case& c : {Case{"single", 1.0}, Case{"double", 2.0}, Case{"fractional", 1.5}, Case{"single", 1.0}}) {
        window.moveTo(c.screen);
        DocumentView& view = window.view();
        EXPECT_EQ(view.pixelRatio(), c.ratio) << c.screen.toStdString();
        EXPECT_EQ(view.view().zoom, c.ratio) << c.screen.toStdString();
        EXPECT_EQ(view.tile().image.size(), (QSizeF(before) * c.ratio).toSize()) << c.screen.toStdString();
        view.finishProgressiveRepaint();

        // The mouse at the line's start (logical pixels on the surface) is the canvas pixel there.
        std::vector<QPoint> seen;
        auto& hook = view.hooks.canvasMouse;
        const auto kept = hook;
        hook = [&](QMouseEvent* event) { seen.push_back(event->position().toPoint()); };
        const QPoint start = view.toCanvas(from);
        const QPoint logical = view.surfacePointOf(start);
        QTest::mouseMove(view.surface(), logical);
        hook = kept;
        ASSERT_FALSE(seen.empty());
        EXPECT_LE((seen.back() - start).manhattanLength(), int(std::ceil(2 * c.ratio))) << c.screen.toStdString();

        // Selected, the line shows its markers as large on the screen as at ratio 1.
        document.setSelected(line, true);
        window.program.document->editor()->refreshMarkers();
        const std::vector<Marker>* markers = window.program.document->editor()->markers().markersOf(line);
        ASSERT_NE(markers, nullptr);
        const QRect marker = markers->front().rect;
        if (markerWidth == 0)
            markerWidth = marker.width();
        EXPECT_NEAR(marker.width() / c.ratio, markerWidth, 1.0) << c.screen.toStdString();
        EXPECT_EQ(markers->front().centre, start);
        document.deselectAll();
    }
}

// The editing engine works in canvas pixels at any ratio: on a screen of ratio 2 a press picks the
// item under the mouse, and the same drag in logical pixels moves it as far as at ratio 1.
QPoint dragOnScreen(const QString& screen) {
    ScreenWindow window(screen);
    TSandbox& sandbox = *window.program.document;
    ItemList& document = sandbox.document();
    if (itemRec_t* header = document.header())
        header->header.snapH = header->header.snapV = 0;
    itemRec_t& box = rendertest::addShape(document, ikRectangle, {{100, 100}, {200, 100}, {200, 160}, {100, 160}},
                                          0x000000, 0x00FF00, 0);
    sandbox.documentLoaded();
    window.view().finishProgressiveRepaint();
    const QPoint before(box.body.boxLeft, box.body.boxTop);
    QWidget* surface = window.view().surface();
    // The box's middle, in the surface's logical pixels.
    const QPoint middle = window.view().surfacePointOf(window.view().toCanvas({150, 130}));
    QTest::mouseMove(surface, middle);
    QTest::mousePress(surface, Qt::LeftButton, {}, middle);
    for (int step = 1; step <= 3; ++step)
        QTest::mouseMove(surface, middle + QPoint(10 * step, 5 * step));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, middle + QPoint(30, 15));
    ScreenWindow::settle();
    std::vector<const itemRec_t*> live;
    for (const itemRec_t& item : document)
        if (item.body.kind == ikRectangle && item.body.subState == subItem && !item.body.hidden)
            live.push_back(&item);
    EXPECT_EQ(live.size(), 1u) << screen.toStdString();
    return live.empty() ? QPoint() : QPoint(live[0]->body.boxLeft, live[0]->body.boxTop) - before;
}

TEST(HighDensityCanvas, ClicksAndDragsEditAsAtRatioOne) {
    const QPoint plain = dragOnScreen("single");
    EXPECT_GT(plain.x(), 20);
    EXPECT_GT(plain.y(), 5);
    EXPECT_EQ(dragOnScreen("double"), plain);
    EXPECT_EQ(dragOnScreen("fractional"), plain);
}

// The largest difference of a colour channel between two images of one size (0: the same pixels).
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

QAction* smoothScreenItem(TForm1& window) {
    for (QAction* action : window.menu().zoom->actions())
        if (action->text() == QStringLiteral("Smooth Screen"))
            return action;
    return nullptr;
}

// View > Smooth Screen (in the Zoom menu): off at first; on, the canvas is smoothed as the Smooth export
// smooths a page, a partial repaint smooths exactly as the whole tile does (no seams), and the
// choice is kept in the settings for the next start.
TEST(SmoothScreen, SmoothsTheCanvasSeamlesslyAndIsKept) {
    ScreenWindow window("double");
    {
        QAction* item = smoothScreenItem(*window.program.window);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked());
        auto documents = rendertest::referenceDocuments();
        window.show(std::move(documents[1].document), 2.0); // filled shapes, 960 canvas rows
        ASSERT_GT(window.view().tile().height(), 600);
        DocumentView& view = window.view();
        EXPECT_FALSE(view.smoothScreen());
        const QImage exact = view.tile().image.copy();

        item->trigger();
        EXPECT_TRUE(view.smoothScreen());
        EXPECT_EQ(window.program.window->params().state.smoothScreen, 1);
        view.finishProgressiveRepaint();
        const QImage smooth = view.tile().image.copy();
        ASSERT_EQ(smooth.size(), exact.size());
        int changed = 0;
        for (int y = 0; y < smooth.height(); ++y)
            for (int x = 0; x < smooth.width(); ++x)
                changed += smooth.pixel(x, y) != exact.pixel(x, y);
        EXPECT_GT(changed, 1000);
        EXPECT_LT(changed, smooth.width() * smooth.height() / 4);

        // A partial repaint over damaged pixels puts back exactly what the whole tile had, at the
        // rectangle's edges and across the bands' edges (every 512 rows) too.
        const QRect damaged(37, 200, 613, 400);
        {
            QImage& tile = view.tile().image;
            for (int y = damaged.top(); y <= damaged.bottom(); ++y)
                for (int x = damaged.left(); x <= damaged.right(); ++x)
                    tile.setPixel(x, y, 0xFFFF0000);
        }
        const Point a = view.toDocument(damaged.topLeft() - QPoint(2, 2));
        const Point b = view.toDocument(damaged.bottomRight() + QPoint(2, 2));
        view.repaintDocumentRect({a.x, a.y, b.x, b.y});
        EXPECT_EQ(largestDifference(view.tile().image, smooth), 0);
    }
    // The next start reads it back.
    window.program.window->params().saveSettings();
    currentState_t state;
    loadSettings(state, window.program.store);
    EXPECT_EQ(state.smoothScreen, 1);
}

} // namespace
} // namespace kelmora
