// The setters that rebuild geometry: a line or text turned to a preset direction, squares and
// rectangles, circles and ellipses, polygon sides and star spikes, a curve's closing mode; and a text
// restyled while it is being typed.

#include "core/History.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "edit/InsertToolsGeometry.h"
#include "finetune/PropertySetters.h"
#include "render/TextRule.h"
#include "render/ShapeGeometry.h"
#include "render/TextRenderer.h"
#include "settings/RegistryStore.h"
#include "support/TestDocuments.h"
#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kelmora {
namespace {

// Test fixture: one document on a default screen resolution, with parameters bound to the registry
// store and that document's screen. The header is added before any item, so every test starts from
// a document that has one.
struct Doc {
    Doc() : document(ScreenResolution{}), params(store, document.screen()) { testdocs::addHeader(document); }

    // Builds a shape of the given kind from ready-made nodes, fits its stored box to the nodes,
    // and selects it so the next setter run acts on it.
    itemRec_t& shape(std::int32_t kind, PointList points) {
        itemRec_t* item = createItem(document, kind);
        item->points = std::move(points);
        // A polygon's side count is taken as its node count less two; every other kind keeps the
        // side count createItem gave it.
        item->body.sides = kind == ikPolygon ? std::int32_t(item->points.size()) - 2 : item->body.sides;
        // The box comes from editBox over the new points, so box checks in the tests see the
        // shape's real extent.
        storeShapeBox(*item, editBox(*item, {}), document.screen());
        document.setSelected(*item, true);
        return *item;
    }
    // Builds an item from two defining points, such as a line's ends or a text's baseline, and
    // selects it.
    itemRec_t& twoPoint(std::int32_t kind, Point a, Point b) {
        itemRec_t* item = createItem(document, kind);
        setDefiningPoints(*item, a, b, document.screen());
        document.setSelected(*item, true);
        return *item;
    }
    // The copy the one setter step made of the selected item.
    itemRec_t& selected() { return *firstSelected(document); }
    // Each call opens a fresh scope on the document, by default in mixed-selection mode, runs one
    // setter and returns its result; the scope ends with the call.
    SetterResult run(const std::function<SetterResult(SetterScope&)>& setter, int mode = modes::MixedSelection) {
        SetterScope scope(&document, params, mode);
        return setter(scope);
    }

    // Declaration order matters: params is built from store and document.screen() in the
    // constructor, and members are initialised in this order.
    RegistryStore store;
    ItemList document;
    TParams params;
};

// Using at() throws on a missing node, so a shape with too few points fails the test instead of
// reading past the end.
Point vertex(const itemRec_t& item, std::size_t k) {
    return item.points.at(k).vertex;
}

TEST(SetterGeometry, SquaresAndRectanglesKeepTheirSecondSidesDirection) {
    // A rectangle on the edge (100,100)->(200,100), its second side 40 long going up (turning left).
    Doc d;
    d.shape(ikRectangle, rectangleNodes({100, 100}, {200, 100}, {200, 60}));
    d.run([](SetterScope& s) { return setShapeKind(s, ikSquare); });
    itemRec_t& square = d.selected();
    EXPECT_EQ(square.body.kind, ikSquare);
    EXPECT_EQ(vertex(square, 0), (Point{100, 100}));
    EXPECT_EQ(vertex(square, 1), (Point{200, 100}));
    // The first side is 100 long, so the third corner moves from (200,60) to 100 above (200,100),
    // which is (200,0).
    EXPECT_EQ(vertex(square, 2), (Point{200, 0})) << "as long as the first side, still going up";
    EXPECT_EQ(vertex(square, 3), (Point{100, 0}));
    // The top corner is at y 0, so a box top in (-10, 0] means the box reaches the corner plus a
    // margin of under 10.
    EXPECT_LE(square.body.boxTop, 0) << "the box follows the corners, with room for the markers";
    EXPECT_GT(square.body.boxTop, -10);

    // Back to a rectangle: the points stay.
    const PointList before = square.points;
    d.run([](SetterScope& s) { return setShapeKind(s, ikRectangle); });
    EXPECT_EQ(d.selected().body.kind, ikRectangle);
    EXPECT_EQ(d.selected().points.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(vertex(d.selected(), k), before[k].vertex);
    // After two setter steps, each of which replaced the selection with a copy, the document's
    // indexes must still agree.
    EXPECT_TRUE(d.document.indexesConsistent());
}

TEST(SetterGeometry, CirclesAndEllipsesAreRebuiltAsANewCircle) {
    Doc d;
    // An ellipse with half axes 50 (to the right) and 20.
    d.shape(ikEllipse, PointList{nodeAt({300, 300}), nodeAt({350, 300}), nodeAt({300, 280})});
    d.run([](SetterScope& s) { return setShapeKind(s, ikCircle); });
    const itemRec_t& circle = d.selected();
    EXPECT_EQ(circle.body.kind, ikCircle);
    EXPECT_EQ(vertex(circle, 0), (Point{300, 300}));
    EXPECT_EQ(vertex(circle, 1), (Point{350, 300})) << "the first half axis is the radius";
    // The circle's radius is 50 about centre x 300, so its box spans 250 to 350.
    EXPECT_EQ(circle.body.boxLeft, 250);
    EXPECT_EQ(circle.body.boxRight, 350);

    d.run([](SetterScope& s) { return setShapeKind(s, ikEllipse); });
    const itemRec_t& ellipse = d.selected();
    // ellipseAxes recovers both half axes from the centre and the two axis points; the 0.5
    // tolerance allows for integer points.
    const EllipseAxes axes = ellipseAxes(vertex(ellipse, 0), vertex(ellipse, 1), vertex(ellipse, 2));
    EXPECT_NEAR(axes.a, 50.0, 0.5);
    EXPECT_NEAR(axes.b, 50.0, 0.5) << "a circle becomes an ellipse with equal axes";
}

TEST(SetterGeometry, PresetDirectionTurnsALineAboutItsMidpoint) {
    Doc d;
    // dx 60 and dy 80 give length 100, so turning to 0 degrees puts the ends 50 either side of
    // (130,140).
    d.twoPoint(ikLine, {100, 100}, {160, 180}); // length 100, midpoint (130, 140)
    d.run([](SetterScope& s) { return setDirection(s, 0.0); });
    const ItemBody& b = d.selected().body;
    EXPECT_EQ(b.direction, 0.0);
    EXPECT_EQ((Point{b.x1, b.y1}), (Point{80, 140}));
    EXPECT_EQ((Point{b.x2, b.y2}), (Point{180, 140}));

    // 90 degrees points up the screen; "Any angle" leaves the line where it is.
    d.run([](SetterScope& s) { return setDirection(s, 90.0); });
    // The screen's y grows downward, so an end 50 up from the midpoint (130,140) is at (130,90).
    EXPECT_EQ((Point{d.selected().body.x2, d.selected().body.y2}), (Point{130, 90}));
    // Direction -1 is stored, but the end stays where the 90-degree step left it.
    d.run([](SetterScope& s) { return setDirection(s, -1.0); });
    EXPECT_EQ(d.selected().body.direction, -1.0);
    EXPECT_EQ((Point{d.selected().body.x2, d.selected().body.y2}), (Point{130, 90}));
}

TEST(SetterGeometry, SidesAndSpikesKeepTheCentreAndFirstCorner) {
    Doc d;
    // Centre (200,200) and first corner (260,200), with five sides.
    d.shape(ikPolygon, polygonNodes({200, 200}, {260, 200}, 5));
    d.run([](SetterScope& s) { return setSides(s, 6); });
    const itemRec_t& polygon = d.selected();
    EXPECT_EQ(polygon.body.sides, 6);
    EXPECT_EQ(vertex(polygon, 0), (Point{200, 200}));
    EXPECT_EQ(vertex(polygon, 1), (Point{260, 200}));
    // The node count is compared with a freshly built six-sided polygon, not with a number, so it
    // follows polygonNodes' own layout.
    EXPECT_EQ(polygon.points.size(), polygonNodes({200, 200}, {260, 200}, 6).size());

    // A second fixture, so the star is the only selected item.
    Doc s;
    s.shape(ikStar, starNodes({200, 200}, {200, 100}, {220, 180}, 5));
    s.run([](SetterScope& scope) { return setSides(scope, 8); });
    const itemRec_t& star = s.selected();
    EXPECT_EQ(star.body.sides, 8);
    EXPECT_EQ(vertex(star, 0), (Point{200, 200}));
    EXPECT_EQ(vertex(star, 1), (Point{200, 100}));
    // The valley point (220,180) lies sqrt(20² + 20²), about 28.3, from the centre; the third node
    // must keep that radius to within 1.
    EXPECT_NEAR(distance(vertex(star, 0), vertex(star, 2)), distance({200, 200}, {220, 180}), 1.0)
        << "the valleys keep their radius";
}

TEST(SetterGeometry, AnOpenedCurveAimsItsEndControlsAtTheNeighbours) {
    Doc d;
    PointList nodes{nodeAt({100, 100}), nodeAt({200, 50}), nodeAt({300, 120}), nodeAt({220, 220})};
    // The controls are computed with 1, the same style the curve is given below, so the setter
    // starts from closed-curve handles.
    computeCurveControls(nodes, 1, kDefaultCurveTension);
    itemRec_t& curve = d.shape(ikCurve, nodes);
    curve.body.shapeStyle = 1;
    curve.body.curveTension = kDefaultCurveTension;
    d.run([](SetterScope& s) { return setShapeStyle(s, 0); });
    const itemRec_t& open = d.selected();
    EXPECT_EQ(open.body.shapeStyle, 0);
    // The z part of the cross product of o→a and o→b; it is zero when the three points lie on one
    // line.
    const auto cross = [](Point o, Point a, Point b) {
        return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
    };
    const PointList& p = open.points;
    // First control on the line from the first point to the second; last on the line back.
    EXPECT_NEAR(cross(p[0].vertex, p[0].handleOut, p[1].vertex), 0.0, 150.0);
    EXPECT_NE(p[0].handleOut, nodes[0].handleOut) << "the closed curve's control bent the first segment";
    // At the other end, the third node's incoming handle must lie on the line from the last point
    // back to the third.
    EXPECT_NEAR(cross(p[3].vertex, p[2].handleIn, p[2].vertex), 0.0, 150.0);
}

TEST(SetterGeometry, TextAngleTurnsTheBaselineAboutItsMidpoint) {
    // Set up before the text item is made; the same call opens every text test in this file.
    testdocs::ensureWidgetApplication();
    Doc d;
    itemRec_t& text = d.twoPoint(ikText, {100, 200}, {300, 200});
    setText(text, u"Hi");
    text.body.fontSize = 12;
    text.body.justification = 1;
    d.run([](SetterScope& s) { return setTextAngle(s, 90.0); });
    const ItemBody& b = d.selected().body;
    // Stored twice: the angle in tenths of a degree (900) and the direction in whole degrees (90).
    EXPECT_EQ(b.textAngle, 900);
    EXPECT_EQ(b.textDirection, 90);
    // The baseline is 200 long about midpoint (200,200), so at 90 degrees its start is 100 below
    // and its end 100 above.
    EXPECT_EQ((Point{b.x1, b.y1}), (Point{200, 300}));
    EXPECT_EQ((Point{b.x2, b.y2}), (Point{200, 100}));
}

// The text being typed takes a new font size at once, inside its own typing step; and the text rule
// lengthens a short baseline to its widest line.
TEST(SetterGeometry, AnOpenTextTakesTextSettingsWithoutAStepOfItsOwn) {
    testdocs::ensureWidgetApplication();
    Doc d;
    // A baseline only 1 long, far shorter than the text, so the text rule has to lengthen it.
    itemRec_t& text = d.twoPoint(ikText, {100, 200}, {101, 200});
    setText(text, u"A wide line of text");
    text.body.fontSize = 10;
    text.body.justification = 3; // right: the start moves, the end stays
    // Nothing is selected, so the setter can reach the text only through scope.openText.
    d.document.deselectAll();
    // The newest undoable record is noted so the test can check that the setter adds none.
    const itemRec_t* newest = lastUndoable(d.document);
    SetterScope scope(&d.document, d.params, modes::TextTyping);
    scope.openText = &text;
    const SetterResult result = setFontSize(scope, 36);
    EXPECT_EQ(result.target, SetterResult::Target::OpenText);
    EXPECT_EQ(text.body.fontSize, 36);
    EXPECT_EQ(d.params.state.tsize, 36) << "the next text takes it too";
    EXPECT_EQ(lastUndoable(d.document), newest) << "no step of its own";
    EXPECT_EQ(text.body.x2, 101);
    // x1 below 1 means the baseline now runs over 100 to the left of its kept end at 101.
    EXPECT_LT(text.body.x1, 101 - 100) << "the baseline holds the widest line";
}

// While a text is typed it is also the selection. A setter must change that very record, or store
// the setting only: a copy in its place would leave the text tool typing into a hidden record.
TEST(SetterGeometry, EverySetterStaysWithTheOpenTextAndNeverReplacesIt) {
    testdocs::ensureWidgetApplication();
    struct Case {
        const char* name;
        std::function<SetterResult(SetterScope&)> apply;
        // took checks the item's value and the matching current-state value, so each setting
        // reaches both the text and the next text.
        std::function<bool(const ItemBody&, const currentState_t&)> took;
    };
    // The first field is the elevation, 5, which the check below looks for.
    const shadowBytes_t shadow{5, 3, 120};
    const Case cases[] = {
        {"surface", [](SetterScope& s) { return setSurface(s, 127); },
         [](const ItemBody& b, const currentState_t& st) { return b.surface == 127 && st.txplas == 127; }},
        {"text shadow", [&](SetterScope& s) { return setTextShadow(s, shadow); },
         [](const ItemBody& b, const currentState_t& st) { return b.shadowElevation == 5 && st.shtext.elevation == 5; }},
        {"colour", [](SetterScope& s) { return setColor(s, 0x0000FF); },
         [](const ItemBody& b, const currentState_t& st) { return b.textColor == 0x0000FF && st.tcolor == 0x0000FF; }},
        {"fill, which a text has none of", [](SetterScope& s) { return setFillColor(s, kFillClear); },
         [](const ItemBody&, const currentState_t&) { return true; }},
        {"size", [](SetterScope& s) { return setFontSize(s, 30); },
         [](const ItemBody& b, const currentState_t& st) { return b.fontSize == 30 && st.tsize == 30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so no setting carries over to the next one.
        Doc d;
        itemRec_t& text = d.twoPoint(ikText, {100, 200}, {101, 200});
        setText(text, u"Hel");
        text.body.fontSize = 12;
        text.body.justification = 1;
        const itemRec_t* newest = lastUndoable(d.document);
        SetterScope scope(&d.document, d.params, modes::TextTyping);
        scope.openText = &text;
        const SetterResult result = c.apply(scope);
        // No case may record a step; the typing step holds the change.
        EXPECT_FALSE(result.madeStep());
        EXPECT_EQ(lastUndoable(d.document), newest) << "no step of its own";
        EXPECT_FALSE(text.body.hidden) << "the text typed into is still the one shown";
        // The open text must remain the single selected record, not a copy put in its place.
        EXPECT_EQ(firstSelected(d.document), &text);
        EXPECT_EQ(d.document.selectedItems().size(), 1u);
        EXPECT_TRUE(c.took(text.body, d.params.state));
    }
}

// A box that hugs its text follows it down when the text gets smaller; a box dragged out longer keeps
// its length while the text fits in it.
TEST(SetterGeometry, ATextBoxThatHugsItsTextShrinksWithASmallerSize) {
    testdocs::ensureWidgetApplication();
    for (std::uint8_t justification : {std::uint8_t(1), std::uint8_t(2), std::uint8_t(3)}) {
        SCOPED_TRACE(int(justification));
        Doc d;
        itemRec_t& text = d.twoPoint(ikText, {100, 200}, {101, 200});
        setText(text, u"Postcard");
        text.body.fontSize = 30;
        text.body.justification = justification;
        // Setting the size it already has lets the text rule stretch the 1-long baseline to the
        // text's width; the assert checks that it grew past 60.
        d.run([](SetterScope& s) { return setFontSize(s, 30); });
        const ItemBody big = d.selected().body;
        ASSERT_GT(big.x2 - big.x1, 60);
        d.run([](SetterScope& s) { return setFontSize(s, 10); });
        const ItemBody& small = d.selected().body;
        const int length = small.x2 - small.x1;
        EXPECT_LT(length, (big.x2 - big.x1) / 2);
        // The shrunk baseline matches the widest line to within 1, so it hugs the text at the new
        // size.
        EXPECT_NEAR(length, widestLineWidth(d.selected(), d.document.screen()), 1);
        // Centred text (2) checks only the length, not which end stays.
        if (justification == 1) {
            EXPECT_EQ(small.x1, big.x1) << "a left-justified text keeps its start";
        }
        if (justification == 3) {
            EXPECT_EQ(small.x2, big.x2) << "a right-justified text keeps its end";
        }
    }
    Doc d;
    // Dragged out to 400, far longer than "Postcard" needs at size 10.
    itemRec_t& dragged = d.twoPoint(ikText, {100, 200}, {500, 200});
    setText(dragged, u"Postcard");
    dragged.body.fontSize = 30;
    d.run([](SetterScope& s) { return setFontSize(s, 10); });
    // The text still fits, so the dragged length of 400 stays.
    EXPECT_EQ(d.selected().body.x2 - d.selected().body.x1, 400);
}

TEST(SetterGeometry, ApplyCurrentTextSettingsTakesEveryTextSettingForOneText) {
    testdocs::ensureWidgetApplication();
    Doc d;
    itemRec_t& text = d.twoPoint(ikText, {100, 200}, {300, 200});
    setText(text, u"Hello");
    currentState_t& st = d.params.state;
    // One value is set for each text setting, so each assertion below can trace its own field.
    st.tsize = 20, st.tcolor = 0x0000FF, st.tdir = 45, st.tbold = 700, st.tfont = "DejaVu Serif", st.tcharset = 0;
    // The test reads the first three options back as italic, underline and strike-out, which must
    // add up to 3, and the fourth as justification 2.
    st.toptions = {1, 1, 1, 2};
    ASSERT_TRUE(d.run([](SetterScope& s) { return applyCurrentTextSettings(s); }).madeStep());
    const ItemBody& b = d.selected().body;
    EXPECT_EQ(b.fontSize, 20);
    EXPECT_EQ(b.textColor, 0x0000FF);
    EXPECT_EQ(b.textDirection, 45);
    EXPECT_EQ(b.fontWeight, 700);
    EXPECT_EQ(fontName(b), u"DejaVu Serif");
    EXPECT_EQ(b.italic + b.underline + b.strikeOut, 3);
    EXPECT_EQ(b.justification, 2);

    // Two items selected: not one text, nothing happens.
    d.twoPoint(ikLine, {0, 0}, {10, 10});
    d.selected();
    const SetterResult none = d.run([](SetterScope& s) { return applyCurrentTextSettings(s); });
    // With more than one item selected, the setter records no step.
    EXPECT_FALSE(none.madeStep());
}

} // namespace
} // namespace kelmora
