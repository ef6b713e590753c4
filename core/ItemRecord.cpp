/*
 * Creates, copies and frees the records of an ItemList, and keeps a record's derived fields in
 * step with the fields they come from. createItem and copyItem give a record new-record defaults
 * and the next sequence number, fill it, and only then link it at the end of the list, which marks
 * the header modified; freeItem unlinks before deleting. The text helpers read the record's text,
 * which may be absent, up to the first NUL or kMaxTextScan characters, and the font name is a
 * length byte followed by one byte per character. The geometry functions derive scaled coordinates
 * from the integer corners through the screen's pixels per millimetre, and the box, diagonal and
 * angle from the corners, clamping moves to the 32-bit range.
 */
#include "core/ItemRecord.h"

#include "core/BarcodeTurn.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kelmora {

namespace {

// Gridline positions come from files as they are: the anchor marks of a gridline at the edge of the
// coordinate range stop at that edge instead of overflowing.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) + b, INT32_MIN, INT32_MAX));
}

} // namespace

void GridAnchor::setPosition(std::int32_t newPosition, const AnchorSize& size) {
    position = newPosition;
    // A horizontal mark is centred vertically on the position and runs from x 1 to width + stem +
    // 1; a vertical one is the same turned. Example: position 100 and height 10 give top 95 and
    // bottom 105.
    if (orientation == gridHorizontal) {
        mark.top = saturatingAdd(newPosition, -(size.height / 2));
        mark.bottom = saturatingAdd(mark.top, size.height);
        mark.left = 1;
        mark.right = size.width + size.stem + 1;
        // The picture starts at 0,0 and includes the stem along the mark's long side.
        picture = {0, 0, size.width + size.stem, size.height};
    } else {
        mark.left = saturatingAdd(newPosition, -(size.width / 2));
        mark.right = saturatingAdd(mark.left, size.width);
        mark.top = 1;
        mark.bottom = size.height + size.stem + 1;
        picture = {0, 0, size.width, size.height + size.stem};
    }
}

itemRec_t::itemRec_t() {
    // Fields not set later stay zero bytes; applyDefaults relies on this for every field it does
    // not name.
    std::memset(&body, 0, kBodySize);
}

itemRec_t::itemRec_t(const std::uint8_t* bodyBytes) {
    // Takes kBodySize raw bytes; the caller must supply at least that many.
    std::memcpy(&body, bodyBytes, kBodySize);
}

itemRec_t::~itemRec_t() = default;

namespace {

// The defaults of a new record (everything not named here stays zero).
void applyDefaults(ItemBody& b, std::int32_t kind, std::int32_t sequence) {
    b.kind = kind;
    b.subState = subItem;
    b.signature = kSignature;
    b.docNumber = -1;
    b.reserved116 = kColorWhite;
    b.penWidth = 1;
    b.fontSize = 12;
    b.fontWeight = 400;
    b.justification = 1;
    static constexpr char kArial[] = "Arial";
    // Length in the first byte and no terminator; sizeof counts the literal's NUL, hence the - 1.
    b.fontName[0] = sizeof kArial - 1;
    std::memcpy(b.fontName + 1, kArial, sizeof kArial - 1);
    b.reserved189 = kColorWhite;
    b.fillColor = kFillSolid;
    b.direction = -1.0;
    b.sequence = sequence;
    b.historyState = 1;
    const std::uint64_t tensionBits = 0x3FD1AC510C0C27D7ull; // 0.27614237
    // Written as a bit pattern, so the field gets exactly these bits rather than the result of a
    // conversion.
    std::memcpy(&b.curveTension, &tensionBits, sizeof tensionBits);
    b.scaleX = 1.0;
    b.scaleY = 1.0;
    b.flipX = 1;
    b.flipY = 1;
    b.insertScale = 1.0;
}

// A real field copied byte for byte, so that even a NaN keeps its bits. By offset: in the packed body
// a field may sit at an odd address, where no reference may bind.
void copyBodyField(itemRec_t& to, const itemRec_t& from, std::size_t offset, std::size_t size) {
    std::memcpy(to.bytes() + offset, from.bytes() + offset, size);
}

void copyBodyRange(itemRec_t& to, const itemRec_t& from, std::size_t first, std::size_t lastInclusive) {
    // Both ends inclusive: first 20 and last 23 copy four bytes.
    copyBodyField(to, from, first, lastInclusive - first + 1);
}

} // namespace

namespace {

// A record with the defaults of a new record, not yet in the list.
itemRec_t* newRecord(const ItemList& list, std::int32_t kind) {
    auto* item = new itemRec_t;
    // One above every ordinary record's sequence: an empty list gives 1, a largest of 41 gives 42.
    applyDefaults(item->body, kind, list.maxSequence() + 1);
    return item;
}

// Appends a finished record; any record but a header makes the document modified.
itemRec_t* appendRecord(ItemList& list, itemRec_t* item) {
    list.linkLast(item);
    // Appending the header itself marks nothing, and nothing is marked when the list has no
    // header.
    if (item->body.kind != ikDocument) {
        if (itemRec_t* header = list.header())
            header->header.modified = 1;
    }
    return item;
}

} // namespace

itemRec_t* createItem(ItemList& list, std::int32_t kind) {
    return appendRecord(list, newRecord(list, kind));
}

itemRec_t* copyItem(ItemList& list, itemRec_t* source) {
    if (!source)
        return nullptr;
    // Starts from a new record's defaults; any field not copied below keeps its default.
    itemRec_t* copy = newRecord(list, source->body.kind);
    ItemBody& to = copy->body;
    const ItemBody& from = source->body;
    copy->text = source->text;
    // Identity and geometry.
    to.kind = from.kind;
    to.subState = from.subState;
    to.signature = from.signature;
    to.reserved8 = from.reserved8;
    to.docNumber = from.docNumber;
    to.x1 = from.x1;
    to.y1 = from.y1;
    to.x2 = from.x2;
    to.y2 = from.y2;
    // Recomputed from the copied corners with this list's screen, not copied from the source.
    updateScaledCoords(*copy, list.screen());
    to.refX1 = from.refX1;
    to.refY1 = from.refY1;
    to.refX2 = from.refX2;
    to.refY2 = from.refY2;
    // Byte ranges keep the real fields inside them bit for bit, NaNs included; + 3 ends this range
    // on the fourth byte of diagonal.
    copyBodyRange(*copy, *source, offsetof(ItemBody, boxLeft), offsetof(ItemBody, diagonal) + 3);
    copyBodyField(*copy, *source, offsetof(ItemBody, angle), sizeof(ItemBody::angle));
    // Text style.
    to.fontSize = from.fontSize;
    to.textColor = from.textColor;
    to.textAngle = from.textAngle;
    to.fontWeight = from.fontWeight;
    to.textDirection = from.textDirection;
    to.italic = from.italic;
    to.underline = from.underline;
    to.strikeOut = from.strikeOut;
    to.justification = from.justification;
    // Going through fontName and setFontName zeroes the bytes past the name, so stray bytes in the
    // source's field are not carried over.
    setFontName(to, fontName(from));
    to.charset = from.charset;
    to.reserved269 = from.reserved269;
    to.reserved189 = from.reserved189;
    to.reserved193 = from.reserved193;
    // Line and shape style.
    to.lineColor = from.lineColor;
    to.penWidth = from.penWidth;
    copyBodyField(*copy, *source, offsetof(ItemBody, lineWidth), sizeof(ItemBody::lineWidth));
    copyBodyField(*copy, *source, offsetof(ItemBody, outlineWidth), sizeof(ItemBody::outlineWidth));
    to.linePattern = from.linePattern;
    to.fillColor = from.fillColor;
    copyBodyField(*copy, *source, offsetof(ItemBody, direction), sizeof(ItemBody::direction));
    to.sides = from.sides;
    to.shapeStyle = from.shapeStyle;
    copyBodyField(*copy, *source, offsetof(ItemBody, curveTension), sizeof(ItemBody::curveTension));
    // Flags, stacking and payload lengths.
    to.selected = from.selected;
    to.editing = from.editing;
    to.hidden = from.hidden;
    to.mark = from.mark;
    to.stackOrder = from.stackOrder;
    to.payloadLength = from.payloadLength;
    to.extraLength1 = from.extraLength1;
    to.extraLength2 = from.extraLength2;
    // Owned lists, then the clip blocks (clipShape..rotation and saturation..reserved397).
    copy->tags = source->tags;
    copy->points = source->points;
    copyBodyRange(*copy, *source, offsetof(ItemBody, clipShape), offsetof(ItemBody, rotationStart) - 1);
    copyBodyRange(*copy, *source, offsetof(ItemBody, saturation), offsetof(ItemBody, extraLength1) - 1);
    to.framed = from.framed;
    to.shadowElevation = from.shadowElevation;
    to.shadowFade = from.shadowFade;
    to.shadowLightness = from.shadowLightness;
    to.surface = from.surface;
    copyBodyRange(*copy, *source, offsetof(ItemBody, barcodeSymbology), offsetof(ItemBody, reserved430) - 1);
    copy->stream = source->stream;
    // Caches move: the source rebuilds its own on the next paint.
    copy->privateList = std::move(source->privateList);
    copy->renderCache = std::move(source->renderCache);
    // Linked only now, so that the list indexes the finished copy once.
    return appendRecord(list, copy);
}

void freeItem(ItemList& list, itemRec_t* item) {
    if (!item)
        return;
    // Unlinking first drops the record from the indexes, the header cache and the maybe-selected
    // set before the memory goes.
    list.unlink(item);
    delete item;
}

void freeAll(ItemList& list) {
    list.clear();
}

// ---- Text ----

namespace {

std::size_t scanLength(const itemRec_t& item, std::size_t limit) {
    if (!item.text)
        return 0;
    const std::u16string& t = *item.text;
    // Stops at the first NUL or at limit, whichever comes first: text a, b, NUL, c with limit 10
    // gives 2; absent text gives 0.
    const std::size_t n = std::min(t.size(), limit);
    for (std::size_t i = 0; i < n; ++i)
        if (t[i] == u'\0')
            return i;
    return n;
}

} // namespace

std::u16string getText(const itemRec_t& item) {
    if (!item.text)
        return {};
    return item.text->substr(0, scanLength(item, kMaxTextScan));
}

void setText(itemRec_t& item, std::u16string_view text) {
    item.text = std::u16string(text);
}

std::size_t textLength(const itemRec_t& item) {
    // One past kMaxTextScan, so a text longer than the scan limit reports kMaxTextScan + 1 and is
    // told apart from one exactly that long.
    return scanLength(item, kMaxTextScan + 1);
}

std::size_t lineCount(const itemRec_t& item) {
    const std::size_t n = scanLength(item, kMaxTextScan);
    // Empty or absent text has no lines; otherwise each kLineSeparator starts another, so two
    // separators give three lines, the last possibly empty.
    if (n == 0)
        return 0;
    return 1 +
           static_cast<std::size_t>(std::count(item.text->begin(), item.text->begin() + n, kLineSeparator));
}

std::u16string lineText(const itemRec_t& item, std::size_t n) {
    const std::size_t length = scanLength(item, kMaxTextScan);
    // Lines count from 1; n of 0, or past the last line, gives an empty string. Text ab,
    // separator, cd with n 2 gives cd.
    std::size_t line = 1;
    std::u16string result;
    // The loop ends once it has moved past line n.
    for (std::size_t i = 0; i < length && line <= n; ++i) {
        const char16_t c = (*item.text)[i];
        if (c == kLineSeparator)
            ++line;
        else if (line == n)
            result.push_back(c);
    }
    return result;
}

char16_t charAt(const itemRec_t& item, std::size_t n) {
    // Positions count from 1; 0 or a position past the scanned length gives 0.
    if (n == 0 || n > scanLength(item, kMaxTextScan))
        return 0;
    return (*item.text)[n - 1];
}

std::u16string fontName(const ItemBody& body) {
    // The length byte is capped at kFontNameMax, so a larger stored length never reads past the
    // name field; each byte is widened to one character.
    const std::size_t length = std::min<std::size_t>(body.fontName[0], kFontNameMax);
    std::u16string name;
    for (std::size_t i = 0; i < length; ++i)
        name.push_back(static_cast<char16_t>(body.fontName[1 + i]));
    return name;
}

void setFontName(ItemBody& body, std::u16string_view name) {
    const std::size_t length = std::min(name.size(), kFontNameMax);
    // Zeroed first, so no bytes of a longer previous name remain.
    std::memset(body.fontName, 0, sizeof body.fontName);
    body.fontName[0] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i)
        body.fontName[1 + i] = name[i] <= 0xFF ? static_cast<std::uint8_t>(name[i]) : '?';
}

// ---- Points and gridlines ----

PointNode& appendPoint(PointList& points) {
    return points.emplace_back();
}

void clearPoints(PointList& points) {
    points.clear();
}

void copyPoints(const PointList& from, PointList& to) {
    // Replaces the destination's points rather than appending to them.
    to = from;
}

GridAnchor& appendGridline(GridAnchorList& list, std::int32_t orientation, std::int32_t position,
                           const AnchorSize& size) {
    GridAnchor& anchor = list.emplace_back();
    // Set before setPosition, which chooses the mark layout by orientation.
    anchor.orientation = orientation;
    anchor.setPosition(position, size);
    return anchor;
}

// ---- Coordinates ----

void updateScaledCoords(itemRec_t& item, const ScreenResolution& screen) {
    ItemBody& b = item.body;
    // Scaled coordinates are the integer corners times the screen's pixels per millimetre on each
    // axis.
    b.fx1 = b.x1 * screen.pxPerMmX();
    b.fy1 = b.y1 * screen.pxPerMmY();
    b.fx2 = b.x2 * screen.pxPerMmX();
    b.fy2 = b.y2 * screen.pxPerMmY();
}

void updatePixelGeometry(itemRec_t& item, const ScreenResolution& screen) {
    ItemBody& b = item.body;
    // The inverse of updateScaledCoords, rounded by roundHalfEven; the box, diagonal and angle
    // then follow from the new corners.
    b.x1 = roundHalfEven(b.fx1 / screen.pxPerMmX());
    b.y1 = roundHalfEven(b.fy1 / screen.pxPerMmY());
    b.x2 = roundHalfEven(b.fx2 / screen.pxPerMmX());
    b.y2 = roundHalfEven(b.fy2 / screen.pxPerMmY());
    updateBoxFromCorners(item);
}

void updateBoxFromCorners(itemRec_t& item) {
    ItemBody& b = item.body;
    // Work in 64 bits: damaged files may hold any corner values.
    const std::int64_t x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;
    auto clamp32 = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    // A round clip is a circle centred on the first corner through the second: corners (0,0) and
    // (3,4) give radius 5, box -5 to 5 and width 10.
    if (b.kind == ikClip && b.clipShape == clipRound) {
        const double dx = double(x1 - x2), dy = double(y1 - y2);
        const std::int64_t r = roundHalfEven(std::sqrt(dx * dx + dy * dy));
        b.boxLeft = clamp32(x1 - r);
        b.boxRight = clamp32(x1 + r);
        b.boxTop = clamp32(y1 - r);
        b.boxBottom = clamp32(y1 + r);
        b.boxWidth = clamp32(2 * r);
        b.boxHeight = clamp32(2 * r);
    } else {
        // Corners in either order: (10,2) and (4,8) give left 4, right 10, top 2, bottom 8, width
        // and height 6.
        b.boxLeft = clamp32(std::min(x1, x2));
        b.boxRight = clamp32(std::max(x1, x2));
        b.boxTop = clamp32(std::min(y1, y2));
        b.boxBottom = clamp32(std::max(y1, y2));
        b.boxWidth = clamp32(x2 > x1 ? x2 - x1 : x1 - x2);
        b.boxHeight = clamp32(y2 > y1 ? y2 - y1 : y1 - y2);
    }
    const double w = b.boxWidth, h = b.boxHeight;
    // The box's diagonal, rounded: width 3 and height 4 give 5.
    b.diagonal = roundHalfEven(std::sqrt(w * w + h * h));
    b.angle = angleOf({b.x1, b.y1}, {b.x2, b.y2});
    // A turned barcode gets its box from setTurnedBarcodeBox, replacing the one set above.
    if (b.kind == ikBarcode && b.rotation != 0.0)
        setTurnedBarcodeBox(b);
}

void setDefiningPoints(itemRec_t& item, Point p1, Point p2, const ScreenResolution& screen) {
    item.body.x1 = p1.x;
    item.body.y1 = p1.y;
    item.body.x2 = p2.x;
    item.body.y2 = p2.y;
    // Scaled coordinates first, then the box, which reads only the integer corners.
    updateScaledCoords(item, screen);
    updateBoxFromCorners(item);
}

namespace {

// A coordinate moved, held at the ends of its range: a damaged document may hold coordinates near
// them, and no move may wrap one round to the other side.
std::int32_t shifted(std::int32_t value, std::int32_t by) {
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(value) + by, INT32_MIN, INT32_MAX));
}

} // namespace

void shiftItem(itemRec_t& item, Point by, const ScreenResolution& screen) {
    ItemBody& b = item.body;
    b.x1 = shifted(b.x1, by.x);
    b.y1 = shifted(b.y1, by.y);
    b.x2 = shifted(b.x2, by.x);
    b.y2 = shifted(b.y2, by.y);
    // The reference corners take the moved corners rather than being shifted separately.
    b.refX1 = b.x1;
    b.refY1 = b.y1;
    b.refX2 = b.x2;
    b.refY2 = b.y2;
    for (PointNode& node : item.points)
        for (Point* p : {&node.vertex, &node.vertexStart, &node.handleOut, &node.handleIn,
                         &node.handleOutStart, &node.handleInStart}) {
            p->x = shifted(p->x, by.x);
            p->y = shifted(p->y, by.y);
        }
    updateScaledCoords(item, screen);
    // The box is moved, not recomputed from the corners, so diagonal and angle are left as they
    // were.
    b.boxLeft = shifted(b.boxLeft, by.x);
    b.boxRight = shifted(b.boxRight, by.x);
    b.boxTop = shifted(b.boxTop, by.y);
    b.boxBottom = shifted(b.boxBottom, by.y);
}

bool shiftStaysInRange(const itemRec_t& item, Point by) {
    const ItemBody& b = item.body;
    const auto fits = [](std::int32_t v, std::int32_t shift) {
        const std::int64_t moved = std::int64_t(v) + shift;
        return moved >= INT32_MIN && moved <= INT32_MAX;
    };
    // Checks exactly the values shiftItem moves itself (the reference corners are copied from the
    // corners), so true means shiftItem clamps nothing.
    if (!fits(b.x1, by.x) || !fits(b.x2, by.x) || !fits(b.boxLeft, by.x) || !fits(b.boxRight, by.x) ||
        !fits(b.y1, by.y) || !fits(b.y2, by.y) || !fits(b.boxTop, by.y) || !fits(b.boxBottom, by.y))
        return false;
    for (const PointNode& node : item.points)
        for (const Point* p : {&node.vertex, &node.vertexStart, &node.handleOut, &node.handleIn,
                               &node.handleOutStart, &node.handleInStart})
            if (!fits(p->x, by.x) || !fits(p->y, by.y))
                return false;
    return true;
}

void updateHeaderGeometry(itemRec_t& item) {
    HeaderBody& h = item.header;
    const double zoom = h.zoom;
    // Each page value is scaled by its axis's unit scale and by the zoom and then rounded; the
    // second corner is the first plus the separately rounded size.
    h.x1 = roundHalfEven(h.pageLeft * h.unitScaleX * zoom);
    h.y1 = roundHalfEven(h.pageTop * h.unitScaleY * zoom);
    const std::int32_t width = roundHalfEven(h.pageWidth * h.unitScaleX * zoom);
    const std::int32_t height = roundHalfEven(h.pageHeight * h.unitScaleY * zoom);
    h.x2 = roundHalfEven(double(h.x1) + width);
    h.y2 = roundHalfEven(double(h.y1) + height);
    // The box takes the corners in either order, while boxWidth and boxHeight keep the sizes as
    // computed, sign included.
    h.boxLeft = std::min(h.x1, h.x2);
    h.boxRight = std::max(h.x1, h.x2);
    h.boxTop = std::min(h.y1, h.y2);
    h.boxBottom = std::max(h.y1, h.y2);
    h.boxWidth = width;
    h.boxHeight = height;
}

} // namespace kelmora
