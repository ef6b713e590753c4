// Selecting with the pointer and editing by the handles, driven with the mouse and keyboard.

#include "EditHost.h"

#include "barcode/BarcodeData.h"
#include "core/BarcodeTurn.h"
#include "core/History.h"
#include "core/ListEditing.h"
#include "edit/HandleEditor.h"
#include "edit/HandleEditorGeometry.h"
#include "edit/InsertToolsGeometry.h"
#include "edit/Markers.h"
#include "edit/Selection.h"
#include "render/TextRenderer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace kelmora::edittest {
namespace {

class Pointer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    void draw(int tool, std::vector<QPoint> clicks, bool shiftLast = false) {
        host.pick(tool);
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            QTest::mouseMove(&host, clicks[i]);
            QTest::mouseClick(&host, Qt::LeftButton,
                              shiftLast && i + 1 == clicks.size() ? Qt::ShiftModifier : Qt::NoModifier,
                              clicks[i]);
        }
        host.pick(modes::Pointer);
    }
    void clickAt(QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseMove(&host, at);
        QTest::mouseClick(&host, Qt::LeftButton, modifiers, at);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseMove(&host, from);
        QTest::mousePress(&host, Qt::LeftButton, modifiers, from);
        QTest::mouseMove(&host, (from + to) / 2);
        QTest::mouseMove(&host, to);
        QTest::mouseRelease(&host, Qt::LeftButton, modifiers, to);
    }
    std::vector<itemRec_t*> selected() { return host.document().selectedItems(); }
    // The canvas position of the marker with `code` of the only item with markers of that kind.
    QPoint markerOf(const itemRec_t& item, int code) {
        const std::vector<Marker>* markers = host.editor().markers().markersOf(item);
        if (markers)
            for (const Marker& m : *markers)
                if (m.code == code)
                    return m.centre;
        ADD_FAILURE() << "no marker " << code;
        return {};
    }

    EditHost host;
};

TEST_F(Pointer, ClickSelectsTheNearestAndTheTopmostOnTies) {
    draw(98, {{100, 100}, {300, 300}});
    draw(98, {{100, 300}, {300, 100}}); // crosses the first at (200, 200)
    clickAt({200, 200});
    ASSERT_EQ(selected().size(), 1u);
    EXPECT_EQ(selected()[0], host.items()[1]);
    EXPECT_EQ(host.mode(), 99);

    // Ten units from a thin line is near enough, eleven is not.
    draw(98, {{400, 400}, {600, 400}});
    clickAt({500, 410});
    ASSERT_EQ(selected().size(), 1u);
    EXPECT_EQ(selected()[0]->body.y1, 400);
    clickAt({500, 411});
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(host.mode(), modes::Pointer);
}

TEST_F(Pointer, ShiftClickAddsAndMixedKindsGiveTheMixedMode) {
    draw(98, {{100, 100}, {300, 100}});
    draw(103, {{500, 300}, {550, 300}});
    clickAt({200, 100});
    clickAt({550, 300}, Qt::ShiftModifier);
    EXPECT_EQ(selected().size(), 2u);
    EXPECT_EQ(host.mode(), modes::MixedSelection);
    clickAt({200, 100}, Qt::ShiftModifier);
    ASSERT_EQ(selected().size(), 1u);
    EXPECT_EQ(host.mode(), 203);
}

TEST_F(Pointer, AreaSelectsWhatLiesInsideAndWithShiftWhatItTouches) {
    draw(102, {{100, 200}, {300, 200}, {300, 100}});
    draw(98, {{400, 150}, {450, 150}});
    drag({50, 50}, {200, 250}, Qt::ControlModifier); // half of the rectangle
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(host.mode(), modes::Pointer);
    drag({50, 50}, {200, 250}, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(selected().size(), 1u);
    EXPECT_EQ(selected()[0]->body.kind, ikRectangle);
    EXPECT_EQ(host.mode(), 202);
    drag({50, 50}, {500, 300}, Qt::ControlModifier);
    EXPECT_EQ(selected().size(), 2u);
    EXPECT_EQ(host.mode(), modes::MixedSelection);
}

TEST_F(Pointer, GroupsAreSelectedWholeByAClickButNotByAnArea) {
    draw(98, {{100, 100}, {200, 100}});
    draw(98, {{100, 200}, {200, 200}});
    draw(98, {{100, 300}, {200, 300}});
    for (itemRec_t* item : host.items())
        host.document().setSelected(*item, true);
    joinGroup(host.document());
    deselectAll(host.document());
    clickAt({120, 200});
    EXPECT_EQ(selected().size(), 4u); // three members and the group record
    const itemRec_t* group = findVisibleKind(host.document(), ikGroup);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->body.selected);
    ASSERT_NE(host.editor().markers().markersOf(*group), nullptr);
    clickAt({120, 200}, Qt::ShiftModifier); // away from the markers, which would start a drag
    EXPECT_TRUE(selected().empty());

    drag({50, 50}, {250, 250}, Qt::ControlModifier);
    EXPECT_EQ(selected().size(), 2u);
    EXPECT_FALSE(group->body.selected);
}

TEST_F(Pointer, MovingTwoItemsIsOneUndoStep) {
    draw(98, {{100, 100}, {200, 100}});
    draw(100, {{300, 300}, {400, 300}, {350, 250}});
    drag({50, 50}, {500, 400}, Qt::ControlModifier);
    ASSERT_EQ(selected().size(), 2u);
    const std::int32_t stepsBefore = host.document().maxStep();
    // The line's start marker moves both when two items are selected.
    drag({100, 100}, {130, 120});
    const auto items = host.items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ((Point{items[0]->body.x1, items[0]->body.y1}), (Point{130, 120}));
    EXPECT_EQ((Point{items[0]->body.x2, items[0]->body.y2}), (Point{230, 120}));
    EXPECT_EQ(items[1]->points[2].vertex, (Point{380, 270}));
    EXPECT_EQ(items[1]->points[2].vertexStart, (Point{380, 270}));
    EXPECT_EQ(host.document().maxStep(), stepsBefore + 1);
    undo(host.document());
    EXPECT_EQ(host.items()[0]->body.x1, 100);
    EXPECT_EQ(host.items()[1]->points[2].vertex, (Point{350, 250}));
}

TEST_F(Pointer, DragFollowsFromTheStartAndRestoresOnlyWhereTheItemsWere) {
    draw(103, {{300, 300}, {340, 300}});
    clickAt({340, 300});
    HandleEditor* handles = &host.editor().handleEditor();
    ASSERT_NE(handles, nullptr);
    const QPoint centre = markerOf(*selected()[0], kMarkerMove);
    const int repaints = host.fullRepaints;
    QTest::mousePress(&host, Qt::LeftButton, {}, centre);
    for (int i = 1; i <= 20; ++i)
        QTest::mouseMove(&host, centre + QPoint(i * 5, i * 3));
    EXPECT_EQ(host.fullRepaints, repaints);
    // A move restores the item's old and new place only, far smaller than the canvas.
    EXPECT_LT(handles->lastMoveRect().width(), 200);
    QTest::mouseRelease(&host, Qt::LeftButton, {}, centre + QPoint(100, 60));
    EXPECT_EQ(host.items()[0]->points[0].vertex, (Point{400, 360}));
    EXPECT_EQ(host.items()[0]->points[1].vertex, (Point{440, 360}));
    // The canvas shows the circle once, at its new place: the background has no trace of the path.
    const QImage dragged = host.canvas().image.copy();
    host.repaintAll();
    EXPECT_EQ(host.canvas().image, dragged);
}

TEST_F(Pointer, SquareKeepsItsShape) {
    draw(101, {{200, 300}, {300, 300}}); // 200,300 300,300 300,200 200,200
    clickAt({250, 300});
    // The top edge (marker 205) dragged up by 20: 20 taller and 10 wider on each side.
    drag(markerOf(*selected()[0], 205), markerOf(*selected()[0], 205) + QPoint(0, -20));
    std::vector<Point> p;
    for (const PointNode& n : host.items()[0]->points)
        p.push_back(n.vertex);
    EXPECT_EQ(p, (std::vector<Point>{{190, 300}, {310, 300}, {310, 180}, {190, 180}}));

    // A corner dragged keeps the opposite corner and the right angles.
    drag(markerOf(*selected()[0], -3), markerOf(*selected()[0], -3) + QPoint(30, -30));
    const PointList& q = host.items()[0]->points;
    EXPECT_EQ(q[0].vertex, (Point{190, 300}));
    EXPECT_NEAR(distance(q[0].vertex, q[1].vertex), distance(q[1].vertex, q[2].vertex), 1.5);
    EXPECT_NEAR(distance(q[0].vertex, q[2].vertex), std::sqrt(2.0) * distance(q[0].vertex, q[1].vertex), 1.5);
}

TEST_F(Pointer, StarTipDragTurnsAndScalesAndEndsRegular) {
    host.settings().state.polysides = 5;
    draw(105, {{300, 300}, {330, 300}, {300, 200}});
    clickAt({300, 200});
    ASSERT_EQ(selected().size(), 1u);
    const QPoint tipMarker = markerOf(*selected()[0], -1);
    EXPECT_EQ(tipMarker, QPoint(300, 200));
    drag(tipMarker, {400, 300}); // the first tip to the right, radius 100
    const PointList& p = host.items()[0]->points;
    ASSERT_EQ(p.size(), 12u);
    EXPECT_EQ(p[1].vertex, (Point{400, 300}));
    for (std::size_t k = 2; k <= 11; ++k)
        EXPECT_NEAR(distance(p[0].vertex, p[k].vertex), k % 2 == 0 ? 30 : 100, 1.0) << k;
}

TEST_F(Pointer, LineRotationStraightensBelowOneDegree) {
    draw(98, {{200, 300}, {400, 300}});
    clickAt({250, 300});
    const QPoint dot = markerOf(*selected()[0], kMarkerRotate);
    EXPECT_EQ(dot, QPoint(300, 340)); // below the midpoint, at the rotation-dot distance
    // A turn of about 0.3° comes back to level; one of 2° stays.
    drag(dot, {301, 500});
    EXPECT_EQ(host.items()[0]->body.y1, host.items()[0]->body.y2);
    drag(markerOf(*selected()[0], kMarkerRotate), {307, 500});
    const ItemBody& b = host.items()[0]->body;
    EXPECT_NEAR(angleOf({b.x1, b.y1}, {b.x2, b.y2}) * 180 / M_PI, 2.0, 0.3);
}

TEST_F(Pointer, PresetDirectionKeepsTheLineOnItsOwnLineWithAGuideToTheMouse) {
    host.settings().state.lineDirection = 0;
    draw(98, {{200, 300}, {300, 280}}); // made level by its direction
    clickAt({250, 300});
    QTest::mousePress(&host, Qt::LeftButton, {}, {300, 300});
    QTest::mouseMove(&host, {330, 290});
    QTest::mouseMove(&host, {350, 250});
    // The dotted guide runs from the constrained end up to the mouse.
    const QColor guide = host.canvas().image.pixelColor(350, 270);
    EXPECT_TRUE(guide == QColor(255, 0, 0) || guide == QColor(255, 255, 0)) << guide.name().toStdString();
    QTest::mouseRelease(&host, Qt::LeftButton, {}, {350, 250});
    const ItemBody& b = host.items()[0]->body;
    EXPECT_EQ((Point{b.x2, b.y2}), (Point{350, 300}));
    EXPECT_EQ(host.canvas().image.pixelColor(350, 270), QColor(Qt::white)); // the release repaints
}

TEST_F(Pointer, TextBoxIsNeverDraggedShorterThanItsWidestLine) {
    ItemList& document = host.document();
    itemRec_t* text = createNewItem(document, ikText);
    setText(*text, u"Kelmora photo collage");
    text->body.textDirection = -1;
    text->body.textAngle = 0;
    setDefiningPoints(*text, {200, 300}, {600, 300}, document.screen());
    LayoutText(*text, document.screen());
    selectOnly(document, text);
    host.editor().refreshMarkers();
    drag({600, 300}, {210, 300});
    const ItemBody& b = host.items()[0]->body;
    EXPECT_EQ(b.y2, 300);
    EXPECT_GT(b.x2, 260); // held at the width of the line, not at the mouse
    EXPECT_LT(b.x2, 600);
    // Stretching it out is free.
    drag({b.x2, 300}, {650, 300});
    EXPECT_EQ(host.items()[0]->body.x2, 650);
}

// A text's preset angle is in degrees: a text made at 90° keeps pointing up while its end is dragged.
TEST_F(Pointer, TextWithAPresetAngleKeepsItWhileItsEndIsDragged) {
    ItemList& document = host.document();
    itemRec_t* text = createNewItem(document, ikText);
    setText(*text, u"Up");
    text->body.textDirection = 90;
    text->body.textAngle = 900;
    setDefiningPoints(*text, {300, 500}, {300, 300}, document.screen());
    LayoutText(*text, document.screen());
    selectOnly(document, text);
    host.editor().refreshMarkers();
    drag({300, 300}, {320, 200});
    const ItemBody& b = host.items()[0]->body;
    EXPECT_EQ((Point{b.x2, b.y2}), (Point{300, 200})) << "the end moves along the text's own direction";
    EXPECT_EQ((Point{b.x1, b.y1}), (Point{300, 500}));
}

TEST(PictureMarkers, EdgesKeepTheProportionsCornersDoNot) {
    itemRec_t picture;
    ItemBody& b = picture.body;
    b.kind = ikClip;
    b.clipShape = clipRectangular;
    b.srcX1 = 0, b.srcY1 = 0, b.srcX2 = 400, b.srcY2 = 200; // 2 : 1
    b.refX1 = 100, b.refY1 = 100, b.refX2 = 300, b.refY2 = 200;
    dragPictureMarker(picture, 105, {0, -50}, {200, 50}); // the top edge up to y 50
    EXPECT_EQ((Rect{b.x1, b.y1, b.x2, b.y2}), (Rect{100, 50, 400, 200}));
    dragPictureMarker(picture, 101, {10, -20}, {110, 80}); // the top-left corner, free
    EXPECT_EQ((Rect{b.x1, b.y1, b.x2, b.y2}), (Rect{110, 80, 300, 200}));
}

TEST(ArcMarkers, CentreDragKeepsStartAndChordAndRefusesWhatCannotBe) {
    itemRec_t arc;
    arc.body.kind = ikArc;
    arc.points = {nodeAt({300, 300}), nodeAt({400, 300}), nodeAt({300, 200})};
    const double chord = distance({400, 300}, {300, 200});
    ASSERT_TRUE(dragPieArc(arc, 1, {310, 300}));
    EXPECT_EQ(arc.points[1].vertex, (Point{400, 300}));
    EXPECT_NEAR(distance(arc.points[1].vertex, arc.points[2].vertex), chord, 1.5);
    EXPECT_LT(arcSweep(arc.points[0].vertex, arc.points[1].vertex, arc.points[2].vertex), M_PI);
    const PointList before = arc.points;
    EXPECT_FALSE(dragPieArc(arc, 1, {390, 300})); // the chord is longer than the new diameter
    EXPECT_EQ(arc.points, before);
}

TEST(PolygonMarkers, CornerDragTurnsAndScalesTheWholePolygon) {
    itemRec_t polygon;
    polygon.body.kind = ikPolygon;
    polygon.points = polygonNodes({300, 300}, {400, 300}, 4);
    dragPerimeterPoint(polygon, -2, {-100, 100}, {}); // the second corner (300, 200) to (200, 300)
    const PointList& p = polygon.points;
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[2].vertex, (Point{200, 300}));
    // A quarter turn: every corner moves on a quarter, the first one up to where the second was.
    EXPECT_EQ(p[1].vertex, (Point{300, 200}));
    EXPECT_EQ(p[3].vertex, (Point{300, 400}));
    EXPECT_EQ(p[5].vertex, p[1].vertex);
    EXPECT_EQ(p[0].vertex, (Point{300, 300}));
}

TEST(EllipseMarkers, ShortFirstAxisKeepsTheAngle) {
    itemRec_t ellipse;
    ellipse.body.kind = ikEllipse;
    ellipse.body.angle = 0;
    ellipse.points = {nodeAt({300, 300}), nodeAt({400, 300}), nodeAt({300, 250})};
    ASSERT_TRUE(dragEllipseAxis(ellipse, 1, {310, 306})); // within 16 of the centre: no turn
    EXPECT_EQ(ellipse.points[1].vertex.y, 300);
    EXPECT_EQ(ellipse.body.angle, 0);
    ASSERT_TRUE(dragEllipseAxis(ellipse, 1, {300, 200})); // farther: the ellipse turns
    EXPECT_NEAR(ellipse.body.angle, M_PI / 2, 1e-9);
    EXPECT_EQ(ellipse.points[2].vertex, (Point{250, 300})); // the second axis keeps its 50
    EXPECT_FALSE(dragEllipseAxis(ellipse, 1, {301, 300}));  // shorter than 2
}

TEST_F(Pointer, MirroredGroupMovesAMemberLineWithoutTurningIt) {
    draw(98, {{100, 100}, {200, 150}});
    draw(98, {{300, 100}, {300, 300}});
    for (itemRec_t* item : host.items())
        host.document().setSelected(*item, true);
    joinGroup(host.document());
    const itemRec_t* group = findVisibleKind(host.document(), ikGroup);
    ASSERT_NE(group, nullptr);
    const std::int32_t cx = group->body.x1;
    ASSERT_TRUE(host.editor().handleEditor().transformSelection(SelectionTransform::Mirror));
    for (const itemRec_t* line : host.items()) {
        if (line->body.y2 == 150) {
            EXPECT_EQ(line->body.x1, 2 * cx - 200);
            EXPECT_EQ(line->body.x2, 2 * cx - 100);
            EXPECT_EQ(line->body.y1, 100); // still rising the same way
        } else {
            EXPECT_EQ(line->body.x1, 2 * cx - 300);
        }
    }
}

TEST_F(Pointer, SplinePointKeys) {
    draw(109, {{100, 100}, {200, 100}, {300, 150}}, true);
    clickAt({150, 100});
    ASSERT_EQ(selected().size(), 1u);
    host.setMode(modes::SplinesSelected);
    // Ctrl-I on the first edge inserts a point there; Ctrl-D over a point marker deletes it.
    QTest::mouseMove(&host, {150, 104});
    QTest::keyClick(&host, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(host.items()[0]->points.size(), 4u);
    EXPECT_EQ(host.items()[0]->points[1].vertex, (Point{150, 104}));
    QTest::mouseMove(&host, {150, 104});
    QTest::keyClick(&host, Qt::Key_D, Qt::ControlModifier);
    QTest::mouseMove(&host, {300, 150});
    QTest::keyClick(&host, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(host.items().size(), 1u);
    EXPECT_EQ(host.items()[0]->points.size(), 2u);
    // Ctrl-D on a two-point spline removes it, and Undo brings it back.
    QTest::mouseMove(&host, {200, 100});
    QTest::keyClick(&host, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(host.items().empty());
    undo(host.document());
    EXPECT_EQ(host.items().size(), 1u);
}

TEST_F(Pointer, CtrlAAddsPointsAndEscKeepsTheSplineUnchanged) {
    draw(109, {{100, 100}, {200, 100}}, true);
    clickAt({150, 100});
    host.setMode(modes::SplinesSelected);
    QTest::mouseMove(&host, {250, 150});
    QTest::keyClick(&host, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(host.tool().reediting());
    QTest::keyClick(&host, Qt::Key_Escape);
    ASSERT_EQ(host.items().size(), 1u);
    EXPECT_EQ(host.items()[0]->points.size(), 2u);

    clickAt({150, 100});
    host.setMode(modes::SplinesSelected);
    QTest::mouseMove(&host, {250, 150});
    QTest::keyClick(&host, Qt::Key_A, Qt::ControlModifier);
    QTest::mouseMove(&host, {300, 200});
    QTest::mouseClick(&host, Qt::LeftButton, Qt::ShiftModifier, {300, 200});
    ASSERT_EQ(host.items().size(), 1u);
    EXPECT_EQ(host.items()[0]->points.size(), 3u);
    EXPECT_EQ(host.items()[0]->points[2].vertex, (Point{300, 200}));
    EXPECT_EQ(host.mode(), 209);
}

TEST_F(Pointer, MirrorFlipAndQuarterTurns) {
    draw(100, {{100, 100}, {200, 100}, {100, 40}}); // mean of the corners (133, 80)
    clickAt({150, 100});
    HandleEditor& handles = host.editor().handleEditor();
    ASSERT_TRUE(handles.transformSelection(SelectionTransform::Mirror));
    std::vector<Point> p;
    for (const PointNode& n : host.items()[0]->points)
        p.push_back(n.vertex);
    EXPECT_EQ(p, (std::vector<Point>{{166, 100}, {66, 100}, {166, 40}}));

    // Two quarter turns the same way make half a turn about the centre.
    draw(101, {{400, 300}, {500, 300}});
    clickAt({450, 300});
    handles.transformSelection(SelectionTransform::TurnClockwise);
    handles.transformSelection(SelectionTransform::TurnClockwise);
    const PointList& q = host.items()[1]->points;
    EXPECT_EQ(q[0].vertex, (Point{500, 200}));
    EXPECT_EQ(q[2].vertex, (Point{400, 300}));

    // A line alone is left as it is; a pie stays counter-clockwise.
    draw(107, {{300, 500}, {400, 500}, {300, 400}});
    clickAt({371, 429}); // on the arc, at 45°
    ASSERT_EQ(selected().size(), 1u);
    handles.transformSelection(SelectionTransform::Flip);
    const PointList& pie = host.items()[2]->points;
    EXPECT_LT(arcSweep(pie[0].vertex, pie[1].vertex, pie[2].vertex), M_PI);
}

TEST_F(Pointer, GroupRotationTurnsEveryMember) {
    draw(98, {{100, 100}, {200, 100}});
    draw(98, {{100, 200}, {200, 200}});
    for (itemRec_t* item : host.items())
        host.document().setSelected(*item, true);
    joinGroup(host.document());
    deselectAll(host.document());
    clickAt({150, 100});
    const itemRec_t* group = findVisibleKind(host.document(), ikGroup);
    ASSERT_NE(group, nullptr);
    const Point c{group->body.x1, group->body.y1};
    const QPoint dot = markerOf(*group, kMarkerGroupRotate); // straight below the centre
    // A quarter turn counter-clockwise: the dot goes from below the centre to its right.
    drag(dot, QPoint(c.x + (dot.y() - c.y), c.y));
    const auto items = host.items();
    EXPECT_EQ(items[0]->body.x1, items[0]->body.x2); // the level lines now stand upright
    EXPECT_EQ(items[1]->body.x1, items[1]->body.x2);
}

// A barcode 200 x 100 with its centre at `centre`.
itemRec_t* addBarcode(EditHost& host, Point centre = {200, 150}) {
    itemRec_t* item = insertBarcode(host.document(), *barcodeTypeByName("code128"), u"KELMORA",
                                    {centre.x - 100, centre.y - 50}, {centre.x + 100, centre.y + 50});
    deselectAll(host.document());
    return item;
}

const itemRec_t* liveBarcode(EditHost& host) {
    return findVisibleKind(host.document(), ikBarcode);
}

TEST_F(Pointer, ABarcodeTurnsByItsRotationDotAndTheTurnIsOneUndoStep) {
    itemRec_t* barcode = addBarcode(host);
    clickAt({200, 150});
    const QPoint dot = markerOf(*barcode, kMarkerRotate); // below the centre
    EXPECT_EQ(dot, QPoint(200, 190));
    // From below the centre to its right: a quarter turn counter-clockwise, caught exactly although
    // the mouse ends a little short of it.
    drag(dot, QPoint(350, 152));
    const ItemBody& turned = liveBarcode(host)->body;
    EXPECT_EQ(quarterTurns(turned.rotation), 1);
    EXPECT_EQ((Rect{turned.boxLeft, turned.boxTop, turned.boxRight, turned.boxBottom}), (Rect{150, 50, 250, 250}));
    // The turned box is what a click finds: above the old box, not at its left end.
    clickAt({200, 60});
    ASSERT_EQ(selected().size(), 1u);
    EXPECT_EQ(selected()[0]->body.kind, ikBarcode);
    clickAt({110, 150});
    EXPECT_TRUE(selected().empty());

    undo(host.document());
    EXPECT_EQ(liveBarcode(host)->body.rotation, 0.0);
    EXPECT_EQ(liveBarcode(host)->body.boxTop, 100);
    redo(host.document());
    EXPECT_EQ(quarterTurns(liveBarcode(host)->body.rotation), 1);
    EXPECT_EQ(liveBarcode(host)->body.boxTop, 50);
}

TEST_F(Pointer, ABarcodeTurnsToWholeTenthsOfADegreeAndItsTurnedCornerKeepsTheOppositeOne) {
    itemRec_t* barcode = addBarcode(host);
    clickAt({200, 150});
    // To 30 degrees from below the centre (-90): the dot to -60 degrees.
    drag(markerOf(*barcode, kMarkerRotate), QPoint(200 + 20, 150 + 35));
    itemRec_t* turned = host.document().selectedItems().front();
    const std::int32_t tenths = turnTenths(turned->body.rotation);
    EXPECT_NEAR(tenths, 300, 10);
    EXPECT_DOUBLE_EQ(turned->body.rotation, radiansOfTenths(tenths));
    EXPECT_EQ(quarterTurns(turned->body.rotation), -1);

    // The corner that was bottom-right dragged outwards: the top-left one stays where it was.
    const auto before = barcodeCorners(turned->body);
    const QPoint corner = markerOf(*turned, handles::PictureCornerX2Y2);
    drag(corner, corner + QPoint(30, 10));
    const auto after = barcodeCorners(host.document().selectedItems().front()->body);
    EXPECT_NEAR(after[0].x, before[0].x, 1.5);
    EXPECT_NEAR(after[0].y, before[0].y, 1.5);
    EXPECT_NEAR(after[2].x, corner.x() + 30, 1.5);
    EXPECT_NEAR(after[2].y, corner.y() + 10, 1.5);
}

TEST_F(Pointer, ABarcodeTurnsWithItsGroupAndByTheQuarterTurnCommands) {
    draw(98, {{100, 400}, {300, 400}});
    addBarcode(host);
    for (itemRec_t* item : host.items())
        host.document().setSelected(*item, true);
    joinGroup(host.document());
    deselectAll(host.document());
    clickAt({150, 400});
    const itemRec_t* group = findVisibleKind(host.document(), ikGroup);
    ASSERT_NE(group, nullptr);
    const Point c{group->body.x1, group->body.y1};
    const QPoint dot = markerOf(*group, kMarkerGroupRotate);
    drag(dot, QPoint(c.x + (dot.y() - c.y), c.y)); // a quarter turn counter-clockwise
    const ItemBody& member = liveBarcode(host)->body;
    EXPECT_EQ(quarterTurns(member.rotation), 1);
    // Its centre turned about the group's centre with it.
    const Point centre{(member.x1 + member.x2) / 2, (member.y1 + member.y2) / 2};
    EXPECT_NEAR(centre.x, c.x + (150 - c.y), 1);
    EXPECT_NEAR(centre.y, c.y - (200 - c.x), 1);

    // The panel's quarter turn back the other way turns the group and the barcode with it.
    host.editor().handleEditor().transformSelection(SelectionTransform::TurnClockwise);
    EXPECT_EQ(liveBarcode(host)->body.rotation, 0.0);

    // Alone, a barcode turns in its place.
    deselectAll(host.document());
    addBarcode(host, {600, 150});
    clickAt({600, 150});
    host.editor().handleEditor().transformSelection(SelectionTransform::TurnClockwise);
    const itemRec_t* turned = host.document().selectedItems().front();
    EXPECT_EQ(quarterTurns(turned->body.rotation), 3);
    EXPECT_EQ((Rect{turned->body.boxLeft, turned->body.boxTop, turned->body.boxRight, turned->body.boxBottom}),
              (Rect{550, 50, 650, 250}));
}

TEST_F(Pointer, DeleteCutsTheSelectionIntoTheHistory) {
    draw(98, {{100, 100}, {200, 100}});
    clickAt({150, 100});
    QTest::keyClick(&host, Qt::Key_Delete);
    EXPECT_TRUE(host.items().empty());
    EXPECT_EQ(host.mode(), modes::Pointer);
    undo(host.document());
    EXPECT_EQ(host.items().size(), 1u);
}

} // namespace
} // namespace kelmora::edittest
