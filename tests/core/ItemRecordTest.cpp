/*
 * Checks the raw item record: the byte layout a new record starts with, how creating, copying and
 * freeing records affect the header's modified flag and the sequence numbers, how text and font
 * names are stored, the pixel and scaled geometry worked out from coordinates, and that moves stop
 * at the ends of the 32-bit coordinate range. Most checks read the body straight from its bytes at
 * fixed offsets, so a layout change shows up as a failure at the offset it moved. One test fills a
 * record with a byte pattern and compares its copy byte by byte, allowing differences only in a
 * list of fields a copy makes anew.
 */
#include "core/ItemRecord.h"
#include "core/ItemKinds.h"

#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace kelmora;

namespace {

// Reads a value of type T from the record's bytes at a byte offset. memcpy is used because many
// offsets checked below, such as 147 or 221, are not aligned for the type, and reading through a
// cast pointer there would be undefined behaviour.
template <typename T> T at(const itemRec_t& item, std::size_t offset) {
    T value;
    std::memcpy(&value, item.bytes() + offset, sizeof value);
    return value;
}

} // namespace

// A fresh line record has fixed defaults at fixed offsets, and every byte from 418 to the end of
// the body is zero.
TEST(ItemRecord, NewLineBodyHasTheDefaultsAtTheirOffsets) {
    ItemList doc;
    const itemRec_t* line = createItem(doc, ikLine);
    EXPECT_EQ(at<std::int32_t>(*line, 0), 0);
    EXPECT_EQ(at<std::int32_t>(*line, 4), ikLine);
    EXPECT_EQ(at<std::int32_t>(*line, 12), -1);
    EXPECT_EQ(at<std::int32_t>(*line, 60), 147483647);
    EXPECT_EQ(at<std::int32_t>(*line, 116), 0xFFFFFF);
    EXPECT_EQ(at<std::int32_t>(*line, 124), 1);
    EXPECT_EQ(at<std::int32_t>(*line, 128), 12);
    EXPECT_EQ(at<std::int32_t>(*line, 140), 400);
    EXPECT_EQ(at<std::uint8_t>(*line, 147), 1);
    // The font name is stored as a length byte, 5, then the five letters, then a zero.
    const std::uint8_t arial[] = {5, 'A', 'r', 'i', 'a', 'l', 0};
    EXPECT_EQ(std::memcmp(line->bytes() + 148, arial, sizeof arial), 0);
    EXPECT_EQ(at<std::int32_t>(*line, 189), 0xFFFFFF);
    EXPECT_EQ(at<std::int32_t>(*line, 217), -2);
    EXPECT_EQ(at<double>(*line, 221), -1.0);
    EXPECT_EQ(at<std::int32_t>(*line, 229), 1);
    EXPECT_EQ(at<std::int32_t>(*line, 237), 1);
    // The double is compared as raw bits, so the check is exact.
    EXPECT_EQ(at<std::uint64_t>(*line, 277), 0x3FD1AC510C0C27D7ull);
    EXPECT_EQ(at<double>(*line, 309), 1.0);
    EXPECT_EQ(at<double>(*line, 317), 1.0);
    EXPECT_EQ(at<std::int32_t>(*line, 365), 1);
    EXPECT_EQ(at<std::int32_t>(*line, 369), 1);
    EXPECT_EQ(at<double>(*line, 377), 1.0);
    for (std::size_t i = 418; i < kBodySize; ++i)
        EXPECT_EQ(line->bytes()[i], 0) << i;
}

// The header record is created unmodified and becomes the list's header; creating any later record
// sets its modified flag.
TEST(ItemRecord, CreatingMarksTheDocumentModifiedExceptForTheHeader) {
    ItemList doc;
    itemRec_t* header = createItem(doc, ikDocument);
    EXPECT_EQ(header->header.modified, 0);
    EXPECT_EQ(doc.header(), header);
    createItem(doc, ikCircle);
    EXPECT_EQ(header->header.modified, 1);
}

// A new record takes one past the largest sequence number among ordinary records.
TEST(ItemRecord, SequenceNumbersFollowTheLargestOrdinaryRecord) {
    ItemList doc;
    itemRec_t* a = createItem(doc, ikLine);
    itemRec_t* b = createItem(doc, ikLine);
    EXPECT_EQ(a->body.sequence, 1);
    EXPECT_EQ(b->body.sequence, 2);
    b->body.subState = subPicture; // special records do not count
    b->body.sequence = 100;
    // The fields were written directly, so the list's caches are dropped before the next create
    // reads them. With b now special, the largest ordinary number is a's 1, so the new record gets
    // 2 again.
    doc.invalidateCaches();
    EXPECT_EQ(createItem(doc, ikLine)->body.sequence, 2);
    itemRec_t* last = createItem(doc, ikLine);
    EXPECT_EQ(last->body.sequence, 3);
    freeItem(doc, last); // the number is free again
    EXPECT_EQ(createItem(doc, ikLine)->body.sequence, 3);
    // Four records remain: a, the special b, and the two created after it.
    EXPECT_EQ(doc.size(), 4u);
}

TEST(ItemRecord, TextLinesAndCharacters) {
    ItemList doc;
    itemRec_t* t = createItem(doc, ikText);
    EXPECT_EQ(lineCount(*t), 0u);
    setText(*t, std::u16string(u"a") + kLineSeparator + u"b");
    EXPECT_EQ(lineCount(*t), 2u);
    EXPECT_EQ(lineText(*t, 1), u"a");
    EXPECT_EQ(lineText(*t, 2), u"b");
    EXPECT_EQ(lineText(*t, 3), u"");
    EXPECT_EQ(lineText(*t, 0), u"");
    EXPECT_EQ(charAt(*t, 1), u'a');
    EXPECT_EQ(charAt(*t, 2), kLineSeparator);
    EXPECT_EQ(charAt(*t, 4), 0);
    EXPECT_EQ(textLength(*t), 3u);
    setText(*t, u"");
    EXPECT_EQ(lineCount(*t), 0u);
    // A terminator inside the buffer ends every scan.
    setText(*t, std::u16string(u"ab\0cd", 5));
    // Only the characters before the embedded zero are read, two of them.
    EXPECT_EQ(getText(*t), u"ab");
    EXPECT_EQ(textLength(*t), 2u);
    // Scans stop after the limit.
    setText(*t, std::u16string(kMaxTextScan + 10, u'x'));
    // getText stops at kMaxTextScan characters, while textLength reports one more than the limit
    // for a text that runs past it.
    EXPECT_EQ(getText(*t).size(), kMaxTextScan);
    EXPECT_EQ(textLength(*t), kMaxTextScan + 1);
}

// The name is cut to 32 characters behind its length byte: a 38-character name keeps its first 32
// and the length byte reads 32.
TEST(ItemRecord, FontNamesAreCutTo32Characters) {
    ItemList doc;
    itemRec_t* t = createItem(doc, ikText);
    setFontName(t->body, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijkl");
    EXPECT_EQ(fontName(t->body), u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef");
    EXPECT_EQ(t->body.fontName[0], 32);
    EXPECT_EQ(t->body.charset, 0); // the byte after the name is untouched
}

// Sets fields a copy keeps and fields it makes anew to non-default values on a clip, then checks
// each on the copy.
TEST(ItemRecord, CopyTakesTheListedFieldsAndMovesTheCaches) {
    ItemList doc;
    itemRec_t* src = createItem(doc, ikClip);
    src->body.historyState = 0;
    src->body.step = 9;
    src->body.replaces = 4;
    src->body.stackChange = 2;
    src->body.reserved116 = 77;
    src->body.rotationStart = 1.5;
    src->body.reserved430[3] = 9;
    src->body.x1 = 10;
    src->body.y2 = 30;
    src->body.refX2 = 8;
    src->body.clipShape = clipRound;
    src->body.rotation = 0.5;
    src->body.saturation = 12;
    src->body.reserved397[1] = 5;
    src->body.framed = 1;
    src->body.surface = 99;
    src->body.stackOrder = 3;
    src->tags = {7, 8};
    appendPoint(src->points).vertex = {1, 2};
    setText(*src, u"name");
    src->stream = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    createItem(src->privateList, ikClipFrame);
    src->renderCache = std::make_unique<RenderCache>();

    // The copy is the document's second record, so it gets sequence 2, historyState 1, and zero
    // step, replaces and stackChange.
    itemRec_t* copy = copyItem(doc, src);
    EXPECT_EQ(copy->body.sequence, 2);
    EXPECT_EQ(copy->body.historyState, 1);
    EXPECT_EQ(copy->body.step, 0);
    EXPECT_EQ(copy->body.replaces, 0);
    EXPECT_EQ(copy->body.stackChange, 0);
    EXPECT_EQ(copy->body.reserved116, 0xFFFFFF);
    EXPECT_EQ(copy->body.rotationStart, 0.0);
    EXPECT_EQ(copy->body.reserved430[3], 0);
    EXPECT_EQ(copy->body.x1, 10);
    EXPECT_EQ(copy->body.y2, 30);
    // fx1 is worked out again from x1: 10 × 96 / 25.4, about 37.80.
    EXPECT_DOUBLE_EQ(copy->body.fx1, 10 * 96 / 25.4);
    EXPECT_EQ(copy->body.refX2, 8);
    EXPECT_EQ(copy->body.clipShape, clipRound);
    EXPECT_EQ(copy->body.rotation, 0.5);
    EXPECT_EQ(copy->body.saturation, 12);
    EXPECT_EQ(copy->body.reserved397[1], 5);
    EXPECT_EQ(copy->body.framed, 1);
    EXPECT_EQ(copy->body.surface, 99);
    EXPECT_EQ(copy->body.stackOrder, 3);
    // Tags, points, text and stream compare equal. The private list and the render cache are
    // moved, which leaves the source's empty.
    EXPECT_EQ(copy->tags, src->tags);
    EXPECT_EQ(copy->points, src->points);
    EXPECT_EQ(getText(*copy), u"name");
    EXPECT_EQ(*copy->stream, *src->stream);
    EXPECT_EQ(copy->privateList.size(), 1u);
    EXPECT_TRUE(src->privateList.empty());
    EXPECT_TRUE(copy->renderCache);
    EXPECT_FALSE(src->renderCache);
    // A null source gives null and adds no record, so the document holds only the source and its
    // copy.
    EXPECT_EQ(copyItem(doc, nullptr), nullptr);
    EXPECT_EQ(doc.size(), 2u);
}

// Every byte of a copy is the source's, but for the fields a copy makes anew: a field added to the
// record and forgotten by copyItem shows here, by its offset.
TEST(ItemRecord, ACopyKeepsEveryByteButTheFieldsItMakesAnew) {
    // A byte range of the body, given by offset and size, that a copy may write differently from
    // its source.
    struct Reset {
        std::size_t offset;
        std::size_t size;
    };
// Turns a body field into its Reset range with offsetof and sizeof.
#define KELMORA_RESET(field) Reset{offsetof(ItemBody, field), sizeof(ItemBody::field)}
    const Reset resets[] = {
        // A new record of the history: its own number and step, undoable, replacing nothing.
        KELMORA_RESET(sequence), KELMORA_RESET(step), KELMORA_RESET(historyState), KELMORA_RESET(replaces),
        KELMORA_RESET(stackChange),
        // Worked out again from the pixel coordinates for the list's screen.
        KELMORA_RESET(fx1), KELMORA_RESET(fy1), KELMORA_RESET(fx2), KELMORA_RESET(fy2),
        // The state of a drag in progress, and bytes a copy writes as a new record has them.
        KELMORA_RESET(rotationStart), KELMORA_RESET(reserved116), KELMORA_RESET(reserved430),
        // The font name is copied as it reads: the bytes past its five characters are cleared.
        Reset{offsetof(ItemBody, fontName) + 6, sizeof(ItemBody::fontName) - 6},
    };
#undef KELMORA_RESET
    // Each body byte gets the pattern 0x11 + 7·i, taken mod 256, so a field the copy writes from
    // scratch instead of copying is very likely to differ. kind is set back to a clip so that
    // copyItem handles the record as one.
    ItemList doc;
    itemRec_t* src = createItem(doc, ikClip);
    for (std::size_t i = 0; i < sizeof(ItemBody); ++i)
        src->bytes()[i] = std::uint8_t(0x11 + i * 7);
    src->body.kind = ikClip;
    src->body.fontName[0] = 5; // a name of five characters, so that the copy reads it as it stands

    const itemRec_t* copy = copyItem(doc, src);
    // Marks each byte inside an allowed range; those bytes are not compared.
    std::vector<bool> reset(sizeof(ItemBody), false);
    for (const Reset& r : resets)
        for (std::size_t i = r.offset; i < r.offset + r.size; ++i)
            reset[i] = true;
    std::string lost; // "offset-last" ranges of bytes that differ
    // Adjacent differing, unmarked bytes are joined into one first-last entry, and i jumps to the
    // run's end so each run is listed once. For example, differences at 40, 41 and 42 give "40-42
    // ".
    for (std::size_t i = 0; i < sizeof(ItemBody); ++i) {
        if (reset[i] || copy->bytes()[i] == src->bytes()[i])
            continue;
        std::size_t last = i;
        while (last + 1 < sizeof(ItemBody) && !reset[last + 1] && copy->bytes()[last + 1] != src->bytes()[last + 1])
            ++last;
        lost += std::to_string(i) + "-" + std::to_string(last) + " ";
        i = last;
    }
    EXPECT_TRUE(lost.empty()) << "the copy differs at bytes " << lost;
}

// The expected box is centred on the first point, with the distance to the second point as its
// half-width. From (100,100) to (103,104) is 3 across and 4 down, a distance of 5, so the box runs
// 95..105, 10 wide, with a diagonal of 14, the rounded 10·√2.
TEST(ItemRecord, PixelGeometryFromScaledCoordinates) {
    ItemList doc;
    itemRec_t* round = createItem(doc, ikClip);
    round->body.clipShape = clipRound;
    round->body.x1 = 100;
    round->body.y1 = 100;
    round->body.x2 = 103;
    round->body.y2 = 104;
    updateScaledCoords(*round, doc.screen());
    updatePixelGeometry(*round, doc.screen());
    EXPECT_EQ((Rect{round->body.boxLeft, round->body.boxTop, round->body.boxRight, round->body.boxBottom}),
              (Rect{95, 95, 105, 105}));
    EXPECT_EQ(round->body.boxWidth, 10);
    EXPECT_EQ(round->body.diagonal, 14);

    // A line's box and angle come from its points: 30 across and 40 up give width 30, height 40,
    // diagonal 50 and angle atan2(40, 30).
    itemRec_t* line = createItem(doc, ikLine);
    line->body.x1 = 10;
    line->body.y1 = 50;
    line->body.x2 = 40;
    line->body.y2 = 10;
    const ScreenResolution screen{120, 110};
    updateScaledCoords(*line, screen);
    // Zeroing the pixel coordinates before recomputing shows that they are rebuilt from the scaled
    // ones, not kept.
    line->body.x1 = line->body.y1 = line->body.x2 = line->body.y2 = 0;
    updatePixelGeometry(*line, screen); // the same screen gives the same pixels back
    EXPECT_EQ((Rect{line->body.x1, line->body.y1, line->body.x2, line->body.y2}), (Rect{10, 50, 40, 10}));
    EXPECT_EQ(line->body.boxWidth, 30);
    EXPECT_EQ(line->body.boxHeight, 40);
    EXPECT_EQ(line->body.diagonal, 50);
    EXPECT_NEAR(line->body.angle, std::atan2(40.0, 30.0), 1e-12);
}

// A gridline's mark sits at its position. A vertical line at 100 gets a 7-wide mark from 97 to 104
// near the top edge. A horizontal line at 50 gets the same mark turned, from 47 to 54 near the
// left edge.
TEST(ItemRecord, GridlineAnchorsAndHeaderGeometry) {
    GridAnchorList xs;
    const GridAnchor& x = appendGridline(xs, gridVertical, 100);
    EXPECT_EQ(x.mark, (Rect{97, 1, 104, 12}));
    EXPECT_EQ(x.picture, (Rect{0, 0, 7, 11}));
    GridAnchorList ys;
    const GridAnchor& y = appendGridline(ys, gridHorizontal, 50);
    EXPECT_EQ(y.mark, (Rect{1, 47, 12, 54}));
    EXPECT_EQ(y.picture, (Rect{0, 0, 11, 7}));

    ItemList doc;
    itemRec_t* h = testdocs::addHeader(doc, 2, 100, 50);
    h->header.pageLeft = 10;
    h->header.zoom = 2.0;
    // The header's pixel box scales page units by 96 / 25.4 and by the zoom, rounded half to even.
    // pageLeft 10 at zoom 2 gives 75.59, so x1 is 76; the width 100 gives 755.9, so 756; the
    // height 50 gives 377.95, so 378.
    updateHeaderGeometry(*h);
    EXPECT_EQ(h->header.x1, roundHalfEven(10 * 96 / 25.4 * 2));
    EXPECT_EQ(h->header.boxWidth, roundHalfEven(100 * 96 / 25.4 * 2));
    EXPECT_EQ(h->header.x2, h->header.x1 + h->header.boxWidth);
    EXPECT_EQ(h->header.boxHeight, roundHalfEven(50 * 96 / 25.4 * 2));
}

// Keyboard nudges, paste and Bring Into Page move items without asking first: on a damaged document
// whose item stands at the end of the coordinate range, a move stops there instead of wrapping round.
TEST(ItemRecord, AMovePastTheCoordinateRangeStopsAtItsEnd) {
    // The second defining point sits 5 from the ends of the range, so a shift of (100, -100)
    // cannot be made in full. shiftStaysInRange reports that, and shiftItem still moves, stopping
    // both the body coordinates and the point list at INT32_MAX and INT32_MIN.
    ItemList doc{ScreenResolution{}};
    itemRec_t& item = *createItem(doc, ikRectangle);
    item.points.push_back(PointNode{{INT32_MAX - 5, INT32_MIN + 5}});
    setDefiningPoints(item, {INT32_MAX - 10, INT32_MIN + 10}, {INT32_MAX - 5, INT32_MIN + 5}, doc.screen());
    EXPECT_FALSE(shiftStaysInRange(item, {100, -100}));
    shiftItem(item, {100, -100}, doc.screen());
    EXPECT_EQ(item.body.x1, INT32_MAX);
    EXPECT_EQ(item.body.y1, INT32_MIN);
    EXPECT_EQ(item.points[0].vertex.x, INT32_MAX);
    EXPECT_EQ(item.points[0].vertex.y, INT32_MIN);
}
