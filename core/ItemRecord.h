#pragma once
// The one record type of a document, `itemRec_t`: a run-time part (links and the containers it owns)
// and the persistent 448-byte body. Also the operations every other part uses on a single record:
// create, copy, free, text access, point and gridline lists, and the coordinate updates.

#include "core/Geometry.h"
#include "core/ItemBody.h"
#include "core/ItemKinds.h"
#include "core/ItemList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmora {

// Texts: lines are separated by U+07EC; every scan stops at U+0000 or after this many characters.
constexpr char16_t kLineSeparator = u'\u07EC';
constexpr std::size_t kMaxTextScan = 1024000;

constexpr std::int32_t kColorWhite = 0xFFFFFF;
constexpr std::int32_t kFillSolid = -2;
constexpr std::int32_t kFillClear = -1;
constexpr double kDefaultCurveTension = 0.27614237;

// A vertex of a shape, spline or curve, with the control handles of curves and the values at the
// start of the current edit.
struct PointNode {
    Point vertex;
    Point vertexStart;
    Point handleOut;
    Point handleIn;
    Point handleOutStart;
    Point handleInStart;
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;
    friend bool operator==(const PointNode&, const PointNode&) = default;
};
using PointList = std::vector<PointNode>;

// Gridline orientations: a vertical gridline stands at an x position, a horizontal one at a y.
constexpr std::int32_t gridVertical = 1;
constexpr std::int32_t gridHorizontal = 2;

// Size of the anchor marks drawn on the rulers (settings; these are the defaults).
struct AnchorSize {
    std::int32_t width = 7;
    std::int32_t height = 7;
    std::int32_t stem = 4;
};

// A gridline with its anchor on the ruler. Deleted anchors stay in the list for undo.
struct GridAnchor {
    std::int32_t orientation = gridVertical;
    std::int32_t position = 0; // document pixels
    bool deleted = false;
    bool picked = false;
    Rect mark;    // where the anchor is drawn on its ruler strip
    Rect picture; // the anchor picture's own rectangle

    // Moves the gridline and recomputes its anchor rectangles.
    void setPosition(std::int32_t newPosition, const AnchorSize& size = {});
};
using GridAnchorList = std::vector<GridAnchor>;

// Cached renderings of an item, owned by the paint pipeline; the record only keeps the slot.
struct RenderCache {
    virtual ~RenderCache() = default;
};

// The bytes of an embedded picture file or of a cached bitmap. Streams are never changed once made,
// so copies of a record share them.
using DataStream = std::shared_ptr<const std::vector<std::uint8_t>>;

struct itemRec_t {
    itemRec_t();
    // A record whose body is these 448 bytes (the reader's: the body is written once, not twice).
    explicit itemRec_t(const std::uint8_t* bodyBytes);
    ~itemRec_t();
    itemRec_t(const itemRec_t&) = delete;
    itemRec_t& operator=(const itemRec_t&) = delete;

    // Run-time part, never written as such.
    itemRec_t* prev = nullptr;
    itemRec_t* next = nullptr;
    std::optional<std::u16string> text; // absent = no text
    std::unique_ptr<RenderCache> renderCache;
    std::vector<std::int32_t> tags;
    GridAnchorList gridX; // vertical gridlines (ikGridlines only)
    GridAnchorList gridY; // horizontal gridlines (ikGridlines only)
    PointList points;
    DataStream stream;
    ItemList privateList;   // a clip's two cache records
    ListIndexKeys listKeys; // kept by the list that holds the record
    // Counts the records linked into the list before this one: never reused, so a record can be told
    // from one made later in its place with the same sequence number.
    std::uint64_t linkNumber = 0;

    // The persistent body, read through the layout of the record's kind.
    union {
        ItemBody body;
        HeaderBody header;
        PatternDefBody pattern;
        PictureSourceBody picture;
    };

    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(&body); }
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(&body); }
};
static_assert(sizeof(itemRec_t::body) == kBodySize);

// Makes a record of `kind` with the defaults of a new record and appends it to `list`. Creating any
// record but a header marks the document modified.
itemRec_t* createItem(ItemList& list, std::int32_t kind);
// Appends a duplicate of `source` (null: nothing, returns null). The source's render caches move to
// the copy; sequence, history state, step and replaced record start afresh.
itemRec_t* copyItem(ItemList& list, itemRec_t* source);
// Unlinks the record and releases everything it owns.
void freeItem(ItemList& list, itemRec_t* item);
void freeAll(ItemList& list);

// Text access. Lines are numbered from 1; characters too.
std::u16string getText(const itemRec_t& item);
void setText(itemRec_t& item, std::u16string_view text);
std::size_t textLength(const itemRec_t& item);
std::size_t lineCount(const itemRec_t& item);
std::u16string lineText(const itemRec_t& item, std::size_t n);
char16_t charAt(const itemRec_t& item, std::size_t n);

// The font name of the body (at most 32 8-bit characters).
std::u16string fontName(const ItemBody& body);
void setFontName(ItemBody& body, std::u16string_view name);

// Point lists.
PointNode& appendPoint(PointList& points);
void clearPoints(PointList& points);
void copyPoints(const PointList& from, PointList& to);

// Appends a gridline with its anchor rectangles computed from `position`.
GridAnchor& appendGridline(GridAnchorList& list, std::int32_t orientation, std::int32_t position,
                           const AnchorSize& size = {});

// fx1..fy2 from x1..y2 on the given screen.
void updateScaledCoords(itemRec_t& item, const ScreenResolution& screen);
// x1..y2, the box, diagonal and angle from fx1..fy2 on the given screen.
void updatePixelGeometry(itemRec_t& item, const ScreenResolution& screen);
// The box fields, diagonal and angle from x1..y2 (a round clip's box from its radius).
void updateBoxFromCorners(itemRec_t& item);
// Puts the item's two defining points at p1 and p2 and brings its scaled coordinates, box, diagonal
// and angle along.
void setDefiningPoints(itemRec_t& item, Point p1, Point p2, const ScreenResolution& screen);
// Moves the item by `by`: its defining points, reference corners, point list and scaled coordinates.
// Everything moves by the same amount, so the box moves along and its diagonal stays. A coordinate
// that would leave the int32 range stops at its end (the item is then no longer the same shape:
// callers that must not change it check shiftStaysInRange first).
void shiftItem(itemRec_t& item, Point by, const ScreenResolution& screen);
// Whether shiftItem(item, by) keeps every coordinate it moves inside the int32 range. A damaged
// document may put a corner at the end of the range, where a move would wrap it round to the other.
bool shiftStaysInRange(const itemRec_t& item, Point by);
// The header's page rectangle in pixels from the page in units, the unit scales and the zoom.
void updateHeaderGeometry(itemRec_t& header);

} // namespace kelmora
