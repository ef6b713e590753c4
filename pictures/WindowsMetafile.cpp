// Old-style Windows metafiles (WMF), played by a small player of our own onto a QPainter. It knows the
// records drawings use (pens, brushes, fonts, lines, polygons, rectangles, ellipses, arcs, text and
// embedded bitmaps) and skips the rest. Every record is checked to lie within the file and every
// parameter count against its record before it is read.
#include "pictures/MetafileDecoder.h"

#include "pictures/RasterDecoder.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

namespace kelmora {

namespace {

// The first 32-bit value of a file that begins with the 22-byte placeable header;
// isWindowsMetafile and decodeWindowsMetafile compare against it to tell such files from bare
// metafiles.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
// Bytes skipped before the standard header when the key matches; the bounds and units per inch
// that decodeWindowsMetafile reads sit at byte offsets 6 to 14 inside it.
constexpr std::size_t kPlaceableSize = 22;
// Nine 16-bit words, which is why the header-size word at byte 2 must read 9.
constexpr std::size_t kHeaderSize = 18;
// A file of repeated SaveDC records cannot grow the saved stack past this; further saves are
// ignored while RestoreDC still pops.
constexpr std::size_t kMaxSavedStates = 256;
// Placeable bounds are turned into pixels at this density: 2880 units across at 1440 units per
// inch gives 2 inches, so 192 pixels.
constexpr double kDotsPerInch = 96.0;

// Each record's function word is compared against these in Player::play; any other value falls to
// its default case and is skipped.
enum : std::uint16_t {
    metaEof = 0x0000,
    metaSaveDc = 0x001E,
    metaSetBkMode = 0x0102,
    metaSetPolyFillMode = 0x0106,
    metaSetTextAlign = 0x012E,
    metaSelectObject = 0x012D,
    metaRestoreDc = 0x0127,
    metaDeleteObject = 0x01F0,
    metaCreatePalette = 0x00F7,
    metaDibCreatePatternBrush = 0x0142,
    metaSetBkColor = 0x0201,
    metaSetTextColor = 0x0209,
    metaSetWindowOrg = 0x020B,
    metaSetWindowExt = 0x020C,
    metaLineTo = 0x0213,
    metaMoveTo = 0x0214,
    metaCreatePenIndirect = 0x02FA,
    metaCreateFontIndirect = 0x02FB,
    metaCreateBrushIndirect = 0x02FC,
    metaPolygon = 0x0324,
    metaPolyline = 0x0325,
    metaEllipse = 0x0418,
    metaRectangle = 0x041B,
    metaSetPixel = 0x041F,
    metaTextOut = 0x0521,
    metaPolyPolygon = 0x0538,
    metaRoundRect = 0x061C,
    metaCreateRegion = 0x06FF,
    metaArc = 0x0817,
    metaPie = 0x081A,
    metaChord = 0x0830,
    metaDibBitBlt = 0x0940,
    metaExtTextOut = 0x0A32,
    metaDibStretchBlt = 0x0B41,
    metaStretchDib = 0x0F43,
};

// Keeps object slots numbered as the file expects, so a later SelectObject index still lands on
// the right pen, brush or font.
struct OtherObject {}; // palettes, regions: take a slot, draw nothing
// QFont holds no rotation, so the escapement travels beside it and drawText applies it.
struct FontObject {
    QFont font;
    double angle = 0; // degrees, counter-clockwise
};
using GraphicObject = std::variant<QPen, QBrush, FontObject, OtherObject>;

// Everything SaveDC copies and RestoreDC brings back; the defaults give a thin black pen, a white
// brush, an opaque white background and odd-even filling.
struct DrawState {
    QPen pen{Qt::black, 0};
    QBrush brush{Qt::white};
    QFont font;
    double fontAngle = 0; // degrees, counter-clockwise
    QColor textColour{Qt::black};
    QColor backColour{Qt::white};
    bool opaqueBackground = true;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    std::uint16_t textAlign = 0;
    QPointF position;
    QPointF windowOrigin;
    QSizeF windowExtent{1, 1};
};

// Low byte red, next green, next blue, top byte ignored: 0x00FF8000 gives red 0x00, green 0x80,
// blue 0xFF.
QColor colourRef(std::uint32_t value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The parameters of one record: 16-bit words after the size and function.
class Params {
public:
    // The span is the record without its 6-byte size and function prefix.
    Params(ByteSpan bytes) : bytes_(bytes) {}
    // An odd trailing byte is not counted as a word.
    std::size_t words() const { return bytes_.size() / 2; }
    // u16 itself does no bounds check, so every reader calls has(n) first to cover word n-1.
    bool has(std::size_t count) const { return count <= words(); }
    std::int16_t i16(std::size_t word) const { return std::int16_t(u16(word)); }
    // Copying the two bytes avoids any alignment requirement on the record data.
    std::uint16_t u16(std::size_t word) const {
        std::uint16_t value = 0;
        std::memcpy(&value, bytes_.data() + 2 * word, 2);
        return value;
    }
    // Low word first, so it needs has(word + 2).
    std::uint32_t u32(std::size_t word) const { return u16(word) | (std::uint32_t(u16(word + 1)) << 16); }
    // Clamped, so a start past the end gives an empty span instead of reading outside the record.
    ByteSpan from(std::size_t word) const { return bytes_.subspan(std::min(bytes_.size(), 2 * word)); }

private:
    ByteSpan bytes_;
};

// Plays records one by one onto the painter, keeping the current state, the SaveDC stack and the
// object table whose indexes records refer to.
class Player {
public:
    // objectCount comes from the header and fixes the table size; reservedBytes is handed on to
    // the bitmap reader with each embedded bitmap.
    Player(QPainter& painter, std::size_t objectCount, std::uint64_t reservedBytes)
        : painter_(painter), objects_(objectCount), reservedBytes_(reservedBytes) {}

    // Sets the starting window; later SetWindowOrg and SetWindowExt records overwrite it.
    void setWindow(QRectF window) {
        state_.windowOrigin = window.topLeft();
        state_.windowExtent = window.size();
    }
    void setDevice(QSizeF size) { device_ = size; }

    void play(std::uint16_t function, const Params& p);

private:
    void applyTransform();
    void applyDrawing();
    void addObject(GraphicObject object);
    QPen makePen(const Params& p) const;
    QBrush makeBrush(const Params& p) const;
    FontObject makeFont(const Params& p) const;
    void drawText(double x, double y, ByteSpan text, std::optional<QRectF> opaqueRect);
    void drawBitmap(ByteSpan dib, QRectF target, QRectF source);
    // Words are read as bottom, right, top, left; words 10, 50, 0, 20 give the rectangle from (20,
    // 0) to (50, 10), and normalized keeps a swapped pair from giving a negative size.
    QRectF box(const Params& p, std::size_t first) const {
        // bottom, right, top, left
        return QRectF(QPointF(p.i16(first + 3), p.i16(first + 2)), QPointF(p.i16(first + 1), p.i16(first)))
            .normalized();
    }

    // The player must not outlive the painter it draws with.
    QPainter& painter_;
    QSizeF device_;
    DrawState state_;
    std::vector<DrawState> saved_;
    // An empty optional is a free slot that addObject may fill; DeleteObject empties one.
    std::vector<std::optional<GraphicObject>> objects_;
    std::uint64_t reservedBytes_;
};

// Maps the window onto the device by shifting the origin to zero and then scaling: device 200 x
// 100 with window origin (100, 50) and extent 400 x 200 sends (100, 50) to (0, 0) and (500, 250)
// to (200, 100). A negative extent flips that axis; a zero one falls back to scale 1.
void Player::applyTransform() {
    const double sx = state_.windowExtent.width() != 0 ? device_.width() / state_.windowExtent.width() : 1;
    const double sy = state_.windowExtent.height() != 0 ? device_.height() / state_.windowExtent.height() : 1;
    QTransform transform;
    transform.scale(sx, sy);
    transform.translate(-state_.windowOrigin.x(), -state_.windowOrigin.y());
    painter_.setTransform(transform);
}

// Called before each shape, since any earlier record may have changed the window, pen, brush or
// background; the fill rule is passed to each polygon call instead.
void Player::applyDrawing() {
    applyTransform();
    painter_.setPen(state_.pen);
    painter_.setBrush(state_.brush);
    painter_.setBackground(state_.backColour);
    painter_.setBackgroundMode(state_.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
}

// Takes the lowest free slot, so indexes freed by DeleteObject are reused in the order the file
// expects.
void Player::addObject(GraphicObject object) {
    for (std::optional<GraphicObject>& slot : objects_) {
        if (!slot) {
            slot = std::move(object);
            return;
        }
    }
    // A file that creates more objects than its header declares: the extra ones are ignored.
}

// Reads 5 words: style, width x, width y (unused), then the colour in words 3 and 4; only the low
// four bits of the style count.
QPen Player::makePen(const Params& p) const {
    // style, width (x, y), colour
    const std::uint16_t style = p.u16(0) & 0x0F;
    // Style 5 is the null pen.
    if (style == 5)
        return QPen(Qt::NoPen);
    QPen pen(colourRef(p.u32(3)));
    const int width = std::abs(p.i16(1));
    // A negative width counts by its size; width 0 becomes a cosmetic pen one device pixel wide at
    // any scale.
    pen.setWidthF(width); // 0 = one device pixel
    pen.setCosmetic(width == 0);
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                               Qt::DashDotDotLine};
    // Styles 6 and above, which this table does not cover, draw solid.
    pen.setStyle(style < 5 ? kStyles[style] : Qt::SolidLine);
    return pen;
}

// Style 1 is no brush and style 2 is hatched; every other style, pattern styles included, is taken
// as a solid brush in the colour from words 1 and 2.
QBrush Player::makeBrush(const Params& p) const {
    // style, colour, hatch
    const std::uint16_t style = p.u16(0);
    if (style == 1)
        return QBrush(Qt::NoBrush);
    const QColor colour = colourRef(p.u32(1));
    if (style == 2 && p.has(4)) {
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,      Qt::FDiagPattern,
                                                      Qt::BDiagPattern, Qt::CrossPattern,    Qt::DiagCrossPattern};
        const std::uint16_t hatch = p.u16(3);
        // Hatch numbers 6 and above draw solid.
        return QBrush(colour, hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
    }
    return QBrush(colour);
}

FontObject Player::makeFont(const Params& p) const {
    // height, width, escapement, orientation, weight, italic|underline, strike-out|charset,
    // 4 precision bytes, face name
    QFont font;
    const int height = std::abs(p.i16(0));
    // Height 0 becomes 12 pixels, and huge values are held to 16384: a height word of -20 gives 20
    // pixels.
    font.setPixelSize(std::clamp(height == 0 ? 12 : height, 1, 16384));
    // Escapement is in tenths of a degree, so 900 gives 90.
    const double angle = p.i16(2) / 10.0;
    // Weight 0 or below means 400; others are cut to tens and kept within 100 to 900, so 1000
    // becomes 900.
    font.setWeight(QFont::Weight(std::clamp((p.i16(4) <= 0 ? 400 : p.i16(4)) / 10 * 10, 100, 900)));
    font.setItalic((p.u16(5) & 0xFF) != 0);
    font.setUnderline((p.u16(5) >> 8) != 0);
    font.setStrikeOut((p.u16(6) & 0xFF) != 0);
    // The face name starts at word 9 and runs to its first zero byte or 32 bytes; with exactly 9
    // words the span is empty and the family is blank.
    const ByteSpan face = p.from(9);
    std::size_t length = 0;
    while (length < face.size() && length < 32 && face[length] != 0)
        ++length;
    font.setFamily(QString::fromLatin1(reinterpret_cast<const char*>(face.data()), qsizetype(length)));
    return FontObject{font, angle};
}

// The opaque rectangle is filled in window coordinates before the text; save and restore keep the
// font, text colour and rotation from reaching later shapes.
void Player::drawText(double x, double y, ByteSpan text, std::optional<QRectF> opaqueRect) {
    applyTransform();
    if (opaqueRect)
        painter_.fillRect(*opaqueRect, state_.backColour);
    const QString string = QString::fromLatin1(reinterpret_cast<const char*>(text.data()), qsizetype(text.size()));
    painter_.save();
    painter_.setFont(state_.font);
    painter_.setPen(state_.textColour);
    painter_.translate(x, y);
    // The font angle is counter-clockwise while Qt's rotate turns clockwise on a y-down device,
    // hence the sign.
    painter_.rotate(-state_.fontAngle);
    const QFontMetricsF metrics(state_.font);
    // Text alignment: TA_BASELINE 24, TA_BOTTOM 8, else top; TA_CENTER 6, TA_RIGHT 2, else left.
    const double width = metrics.horizontalAdvance(string);
    double dx = 0;
    // Centre (6) shares bit 2 with right, so it must be tested first.
    if ((state_.textAlign & 6) == 6)
        dx = -width / 2;
    else if (state_.textAlign & 2)
        dx = -width;
    // Qt draws text from its baseline, so top alignment moves it down by the ascent; 24 includes
    // bit 8, so baseline is tested before bottom.
    double dy = metrics.ascent();
    if ((state_.textAlign & 24) == 24)
        dy = 0;
    else if (state_.textAlign & 8)
        dy = -metrics.descent();
    painter_.drawText(QPointF(dx, dy), string);
    painter_.restore();
}

void Player::drawBitmap(ByteSpan dib, QRectF target, QRectF source) {
    // A DIB is a bitmap file without its 14-byte file header; the header is made up in front of it so
    // that the guarded bitmap reader can read it.
    if (dib.size() < 16)
        return;
    std::uint32_t headerSize = 0;
    std::memcpy(&headerSize, dib.data(), 4);
    std::uint64_t paletteBytes = 0;
    // A 12-byte core header has 3-byte palette entries, one per colour of up to 8 bits per pixel.
    if (headerSize == 12) {
        std::uint16_t bitCount = 0;
        std::memcpy(&bitCount, dib.data() + 10, 2);
        paletteBytes = bitCount <= 8 ? 3u * (1u << bitCount) : 0;
    } else if (headerSize >= 40 && dib.size() >= 36) {
        std::uint16_t bitCount = 0;
        std::uint32_t compression = 0, coloursUsed = 0;
        std::memcpy(&bitCount, dib.data() + 14, 2);
        std::memcpy(&compression, dib.data() + 16, 4);
        std::memcpy(&coloursUsed, dib.data() + 32, 4);
        const std::uint64_t colours = coloursUsed != 0 ? coloursUsed : (bitCount <= 8 ? 1u << bitCount : 0);
        paletteBytes = 4 * colours + (headerSize == 40 && compression == 3 ? 12 : 0);
    } else {
        return;
    }
    const std::uint64_t pixelOffset = 14 + std::uint64_t(headerSize) + paletteBytes;
    // A pixel offset past the end of the made-up file refuses the bitmap.
    if (pixelOffset > 14 + dib.size())
        return;
    std::vector<std::uint8_t> file(14 + dib.size());
    const std::uint32_t fileSize = std::uint32_t(file.size());
    const std::uint32_t offset = std::uint32_t(pixelOffset);
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(file.data() + 2, &fileSize, 4);
    std::memcpy(file.data() + 10, &offset, 4);
    std::memcpy(file.data() + 14, dib.data(), dib.size());
    QImage picture;
    // The reserve passed on adds this copy's size to the bytes counted when the player was built.
    if (!decodeBitmap(file, picture, reservedBytes_ + file.size()))
        return;
    applyTransform();
    // An empty source rectangle means the whole picture.
    if (source.isEmpty())
        source = QRectF(QPointF(0, 0), picture.size());
    // Normalizing turns negative sizes positive, so a flipped rectangle draws unflipped.
    painter_.drawImage(target.normalized(), picture, source.normalized());
}

// Each case checks has(n) for the words it reads; a record too short for them is ignored.
void Player::play(std::uint16_t function, const Params& p) {
    switch (function) {
    case metaSaveDc:
        if (saved_.size() < kMaxSavedStates)
            saved_.push_back(state_);
        break;
    case metaRestoreDc:
        if (p.has(1) && !saved_.empty()) {
            // -n restores the n-th last saved state; anything else the last one.
            const int back = p.i16(0) < 0 ? -p.i16(0) : 1;
            const std::size_t keep = std::size_t(back) <= saved_.size() ? saved_.size() - std::size_t(back) : 0;
            state_ = saved_[keep];
            saved_.resize(keep);
        }
        break;
    case metaSetBkMode:
        if (p.has(1))
            state_.opaqueBackground = p.u16(0) == 2;
        break;
    case metaSetPolyFillMode:
        if (p.has(1))
            state_.fillRule = p.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case metaSetTextAlign:
        if (p.has(1))
            state_.textAlign = p.u16(0);
        break;
    case metaSetBkColor:
        if (p.has(2))
            state_.backColour = colourRef(p.u32(0));
        break;
    case metaSetTextColor:
        if (p.has(2))
            state_.textColour = colourRef(p.u32(0));
        break;
    case metaSetWindowOrg:
        // Stored y first, then x, as are the points of MoveTo, LineTo and the text records.
        if (p.has(2))
            state_.windowOrigin = QPointF(p.i16(1), p.i16(0));
        break;
    case metaSetWindowExt:
        // A zero extent would collapse the drawing, so such records are ignored.
        if (p.has(2) && p.i16(0) != 0 && p.i16(1) != 0)
            state_.windowExtent = QSizeF(p.i16(1), p.i16(0));
        break;
    case metaCreatePenIndirect:
        // A record too short for its fields still takes a slot, keeping later indexes aligned.
        if (p.has(5))
            addObject(makePen(p));
        else
            addObject(OtherObject{});
        break;
    case metaCreateBrushIndirect:
        if (p.has(3))
            addObject(makeBrush(p));
        else
            addObject(OtherObject{});
        break;
    case metaCreateFontIndirect:
        if (p.has(9))
            addObject(makeFont(p));
        else
            addObject(OtherObject{});
        break;
    case metaDibCreatePatternBrush:
        // The pattern bitmap is not read; the slot holds a plain grey brush.
        addObject(QBrush(Qt::gray));
        break;
    case metaCreatePalette:
    case metaCreateRegion:
        addObject(OtherObject{});
        break;
    case metaSelectObject:
        // An index past the table or into an empty slot is ignored; selecting an OtherObject
        // changes nothing.
        if (p.has(1) && p.u16(0) < objects_.size() && objects_[p.u16(0)]) {
            const GraphicObject& object = *objects_[p.u16(0)];
            if (const QPen* pen = std::get_if<QPen>(&object))
                state_.pen = *pen;
            else if (const QBrush* brush = std::get_if<QBrush>(&object))
                state_.brush = *brush;
            else if (const FontObject* font = std::get_if<FontObject>(&object)) {
                state_.font = font->font;
                state_.fontAngle = font->angle;
            }
        }
        break;
    case metaDeleteObject:
        if (p.has(1) && p.u16(0) < objects_.size())
            objects_[p.u16(0)].reset();
        break;
    case metaMoveTo:
        if (p.has(2))
            state_.position = QPointF(p.i16(1), p.i16(0));
        break;
    case metaLineTo:
        if (p.has(2)) {
            const QPointF to(p.i16(1), p.i16(0));
            applyDrawing();
            // Uses the current pen and moves the position, so successive LineTo records chain.
            painter_.drawLine(state_.position, to);
            state_.position = to;
        }
        break;
    case metaSetPixel:
        if (p.has(4)) {
            applyTransform();
            // Colour in words 0 and 1, y in word 2, x in word 3; the square is one window unit,
            // not one device pixel.
            painter_.fillRect(QRectF(p.i16(3), p.i16(2), 1, 1), colourRef(p.u32(0)));
        }
        break;
    case metaRectangle:
        if (p.has(4)) {
            applyDrawing();
            painter_.drawRect(box(p, 0));
        }
        break;
    case metaRoundRect:
        if (p.has(6)) {
            applyDrawing();
            // Word 1 is the corner ellipse's width and word 0 its height; halving them gives Qt's
            // radii.
            painter_.drawRoundedRect(box(p, 2), std::abs(p.i16(1)) / 2.0, std::abs(p.i16(0)) / 2.0);
        }
        break;
    case metaEllipse:
        if (p.has(4)) {
            applyDrawing();
            painter_.drawEllipse(box(p, 0));
        }
        break;
    case metaArc:
    case metaPie:
    case metaChord:
        if (p.has(8)) {
            // The box is in words 4 to 7, the start point in words 3 and 2 (x, y), the end point
            // in words 1 and 0.
            const QRectF bounds = box(p, 4);
            if (bounds.isEmpty())
                break;
            const QPointF centre = bounds.center();
            // The angle of the line from the centre through a point, scaled by the box's aspect so
            // the ellipse counts as a circle, with y negated because it grows downward.
            const auto angleOf = [&](double x, double y) {
                return std::atan2(-(y - centre.y()) * bounds.width(), (x - centre.x()) * bounds.height()) * 180.0 /
                       M_PI;
            };
            const double start = angleOf(p.i16(3), p.i16(2));
            double sweep = angleOf(p.i16(1), p.i16(0)) - start;
            // Sweeps go counter-clockwise; equal start and end give a full 360 degrees.
            if (sweep <= 0)
                sweep += 360;
            applyDrawing();
            // Qt takes sixteenths of a degree: in box (0, 0)-(100, 100), start (100, 50) and end
            // (50, 0) give 0 and 90 degrees, so a = 0 and s = 1440.
            const int a = int(std::lround(start * 16)), s = int(std::lround(sweep * 16));
            if (function == metaArc)
                painter_.drawArc(bounds, a, s);
            else if (function == metaPie)
                painter_.drawPie(bounds, a, s);
            else
                painter_.drawChord(bounds, a, s);
        }
        break;
    case metaPolygon:
    case metaPolyline:
        if (p.has(1)) {
            const std::size_t count = p.u16(0);
            // All count pairs must fit before any is read.
            if (!p.has(1 + 2 * count))
                break;
            QPolygonF polygon;
            polygon.reserve(qsizetype(count));
            for (std::size_t i = 0; i < count; ++i)
                polygon << QPointF(p.i16(1 + 2 * i), p.i16(2 + 2 * i));
            applyDrawing();
            if (function == metaPolygon)
                painter_.drawPolygon(polygon, state_.fillRule);
            else
                painter_.drawPolyline(polygon);
        }
        break;
    case metaPolyPolygon:
        if (p.has(1)) {
            // The layout is the polygon count, then one vertex count per polygon, then all points
            // in order.
            const std::size_t polygons = p.u16(0);
            if (!p.has(1 + polygons))
                break;
            std::size_t next = 1 + polygons;
            QPainterPath path;
            path.setFillRule(state_.fillRule);
            for (std::size_t n = 0; n < polygons; ++n) {
                const std::size_t count = p.u16(1 + n);
                // A polygon that runs past the record drops the whole record, including polygons
                // already read.
                if (!p.has(next + 2 * count))
                    return;
                QPolygonF polygon;
                for (std::size_t i = 0; i < count; ++i)
                    polygon << QPointF(p.i16(next + 2 * i), p.i16(next + 2 * i + 1));
                next += 2 * count;
                if (!polygon.isEmpty()) {
                    // Repeating the first point closes each subpath of the path.
                    polygon << polygon.first();
                    path.addPolygon(polygon);
                }
            }
            applyDrawing();
            painter_.drawPath(path);
        }
        break;
    case metaTextOut:
        if (p.has(1)) {
            const std::size_t length = p.u16(0);
            // Text is padded to whole words; length 5 takes 3 words, so y is word 4, x is word 5
            // and 6 words are needed.
            const std::size_t textWords = (length + 1) / 2;
            if (!p.has(1 + textWords + 2))
                break;
            drawText(p.i16(2 + textWords), p.i16(1 + textWords), p.from(1).first(length), std::nullopt);
        }
        break;
    case metaExtTextOut:
        if (p.has(4)) {
            const std::size_t length = p.u16(2);
            const std::uint16_t options = p.u16(3);
            std::size_t next = 4;
            std::optional<QRectF> opaque;
            // The rectangle is read when either bit 2 or bit 4 of the options is set, but only bit
            // 2 fills it; here it is left, top, right, bottom, unlike box.
            if (options & 0x0006) {
                if (!p.has(8))
                    break;
                const QRectF rect = QRectF(QPointF(p.i16(4), p.i16(5)), QPointF(p.i16(6), p.i16(7))).normalized();
                if (options & 0x0002)
                    opaque = rect;
                next = 8;
            }
            if (!p.has(next + (length + 1) / 2))
                break;
            drawText(p.i16(1), p.i16(0), p.from(next).first(length), opaque);
        }
        break;
    case metaStretchDib:
        // raster operation (2 words), colour use, source height, width, y, x, target height, width, y, x
        if (p.has(11) && p.u16(2) == 0)
            drawBitmap(p.from(11), QRectF(p.i16(10), p.i16(9), p.i16(8), p.i16(7)),
                       QRectF(p.i16(6), p.i16(5), p.i16(4), p.i16(3)));
        break;
    case metaDibStretchBlt:
        // raster operation, source height, width, y, x, target height, width, y, x, bitmap
        if (p.has(10))
            drawBitmap(p.from(10), QRectF(p.i16(9), p.i16(8), p.i16(7), p.i16(6)),
                       QRectF(p.i16(5), p.i16(4), p.i16(3), p.i16(2)));
        break;
    case metaDibBitBlt:
        // raster operation, source y, x, height, width, target y, x, bitmap
        if (p.has(8))
            drawBitmap(p.from(8), QRectF(p.i16(7), p.i16(6), p.i16(5), p.i16(4)),
                       QRectF(p.i16(3), p.i16(2), p.i16(5), p.i16(4)));
        break;
    default:
        break; // records that do not draw, or that we do not play
    }
}


// The records after the header, each within the file, ending with the end-of-file record.
bool recordsWellFormed(ByteSpan records) {
    // Sizes are in words; one under 6 bytes or past the end refuses the file, as does running out
    // without an end-of-file record. This walk is what lets decodeWindowsMetafile's loop read
    // records unchecked.
    std::size_t offset = 0;
    while (offset + 6 <= records.size()) {
        // Doubling in 64 bits keeps a huge size word from wrapping.
        const std::uint64_t size = std::uint64_t(valueAt<std::uint32_t>(records, offset)) * 2;
        if (size < 6 || size > records.size() - offset)
            return false;
        if (valueAt<std::uint16_t>(records, offset + 4) == metaEof)
            return true;
        offset += std::size_t(size);
    }
    return false;
}

// The window extent of the first SetWindowExt record, for files without the placeable header.
std::optional<QRectF> firstWindow(ByteSpan records) {
    // Relies on recordsWellFormed having passed; a SetWindowOrg before the first SetWindowExt sets
    // the origin, later ones are ignored.
    std::size_t offset = 0;
    QPointF origin;
    while (offset + 6 <= records.size()) {
        const std::size_t size = std::size_t(valueAt<std::uint32_t>(records, offset)) * 2;
        const std::uint16_t function = valueAt<std::uint16_t>(records, offset + 4);
        if (function == metaEof)
            break;
        if (function == metaSetWindowOrg && size >= 10)
            origin = QPointF(std::int16_t(valueAt<std::uint16_t>(records, offset + 8)), std::int16_t(valueAt<std::uint16_t>(records, offset + 6)));
        // 10 bytes ensure both parameter words are present.
        if (function == metaSetWindowExt && size >= 10) {
            const QSizeF extent(std::int16_t(valueAt<std::uint16_t>(records, offset + 8)), std::int16_t(valueAt<std::uint16_t>(records, offset + 6)));
            return QRectF(origin, extent);
        }
        offset += size;
    }
    return std::nullopt;
}

} // namespace

bool isWindowsMetafile(ByteSpan bytes) {
    // A placeable file needs room for both headers after the key.
    if (bytes.size() >= kPlaceableSize + kHeaderSize && valueAt<std::uint32_t>(bytes, 0) == kPlaceableKey)
        return true;
    // The standard header: type 1 (memory) or 2 (disk), header size 9 words, version 0x100 or 0x300.
    return bytes.size() >= kHeaderSize && (valueAt<std::uint16_t>(bytes, 0) == 1 || valueAt<std::uint16_t>(bytes, 0) == 2) && valueAt<std::uint16_t>(bytes, 2) == 9 &&
           (valueAt<std::uint16_t>(bytes, 4) == 0x0100 || valueAt<std::uint16_t>(bytes, 4) == 0x0300);
}

bool decodeWindowsMetafile(ByteSpan bytes, QImage& decoded) {
    decoded = QImage();
    // Checked before anything is read or allocated.
    if (!isWindowsMetafile(bytes) || bytes.size() > kMaxPictureFileBytes)
        return false;
    const bool placeable = valueAt<std::uint32_t>(bytes, 0) == kPlaceableKey;
    const ByteSpan metafile = bytes.subspan(placeable ? kPlaceableSize : 0);
    // The placeable case repeats the header check that isWindowsMetafile made only for bare files.
    if (metafile.size() < kHeaderSize || valueAt<std::uint16_t>(metafile, 2) != 9)
        return false;
    const ByteSpan records = metafile.subspan(kHeaderSize);
    if (!recordsWellFormed(records))
        return false;

    QRectF window;
    std::int64_t width = 0, height = 0;
    if (placeable) {
        // The bounds and units per inch follow the key and handle of the placeable header.
        const auto left = std::int16_t(valueAt<std::uint16_t>(bytes, 6)), top = std::int16_t(valueAt<std::uint16_t>(bytes, 8));
        const auto right = std::int16_t(valueAt<std::uint16_t>(bytes, 10)), bottom = std::int16_t(valueAt<std::uint16_t>(bytes, 12));
        const std::uint16_t unitsPerInch = valueAt<std::uint16_t>(bytes, 14);
        if (unitsPerInch == 0)
            return false;
        window = QRectF(QPointF(left, top), QPointF(right, bottom));
        width = std::llround(std::abs(double(right) - left) * kDotsPerInch / unitsPerInch);
        height = std::llround(std::abs(double(bottom) - top) * kDotsPerInch / unitsPerInch);
    } else {
        const std::optional<QRectF> first = firstWindow(records);
        if (!first)
            return false; // a metafile without a size cannot be drawn
        window = *first;
        // A bare file is drawn one window unit per pixel.
        width = std::llround(std::abs(window.width()));
        height = std::llround(std::abs(window.height()));
    }
    // The size is checked at 3 bytes a pixel, the final picture's format, and a zero-size window
    // is refused so applyTransform never falls back.
    if (!pictureSizeAllowed(width, height, 3) || window.width() == 0 || window.height() == 0)
        return false;
    // May change width and height; the window stays, so applyTransform scales the drawing onto the
    // new canvas.
    fitMetafileSize(width, height);

    // Qt paints fastest on 32-bit pictures; the 24-bit copy is made at the end.
    QImage canvas(int(width), int(height), QImage::Format_RGB32);
    // Null when the canvas could not be allocated.
    if (canvas.isNull())
        return false;
    canvas.fill(Qt::white);
    {
        // The painter must end, at the close of this block, before the canvas is converted.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        // The object count is the header word at byte 10; the reserve counts the input and the
        // final 24-bit picture.
        Player player(painter, valueAt<std::uint16_t>(metafile, 10), bytes.size() + rgbPictureBytes(width, height));
        player.setDevice(QSizeF(double(width), double(height)));
        player.setWindow(window);
        std::size_t offset = 0;
        // Needs no bounds checks because recordsWellFormed walked these same offsets to an
        // end-of-file record.
        for (;;) {
            const std::size_t size = std::size_t(valueAt<std::uint32_t>(records, offset)) * 2;
            const std::uint16_t function = valueAt<std::uint16_t>(records, offset + 4);
            if (function == metaEof)
                break;
            player.play(function, Params(records.subspan(offset + 6, size - 6)));
            offset += size;
        }
    }
    // The 24-bit copy is what callers receive; a failed conversion returns false.
    decoded = canvas.convertToFormat(QImage::Format_RGB888);
    return !decoded.isNull();
}

} // namespace kelmora
