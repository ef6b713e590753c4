// The snap guide on the real window: it shows while a new item's point is pulled to another item's
// edge and goes with the point once the item is made.

#include "UiTestSupport.h"

#include "app/DocumentView.h"
#include "app/PaintSurface.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "render/Colour.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

// How many pixels of the guides' colour the shown canvas has in `column`, between `top` and `bottom`.
int guidePixels(PaintSurface* surface, int column, int top, int bottom) {
    const QImage shown = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb guide = toQColor(kGuideColour).rgb();
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = column - 1; x <= column + 1; ++x)
            count += shown.pixel(x, y) == guide;
    return count;
}

TEST(SnapGuide, GoesOnceTheLineIsDrawn) {
    uitest::MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    uitest::makePixelCanvas(window, 400, 300);
    HeaderBody& h = window->document().header()->header;
    h.snapH = h.snapV = 0; // only the items pull
    f.window->params().state.snapItems = 1;
    itemRec_t* box = createNewItem(window->document(), ikRectangle, window->editHooks());
    setDefiningPoints(*box, {200, 60}, {300, 120}, window->document().screen());
    window->documentView().documentReplaced();
    window->documentView().finishProgressiveRepaint();
    f.window->setMode(modes::LineTool);
    PaintSurface* surface = window->documentView().surface();
    const auto canvas = [&](Point p) { return window->documentView().toCanvas(p); };

    // The line's end 3 pixels right of the rectangle's left edge, well below it: a guide along x = 200.
    const QPoint from = canvas({60, 250}), to = canvas({203, 240});
    QTest::mouseClick(surface, Qt::LeftButton, {}, from);
    QTest::mouseMove(surface, (from + to) / 2);
    QTest::mouseMove(surface, to);
    // Above the rectangle, where nothing but the guide is drawn.
    const QPoint above = canvas({200, 0}), aboveEnd = canvas({200, 50});
    const auto guideAbove = [&] { return guidePixels(surface, above.x(), above.y(), aboveEnd.y()); };
    EXPECT_GT(guideAbove(), 10) << "no guide while the end is pulled to the edge";
    QTest::mouseClick(surface, Qt::LeftButton, {}, to);
    int lines = 0;
    for (const itemRec_t& item : window->document())
        lines += item.body.kind == ikLine && isLive(item);
    ASSERT_EQ(lines, 1);
    EXPECT_EQ(guideAbove(), 0) << "the guide stayed after the line was drawn";
}

} // namespace
} // namespace kelmora
