/*
 * Builds documents in code for tests and benchmarks. addHeader and addGridlines lay down a page
 * header and its gridlines; documentWithEveryKind and largeDocument then add items through
 * file-local helpers that take stacking positions from one shared counter. Both builders reset
 * that counter first, so each document's items are numbered from 1. bytesOf, tempPath and
 * folderEntries serve the tests that write and read files.
 */
#include "support/TestDocuments.h"

#include "core/DocumentFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace kelmora::testdocs {

// The unit scale comes from the units and the list's screen; the header's text is 14 lines, each
// ending in kLineSeparator, whose first two are always 210 and 297 whatever widthUnits and
// heightUnits are.
itemRec_t* addHeader(ItemList& doc, std::int32_t units, double widthUnits, double heightUnits,
                     double gridSpacing) {
    itemRec_t* h = createItem(doc, ikDocument);
    doc.setSubState(*h, subDocument);
    HeaderBody& hb = h->header;
    hb.docNumber = 4242;
    hb.zoom = 1.0;
    hb.units = units;
    const PointF scale = unitScale(units, doc.screen());
    hb.unitScaleX = scale.x;
    hb.unitScaleY = scale.y;
    hb.angleUnits = 1;
    hb.pageWidth = widthUnits;
    hb.pageHeight = heightUnits;
    hb.gridSpacingX = gridSpacing;
    hb.gridSpacingY = gridSpacing;
    hb.showGridlinesH = hb.showGridlinesV = 1;
    hb.showAnchorsH = hb.showAnchorsV = 1;
    hb.designType = 1;
    hb.pageValue[0] = widthUnits;
    hb.pageValue[1] = heightUnits;
    hb.pageCount1 = hb.pageCount2 = 1;
    hb.lightDirection = 2;
    // Runs once units, scales and page size are all in place.
    updateHeaderGeometry(*h);
    std::u16string pageStrings;
    for (int i = 0; i < 14; ++i)
        pageStrings += std::u16string(i == 0 ? u"210" : i == 1 ? u"297" : u"0") + kLineSeparator;
    setText(*h, pageStrings);
    return h;
}

// Needs a header already in the list, since it is dereferenced. Steps are spacing times scale
// rounded half to even; counts are truncate(page / spacing) + 1, so a 210 wide page at 50 gets 4 +
// 1 = 5 vertical lines, at 0, 50, 100, 150 and 200 units from boxLeft.
itemRec_t* addGridlines(ItemList& doc, double gridSpacing) {
    const itemRec_t* h = doc.header();
    itemRec_t* g = createItem(doc, ikGridlines);
    g->body.historyState = 0;
    const HeaderBody& hb = h->header;
    const std::int32_t stepX = roundHalfEven(gridSpacing * hb.unitScaleX);
    const std::int32_t stepY = roundHalfEven(gridSpacing * hb.unitScaleY);
    const std::int32_t countX = truncate(hb.pageWidth / gridSpacing) + 1;
    const std::int32_t countY = truncate(hb.pageHeight / gridSpacing) + 1;
    for (std::int32_t k = 0; k < countX; ++k)
        appendGridline(g->gridX, gridVertical, hb.boxLeft + k * stepX);
    for (std::int32_t k = 0; k < countY; ++k)
        appendGridline(g->gridY, gridHorizontal, hb.boxTop + k * stepY);
    return g;
}

namespace {

// Shared by every addItem call; the document builders reset it to 1.
std::int32_t nextStack = 1;

itemRec_t* addItem(ItemList& doc, std::int32_t kind, Point p1, Point p2) {
    itemRec_t* item = createItem(doc, kind);
    item->body.stackOrder = nextStack++;
    // Each item gets a step of its own, equal to its sequence.
    item->body.step = item->body.sequence;
    setDefiningPoints(*item, p1, p2, doc.screen());
    return item;
}

// Spreads count points evenly on the ellipse inside the box, from the middle of the right edge
// turning upward; y subtracts the sine because y grows downward. Four points in a 50 x 20 box at
// 0,0 land at (50,10), (25,0), (0,10) and (25,20). A count of 0 adds nothing.
void addShapePoints(itemRec_t& shape, int count) {
    const ItemBody& b = shape.body;
    for (int i = 0; i < count; ++i) {
        PointNode& node = appendPoint(shape.points);
        const double a = 2 * kPi * i / count;
        node.vertex = {b.boxLeft + roundHalfEven((1 + std::cos(a)) * b.boxWidth / 2),
                       b.boxTop + roundHalfEven((1 - std::sin(a)) * b.boxHeight / 2)};
        node.vertexStart = node.vertex;
        node.handleOut = {node.vertex.x + 5, node.vertex.y - 3};
        node.handleIn = {node.vertex.x - 5, node.vertex.y + 3};
        node.handleOutStart = node.handleOut;
        node.handleInStart = node.handleIn;
        // Different flags per point make every point's bytes differ.
        node.flagA = std::uint8_t(i);
        node.flagB = std::uint8_t(255 - i);
    }
}

// The data length is 1000 + id % 97 and its bytes follow from id, so 777001 gives 1031 bytes and
// 777002 gives 1032.
itemRec_t* addPictureSource(ItemList& doc, std::int32_t id, const std::u16string& name) {
    itemRec_t* pic = createItem(doc, ikPicture);
    pic->body.subState = subPicture;
    pic->body.historyState = 0;
    pic->body.clipShape = pictureJpeg;
    pic->body.pictureId = id;
    pic->body.x2 = pic->body.boxRight = pic->body.boxWidth = 64;
    pic->body.y2 = pic->body.boxBottom = pic->body.boxHeight = 48;
    pic->picture.scale = 1.0;
    std::vector<std::uint8_t> bytes(1000 + std::size_t(id % 97));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 31 + std::size_t(id));
    pic->stream = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    setText(*pic, name);
    doc.invalidateCaches();
    return pic;
}

} // namespace

ItemList documentWithEveryKind(bool withHistory, const ScreenResolution& screen) {
    nextStack = 1;
    ItemList doc(screen);
    addHeader(doc);
    addGridlines(doc, 50);

    // Kind -1 with the pattern sub-state; the list's caches are dropped after these direct writes.
    itemRec_t* pattern = createItem(doc, -1);
    pattern->body.subState = subPatternDef;
    pattern->body.historyState = 0;
    for (int i = 0; i < 12; ++i)
        pattern->pattern.segments[i] = 0.5 * (i + 1);
    pattern->pattern.segmentCount = 4;
    doc.invalidateCaches();

    addPictureSource(doc, 777001, u"/home/user/Pictures/beach.jpg");
    if (withHistory)
        addPictureSource(doc, 777002, u"unused.jpg");

    itemRec_t* text = addItem(doc, ikText, {40, 50}, {300, 50});
    setText(*text, std::u16string(u"Greetings") + kLineSeparator + u"from the sea" + kLineSeparator +
                       u"\u00e9t\u00e9");
    text->body.fontSize = 24;
    text->body.textAngle = 150;
    text->body.italic = 1;
    setFontName(text->body, u"Liberation Serif");

    itemRec_t* line = addItem(doc, ikLine, {10, 10}, {200, 120});
    line->body.lineColor = 0x0000FF;
    line->body.lineWidth = 0.5;
    line->body.linePattern = -1;
    line->body.direction = 45.0;

    const std::int32_t shapes[] = {ikTriangle, ikSquare, ikRectangle, ikCircle, ikEllipse, ikPolygon,
                                   ikStar,     ikPie,    ikArc,       ikSpline, ikCurve};
    // Eleven shapes, offset 0 to 300 in steps of 30, each getting 3 + offset / 30 points, so 3 to
    // 13; only polygon and star get 7 sides.
    int offset = 0;
    for (std::int32_t kind : shapes) {
        itemRec_t* s = addItem(doc, kind, {20 + offset, 200}, {80 + offset, 260 + offset / 4});
        s->body.fillColor = 0x00FF00 + offset;
        s->body.sides = kind == ikPolygon || kind == ikStar ? 7 : 0;
        s->body.shapeStyle = kind == ikCurve ? 2 : 0;
        s->body.shadowElevation = 12;
        s->body.surface = 40;
        addShapePoints(*s, 3 + offset / 30);
        offset += 30;
    }

    itemRec_t* clip = addItem(doc, ikClip, {400, 300}, {464, 348});
    clip->body.clipShape = clipRectangular;
    clip->body.pictureId = 777001;
    clip->body.srcX2 = 64;
    clip->body.srcY2 = 48;
    clip->body.framed = 1;
    clip->body.rotation = 0.25;
    clip->body.saturation = 30;

    itemRec_t* round = addItem(doc, ikClip, {500, 300}, {503, 304});
    round->body.clipShape = clipRound;
    round->body.pictureId = 777001;
    updateBoxFromCorners(*round);

    // groupId 1 ties the group record to both clips.
    itemRec_t* group = addItem(doc, ikGroup, {450, 320}, {450, 320});
    group->body.groupId = 1;
    clip->body.groupId = round->body.groupId = 1;

    if (withHistory) {
        itemRec_t* hiddenLine = addItem(doc, ikLine, {1, 1}, {2, 2});
        hiddenLine->body.hidden = 255;
        itemRec_t* marker = addItem(doc, ikLine, {3, 3}, {4, 4});
        // The kind is overwritten after addItem, so the marker still holds a stacking position.
        marker->body.kind = ikDiscarded;
        addItem(doc, ikText, {5, 5}, {6, 5}); // no text: no lines
        itemRec_t* hiddenClip = addItem(doc, ikClip, {0, 0}, {10, 10});
        hiddenClip->body.pictureId = 777002;
        hiddenClip->body.hidden = 255;
        doc.invalidateCaches();
    }
    return doc;
}

// Positions wrap every 700 items across and every 630000 down, and kinds cycle text, line,
// rectangle of 4 points, star of 10 points: item 701 is a line at (1, 1).
ItemList largeDocument(std::size_t count, const ScreenResolution& screen) {
    nextStack = 1;
    ItemList doc(screen);
    addHeader(doc);
    addGridlines(doc, 10);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t x = std::int32_t(i % 700), y = std::int32_t((i / 700) % 900);
        switch (i % 4) {
        case 0: {
            itemRec_t* t = addItem(doc, ikText, {x, y}, {x + 80, y});
            setText(*t, u"Item " + std::u16string(1, char16_t(u'A' + i % 26)));
            break;
        }
        case 1:
            addItem(doc, ikLine, {x, y}, {x + 40, y + 30});
            break;
        case 2:
            addShapePoints(*addItem(doc, ikRectangle, {x, y}, {x + 50, y + 20}), 4);
            break;
        default:
            addShapePoints(*addItem(doc, ikStar, {x, y}, {x + 30, y + 30}), 10);
            break;
        }
    }
    return doc;
}

std::vector<std::uint8_t> bytesOf(ItemList& doc) {
    std::vector<std::uint8_t> out;
    writeDocumentBytes(doc, out);
    return out;
}

// One folder per process id, so test processes running side by side do not share files; it is
// created on every call.
std::string tempPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("kelmora-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Sorted so the result does not depend on the order the directory is read in; directory_iterator
// throws when the folder cannot be opened.
std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kelmora::testdocs
