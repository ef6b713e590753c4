/*
 * Checks the list-level editing operations on small documents built by the test helpers: lookups
 * by sequence, stack place and kind, the selection helpers, stacking moves, grouping, group id
 * compaction and selection tags. An edit does not change a record in place: it hides the record
 * and adds a new one that replaces it, as one history step. The tests therefore find an item's
 * live record with current() from its first sequence number. After each move they check undo,
 * redo, the step counter and the list's indexes, and one test saves and reopens the document to
 * see that stacking survives the file.
 */
#include "ListTestDocument.h"

#include "core/Clipboard.h"
#include "core/DocumentFile.h"

#include <gtest/gtest.h>

using namespace kelmora;
using namespace kelmora::testdocs;

namespace {

// Five items stacked 1..5, in drawing order.
struct FiveItems {
    // The document starts with a header and gridlines. The rectangles are drawn left to right 10
    // apart, so item i has its left edge at 10·i and stack place i + 1.
    ItemList doc = newDocument();
    std::vector<itemRec_t*> items;
    FiveItems() {
        for (int i = 0; i < 5; ++i)
            items.push_back(draw(doc, ikRectangle, {10 * i, 0}, {10 * i + 5, 5}));
    }
    // Reads the place from the item's current record, because every stacking move replaces the
    // record the test holds.
    std::int32_t stackOf(std::size_t i) { return current(doc, items[i]->body.sequence)->body.stackOrder; }
};

} // namespace

// A fresh document is pristine and its next step is 1. Each draw takes a step of its own, so after
// two draws the next step is 3. The gridlines record is the one after the header.
TEST(ListOperations, LookupsAndPristineDocuments) {
    ItemList doc = newDocument();
    EXPECT_TRUE(isPristine(doc));
    EXPECT_EQ(nextStep(doc), 1);
    itemRec_t* a = draw(doc, ikLine);
    itemRec_t* b = draw(doc, ikCircle);
    EXPECT_FALSE(isPristine(doc)); // the header is modified now
    EXPECT_EQ(findSequence(doc, b->body.sequence), b);
    EXPECT_EQ(findSequence(doc, 999), nullptr);
    EXPECT_EQ(itemAtStack(doc, 2), b);
    EXPECT_EQ(maxStackOrder(doc), 2);
    EXPECT_EQ(nextStep(doc), 3);
    EXPECT_EQ(nextSequence(doc), b->body.sequence + 1);
    EXPECT_EQ(findKind(doc, ikGridlines), doc.first()->next);
    // Hiding a record with 255 removes it from the visible lookups and from stack place 1, while
    // the highest stack place still counts it.
    a->body.hidden = 255;
    EXPECT_EQ(findVisibleKind(doc, ikLine), nullptr);
    EXPECT_EQ(itemAtStack(doc, 1), nullptr);
    EXPECT_EQ(maxStackOrder(doc), 2); // hidden records count
}

// Three items share group 1 and one stands alone.
TEST(ListOperations, SelectionHelpers) {
    ItemList doc = newDocument();
    itemRec_t* m1 = draw(doc, ikLine);
    itemRec_t* m2 = draw(doc, ikLine);
    itemRec_t* m3 = draw(doc, ikCircle);
    itemRec_t* other = draw(doc, ikLine);
    for (itemRec_t* m : {m1, m2, m3})
        doc.setGroupId(*m, 1);
    select(doc, {m1, m2, m3, other});
    // Counting with true takes the group as one, so the group and the lone item give 2; without
    // it, each of the four items counts.
    EXPECT_EQ(countSelected(doc, true), 2);
    EXPECT_EQ(countSelected(doc, false), 4);
    EXPECT_FALSE(allSelectedGrouped(doc));
    EXPECT_FALSE(sameKindSelected(doc));
    EXPECT_EQ(firstSelected(doc), m1);
    EXPECT_EQ(singleSelected(doc), nullptr);
    EXPECT_EQ(firstSelectedStep(doc), m1->body.step);

    // restoreSelection brings back the four items saved here after a different selection is made
    // in between.
    saveSelection(doc);
    selectOnly(doc, other);
    EXPECT_EQ(singleSelected(doc), other);
    restoreSelection(doc);
    EXPECT_EQ(countSelected(doc, false), 4);

    select(doc, {m1, m2});
    EXPECT_TRUE(sameKindSelected(doc));
    EXPECT_TRUE(allSelectedGrouped(doc));
    m2->body.editing = 1; // an item being edited point by point is not selected
    EXPECT_EQ(countSelected(doc, false), 1);

    // selectLast leaves only the last item drawn selected.
    selectLast(doc);
    EXPECT_EQ(singleSelected(doc), other);
}

// Two splines count as the same kind only when their shape styles agree: 0 and 1 do not, while 2
// and 1 do.
TEST(ListOperations, SplineAndCurveStylesMustAgree) {
    ItemList doc = newDocument();
    itemRec_t* open = draw(doc, ikSpline);
    itemRec_t* closed = draw(doc, ikSpline);
    closed->body.shapeStyle = 1;
    select(doc, {open, closed});
    EXPECT_FALSE(sameKindSelected(doc));
    open->body.shapeStyle = 2;
    EXPECT_TRUE(sameKindSelected(doc));
}

// Each case moves one of five stacked items and lists the places of all five afterwards. For
// middle to back, item 2 takes place 1 and items 0 and 1 each move up one, to 2 and 3.
TEST(ListOperations, SendToBackAndBringToFront) {
    struct Case {
        const char* what;
        bool toBack;
        std::size_t item;
        std::vector<std::int32_t> expected; // stack positions of items 0..4 afterwards
    };
    const Case cases[] = {
        {"middle to back", true, 2, {2, 3, 1, 4, 5}},
        {"bottom to back", true, 0, {1, 2, 3, 4, 5}},
        {"middle to front", false, 1, {1, 5, 2, 3, 4}},
        {"top to front", false, 4, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FiveItems five;
        // The step counter before the move, to check that the move takes exactly one step.
        const std::int32_t steps = nextStep(five.doc);
        select(five.doc, {five.items[c.item]});
        c.toBack ? sendToBack(five.doc) : bringToFront(five.doc);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(five.stackOf(i), c.expected[i]) << i;
        EXPECT_EQ(five.items[c.item]->body.hidden, 255);                          // the old record is hidden
        EXPECT_EQ(five.items[c.item]->body.stackOrder, std::int32_t(c.item + 1)); // and keeps its place
        EXPECT_EQ(nextStep(five.doc), steps + 1); // one step, even when nothing moved
        EXPECT_TRUE(five.doc.indexesConsistent());

        // Undo must bring back places 1 to 5, and redo the expected places again.
        undo(five.doc);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(five.stackOf(i), std::int32_t(i + 1)) << "after undo " << i;
        redo(five.doc);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(five.stackOf(i), c.expected[i]) << "after redo " << i;
    }
}

// An empty expected list means nothing can move, because the selection already stands at the end
// it moves toward.
TEST(ListOperations, RaiseAndLowerOneStep) {
    struct Case {
        const char* what;
        bool up;
        std::vector<std::size_t> selected;
        std::vector<std::int32_t> expected; // stack positions of items 0..4 afterwards; empty: no step
    };
    // For a run moving up, items 1 and 2 at places 2 and 3 jump over item 3 together: item 3 drops
    // to 2 and the run takes 3 and 4. With items 2 and 4 selected, item 4 is already on top, so
    // only item 2 rises, swapping with item 3.
    const Case cases[] = {
        {"middle up", true, {2}, {1, 2, 4, 3, 5}},
        {"middle down", false, {2}, {1, 3, 2, 4, 5}},
        {"a run moves as one", true, {1, 2}, {1, 3, 4, 2, 5}},
        {"apart, each passes its neighbour", false, {1, 4}, {2, 1, 3, 5, 4}},
        {"top up", true, {4}, {}},
        {"bottom run down", false, {0, 1}, {}},
        {"the top stays, the one below it rises to meet it", true, {2, 4}, {1, 2, 4, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FiveItems five;
        deselectAll(five.doc);
        for (std::size_t i : c.selected)
            five.doc.setSelected(*five.items[i], true);
        const std::int32_t steps = nextStep(five.doc);
        // raiseOneStep and lowerOneStep report whether anything moved; when nothing did, no
        // history step is made.
        const bool moved = c.up ? raiseOneStep(five.doc) : lowerOneStep(five.doc);
        ASSERT_EQ(moved, !c.expected.empty());
        if (!moved) {
            EXPECT_EQ(nextStep(five.doc), steps); // nothing to do makes no step
            continue;
        }
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(five.stackOf(i), c.expected[i]) << i;
        EXPECT_EQ(nextStep(five.doc), steps + 1);
        EXPECT_EQ(countSelected(five.doc, false), std::int32_t(c.selected.size())); // the neighbours stay unselected
        // The visible places must still be exactly 1 to n, with no gap and no duplicate.
        EXPECT_TRUE(isPermutationOfOneToN(visibleStack(five.doc)));
        EXPECT_TRUE(five.doc.indexesConsistent());

        undo(five.doc);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(five.stackOf(i), std::int32_t(i + 1)) << "after undo " << i;
        redo(five.doc);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(five.stackOf(i), c.expected[i]) << "after redo " << i;
        EXPECT_TRUE(five.doc.indexesConsistent());
    }
}

TEST(ListOperations, OneStepMovesSkipDeletedItemsAndSurviveSaving) {
    FiveItems five;
    // Item 3 is deleted: its marker keeps place 4, so item 2 rising passes item 4 in one step.
    select(five.doc, {five.items[3]});
    ASSERT_TRUE(cutSelection(five.doc));
    select(five.doc, {five.items[2]});
    // Item 2 lands on 5 and item 4 drops to 3, while place 4 stays with the marker.
    ASSERT_TRUE(raiseOneStep(five.doc));
    EXPECT_EQ(five.stackOf(2), 5);
    EXPECT_EQ(five.stackOf(4), 3);
    // A stacking move before it and one after it undo in turn.
    select(five.doc, {current(five.doc, five.items[0]->body.sequence)});
    // Item 0 rises past item 1, so their places become 2 and 1.
    ASSERT_TRUE(raiseOneStep(five.doc));
    EXPECT_EQ(five.stackOf(0), 2);
    EXPECT_EQ(five.stackOf(1), 1);

    // Writing to bytes and reading them back checks the stacking as stored in the file, not only
    // in memory.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(writeDocumentBytes(five.doc, bytes).ok());
    ItemList reopened;
    ASSERT_TRUE(readDocumentBytes(bytes, reopened).ok());
    // The drawn items come back bottom to top as they were: items 1, 0, 4, 2 by their left edges.
    std::vector<std::pair<std::int32_t, std::int32_t>> byPlace;
    // Only visible, drawable item records are kept, paired as place and left edge so that sorting
    // orders them by place.
    for (const itemRec_t& r : reopened)
        if (r.body.subState == subItem && !r.body.hidden && isDrawable(r.body.kind))
            byPlace.push_back({r.body.stackOrder, r.body.x1});
    std::sort(byPlace.begin(), byPlace.end());
    std::vector<std::int32_t> lefts;
    for (const auto& [place, left] : byPlace)
        lefts.push_back(left);
    EXPECT_EQ(lefts, (std::vector<std::int32_t>{10, 0, 40, 20}));

    // Two undos take back the raise of item 0 and then the raise of item 2, which puts item 4 back
    // at 5; item 3 stays cut.
    undo(five.doc);
    undo(five.doc);
    for (std::size_t i : {0, 1, 2, 4})
        EXPECT_EQ(five.stackOf(i), std::int32_t(i + 1)) << i;
}

// Lines a and b together span (0,0) to (30,30); circles c and d stand to their right.
TEST(ListOperations, JoinSplitAndGroupIds) {
    ItemList doc = newDocument();
    itemRec_t* a = draw(doc, ikLine, {0, 0}, {10, 10});
    itemRec_t* b = draw(doc, ikLine, {20, 20}, {30, 30});
    itemRec_t* c = draw(doc, ikCircle, {40, 0}, {50, 10});
    itemRec_t* d = draw(doc, ikCircle, {60, 0}, {70, 10});

    // Only group records selected: nothing happens, not even a step.
    select(doc, {});
    // A group record alone is selected. joinGroup leaves the record count as it was, and the
    // record is freed afterwards so it plays no part in the rest.
    itemRec_t* lonelyGroup = createItem(doc, ikGroup);
    doc.setSelected(*lonelyGroup, true);
    const std::size_t records = doc.size();
    joinGroup(doc);
    EXPECT_EQ(doc.size(), records);
    freeItem(doc, lonelyGroup);

    select(doc, {a, b});
    joinGroup(doc);
    // The new group record goes at the end of the list with group id 1 and starts selected. Its x1
    // is the centre of a's and b's defining points, which run from 0 to 30, so 15.
    const itemRec_t* group1 = doc.last();
    EXPECT_EQ(group1->body.kind, ikGroup);
    EXPECT_EQ(group1->body.groupId, 1);
    EXPECT_EQ(group1->body.x1, 15); // the centre of the members' defining points
    EXPECT_EQ(group1->body.refY2, 15);
    EXPECT_EQ(group1->body.selected, 255);
    EXPECT_EQ(current(doc, a->body.sequence)->body.groupId, 1);

    // a and b were replaced, so c and d are also selected through their current records.
    select(doc, {current(doc, c->body.sequence), current(doc, d->body.sequence)});
    joinGroup(doc);
    EXPECT_EQ(current(doc, d->body.sequence)->body.groupId, 2);

    // Joining two groups merges them into a new one; both old group records are dissolved.
    deselectAll(doc);
    // Selects every visible record that has a group id, the group records included.
    for (itemRec_t& r : doc)
        if (r.body.subState == subItem && !r.body.hidden && r.body.groupId > 0)
            doc.setSelected(r, true);
    joinGroup(doc);
    for (const itemRec_t* item : {a, b, c, d})
        EXPECT_EQ(current(doc, item->body.sequence)->body.groupId, 3);
    // Among the visible records there is one live group, and the two old group records have become
    // discarded ones.
    std::int32_t liveGroups = 0, dissolved = 0;
    for (const itemRec_t& r : doc) {
        if (r.body.hidden)
            continue;
        liveGroups += r.body.kind == ikGroup;
        dissolved += r.body.kind == ikDiscarded;
    }
    EXPECT_EQ(liveGroups, 1);
    EXPECT_EQ(dissolved, 2);

    compactGroupIds(doc); // 1 and 2 are still carried by hidden records: nothing to compact
    EXPECT_EQ(current(doc, a->body.sequence)->body.groupId, 3);

    // Splitting the selected group clears every member's group id and leaves nothing selected.
    splitGroup(doc);
    for (const itemRec_t* item : {a, b, c, d})
        EXPECT_EQ(current(doc, item->body.sequence)->body.groupId, 0);
    EXPECT_EQ(firstSelected(doc), nullptr);
    EXPECT_TRUE(doc.indexesConsistent());
}

// Group ids are renumbered into 1 to n without gaps, and zero stays zero. In the cases, an id
// already in range keeps its number; in 4, 4, 7 the 7 takes 1 and both 4s take 2.
TEST(ListOperations, CompactGroupIds) {
    struct Case {
        std::vector<std::int32_t> ids, expected;
    };
    const Case cases[] = {
        {{1, 4}, {1, 2}}, {{4, 4, 7}, {2, 2, 1}}, {{1, 2, 3}, {1, 2, 3}}, {{5}, {1}}, {{0, 3, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        ItemList doc = newDocument();
        std::vector<itemRec_t*> items;
        for (std::int32_t id : c.ids) {
            items.push_back(draw(doc, ikLine));
            doc.setGroupId(*items.back(), id);
        }
        compactGroupIds(doc);
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->body.groupId, c.expected[i]) << i;
    }
}

TEST(ListOperations, TagsRememberASelection) {
    ItemList doc = newDocument();
    itemRec_t* a = draw(doc, ikLine);
    itemRec_t* b = draw(doc, ikText);
    itemRec_t* c = draw(doc, ikCircle);
    a->tags.push_back(5);
    std::vector<std::int32_t> draws = {5, 5, 9};
    // tagSelection draws candidate numbers from the given function until one is not already a tag.
    // 5 is on a, so after two draws of 5 it takes 9.
    const std::int32_t tag = tagSelection(doc, [&] {
        const std::int32_t value = draws.front();
        draws.erase(draws.begin());
        return value;
    });
    EXPECT_EQ(tag, 9); // 5 is taken
    select(doc, {b, c});
    // With no function given, the tag is only checked to be zero or more.
    const std::int32_t second = tagSelection(doc);
    EXPECT_GE(second, 0);
    deselectAll(doc);
    // selectByTag selects the visible items carrying the tag, so after c is hidden it selects b
    // alone; a tag no item carries gives false.
    EXPECT_TRUE(selectByTag(doc, second));
    EXPECT_EQ(countSelected(doc, false), 2);
    EXPECT_EQ(firstSelected(doc), b);
    c->body.hidden = 255;
    EXPECT_TRUE(selectByTag(doc, second));
    EXPECT_EQ(singleSelected(doc), b);
    EXPECT_FALSE(selectByTag(doc, 123));
}

// Every mode change tags the selection: an unchanged selection keeps its tag instead of piling up a
// new one on every item each time.
TEST(ListOperations, AnUnchangedSelectionKeepsItsTag) {
    // Tagging again with the same selection returns the first tag and adds no tag to the items.
    ItemList doc = newDocument();
    itemRec_t* a = draw(doc, ikLine);
    itemRec_t* b = draw(doc, ikText);
    select(doc, {a, b});
    const std::int32_t first = tagSelection(doc);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tagSelection(doc), first);
    EXPECT_EQ(a->tags.size(), 1u);
    EXPECT_EQ(b->tags.size(), 1u);

    // A smaller selection gets a new tag, which then selects a alone.
    select(doc, {a});
    const std::int32_t second = tagSelection(doc);
    EXPECT_NE(second, first);
    deselectAll(doc);
    EXPECT_TRUE(selectByTag(doc, second));
    EXPECT_EQ(singleSelected(doc), a);

    // Replacing the selection by copies (any edit) is a new selection with a tag of its own.
    select(doc, {a, b});
    const std::int32_t third = tagSelection(doc);
    // After replaceSelected, the next tag differs from the one taken just before it.
    replaceSelected(doc, false);
    EXPECT_NE(tagSelection(doc), third);
}
