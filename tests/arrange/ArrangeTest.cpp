#include "arrange/ItemSnap.h"
#include "arrange/PositionSize.h"
#include "arrange/SelectionArrange.h"

#include "core/BarcodeTurn.h"
#include "core/Clipboard.h"
#include "core/History.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "edit/InsertToolsGeometry.h"
#include "render/TextRenderer.h"

#include "core/ListTestDocument.h"
#include "support/GuiApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace kelmora;
using namespace kelmora::testdocs;

namespace {

TEST(ArrangeGeometry, DistributeTable) {
    struct Case {
        const char* what;
        DistributeBy how;
        std::vector<Rect> boxes;
        std::vector<Point> expected;
    };
    const Case cases[] = {
        {"gaps across, given out of order", DistributeBy::GapsAcross,
         {{100, 0, 110, 10}, {0, 0, 20, 10}, {30, 5, 70, 9}},
         {{0, 0}, {0, 0}, {10, 0}}}, // room 110, sizes 70: gaps of 20 put the middle box at 40..80
        {"centres down", DistributeBy::CentresDown,
         {{0, 0, 10, 10}, {0, 12, 10, 40}, {0, 90, 10, 110}},
         {{0, 0}, {0, 26}, {0, 0}}}, // centres 5 and 100: the middle one at 52.5, a shift of 26.5 rounds to even
        {"two boxes stay", DistributeBy::GapsAcross, {{0, 0, 10, 10}, {50, 0, 60, 10}}, {{0, 0}, {0, 0}}},
        {"overlapping boxes get an equal overlap", DistributeBy::GapsAcross,
         {{0, 0, 40, 1}, {10, 0, 50, 1}, {30, 0, 70, 1}},
         {{0, 0}, {5, 0}, {0, 0}}}, // room 70, sizes 120: gaps of -25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(distributeShifts(c.boxes, c.how), c.expected);
    }
}

TEST(ArrangeGeometry, LongRowsDoNotGatherRounding) {
    // 1001 boxes of width 3 over 3000 + 3 pixels: every gap is 0 exactly; the last box stays put.
    std::vector<Rect> boxes;
    for (int i = 0; i <= 1000; ++i)
        boxes.push_back({i == 1000 ? 3000 : i, 0, (i == 1000 ? 3000 : i) + 3, 1});
    const std::vector<Point> shifts = distributeShifts(boxes, DistributeBy::GapsAcross);
    for (int i = 0; i <= 1000; ++i)
        ASSERT_EQ(boxes[std::size_t(i)].left + shifts[std::size_t(i)].x, 3 * i) << i;
}

// A rectangle, a turned text, a group of two lines and a turned picture, all selected.
class MixedSelection : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }

    ItemList doc = newDocument(); // an 800 x 600 pixel page
    std::int32_t rect = 0, text = 0, line1 = 0, line2 = 0, group = 0, clip = 0;

    void SetUp() override {
        rect = draw(doc, ikRectangle, {10, 10}, {50, 40})->body.sequence;
        itemRec_t* t = draw(doc, ikText, {110, 140}, {150, 110}); // turned about 37 degrees
        LayoutText(*t, doc.screen());
        text = t->body.sequence;
        itemRec_t* a = draw(doc, ikLine, {100, 200}, {140, 220});
        itemRec_t* b = draw(doc, ikLine, {120, 230}, {160, 260});
        line1 = a->body.sequence;
        line2 = b->body.sequence;
        select(doc, {a, b});
        joinGroup(doc);
        group = doc.last()->body.sequence;
        itemRec_t* k = draw(doc, ikClip, {200, 100}, {260, 140});
        k->body.rotation = kPi / 2; // its 60 x 40 frame stands 40 x 60 about the centre (230, 120)
        clip = k->body.sequence;
        selectAllItems();
    }
    void selectAllItems() {
        deselectAll(doc);
        for (itemRec_t& r : doc)
            if (r.body.subState == subItem && !r.body.hidden && (isDrawable(r.body.kind) || r.body.kind == ikGroup))
                doc.setSelected(r, true);
    }
    const itemRec_t& now(std::int32_t sequence) { return *current(doc, sequence); }
    Rect boxNow(std::int32_t sequence) { return arrangeBoxOf(now(sequence)); }
    // The boxes of the four units: rectangle, text, group, picture.
    std::vector<Rect> unitBoxes() {
        return {boxNow(rect), boxNow(text), unite(boxNow(line1), boxNow(line2)), boxNow(clip)};
    }
};

TEST_F(MixedSelection, UnitsAreItemsGroupsAndTurnedFrames) {
    const std::vector<ArrangeUnit> units = selectedUnits(doc);
    ASSERT_EQ(units.size(), 4u);
    EXPECT_EQ(units[0].box, (Rect{10, 10, 50, 40}));
    EXPECT_EQ(units[2].box, (Rect{100, 200, 160, 260}));
    EXPECT_EQ(units[2].items.size(), 3u); // both lines and the group record
    EXPECT_EQ(units[3].box, (Rect{210, 90, 250, 150}));
    // The turned text's box holds its turned line, so it is taller than the text's height alone.
    EXPECT_GT(units[1].box.bottom - units[1].box.top, 30);
}

TEST_F(MixedSelection, AlignTable) {
    struct Case {
        const char* what;
        AlignEdge edge;
        AlignReference reference;
        std::int32_t expected; // the edge (or, for centres, twice the centre) every unit ends at
    };
    const Case cases[] = {
        {"left edges of the selection", AlignEdge::Left, AlignReference::Selection, 10},
        {"right edges: the turned picture's right is 250, not its frame's 260", AlignEdge::Right,
         AlignReference::Selection, 250},
        {"centres on the first selected item", AlignEdge::Centre, AlignReference::FirstSelected, 60},
        {"tops of the page", AlignEdge::Top, AlignReference::Page, 0},
        {"bottoms of the selection", AlignEdge::Bottom, AlignReference::Selection, 260},
        {"middles of the page", AlignEdge::Middle, AlignReference::Page, 600},
    };
    const Rect page{0, 0, 800, 600};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Rect> before = unitBoxes();
        const Point groupCentre{now(group).body.x1, now(group).body.y1};
        ASSERT_EQ(alignSelection(doc, c.edge, c.reference, page), ArrangeOutcome::Moved);
        const std::vector<Rect> after = unitBoxes();
        for (std::size_t i = 0; i < after.size(); ++i) {
            const Rect& r = after[i];
            switch (c.edge) {
            case AlignEdge::Left: EXPECT_EQ(r.left, c.expected) << i; break;
            case AlignEdge::Right: EXPECT_EQ(r.right, c.expected) << i; break;
            case AlignEdge::Top: EXPECT_EQ(r.top, c.expected) << i; break;
            case AlignEdge::Bottom: EXPECT_EQ(r.bottom, c.expected) << i; break;
            case AlignEdge::Centre: EXPECT_NEAR(r.left + r.right, c.expected, 1) << i; break;
            case AlignEdge::Middle: EXPECT_NEAR(r.top + r.bottom, c.expected, 1) << i; break;
            }
            // Nothing changes size, and only along the one axis.
            EXPECT_EQ(r.right - r.left, before[i].right - before[i].left) << i;
            EXPECT_EQ(r.bottom - r.top, before[i].bottom - before[i].top) << i;
            const bool across = c.edge == AlignEdge::Left || c.edge == AlignEdge::Centre || c.edge == AlignEdge::Right;
            EXPECT_EQ(across ? r.top : r.left, across ? before[i].top : before[i].left) << i;
        }
        // The group moved as one: its record's centre went with its lines.
        const Point moved{after[2].left - before[2].left, after[2].top - before[2].top};
        EXPECT_EQ(now(group).body.x1, groupCentre.x + moved.x);
        EXPECT_EQ(now(group).body.y1, groupCentre.y + moved.y);
        EXPECT_TRUE(doc.indexesConsistent());

        undo(doc); // one step takes it all back
        EXPECT_EQ(unitBoxes(), before);
        selectAllItems();
    }
}

TEST_F(MixedSelection, DistributeGivesEqualGapsAndKeepsTheEnds) {
    for (DistributeBy how : {DistributeBy::GapsAcross, DistributeBy::GapsDown, DistributeBy::CentresAcross,
                             DistributeBy::CentresDown}) {
        SCOPED_TRACE(int(how));
        const std::vector<Rect> before = unitBoxes();
        distributeSelection(doc, how);
        std::vector<Rect> after = unitBoxes();
        const bool across = how == DistributeBy::GapsAcross || how == DistributeBy::CentresAcross;
        const bool gaps = how == DistributeBy::GapsAcross || how == DistributeBy::GapsDown;
        const auto low = [&](const Rect& r) { return across ? r.left : r.top; };
        const auto high = [&](const Rect& r) { return across ? r.right : r.bottom; };
        std::vector<std::size_t> order{0, 1, 2, 3};
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return low(after[a]) + high(after[a]) < low(after[b]) + high(after[b]); });
        std::vector<std::int32_t> spaces;
        for (std::size_t k = 1; k < 4; ++k) {
            const Rect& a = after[order[k - 1]];
            const Rect& b = after[order[k]];
            spaces.push_back(gaps ? low(b) - high(a) : (low(b) + high(b)) - (low(a) + high(a)));
        }
        for (std::int32_t space : spaces)
            EXPECT_NEAR(space, spaces.front(), gaps ? 1 : 2);
        EXPECT_EQ(after[order.front()], before[order.front()]);
        EXPECT_EQ(after[order.back()], before[order.back()]);
        undo(doc);
        EXPECT_EQ(unitBoxes(), before);
        selectAllItems();
    }
}

TEST_F(MixedSelection, NothingToMoveMakesNoStep) {
    const std::int32_t steps = nextStep(doc);
    ASSERT_EQ(alignSelection(doc, AlignEdge::Left, AlignReference::Selection, {}), ArrangeOutcome::Moved);
    // Lined up already.
    EXPECT_EQ(alignSelection(doc, AlignEdge::Left, AlignReference::Selection, {}), ArrangeOutcome::NothingMoved);
    EXPECT_EQ(nextStep(doc), steps + 1);
    deselectAll(doc);
    EXPECT_EQ(distributeSelection(doc, DistributeBy::GapsAcross), ArrangeOutcome::NothingMoved);
    // One item lines up with the page, never with itself.
    doc.setSelected(*current(doc, rect), true);
    EXPECT_EQ(alignSelection(doc, AlignEdge::Right, AlignReference::Selection, {0, 0, 800, 600}),
              ArrangeOutcome::NothingMoved);
    ASSERT_EQ(alignSelection(doc, AlignEdge::Right, AlignReference::Page, {0, 0, 800, 600}), ArrangeOutcome::Moved);
    EXPECT_EQ(boxNow(rect).right, 800);
}

// A damaged document's picture that spans nearly the whole coordinate range: lining it up with the
// page would carry one of its edges past the int32 range, which once wrapped round and was saved. The
// move is refused whole, with no step in the history; the items that stay in range still line up.
TEST(SelectionArrange, AMoveThatWouldLeaveTheCoordinateRangeIsRefused) {
    ItemList doc = newDocument();
    itemRec_t* far = draw(doc, ikClip, {INT32_MIN, 50}, {INT32_MAX - 100, 74});
    itemRec_t* near = draw(doc, ikClip, {50, 50}, {114, 98});
    itemRec_t* other = draw(doc, ikRectangle, {300, 300}, {348, 364});
    const Rect page{0, 0, 800, 600};
    const std::int32_t steps = nextStep(doc);
    for (AlignEdge edge : {AlignEdge::Left, AlignEdge::Centre, AlignEdge::Right}) {
        SCOPED_TRACE(int(edge));
        select(doc, {near, far, other});
        EXPECT_EQ(alignSelection(doc, edge, AlignReference::Page, page), ArrangeOutcome::OutOfRange);
    }
    EXPECT_FALSE(moveSelectionTo(doc, {0, 0}));
    EXPECT_EQ(nextStep(doc), steps);
    EXPECT_EQ(current(doc, far->body.sequence), far);
    EXPECT_EQ(far->body.x1, INT32_MIN);
    EXPECT_EQ(far->body.x2, INT32_MAX - 100);

    select(doc, {near, other});
    EXPECT_EQ(alignSelection(doc, AlignEdge::Left, AlignReference::Page, page), ArrangeOutcome::Moved);
}

TEST(SelectionArrange, ShapesLineUpByTheirOutlineNotByTheBoxGrownForTheirMarkers) {
    ItemList doc = newDocument();
    itemRec_t* rect = draw(doc, ikRectangle, {100, 100}, {200, 150});
    rect->points = {nodeAt({100, 100}), nodeAt({200, 100}), nodeAt({200, 150}), nodeAt({100, 150})};
    rect->body.boxLeft = 96, rect->body.boxTop = 96, rect->body.boxRight = 204, rect->body.boxBottom = 154;
    // An ellipse 80 wide and 40 high, whose stored box is a square around its larger half axis.
    itemRec_t* ellipse = draw(doc, ikEllipse, {258, 258}, {342, 342});
    ellipse->points = {nodeAt({300, 300}), nodeAt({340, 300}), nodeAt({300, 320})};
    itemRec_t* photo = draw(doc, ikClip, {20, 20}, {60, 60});
    EXPECT_EQ(arrangeBoxOf(*rect), (Rect{100, 100, 200, 150}));
    EXPECT_EQ(arrangeBoxOf(*ellipse), (Rect{260, 280, 340, 320}));

    select(doc, {rect, ellipse, photo});
    ASSERT_EQ(alignSelection(doc, AlignEdge::Left, AlignReference::Selection, {}), ArrangeOutcome::Moved);
    EXPECT_EQ(current(doc, rect->body.sequence)->points[0].vertex, (Point{20, 100}));
    EXPECT_EQ(current(doc, ellipse->body.sequence)->points[0].vertex, (Point{60, 300}));
    EXPECT_EQ(current(doc, photo->body.sequence)->body.x1, 20);
}

TEST(SelectionArrange, ATurnedBarcodeLinesUpResizesAndCopiesByItsTurnedBox) {
    ItemList doc = newDocument();
    itemRec_t* barcode = draw(doc, ikBarcode, {100, 100}, {300, 200});
    barcode->body.barcodeSymbology = 20;
    itemRec_t* photo = draw(doc, ikClip, {20, 300}, {60, 340});
    select(doc, {barcode});
    SelectionGeometry geometry = selectionGeometry(doc);
    ASSERT_TRUE(geometry.anglesApply);
    ASSERT_TRUE(turnSelectedItems(doc, 89.4)); // within a degree: the quarter turn
    const std::int32_t sequence = barcode->body.sequence;
    EXPECT_EQ(quarterTurns(current(doc, sequence)->body.rotation), 1);
    EXPECT_EQ(arrangeBoxOf(*current(doc, sequence)), (Rect{150, 50, 250, 250}));
    EXPECT_NEAR(*selectionGeometry(doc).angleDegrees, 90.0, 1e-9);

    // Left edges: the turned box's, not the box before the turn.
    select(doc, {current(doc, sequence), current(doc, photo->body.sequence)});
    ASSERT_EQ(alignSelection(doc, AlignEdge::Left, AlignReference::Selection, {}), ArrangeOutcome::Moved);
    EXPECT_EQ(arrangeBoxOf(*current(doc, sequence)), (Rect{20, 50, 120, 250}));

    // Half as wide on the page: the side that now runs across shrinks, and the turn stays.
    deselectAll(doc);
    select(doc, {current(doc, sequence)});
    ASSERT_TRUE(resizeSelection(doc, 50, 200, doc.screen()));
    const ItemBody& resized = current(doc, sequence)->body;
    EXPECT_EQ((Rect{resized.boxLeft, resized.boxTop, resized.boxRight, resized.boxBottom}), (Rect{20, 50, 70, 250}));
    EXPECT_EQ(std::abs(resized.x2 - resized.x1), 200);
    EXPECT_EQ(quarterTurns(resized.rotation), 1);

    // A copy pasted is turned alike.
    ItemList clipboard(doc.screen());
    copySelection(doc, clipboard);
    const PasteResult pasted = pasteClipboard(doc, clipboard);
    ASSERT_EQ(pasted.items.size(), 1u);
    EXPECT_EQ(pasted.items[0]->body.kind, ikBarcode);
    EXPECT_EQ(quarterTurns(pasted.items[0]->body.rotation), 1);
}

TEST(PositionSize, TypedLengthsWithAndWithoutUnits) {
    struct Case {
        const char* text;
        std::int32_t documentUnits;
        std::optional<double> pixels; // at 96 pixels per inch
    };
    const Case cases[] = {
        {"12.5", 2, 12.5 * 96 / 25.4},
        {"12,5 mm", 3, 12.5 * 96 / 25.4},
        {"1/2\"", 2, 48.0},
        {"1 1/2 in", 1, 144.0},
        {"1/2", 3, 48.0},
        {"30 mm", 3, 30 * 96 / 25.4},
        {"3cm", 1, 30 * 96 / 25.4},
        {"72 pt", 2, 96.0},
        {"48 px", 2, 48.0},
        {"-5", 1, -5.0},
        {"", 2, std::nullopt},
        {"mm", 2, std::nullopt},
        {"twelve", 2, std::nullopt},
        {"12 furlongs", 2, std::nullopt},
        {"1/0\"", 2, std::nullopt},
        {"1e300", 1, std::nullopt},
        {"1000000.5 px", 3, 1000000.5}, // the largest length, shown rounded, reads back
        {"1000001.5 px", 3, std::nullopt},
        {"nan", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> got = parseTypedLength(QString::fromUtf8(c.text), c.documentUnits, {}, true);
        ASSERT_EQ(got.has_value(), c.pixels.has_value());
        if (got)
            EXPECT_NEAR(*got, *c.pixels, 1e-9);
    }
    EXPECT_EQ(lengthFieldText(12.5 * 96 / 25.4, 2, {}, true), "12.5 mm");
    EXPECT_EQ(lengthFieldText(48, 3, {}, false), "0.5 in");
    EXPECT_EQ(lengthFieldText(-0.2, 1, {}, true), "0 px");
    EXPECT_EQ(parseTypedAngle(QStringLiteral("45\u00B0")), 45.0);
    EXPECT_EQ(parseTypedAngle(QStringLiteral("left")), std::nullopt);
}

TEST_F(MixedSelection, MoveResizeAndTurnAreOneStepEach) {
    SelectionGeometry geometry = selectionGeometry(doc);
    ASSERT_TRUE(geometry.any);
    EXPECT_EQ(geometry.box, (Rect{10, 10, 250, 260}));
    EXPECT_FALSE(geometry.anglesApply); // not only pictures

    ASSERT_TRUE(moveSelectionTo(doc, {100, 50}));
    EXPECT_EQ(selectionGeometry(doc).box, (Rect{100, 50, 340, 300}));
    EXPECT_EQ(boxNow(rect), (Rect{100, 50, 140, 80}));
    EXPECT_FALSE(moveSelectionTo(doc, {100, 50})); // there already: no step

    // Half the size about the top-left corner: the rectangle and the group's lines shrink with it.
    const Point centre{now(group).body.x1, now(group).body.y1};
    ASSERT_TRUE(resizeSelection(doc, 120, 125, doc.screen()));
    EXPECT_EQ(boxNow(rect), (Rect{100, 50, 120, 65}));
    EXPECT_EQ(boxNow(line1), (Rect{145, 145, 165, 155}));
    EXPECT_EQ(now(group).body.x1, roundHalfEven(100 + (centre.x - 100) * 0.5));
    EXPECT_EQ(now(group).body.y1, roundHalfEven(50 + (centre.y - 50) * 0.5));
    EXPECT_LT(now(text).body.fontSize, 12);
    EXPECT_FALSE(resizeSelection(doc, 0, 10, doc.screen())); // no size is refused, nothing happens

    undo(doc);
    EXPECT_EQ(boxNow(rect), (Rect{100, 50, 140, 80}));
    undo(doc);
    EXPECT_EQ(boxNow(rect), (Rect{10, 10, 50, 40}));

    // The picture alone has an angle.
    deselectAll(doc);
    doc.setSelected(*current(doc, clip), true);
    geometry = selectionGeometry(doc);
    ASSERT_TRUE(geometry.anglesApply);
    EXPECT_NEAR(*geometry.angleDegrees, 90.0, 1e-9);
    ASSERT_TRUE(turnSelectedItems(doc, -30));
    EXPECT_NEAR(now(clip).body.rotation, 330 * kPi / 180, 1e-12);
    EXPECT_FALSE(turnSelectedItems(doc, 330));
}

TEST(ItemSnap, EdgesAndCentresSnapToOtherItemsAndThePageCentre) {
    ItemList doc = newDocument(); // an 800 x 600 pixel page
    draw(doc, ikRectangle, {10, 10}, {50, 40});
    itemRec_t* moving = draw(doc, ikRectangle, {300, 300}, {320, 330});
    select(doc, {moving}); // what moves is never a target
    const SnapTargets targets = itemSnapTargets(doc);
    EXPECT_EQ(targets.xs, (std::vector<double>{10, 30, 50, 400}));
    EXPECT_EQ(targets.ys, (std::vector<double>{10, 25, 40, 300}));
    struct Case {
        const char* what;
        Rect box;
        Point shift;
        SnapGuides guides;
    };
    const Case cases[] = {
        {"a left edge near a right edge", {53, 100, 73, 120}, {-3, 0}, {50.0, std::nullopt}},
        {"a middle near a middle, the nearest of three", {100, 20, 120, 32}, {0, -1}, {std::nullopt, 25.0}},
        {"centres on the page centre", {388, 290, 410, 312}, {1, -1}, {400.0, 300.0}},
        {"too far on both axes", {60, 50, 70, 60}, {0, 0}, {}},
        {"a point (a new item's corner)", {28, 42, 28, 42}, {2, -2}, {30.0, 40.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoxSnap snap = snapBoxToTargets(c.box, targets, 5);
        EXPECT_EQ(snap.shift, c.shift);
        EXPECT_EQ(snap.guides, c.guides);
    }
    EXPECT_DOUBLE_EQ(itemSnapTolerance(2.0), 2.5); // five screen pixels at 200 %

    // Where the grid snaps an axis too, the nearer of the grid and an item wins, the grid when they
    // are as near; the grid draws no guide.
    struct GridCase {
        const char* what;
        Rect box;
        GridShift grid;
        Point shift;
        SnapGuides guides;
    };
    const GridCase gridCases[] = {
        {"the grid farther on x", {388, 290, 410, 312}, {-3.0, std::nullopt}, {1, -1}, {400.0, 300.0}},
        {"the grid as near on x", {388, 290, 410, 312}, {-1.0, std::nullopt}, {-1, -1}, {std::nullopt, 300.0}},
        {"already on a gridline on y", {388, 290, 410, 312}, {std::nullopt, 0.0}, {1, 0}, {400.0, std::nullopt}},
        {"no item near: the grid", {60, 50, 70, 60}, {4.0, -6.0}, {4, -6}, {}},
    };
    for (const GridCase& c : gridCases) {
        SCOPED_TRACE(c.what);
        const BoxSnap snap = snapBoxToTargets(c.box, targets, 5, c.grid);
        EXPECT_EQ(snap.shift, c.shift);
        EXPECT_EQ(snap.guides, c.guides);
    }
    // Which axes the grid snaps: those whose snap is on and that have gridlines.
    HeaderBody& h = doc.header()->header;
    h.snapH = 1;
    h.snapV = 0;
    const GridShift grid = gridShiftOf(doc, {10, 10}, {14, 8});
    EXPECT_EQ(grid.x, 4.0);
    EXPECT_FALSE(grid.y);
}

} // namespace
