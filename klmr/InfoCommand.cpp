/*
 * Reads a document through readDocument and prints its records, either one line each followed by a
 * summary, or with --json as a single JSON object holding every record's body fields, text, points
 * and gridlines. The JSON body comes from constant field tables built from the body layouts'
 * offsets and sizes; compile-time checks prove each table tiles its byte range, and appendBody
 * picks the table by the record's kind. Record texts are UTF-16 and reach UTF-8 through decodeAt
 * and appendUtf8, either escaped for JSON or flattened for the listing. runInfo parses the
 * options, reads the file and picks the output; it returns 2 for usage, 1 for a failed read or
 * write, 0 otherwise.
 */
#include "klmr/InfoCommand.h"

#include "barcode/BarcodeTypes.h"

#include "klmr/CommandSupport.h"
#include "klmr/CommandTable.h"

#include "core/BarcodeTurn.h"
#include "core/DocumentFile.h"
#include "core/Geometry.h"
#include "core/ItemRecord.h"
#include "pictures/PictureCodecs.h"
#include "render/RoundedCorners.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelmora::klmr {

namespace {

// Code points of a record's text shown in the listing before it is cut off with "..."; a picture's
// text is shown whole instead.
constexpr std::size_t kExcerptLength = 40;

// ---------------------------------------------------------------------------------------------
// UTF-16 to UTF-8

struct CodePoint {
    char32_t value = 0;
    // UTF-16 units consumed: 2 for a valid surrogate pair, otherwise 1.
    std::size_t units = 1;
    // Set for a high or low surrogate without its partner; value then holds the surrogate itself,
    // which the callers replace with U+FFFD or escape.
    bool loneSurrogate = false;
};

// Decodes the code point at index i, which must be below s.size(). A high surrogate combines only
// with a following low one: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, using two
// units.
CodePoint decodeAt(std::u16string_view s, std::size_t i) {
    const char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
        return {0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00), 2, false};
    return {c, 1, c >= 0xD800 && c <= 0xDFFF};
}

// Encodes one code point as 1 to 4 UTF-8 bytes chosen by range; for example U+00E9 is below 0x800
// and becomes C3 A9. The callers here never pass a lone surrogate.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A text for the one-line listing: line separators become " / ", control characters a space and
// broken surrogates U+FFFD, so that a damaged text can neither break the line nor the terminal.
std::string displayText(std::u16string_view s, std::size_t maxCharacters) {
    std::string out;
    std::size_t shown = 0;
    // shown counts code points, not UTF-16 units or bytes, and the limit is checked before the
    // next one is decoded, so "..." appears only when text remains: with a limit of 40, a
    // 40-character text prints whole and a 41-character one gives 40 characters and "...".
    for (std::size_t i = 0; i < s.size(); ++shown) {
        if (shown == maxCharacters) {
            out += "...";
            break;
        }
        const CodePoint cp = decodeAt(s, i);
        i += cp.units;
        // The separator is tested before the control-character rule, so it always becomes " / "
        // rather than a space.
        if (cp.value == kLineSeparator)
            out += " / ";
        else if (cp.loneSurrogate)
            appendUtf8(out, 0xFFFD);
        else if (cp.value < 0x20 || cp.value == 0x7F)
            out += ' ';
        else
            appendUtf8(out, cp.value);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// JSON

void appendJsonString(std::string& out, std::u16string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const CodePoint cp = decodeAt(s, i);
        i += cp.units;
        char escape[12];
        switch (cp.value) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (cp.value < 0x20 || cp.loneSurrogate) {
                std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(cp.value));
                out += escape;
            } else {
                appendUtf8(out, cp.value);
            }
        }
    }
    out += '"';
}

void appendJsonNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null"; // JSON has no NaN or infinity
        return;
    }
    char buffer[32];
    // %.17g prints enough significant digits for the double to read back as the same value, e.g.
    // 0.1 as 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    out += buffer;
}

void appendJsonNumber(std::string& out, long long v) {
    out += std::to_string(v);
}

// One named field of a body layout, read from the raw 448 bytes.
enum class FieldType { Int32, Byte, Double, ByteBlock, FontName };
// Names one field for JSON with its byte offset, total size and element type; array marks it as a
// list, except byte blocks, which print as hex.
struct Field {
    const char* name;
    std::size_t offset;
    std::size_t size;
    FieldType type;
    bool array;
};

// double or int32_t elements keep their type whether single or in arrays; any other array is a
// byte block and any other single member a byte.
template <typename T> constexpr FieldType fieldTypeOf() {
    using Element = std::remove_all_extents_t<T>;
    if constexpr (std::is_same_v<Element, double>)
        return FieldType::Double;
    else if constexpr (std::is_same_v<Element, std::int32_t>)
        return FieldType::Int32;
    else
        return std::is_array_v<T> ? FieldType::ByteBlock : FieldType::Byte;
}

// Builds a Field from the member's declared type; KELMORA_FIELD supplies the name and offsetof, so
// each table entry names its member once.
template <typename T> constexpr Field field(const char* name, std::size_t offset) {
    return {name, offset, sizeof(T), fieldTypeOf<T>(), std::is_array_v<T>};
}
#define KELMORA_FIELD(Layout, member) field<decltype(Layout::member)>(#member, offsetof(Layout, member))
// The font name is a length byte and 8-bit characters, shown as a string.
constexpr Field kFontNameField{"fontName", offsetof(ItemBody, fontName), sizeof(ItemBody::fontName),
                               FieldType::FontName, false};

// F is redefined for each layout and undefined after its table.
#define F(member) KELMORA_FIELD(ItemBody, member)

// Offsets 0..115, the same in every layout.
constexpr Field kPrefixFields[] = {
    F(subState), F(kind),      F(reserved8),     F(docNumber), F(x1),       F(y1),
    F(x2),       F(y2),        F(boxLeft),       F(boxRight),  F(boxTop),   F(boxBottom),
    F(boxWidth), F(boxHeight), F(diagonal),      F(signature), F(selected), F(editing),
    F(hidden),   F(mark),      F(stackOrder),    F(fx1),       F(fy1),      F(fx2),
    F(fy2),      F(angle),     F(payloadLength),
};

// The rest of the body for any record that is neither the document header, a pattern definition
// nor a picture; pictures use it from the end of their scale field on.
constexpr Field kItemFields[] = {
    F(reserved116),    F(lineColor),      F(penWidth),       F(fontSize),       F(textColor),
    F(textAngle),      F(fontWeight),     F(italic),         F(underline),      F(strikeOut),
    F(justification),  kFontNameField,    F(charset),        F(textDirection),  F(reserved189),
    F(reserved193),    F(lineWidth),      F(outlineWidth),   F(linePattern),    F(fillColor),
    F(direction),      F(historyState),   F(stackChange),    F(sequence),       F(step),
    F(replaces),       F(sides),          F(refX1),          F(refY1),          F(refX2),
    F(refY2),          F(reserved269),    F(shapeStyle),     F(curveTension),   F(clipShape),
    F(pictureId),      F(srcX1),          F(srcY1),          F(srcX2),          F(srcY2),
    F(scaleX),         F(scaleY),         F(rotation),       F(rotationStart),  F(saturation),
    F(contrast),       F(lightness),      F(cornerRadius),   F(reserved357),    F(flipX),
    F(flipY),          F(quarterTurn),    F(insertScale),    F(pictureWidth),   F(pictureHeight),
    F(groupId),        F(reserved397),    F(extraLength1),   F(extraLength2),   F(framed),
    F(shadowElevation), F(shadowFade),     F(shadowLightness), F(surface),        F(barcodeSymbology),
    F(barcodeVariant), F(barcodeFlags),   F(barcodeEcc),     F(barcodeSize),    F(barcodeBackground),
    F(reserved430),
};
#undef F

#define F(member) KELMORA_FIELD(HeaderBody, member)
// The document header's fields, printed after the common prefix when the kind is ikDocument.
constexpr Field kHeaderFields[] = {
    F(zoom),           F(units),        F(unitScaleX),  F(unitScaleY),     F(angleUnits),   F(pageLeft),
    F(pageTop),        F(pageWidth),    F(pageHeight),  F(modified),       F(gridSpacingX), F(gridSpacingY),
    F(showGridlinesH), F(showAnchorsH), F(snapH),       F(showGridlinesV), F(showAnchorsV), F(snapV),
    F(designType),     F(pageSet0),     F(pageSet1),    F(pageValue),      F(pageCount1),   F(pageCount2),
    F(doubleHeight),   F(doubleWidth),  F(keepNumbers), F(reserved322),    F(fileVersion),  F(lightDirection),
    F(savedDpiX),      F(savedDpiY),    F(reserved344),
};
#undef F

// Used for every kind that isPatternDefKind accepts.
constexpr Field kPatternFields[] = {
    KELMORA_FIELD(PatternDefBody, segments),
    KELMORA_FIELD(PatternDefBody, segmentCount),
    KELMORA_FIELD(PatternDefBody, reserved216),
};

// Each table names every byte of its part of the body, in order, so no field can be left out.
template <std::size_t N>
constexpr bool coversInOrder(const Field (&fields)[N], std::size_t from, std::size_t to) {
    // Each field must start where the previous one ended and the last must end at to; a gap,
    // overlap or out-of-order entry makes this false and a static_assert below fails the build.
    for (const Field& f : fields) {
        if (f.offset != from)
            return false;
        from += f.size;
    }
    return from == to;
}
// These checks run at compile time, so changing a body layout without updating its table stops
// compilation.
static_assert(coversInOrder(kPrefixFields, 0, offsetof(ItemBody, reserved116)));
static_assert(coversInOrder(kItemFields, offsetof(ItemBody, reserved116), kBodySize));
static_assert(coversInOrder(kHeaderFields, offsetof(HeaderBody, zoom), kBodySize));
static_assert(coversInOrder(kPatternFields, offsetof(PatternDefBody, segments), kBodySize));

// A picture source keeps the common layout, except for the scale over offsets 116..123.
constexpr Field kPictureScaleField = KELMORA_FIELD(PictureSourceBody, scale);
#undef KELMORA_FIELD

// Width of one array element, used both to step through an array and to count its elements; bytes
// and byte blocks step by 1.
std::size_t elementSize(FieldType type) {
    switch (type) {
    case FieldType::Int32:
        return 4;
    case FieldType::Double:
        return 8;
    default:
        return 1;
    }
}

// Copies the element with memcpy, so an unaligned offset is read without casting the pointer; Byte
// elements print as unsigned numbers 0..255.
void appendFieldValue(std::string& out, const itemRec_t& item, const Field& field, std::size_t index) {
    const std::uint8_t* at = item.bytes() + field.offset + index * elementSize(field.type);
    switch (field.type) {
    case FieldType::Int32: {
        std::int32_t v;
        std::memcpy(&v, at, sizeof v);
        appendJsonNumber(out, static_cast<long long>(v));
        break;
    }
    case FieldType::Double: {
        double v;
        std::memcpy(&v, at, sizeof v);
        appendJsonNumber(out, v);
        break;
    }
    default:
        appendJsonNumber(out, static_cast<long long>(*at));
        break;
    }
}

// Writes "name":value. The type is checked before the array flag, so a ByteBlock prints as hex
// although its flag is set, and only Int32 or Double arrays reach the list branch.
void appendField(std::string& out, const itemRec_t& item, const Field& field) {
    out += '"';
    out += field.name;
    out += "\":";
    if (field.type == FieldType::FontName) {
        appendJsonString(out, fontName(item.body));
    } else if (field.type == FieldType::ByteBlock) {
        // Reserved blocks as one hex string: complete, yet it keeps a record on a readable line.
        static const char hex[] = "0123456789abcdef";
        out += '"';
        // Two lowercase hex digits per byte, high nibble first: bytes 0x0A 0xFF give "0aff".
        for (std::size_t i = 0; i < field.size; ++i) {
            const std::uint8_t byte = item.bytes()[field.offset + i];
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
        out += '"';
    } else if (field.array) {
        out += '[';
        // Element count is size over element width: a 32-byte double array gives 4 elements.
        for (std::size_t i = 0; i < field.size / elementSize(field.type); ++i) {
            if (i > 0)
                out += ',';
            appendFieldValue(out, item, field, i);
        }
        out += ']';
    } else {
        appendFieldValue(out, item, field, 0);
    }
}

// Each field gets a leading comma because the caller has already written at least one; fields
// starting before fromOffset are skipped.
template <std::size_t N>
void appendFields(std::string& out, const itemRec_t& item, const Field (&fields)[N],
                  std::size_t fromOffset = 0) {
    for (const Field& field : fields) {
        if (field.offset < fromOffset)
            continue;
        out += ',';
        appendField(out, item, field);
    }
}

// Every body starts with the common prefix; the kind then chooses the single table that reads the
// remaining bytes.
void appendBody(std::string& out, const itemRec_t& item) {
    out += "{";
    for (const Field& field : kPrefixFields) {
        // The first prefix field is recognized by its address and gets no comma.
        if (&field != kPrefixFields)
            out += ',';
        appendField(out, item, field);
    }
    const std::int32_t kind = item.body.kind;
    if (kind == ikDocument) {
        appendFields(out, item, kHeaderFields);
    } else if (isPatternDefKind(kind)) {
        appendFields(out, item, kPatternFields);
    } else if (kind == ikPicture) {
        out += ',';
        // The item table resumes at the scale's end, so item fields that begin inside the scale's
        // bytes are not printed under their names.
        appendField(out, item, kPictureScaleField);
        appendFields(out, item, kItemFields, kPictureScaleField.offset + kPictureScaleField.size);
    } else {
        appendFields(out, item, kItemFields);
    }
    out += '}';
}

void appendPoint(std::string& out, const char* name, const Point& p) {
    out += '"';
    out += name;
    out += "\":{\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) + '}';
}

// Writes one record as an object with kindName, body, text (null when the record has none), points
// with six positions and two flags each, and gridlines.
void appendRecordJson(std::string& out, const itemRec_t& item) {
    out += "{\"kindName\":\"";
    out += kindName(item.body.kind);
    out += "\",\"body\":";
    appendBody(out, item);
    out += ",\"text\":";
    if (item.text)
        appendJsonString(out, getText(item));
    else
        out += "null";
    out += ",\"points\":[";
    for (const PointNode& node : item.points) {
        // Only the first node goes without a comma, found by comparing addresses with front(); on
        // an empty list the loop body never runs, so front() is not reached.
        if (&node != &item.points.front())
            out += ',';
        out += '{';
        appendPoint(out, "vertex", node.vertex);
        out += ',';
        appendPoint(out, "vertexStart", node.vertexStart);
        out += ',';
        appendPoint(out, "handleOut", node.handleOut);
        out += ',';
        appendPoint(out, "handleIn", node.handleIn);
        out += ',';
        appendPoint(out, "handleOutStart", node.handleOutStart);
        out += ',';
        appendPoint(out, "handleInStart", node.handleInStart);
        out += ",\"flagA\":" + std::to_string(node.flagA) + ",\"flagB\":" + std::to_string(node.flagB) + '}';
    }
    out += "],\"gridlines\":[";
    bool first = true;
    // gridX and gridY go into one array, X lines first; each entry carries its own orientation,
    // and the shared first flag keeps the commas right across both lists.
    for (const GridAnchorList* list : {&item.gridX, &item.gridY}) {
        for (const GridAnchor& line : *list) {
            if (!first)
                out += ',';
            first = false;
            out += "{\"orientation\":" + std::to_string(line.orientation) +
                   ",\"position\":" + std::to_string(line.position) +
                   ",\"deleted\":" + (line.deleted ? "true" : "false") + '}';
        }
    }
    out += "]}";
}

// Builds the whole output in memory and writes it with one fwrite; each record sits on its own
// line, as {"version":N,"records":[\n{...},\n{...}\n]}.
void printJson(const ItemList& list, std::int32_t version) {
    std::string out = "{\"version\":" + std::to_string(version) + ",\"records\":[";
    for (const itemRec_t& item : list) {
        out += &item == list.first() ? "\n" : ",\n";
        appendRecordJson(out, item);
    }
    out += "\n]}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// ---------------------------------------------------------------------------------------------
// Plain listing

std::string unitsName(std::int32_t units) {
    // Codes 1 to 3 get the string table's unit names; any other value is printed as its number.
    switch (units) {
    case 1:
        return std::string(str(Str::UnitPixels));
    case 2:
        return std::string(str(Str::UnitMillimeters));
    case 3:
        return std::string(str(Str::UnitInches));
    default:
        return std::to_string(units);
    }
}

std::string pageSize(const HeaderBody& h) {
    // Both lengths are formatted by lengthText in the header's own unit.
    return lengthText(h.units, h.pageWidth) + " x " + lengthText(h.units, h.pageHeight);
}

const char* pictureFormatName(std::int32_t format) {
    // An unlisted code gives "unknown format" rather than failing.
    switch (format) {
    case pictureGif:
        return "GIF";
    case pictureBitmap:
        return "bitmap";
    case pictureIcon:
        return "icon";
    case pictureJpeg:
        return "JPEG";
    case pictureMetafile:
        return "metafile";
    case pfPng:
        return "PNG";
    case pfSvg:
        return "SVG";
    default:
        return "unknown format";
    }
}

// What a record is beyond its geometry.
std::string recordDetails(const itemRec_t& item) {
    // Kinds are tested in this order and the first match wins; a record matching none shows a text
    // excerpt, or nothing when it has no text.
    const ItemBody& b = item.body;
    char buffer[256];
    if (b.kind == ikDocument) {
        const HeaderBody& h = item.header;
        // snprintf truncates at the buffer's 256 bytes; zoom is a fraction shown as a percentage,
        // 1.5 as 150%.
        std::snprintf(buffer, sizeof buffer, "design type %d, units %s, page %s, zoom %g%%", h.designType,
                      unitsName(h.units).c_str(), pageSize(h).c_str(), h.zoom * 100);
        return buffer;
    }
    if (b.kind == ikGridlines) {
        std::snprintf(buffer, sizeof buffer, "%zu vertical, %zu horizontal", item.gridX.size(),
                      item.gridY.size());
        return buffer;
    }
    if (b.kind == ikPicture) {
        std::snprintf(buffer, sizeof buffer, "picture %d, %s, %zu bytes, ", b.pictureId,
                      pictureFormatName(b.clipShape), item.stream ? item.stream->size() : std::size_t(0));
        return std::string(buffer) + '"' +
               displayText(getText(item), std::numeric_limits<std::size_t>::max()) + '"';
    }
    if (isPatternDefKind(b.kind)) {
        // segmentCount is clamped to 0..12 before segments is indexed: 15 lists 12 values, and -2
        // gives "0 segments" with no unit.
        const std::int32_t count = std::clamp(item.pattern.segmentCount, 0, 12);
        std::string text = std::to_string(count) + " segments";
        for (std::int32_t i = 0; i < count; ++i) {
            std::snprintf(buffer, sizeof buffer, " %g", item.pattern.segments[i]);
            text += buffer;
        }
        return count > 0 ? text + " mm" : text;
    }
    if (b.kind == ikClip) {
        std::string details = "picture " + std::to_string(b.pictureId);
        // The rounded-corner note appears only for a positive radius.
        if (const double radius = cornerRadiusMm(b); radius > 0.0) {
            std::snprintf(buffer, sizeof buffer, ", rounded corners %g mm", radius);
            details += buffer;
        }
        return details;
    }
    if (b.kind == ikBarcode) {
        // Read as a text record marked by its symbology; shown by the type's name.
        const BarcodeType* type = barcodeTypeOf(b.barcodeSymbology, b.barcodeVariant);
        // An unknown symbology and variant pair gives a null type, and the symbology number is
        // shown instead.
        const std::string name = type ? type->name : "symbology " + std::to_string(b.barcodeSymbology);
        std::string details = name + " \"" + displayText(getText(item), kExcerptLength) + '"';
        // turnTenths gives tenths of a degree, printed as whole and tenth: 455 becomes "turned
        // 45.5 degrees", 900 "turned 90 degrees", and 0 adds nothing.
        if (const std::int32_t tenths = turnTenths(b.rotation); tenths != 0)
            details += " turned " + std::to_string(tenths / 10) +
                       (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " degrees";
        return details;
    }
    if (isShape(b.kind))
        return std::to_string(item.points.size()) + " points";
    if (item.text)
        return '"' + displayText(getText(item), kExcerptLength) + '"';
    return {};
}

// Prints fixed-width columns: sequence, kind name, subState, step, history state, both corner
// points and the box's left, top, width and height, then any details.
void printRecordLine(const itemRec_t& item) {
    const ItemBody& b = item.body;
    const std::string name(kindName(b.kind));
    // The header's page values lie where other records keep their numbers and history.
    const bool numbered = b.kind != ikDocument;
    // number() prints "-" for the header instead of the page values stored there.
    const auto number = [&](std::int32_t v) { return numbered ? std::to_string(v) : std::string("-"); };
    std::printf("%5s  %-14s sub %-7d step %-4s hist %s  %d,%d %d,%d  box %d,%d %dx%d",
                number(b.sequence).c_str(), name.c_str(), b.subState, number(b.step).c_str(),
                number(b.historyState).c_str(), b.x1, b.y1, b.x2, b.y2, b.boxLeft, b.boxTop, b.boxWidth,
                b.boxHeight);
    const std::string details = recordDetails(item);
    if (!details.empty())
        std::printf("  %s", details.c_str());
    std::putchar('\n');
}

void printSummary(const ItemList& list, std::int32_t version) {
    // A vector with linear search keeps the kinds in order of first appearance, which a sorted map
    // would not.
    std::vector<std::pair<std::string_view, std::size_t>> byKind; // in order of first appearance
    for (const itemRec_t& item : list) {
        const std::string_view name = kindName(item.body.kind);
        auto it = std::find_if(byKind.begin(), byKind.end(),
                               [&](const auto& entry) { return entry.first == name; });
        if (it == byKind.end())
            byKind.emplace_back(name, 1);
        else
            ++it->second;
    }
    std::string counts;
    for (const auto& [name, count] : byKind)
        counts += (counts.empty() ? "" : ", ") + std::to_string(count) + " " + std::string(name);
    if (!counts.empty())
        counts = " (" + counts + ")";
    std::printf("\nRecords: %zu%s\nFormat version: %d\n", list.size(), counts.c_str(), version);
    // A document without a header says so instead of printing design type and page.
    if (const itemRec_t* header = list.header()) {
        std::printf("Design type: %d\nPage: %s\n", header->header.designType,
                    pageSize(header->header).c_str());
    } else {
        std::printf("Document header: none\n");
    }
}

// ---------------------------------------------------------------------------------------------

struct Options {
    std::string file;
    bool json = false;
    bool force = false;
};

// Flags may appear anywhere; exactly one other argument, the file, is allowed. An empty argument,
// an unknown dash option, a second file name or no file at all makes this false.
bool parseOptions(const std::vector<std::string>& args, Options& options) {
    bool haveFile = false;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg.empty() || arg[0] == '-' || haveFile) {
            return false;
        } else {
            options.file = arg;
            haveFile = true;
        }
    }
    return haveFile;
}

void printFailure(const Options& options, const ReadResult& result) {
    fail("info", options.file, readFailure(result));
}

} // namespace

int runInfo(const std::vector<std::string>& args) {
    Options options;
    if (!parseOptions(args, options)) {
        printCommandUsage("info");
        return 2;
    }

    ItemList list{ScreenResolution{}};
    ReadCallbacks callbacks;
    // The bad-signature question is answered with --force, so such a file is accepted only when it
    // was given.
    callbacks.confirmBadSignature = [&] { return options.force; };
    // A newer format version only prints a warning here; whether reading goes on is up to
    // readDocument, whose result is checked below.
    callbacks.newerVersion = [&](std::int32_t) {
        std::fprintf(stderr, "klmr info: %s: %s %s\n", options.file.c_str(),
                     std::string(str(Str::NewerVersion1)).c_str(),
                     std::string(str(Str::NewerVersion2)).c_str());
    };
    const ReadResult result = readDocument(options.file, list, callbacks);
    if (!result.ok()) {
        printFailure(options, result);
        return 1;
    }

    if (options.json) {
        printJson(list, result.version);
    } else {
        for (const itemRec_t& item : list)
            printRecordLine(item);
        printSummary(list, result.version);
    }
    // fflush turns a failed write to stdout, such as a full disk, into exit code 1 rather than a
    // silent 0.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace kelmora::klmr
