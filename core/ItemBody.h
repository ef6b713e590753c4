#pragma once
// The persistent 448-byte body of a document record, exactly as it stands in a .klmr file:
// packed, little-endian, written and read as one block. The special records (the document header,
// pattern definitions, picture sources) read the same bytes through their own layouts, which share
// the first 116 bytes with the common layout.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace kelmora {

static_assert(std::endian::native == std::endian::little, "the record body is stored little-endian");

constexpr std::int32_t kSignature = 147483647;
constexpr std::int32_t kFileVersion = 164;
constexpr std::size_t kBodySize = 448;
constexpr std::size_t kFontNameMax = 32;

// Fields 0..115, the same in every layout.
#define KELMORA_BODY_PREFIX                                                                                  \
    std::int32_t subState;                                                                                   \
    std::int32_t kind;                                                                                       \
    std::int32_t reserved8;                                                                                  \
    std::int32_t docNumber;                                                                                  \
    std::int32_t x1;                                                                                         \
    std::int32_t y1;                                                                                         \
    std::int32_t x2;                                                                                         \
    std::int32_t y2;                                                                                         \
    std::int32_t boxLeft;                                                                                    \
    std::int32_t boxRight;                                                                                   \
    std::int32_t boxTop;                                                                                     \
    std::int32_t boxBottom;                                                                                  \
    std::int32_t boxWidth;                                                                                   \
    std::int32_t boxHeight;                                                                                  \
    std::int32_t diagonal; /* picture source: byte length of the file name payload */                        \
    std::int32_t signature;                                                                                  \
    std::uint8_t selected; /* 255 = selected */                                                              \
    std::uint8_t editing;                                                                                    \
    std::uint8_t hidden; /* 255 = hidden, kept for undo */                                                   \
    std::uint8_t mark;                                                                                       \
    std::int32_t stackOrder;                                                                                 \
    double fx1;                                                                                              \
    double fy1;                                                                                              \
    double fx2;                                                                                              \
    double fy2;                                                                                              \
    double angle;                                                                                            \
    std::int32_t payloadLength;

#pragma pack(push, 1)

// The common layout of items.
struct ItemBody {
    KELMORA_BODY_PREFIX
    std::int32_t reserved116; // header: zoom; picture source: scale
    std::int32_t lineColor;   // 0x00BBGGRR
    std::int32_t penWidth;
    std::int32_t fontSize;
    std::int32_t textColor;
    std::int32_t textAngle; // tenths of a degree
    std::int32_t fontWeight;
    std::uint8_t italic;
    std::uint8_t underline;
    std::uint8_t strikeOut;
    std::uint8_t justification;              // 1 left, 2 centre, 3 right
    std::uint8_t fontName[1 + kFontNameMax]; // length byte, then 8-bit characters
    std::int32_t charset;
    std::int32_t textDirection;
    std::int32_t reserved189;
    std::int32_t reserved193;
    double lineWidth;    // millimetres
    double outlineWidth; // millimetres
    std::int32_t linePattern;
    std::int32_t fillColor;    // -2 solid, -1 clear
    double direction;          // degrees, -1 = any
    std::int32_t historyState; // 0 plain, 1 undoable, 2 undone
    std::int32_t stackChange;
    std::int32_t sequence;
    std::int32_t step;
    std::int32_t replaces;
    std::int32_t sides;
    std::int32_t refX1;
    std::int32_t refY1;
    std::int32_t refX2;
    std::int32_t refY2;
    std::int32_t reserved269;
    std::int32_t shapeStyle;
    double curveTension;
    std::int32_t clipShape; // picture source: format code
    std::int32_t pictureId;
    std::int32_t srcX1;
    std::int32_t srcY1;
    std::int32_t srcX2;
    std::int32_t srcY2;
    double scaleX;
    double scaleY;
    double rotation;
    double rotationStart;
    std::int32_t saturation;
    std::int32_t contrast;
    std::int32_t lightness;
    std::int32_t cornerRadius; // rectangular clip: the radius of its rounded corners, 1/100 mm; 0 square
    std::int32_t reserved357[2];
    std::int32_t flipX;
    std::int32_t flipY;
    std::int32_t quarterTurn;
    double insertScale;
    std::int32_t pictureWidth;
    std::int32_t pictureHeight;
    std::int32_t groupId;
    std::int32_t reserved397[2];
    std::int32_t extraLength1;
    std::int32_t extraLength2;
    std::uint8_t framed;
    std::uint8_t shadowElevation;
    std::uint8_t shadowFade;
    std::uint8_t shadowLightness;
    std::uint8_t surface;
    // Barcodes (in a file: a text record whose text is the barcode's data, marked by a non-zero
    // symbology, so that a reader that knows no barcodes shows the data as text). The bar colour is
    // `textColor`.
    std::int32_t barcodeSymbology;  // the symbology's number in libzint; 0 = not a barcode
    std::uint8_t barcodeVariant;    // EAN: 8 for EAN-8, else EAN-13
    std::uint8_t barcodeFlags;      // barcodeHideText, barcodeQuietZones
    std::uint8_t barcodeEcc;        // error correction level, 0 = the library's choice
    std::uint8_t barcodeSize;       // version or size of 2-D symbols, 0 = the smallest that holds the data
    std::int32_t barcodeBackground; // 0x00BBGGRR, -1 clear
    std::uint8_t reserved430[18];
};

// The document header (kind and sub-state 2000000).
struct HeaderBody {
    KELMORA_BODY_PREFIX
    double zoom;
    std::int32_t units; // 1 pixels, 2 millimetres, 3 inches
    double unitScaleX;
    double unitScaleY;
    std::int32_t angleUnits;
    double pageLeft;
    double pageTop;
    double pageWidth;
    double pageHeight;
    std::uint8_t modified;
    double gridSpacingX;
    double gridSpacingY;
    std::uint8_t showGridlinesH;
    std::uint8_t showAnchorsH;
    std::uint8_t snapH;
    std::uint8_t showGridlinesV;
    std::uint8_t showAnchorsV;
    std::uint8_t snapV;
    std::int32_t designType;
    std::int32_t pageSet0;
    std::int32_t pageSet1;
    double pageValue[12]; // values 1..12 of the page setup: pageValue[0] is value 1
    std::int32_t pageCount1;
    std::int32_t pageCount2;
    std::uint8_t doubleHeight;
    std::uint8_t doubleWidth;
    std::uint8_t keepNumbers;
    std::uint8_t reserved322;
    std::int32_t fileVersion;
    std::uint8_t lightDirection;
    // The screen resolution the file was saved on, so that a reader on another screen can scale the
    // items with the page. 0 in files that do not record it.
    double savedDpiX;
    double savedDpiY;
    std::uint8_t reserved344[104];
};

// A custom line pattern embedded in the document (sub-state 3, kind = its negative id).
struct PatternDefBody {
    KELMORA_BODY_PREFIX
    double segments[12]; // segment lengths in millimetres
    std::int32_t segmentCount;
    std::uint8_t reserved216[232];
};

// A picture source (sub-state 6): the common layout, except that offset 116 holds a float64 scale.
struct PictureSourceBody {
    KELMORA_BODY_PREFIX
    double scale;
    std::uint8_t reserved124[324];
};

#pragma pack(pop)

#undef KELMORA_BODY_PREFIX

static_assert(sizeof(ItemBody) == kBodySize);
static_assert(sizeof(HeaderBody) == kBodySize);
static_assert(sizeof(PatternDefBody) == kBodySize);
static_assert(sizeof(PictureSourceBody) == kBodySize);

#define KELMORA_AT(type, field, offset) static_assert(offsetof(type, field) == (offset), #field)
// Common layout.
KELMORA_AT(ItemBody, subState, 0);
KELMORA_AT(ItemBody, kind, 4);
KELMORA_AT(ItemBody, reserved8, 8);
KELMORA_AT(ItemBody, docNumber, 12);
KELMORA_AT(ItemBody, x1, 16);
KELMORA_AT(ItemBody, y1, 20);
KELMORA_AT(ItemBody, x2, 24);
KELMORA_AT(ItemBody, y2, 28);
KELMORA_AT(ItemBody, boxLeft, 32);
KELMORA_AT(ItemBody, boxRight, 36);
KELMORA_AT(ItemBody, boxTop, 40);
KELMORA_AT(ItemBody, boxBottom, 44);
KELMORA_AT(ItemBody, boxWidth, 48);
KELMORA_AT(ItemBody, boxHeight, 52);
KELMORA_AT(ItemBody, diagonal, 56);
KELMORA_AT(ItemBody, signature, 60);
KELMORA_AT(ItemBody, selected, 64);
KELMORA_AT(ItemBody, editing, 65);
KELMORA_AT(ItemBody, hidden, 66);
KELMORA_AT(ItemBody, mark, 67);
KELMORA_AT(ItemBody, stackOrder, 68);
KELMORA_AT(ItemBody, fx1, 72);
KELMORA_AT(ItemBody, fy1, 80);
KELMORA_AT(ItemBody, fx2, 88);
KELMORA_AT(ItemBody, fy2, 96);
KELMORA_AT(ItemBody, angle, 104);
KELMORA_AT(ItemBody, payloadLength, 112);
KELMORA_AT(ItemBody, reserved116, 116);
KELMORA_AT(ItemBody, lineColor, 120);
KELMORA_AT(ItemBody, penWidth, 124);
KELMORA_AT(ItemBody, fontSize, 128);
KELMORA_AT(ItemBody, textColor, 132);
KELMORA_AT(ItemBody, textAngle, 136);
KELMORA_AT(ItemBody, fontWeight, 140);
KELMORA_AT(ItemBody, italic, 144);
KELMORA_AT(ItemBody, underline, 145);
KELMORA_AT(ItemBody, strikeOut, 146);
KELMORA_AT(ItemBody, justification, 147);
KELMORA_AT(ItemBody, fontName, 148);
KELMORA_AT(ItemBody, charset, 181);
KELMORA_AT(ItemBody, textDirection, 185);
KELMORA_AT(ItemBody, reserved189, 189);
KELMORA_AT(ItemBody, reserved193, 193);
KELMORA_AT(ItemBody, lineWidth, 197);
KELMORA_AT(ItemBody, outlineWidth, 205);
KELMORA_AT(ItemBody, linePattern, 213);
KELMORA_AT(ItemBody, fillColor, 217);
KELMORA_AT(ItemBody, direction, 221);
KELMORA_AT(ItemBody, historyState, 229);
KELMORA_AT(ItemBody, stackChange, 233);
KELMORA_AT(ItemBody, sequence, 237);
KELMORA_AT(ItemBody, step, 241);
KELMORA_AT(ItemBody, replaces, 245);
KELMORA_AT(ItemBody, sides, 249);
KELMORA_AT(ItemBody, refX1, 253);
KELMORA_AT(ItemBody, refY1, 257);
KELMORA_AT(ItemBody, refX2, 261);
KELMORA_AT(ItemBody, refY2, 265);
KELMORA_AT(ItemBody, reserved269, 269);
KELMORA_AT(ItemBody, shapeStyle, 273);
KELMORA_AT(ItemBody, curveTension, 277);
KELMORA_AT(ItemBody, clipShape, 285);
KELMORA_AT(ItemBody, pictureId, 289);
KELMORA_AT(ItemBody, srcX1, 293);
KELMORA_AT(ItemBody, srcY1, 297);
KELMORA_AT(ItemBody, srcX2, 301);
KELMORA_AT(ItemBody, srcY2, 305);
KELMORA_AT(ItemBody, scaleX, 309);
KELMORA_AT(ItemBody, scaleY, 317);
KELMORA_AT(ItemBody, rotation, 325);
KELMORA_AT(ItemBody, rotationStart, 333);
KELMORA_AT(ItemBody, saturation, 341);
KELMORA_AT(ItemBody, contrast, 345);
KELMORA_AT(ItemBody, lightness, 349);
KELMORA_AT(ItemBody, cornerRadius, 353);
KELMORA_AT(ItemBody, reserved357, 357);
KELMORA_AT(ItemBody, flipX, 365);
KELMORA_AT(ItemBody, flipY, 369);
KELMORA_AT(ItemBody, quarterTurn, 373);
KELMORA_AT(ItemBody, insertScale, 377);
KELMORA_AT(ItemBody, pictureWidth, 385);
KELMORA_AT(ItemBody, pictureHeight, 389);
KELMORA_AT(ItemBody, groupId, 393);
KELMORA_AT(ItemBody, reserved397, 397);
KELMORA_AT(ItemBody, extraLength1, 405);
KELMORA_AT(ItemBody, extraLength2, 409);
KELMORA_AT(ItemBody, framed, 413);
KELMORA_AT(ItemBody, shadowElevation, 414);
KELMORA_AT(ItemBody, shadowFade, 415);
KELMORA_AT(ItemBody, shadowLightness, 416);
KELMORA_AT(ItemBody, surface, 417);
KELMORA_AT(ItemBody, barcodeSymbology, 418);
KELMORA_AT(ItemBody, barcodeVariant, 422);
KELMORA_AT(ItemBody, barcodeFlags, 423);
KELMORA_AT(ItemBody, barcodeEcc, 424);
KELMORA_AT(ItemBody, barcodeSize, 425);
KELMORA_AT(ItemBody, barcodeBackground, 426);
KELMORA_AT(ItemBody, reserved430, 430);
// Document header.
KELMORA_AT(HeaderBody, docNumber, 12);
KELMORA_AT(HeaderBody, x1, 16);
KELMORA_AT(HeaderBody, boxHeight, 52);
KELMORA_AT(HeaderBody, payloadLength, 112);
KELMORA_AT(HeaderBody, zoom, 116);
KELMORA_AT(HeaderBody, units, 124);
KELMORA_AT(HeaderBody, unitScaleX, 128);
KELMORA_AT(HeaderBody, unitScaleY, 136);
KELMORA_AT(HeaderBody, angleUnits, 144);
KELMORA_AT(HeaderBody, pageLeft, 148);
KELMORA_AT(HeaderBody, pageTop, 156);
KELMORA_AT(HeaderBody, pageWidth, 164);
KELMORA_AT(HeaderBody, pageHeight, 172);
KELMORA_AT(HeaderBody, modified, 180);
KELMORA_AT(HeaderBody, gridSpacingX, 181);
KELMORA_AT(HeaderBody, gridSpacingY, 189);
KELMORA_AT(HeaderBody, showGridlinesH, 197);
KELMORA_AT(HeaderBody, showAnchorsH, 198);
KELMORA_AT(HeaderBody, snapH, 199);
KELMORA_AT(HeaderBody, showGridlinesV, 200);
KELMORA_AT(HeaderBody, showAnchorsV, 201);
KELMORA_AT(HeaderBody, snapV, 202);
KELMORA_AT(HeaderBody, designType, 203);
KELMORA_AT(HeaderBody, pageSet0, 207);
KELMORA_AT(HeaderBody, pageSet1, 211);
KELMORA_AT(HeaderBody, pageValue, 215);
KELMORA_AT(HeaderBody, pageCount1, 311);
KELMORA_AT(HeaderBody, pageCount2, 315);
KELMORA_AT(HeaderBody, doubleHeight, 319);
KELMORA_AT(HeaderBody, doubleWidth, 320);
KELMORA_AT(HeaderBody, keepNumbers, 321);
KELMORA_AT(HeaderBody, fileVersion, 323);
KELMORA_AT(HeaderBody, lightDirection, 327);
KELMORA_AT(HeaderBody, savedDpiX, 328);
KELMORA_AT(HeaderBody, savedDpiY, 336);
// Pattern definition and picture source.
KELMORA_AT(PatternDefBody, segments, 116);
KELMORA_AT(PatternDefBody, segmentCount, 212);
KELMORA_AT(PictureSourceBody, scale, 116);
#undef KELMORA_AT

// A point node as stored in a file: 56 bytes.
#pragma pack(push, 1)
struct PointNodeBytes {
    std::int32_t vertexX, vertexY;
    std::int32_t vertexStartX, vertexStartY;
    std::int32_t handleOutX, handleOutY;
    std::int32_t handleInX, handleInY;
    std::int32_t handleOutStartX, handleOutStartY;
    std::int32_t handleInStartX, handleInStartY;
    std::uint8_t flagA;
    std::uint8_t flagB;
    std::uint8_t reserved[6];
};
// A gridline as stored in a file: 8 bytes.
struct GridlineBytes {
    std::int32_t orientation; // 1 vertical (x position), 2 horizontal (y position)
    std::int32_t position;
};
#pragma pack(pop)
static_assert(sizeof(PointNodeBytes) == 56);
static_assert(offsetof(PointNodeBytes, vertexStartX) == 8);
static_assert(offsetof(PointNodeBytes, handleOutX) == 16);
static_assert(offsetof(PointNodeBytes, handleInX) == 24);
static_assert(offsetof(PointNodeBytes, handleOutStartX) == 32);
static_assert(offsetof(PointNodeBytes, handleInStartX) == 40);
static_assert(offsetof(PointNodeBytes, flagA) == 48);
static_assert(offsetof(PointNodeBytes, flagB) == 49);
static_assert(offsetof(PointNodeBytes, reserved) == 50);
static_assert(sizeof(GridlineBytes) == 8);

} // namespace kelmora
