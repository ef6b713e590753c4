/*
 * Tests the clipboard, which is itself an ItemList: copySelection fills it from the selected items
 * of a document, and pasteClipboard adds its items to the same or another document as one undo
 * step, returning the new items and a paste mode chosen by their kind. Each test builds a fresh
 * document, draws or creates items, selects them and checks the pasted coordinates, stack order,
 * step, group ids, shared pictures and mode. Cutting and inserting a design file from disk are
 * checked the same way.
 */
#include "ListTestDocument.h"

#include "core/Clipboard.h"
#include "core/DocumentFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kelmora;
using namespace kelmora::testdocs;

namespace {

// Creates a picture record that clips point at through pictureId; reindex comes after the fields
// are set, so the document's index is built from the final state and id.
itemRec_t* addPictureSource(ItemList& doc, std::int32_t id) {
    itemRec_t* source = createItem(doc, ikPicture);
    source->body.subState = subPicture;
    source->body.historyState = 0;
    source->body.pictureId = id;
    doc.reindex(*source);
    return source;
}

// With visibleOnly, records whose hidden is nonzero are not counted, so cut items (hidden 255) and
// items taken back by undo drop out.
std::int32_t countKind(const ItemList& doc, std::int32_t kind, bool visibleOnly = true) {
    std::int32_t n = 0;
    for (const itemRec_t& r : doc)
        n += r.body.kind == kind && (!visibleOnly || !r.body.hidden);
    return n;
}

} // namespace

TEST(Clipboard, CopyPasteTwiceLandsOffsetOnTopInOneStepEach) {
    ItemList doc = newDocument();
    itemRec_t* a = draw(doc, ikLine, {10, 20}, {30, 40});
    itemRec_t* b = draw(doc, ikStar, {100, 100}, {140, 150});
    PointNode& p = appendPoint(b->points);
    p.vertex = {120, 100};
    draw(doc, ikCircle); // on top of both
    ItemList clipboard;
    select(doc, {a, b});
    copySelection(doc, clipboard);
    EXPECT_EQ(countKind(clipboard, ikDocument), 1);
    // These two ranges of the header bytes are carried unchanged from the document's header into
    // the clipboard's header.
    EXPECT_EQ(std::memcmp(clipboard.header()->bytes() + 116, doc.header()->bytes() + 116, 28), 0);
    EXPECT_EQ(std::memcmp(clipboard.header()->bytes() + 148, doc.header()->bytes() + 148, 32), 0);

    // Both passes expect the same coordinates, so the offset is applied once to what the clipboard
    // holds and does not add up: the line from (10,20)-(30,40) comes back at (20,30)-(40,50) each
    // time, and the star's vertex (120,100) at (130,110).
    for (int paste = 1; paste <= 2; ++paste) {
        SCOPED_TRACE(paste);
        const std::int32_t steps = nextStep(doc);
        const PasteResult result = pasteClipboard(doc, clipboard);
        ASSERT_TRUE(result.pasted);
        ASSERT_EQ(result.items.size(), 2u);
        EXPECT_EQ(result.mode, 99); // a line and a star
        const itemRec_t& line = *result.items[0];
        const itemRec_t& star = *result.items[1];
        EXPECT_EQ((Rect{line.body.x1, line.body.y1, line.body.x2, line.body.y2}), (Rect{20, 30, 40, 50}));
        EXPECT_EQ(line.body.refX1, 20);
        EXPECT_EQ(star.points[0].vertex, (Point{130, 110}));
        EXPECT_EQ(star.body.boxLeft, 110);
        // Pasted items go on top: the document holds three items stacked 1 to 3, so the first
        // paste takes 4 and 5 and the second 6 and 7.
        EXPECT_EQ(line.body.stackOrder, 4 + 2 * (paste - 1));
        EXPECT_EQ(star.body.stackOrder, 5 + 2 * (paste - 1));
        EXPECT_EQ(line.body.step, steps);
        EXPECT_EQ(star.body.step, steps);
        EXPECT_EQ(nextStep(doc), steps + 1);
    }
    // Undo takes back only the second paste, leaving the original star and the one from the first
    // paste.
    undo(doc);
    EXPECT_EQ(countKind(doc, ikStar), 2);
    EXPECT_TRUE(isPermutationOfOneToN(visibleStack(doc)));
    EXPECT_TRUE(doc.indexesConsistent());
}

TEST(Clipboard, PicturesAreCopiedOnceAndNeverDuplicated) {
    ItemList doc = newDocument();
    addPictureSource(doc, 42);
    itemRec_t* c1 = draw(doc, ikClip);
    itemRec_t* c2 = draw(doc, ikClip);
    c1->body.pictureId = c2->body.pictureId = 42;
    ItemList clipboard;
    select(doc, {c1, c2});
    copySelection(doc, clipboard);
    EXPECT_EQ(countKind(clipboard, ikPicture), 1);

    // Pasting into the same document finds picture 42 already there and adds no second picture
    // record; 401 is the clip mode.
    const PasteResult same = pasteClipboard(doc, clipboard);
    EXPECT_EQ(same.mode, 401);
    EXPECT_EQ(countKind(doc, ikPicture), 1);

    ItemList other = newDocument();
    // In another document the picture arrives once and both clips refer to it.
    pasteClipboard(other, clipboard);
    EXPECT_EQ(countKind(other, ikPicture), 1);
    EXPECT_EQ(countKind(other, ikClip), 2);
}

TEST(Clipboard, PastedGroupsNeverMergeAndKeepTheirRecord) {
    ItemList source = newDocument();
    itemRec_t* a = draw(source, ikLine);
    itemRec_t* b = draw(source, ikLine);
    select(source, {a, b});
    joinGroup(source);
    ItemList clipboard;
    copySelection(source, clipboard); // the members and their group record are selected

    ItemList doc = newDocument();
    itemRec_t* other = draw(doc, ikCircle);
    doc.setGroupId(*other, 3);
    const PasteResult result = pasteClipboard(doc, clipboard);
    ASSERT_EQ(result.items.size(), 3u);
    // Group 3 is already taken in the target, so the pasted members get a new id of at least 4
    // instead of joining that group.
    const std::int32_t id = result.items[0]->body.groupId;
    EXPECT_GE(id, 4);
    EXPECT_EQ(result.items[1]->body.groupId, id);
    EXPECT_EQ(result.items[2]->body.kind, ikGroup);
    EXPECT_EQ(result.items[2]->body.groupId, id);
    // The group record is the last pasted item and is moved by kPasteOffset like its members.
    EXPECT_EQ(result.items[2]->body.refX1, source.last()->body.refX1 + kPasteOffset);
    EXPECT_EQ(result.mode, 99);
}

TEST(Clipboard, CutTakesItemsNotGroupRecords) {
    ItemList doc = newDocument();
    itemRec_t* group = createItem(doc, ikGroup);
    select(doc, {group});
    const std::size_t records = doc.size();
    // Cutting a selection that holds only a group record still returns true, but hides nothing and
    // keeps the record count.
    EXPECT_TRUE(cutSelection(doc));
    EXPECT_EQ(doc.size(), records);
    EXPECT_EQ(group->body.hidden, 0);

    itemRec_t* line = draw(doc, ikLine);
    ItemList clipboard;
    select(doc, {line});
    copySelection(doc, clipboard);
    cutSelection(doc);
    EXPECT_EQ(line->body.hidden, 255);
    EXPECT_EQ(countKind(clipboard, ikLine), 1); // cut leaves the clipboard alone
    EXPECT_FALSE(cutSelection(doc));            // nothing selected any more
}

TEST(Clipboard, PasteModesFollowTheKind) {
    struct Case {
        std::int32_t kind, shapeStyle;
        std::optional<std::int32_t> mode;
    };
    // Splines and curves take their mode from shapeStyle as well as kind; an arc pastes with no
    // mode.
    const Case cases[] = {
        {ikText, 0, 301},      {ikLine, 0, 99},    {ikTriangle, 0, 200}, {ikSquare, 0, 201},
        {ikRectangle, 0, 202}, {ikCircle, 0, 203}, {ikEllipse, 0, 204},  {ikPolygon, 0, 299},
        {ikStar, 0, 206},      {ikPie, 0, 207},    {ikSpline, 0, 209},   {ikSpline, 2, 210},
        {ikCurve, 1, 211},     {ikCurve, 2, 212},  {ikClip, 0, 401},     {ikArc, 0, std::nullopt}};
    for (const Case& c : cases) {
        ItemList doc = newDocument();
        itemRec_t* item = draw(doc, c.kind);
        item->body.shapeStyle = c.shapeStyle;
        ItemList clipboard;
        select(doc, {item});
        copySelection(doc, clipboard);
        EXPECT_EQ(pasteClipboard(doc, clipboard).mode, c.mode) << c.kind;
    }
}

TEST(Clipboard, NothingToPasteWithoutHeaders) {
    ItemList doc = newDocument();
    ItemList clipboard;
    EXPECT_FALSE(pasteClipboard(doc, clipboard).pasted);
    // Items without an ikDocument header record in the clipboard give nothing to paste.
    createItem(clipboard, ikLine)->body.stackOrder = 1;
    EXPECT_FALSE(pasteClipboard(doc, clipboard).pasted); // no header in the clipboard
    ItemList headerless;
    // Copying from a document without a header leaves the clipboard empty.
    copySelection(headerless, clipboard);
    EXPECT_TRUE(clipboard.empty());
}

TEST(Clipboard, InsertingADesignFileKeepsItsPixels) {
    ItemList design = newDocument();
    itemRec_t* star = draw(design, ikStar, {200, 300}, {260, 380});
    star->body.fillColor = 0x123456;
    const std::string path = tempPath("design.klmr");
    ASSERT_TRUE(writeDocument(path, design).ok());

    ItemList doc = newDocument();
    draw(doc, ikLine);
    ItemList clipboard;
    PasteResult pasted;
    // The inserted design is pasted like a clipboard: the star's x1 moves from 200 to 210, it
    // stacks above the existing line at 2, and the mode is the star's 206.
    ASSERT_TRUE(insertDesignFile(path, doc, clipboard, {}, pasted).ok());
    ASSERT_EQ(pasted.items.size(), 1u);
    EXPECT_EQ(pasted.items[0]->body.x1, 210);
    EXPECT_EQ(pasted.items[0]->body.fillColor, 0x123456);
    EXPECT_EQ(pasted.items[0]->body.stackOrder, 2);
    EXPECT_EQ(pasted.mode, 206);

    // A file that cannot be read empties the clipboard; a refused one leaves it.
    EXPECT_EQ(insertDesignFile(tempPath(""), doc, clipboard, {}, pasted).status, ReadStatus::IoError);
    EXPECT_TRUE(clipboard.empty());
}
