/*
 * Checks that the history names the step an undo or a redo would take next. Each case starts from
 * a fresh document holding a text and then a rectangle, performs one edit on them, and checks the
 * name on both sides before and after one undo and one redo. The rectangle's insertion is always
 * the step just below the edit, so it is what undo shows once the edit is undone. A second test
 * covers splitting a group and a history that is empty or has been cleared.
 */
#include "core/Clipboard.h"
#include "core/StepNames.h"

#include "ListTestDocument.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelmora;
using namespace kelmora::testdocs;

namespace {

// Lifts the selection into a new step and changes the copies, as the editing code does.
void changeSelected(ItemList& doc, const std::function<void(itemRec_t&)>& change) {
    // Called before the loop so that selectedItems() hands the change the copies in the new step
    // rather than the items of the earlier step.
    replaceSelected(doc, false);
    for (itemRec_t* item : doc.selectedItems())
        change(*item);
}

TEST(StepNames, EveryKindOfStepIsNamedForUndoAndForRedo) {
    struct Case {
        const char* what;
        std::function<void(ItemList&, itemRec_t&, itemRec_t&)> action; // on a text and a rectangle
        StepKind expected;
    };
    // Two cases expect StepKind::Order, so raising an item and sending one to the back are both
    // checked under that single name.
    const Case cases[] = {
        {"a new item", [](ItemList& d, itemRec_t&, itemRec_t&) { draw(d, ikLine); }, StepKind::Insert},
        {"a move", [](ItemList& d, itemRec_t&, itemRec_t& r) {
             select(d, {&r});
             changeSelected(d, [&](itemRec_t& c) { shiftItem(c, {5, -3}, d.screen()); });
         }, StepKind::Move},
        {"a resize", [](ItemList& d, itemRec_t&, itemRec_t& r) {
             select(d, {&r});
             changeSelected(d, [&](itemRec_t& c) { setDefiningPoints(c, {10, 10}, {90, 90}, d.screen()); });
         }, StepKind::Resize},
        {"a colour", [](ItemList& d, itemRec_t& t, itemRec_t& r) {
             select(d, {&t, &r});
             changeSelected(d, [](itemRec_t& c) { c.body.lineColor = 0x00FF00; });
         }, StepKind::Colour},
        {"a font size", [](ItemList& d, itemRec_t& t, itemRec_t&) {
             select(d, {&t});
             changeSelected(d, [](itemRec_t& c) { c.body.fontSize = 30; });
         }, StepKind::Font},
        {"typing", [](ItemList& d, itemRec_t& t, itemRec_t&) {
             select(d, {&t});
             changeSelected(d, [](itemRec_t& c) { setText(c, u"texts"); });
         }, StepKind::Typing},
        {"a turned text", [](ItemList& d, itemRec_t& t, itemRec_t&) {
             select(d, {&t});
             changeSelected(d, [](itemRec_t& c) { c.body.textAngle = 450; });
         }, StepKind::Rotate},
        {"a deletion", [](ItemList& d, itemRec_t& t, itemRec_t&) {
             select(d, {&t});
             cutSelection(d);
         }, StepKind::Delete},
        {"one step up", [](ItemList& d, itemRec_t& t, itemRec_t&) {
             select(d, {&t});
             raiseOneStep(d);
         }, StepKind::Order},
        {"to the back", [](ItemList& d, itemRec_t&, itemRec_t& r) {
             select(d, {&r});
             sendToBack(d);
         }, StepKind::Order},
        {"a join", [](ItemList& d, itemRec_t& t, itemRec_t& r) {
             select(d, {&t, &r});
             joinGroup(d);
         }, StepKind::Join},
    };
    // A new document per case keeps the steps of one case out of the next one's history.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemList doc = newDocument();
        itemRec_t* text = draw(doc, ikText);
        itemRec_t* rect = draw(doc, ikRectangle, {100, 100}, {150, 150});
        c.action(doc, *text, *rect);
        EXPECT_EQ(undoStepKind(doc), c.expected);
        // Right after an edit there is nothing left to redo.
        EXPECT_EQ(redoStepKind(doc), StepKind::None);
        undo(doc);
        EXPECT_EQ(redoStepKind(doc), c.expected);
        EXPECT_EQ(undoStepKind(doc), StepKind::Insert); // the rectangle drawn before
        redo(doc);
        EXPECT_EQ(undoStepKind(doc), c.expected);
    }
}

TEST(StepNames, SplitAndAnEmptyHistory) {
    ItemList doc = newDocument();
    // A new document has nothing to undo.
    EXPECT_EQ(undoStepKind(doc), StepKind::None);
    itemRec_t* a = draw(doc, ikLine);
    itemRec_t* b = draw(doc, ikLine, {0, 0}, {5, 5});
    select(doc, {a, b});
    joinGroup(doc);
    splitGroup(doc); // the group's members and record are selected after the join
    EXPECT_EQ(undoStepKind(doc), StepKind::Split);
    // Clearing the history leaves nothing on either side, even though the document still holds the
    // split lines.
    clearHistory(doc);
    EXPECT_EQ(undoStepKind(doc), StepKind::None);
    EXPECT_EQ(redoStepKind(doc), StepKind::None);
}

} // namespace
