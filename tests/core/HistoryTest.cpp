/*
 * Exercises undo and redo on ItemList through the testdocs helpers. Drawing inserts a record, a
 * move replaces the selected records by copies, and a cut hides the item and appends a discarded
 * marker. Undo hides the records of one step and redo shows them again. A new edit frees the redo
 * history together with the picture sources nothing else uses. clearHistory leaves only visible
 * items numbered from one, and redo must keep working when the sequence numbers have gaps.
 */
#include "ListTestDocument.h"

#include "core/Clipboard.h"

#include <gtest/gtest.h>

using namespace kelmora;
using namespace kelmora::testdocs;

namespace {

// Moves the selected items by (dx, dy) the way a handle drag does: replace, then change the copies.
void moveSelected(ItemList& doc, std::int32_t dx, std::int32_t dy) {
    replaceSelected(doc, true);
    for (itemRec_t& r : doc)
        if (isSelectedItem(r)) {
            r.body.x1 += dx;
            r.body.x2 += dx;
            r.body.y1 += dy;
            r.body.y2 += dy;
            // Keeps the box fields in step with the moved corners.
            updateBoxFromCorners(r);
        }
}

} // namespace

TEST(History, InsertUndoRedo) {
    ItemList doc = newDocument();
    EXPECT_FALSE(canUndo(doc));
    itemRec_t* line = draw(doc, ikLine);
    EXPECT_TRUE(canUndo(doc));
    EXPECT_FALSE(canRedo(doc));
    int repaints = 0, refreshes = 0;
    EditHooks hooks;
    hooks.repaint = [&] { ++repaints; };
    hooks.commandsChanged = [&] { ++refreshes; };
    undo(doc, hooks);
    // Undo hides the line (hidden 255) and gives it history state 2 rather than freeing it, so
    // redo can show it again.
    EXPECT_EQ(line->body.hidden, 255);
    EXPECT_EQ(line->body.historyState, 2);
    EXPECT_FALSE(canUndo(doc));
    EXPECT_TRUE(canRedo(doc));
    // Each undo calls both hooks once.
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(refreshes, 1);
    redo(doc, hooks);
    EXPECT_EQ(line->body.hidden, 0);
    EXPECT_TRUE(canUndo(doc));
    EXPECT_FALSE(canRedo(doc));
    // Nothing to undo in a document read from a file or fresh.
    ItemList fresh = newDocument();
    undo(fresh, hooks);
    redo(fresh, hooks);
    // Undo and redo on a list without history call no hook, so the count stays at the 2 from
    // before.
    EXPECT_EQ(repaints, 2);
}

TEST(History, AMoveOfTwoItemsIsOneStep) {
    ItemList doc = newDocument();
    itemRec_t* a = draw(doc, ikLine, {0, 0}, {10, 10});
    itemRec_t* b = draw(doc, ikRectangle, {20, 20}, {30, 30});
    select(doc, {a, b});
    moveSelected(doc, 5, 7);
    // The sequence number leads to the current copy, while refX1 keeps b's x1 from before the
    // move.
    EXPECT_EQ(current(doc, a->body.sequence)->body.x1, 5);
    EXPECT_EQ(current(doc, b->body.sequence)->body.refX1, 20); // the start of the edit
    undo(doc);
    EXPECT_EQ(a->body.hidden, 0);
    EXPECT_EQ(b->body.hidden, 0);
    // After undo, the sequence numbers lead to the original records again.
    EXPECT_EQ(current(doc, a->body.sequence), a);
    EXPECT_EQ(current(doc, b->body.sequence), b);
    EXPECT_TRUE(canUndo(doc)); // the two inserts are still there
    redo(doc);
    EXPECT_EQ(current(doc, b->body.sequence)->body.x1, 25);
    EXPECT_TRUE(doc.indexesConsistent());
}

TEST(History, UndoingACutRestoresTheItemAtItsPlace) {
    ItemList doc = newDocument();
    std::vector<itemRec_t*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(draw(doc, ikCircle));
    select(doc, {items[1]});
    ASSERT_TRUE(cutSelection(doc));
    // The cut appends a discarded marker that remembers the item's stack position, 2.
    itemRec_t* marker = doc.last();
    EXPECT_EQ(marker->body.kind, ikDiscarded);
    EXPECT_EQ(marker->body.stackOrder, 2);
    EXPECT_EQ(items[1]->body.hidden, 255);
    undo(doc);
    EXPECT_EQ(items[1]->body.hidden, 0);
    // Undo restores that position and hides the marker, so the visible stack orders stay a
    // permutation of 1 to n.
    EXPECT_EQ(items[1]->body.stackOrder, 2);
    EXPECT_EQ(marker->body.hidden, 255);
    EXPECT_TRUE(isPermutationOfOneToN(visibleStack(doc)));
}

TEST(History, ANewEditDiscardsTheRedoHistory) {
    ItemList doc = newDocument();
    draw(doc, ikLine);
    draw(doc, ikLine);
    undo(doc);
    const std::size_t before = doc.size();
    draw(doc, ikCircle);
    // The new circle takes the place of the freed line, so the count is unchanged.
    EXPECT_EQ(doc.size(), before); // the undone line was freed, the circle added
    EXPECT_FALSE(canRedo(doc));
    EXPECT_TRUE(doc.indexesConsistent());
}

TEST(History, DiscardingAnUndonePictureInsertFreesItsSource) {
    ItemList doc = newDocument();
    auto insertPicture = [&](std::int32_t id) {
        itemRec_t* source = createItem(doc, ikPicture);
        source->body.subState = subPicture;
        source->body.historyState = 0;
        source->body.pictureId = id;
        doc.reindex(*source);
        itemRec_t* clip = draw(doc, ikClip);
        clip->body.pictureId = id;
        return clip;
    };
    // Each insert adds a picture source outside the history, then a clip that uses it.
    insertPicture(11);
    insertPicture(22);
    undo(doc); // the clip of 22
    undo(doc); // the clip of 11
    // This new edit drops both undone clips, and with them the sources that nothing else uses.
    draw(doc, ikLine);
    EXPECT_EQ(findPicture(doc, 11), nullptr);
    EXPECT_EQ(findPicture(doc, 22), nullptr);

    ItemList keep = newDocument();
    itemRec_t* source = createItem(keep, ikPicture);
    source->body.subState = subPicture;
    source->body.pictureId = 33;
    keep.reindex(*source);
    itemRec_t* first = draw(keep, ikClip);
    first->body.pictureId = 33;
    itemRec_t* second = draw(keep, ikClip);
    second->body.pictureId = 33;
    undo(keep); // the second clip only
    draw(keep, ikLine);
    // A source still used by a live clip survives.
    EXPECT_NE(findPicture(keep, 33), nullptr); // the first clip still uses it
}

TEST(History, ClearHistoryLeavesPlainNumberedItems) {
    ItemList doc = newDocument();
    itemRec_t* a = draw(doc, ikLine);
    itemRec_t* b = draw(doc, ikText);
    draw(doc, ikCircle);
    select(doc, {a});
    moveSelected(doc, 1, 1);
    select(doc, {b});
    cutSelection(doc);
    draw(doc, ikStar);
    undo(doc);
    itemRec_t* emptyText = draw(doc, ikText);
    setText(*emptyText, u"");
    // Before clearing, the list holds a moved line (original and copy), a cut text with its
    // marker, an undone star and an empty text.
    clearHistory(doc);
    EXPECT_FALSE(canUndo(doc));
    EXPECT_FALSE(canRedo(doc));
    std::vector<std::int32_t> kinds;
    std::int32_t expected = 0;
    for (const itemRec_t& r : doc) {
        if (r.body.subState != subItem)
            continue;
        EXPECT_EQ(r.body.hidden, 0);
        EXPECT_EQ(r.body.historyState, 0);
        EXPECT_EQ(r.body.replaces, 0);
        EXPECT_EQ(r.body.sequence, ++expected);
        kinds.push_back(r.body.kind);
    }
    // Only the gridlines, the circle and the moved line remain, and the line comes after the
    // circle, where its copy was added.
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{ikGridlines, ikCircle, ikLine}));
    EXPECT_TRUE(doc.indexesConsistent());
}

// A gap in the numbering once left Redo enabled with nothing it could redo, so a "redo while
// possible" loop never ended.
TEST(History, RedoGoesOnAcrossAGapInTheNumbering) {
    ItemList doc = newDocument();
    itemRec_t* a = draw(doc, ikLine);
    itemRec_t* b = draw(doc, ikLine);
    undo(doc);
    undo(doc);
    // Both undone lines are moved 5 numbers up, which opens a gap in the numbering.
    doc.setSequence(*a, a->body.sequence + 5);
    doc.setSequence(*b, b->body.sequence + 5);
    int redone = 0;
    while (canRedo(doc) && redone < 5) {
        redo(doc);
        ++redone;
    }
    // Both lines are redone, and the loop stops because redo is then no longer possible.
    EXPECT_EQ(redone, 2);
    EXPECT_EQ(a->body.hidden, 0);
    EXPECT_EQ(b->body.hidden, 0);
}
