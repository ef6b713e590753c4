#pragma once
// Kind codes and sub-states of document records, and the kind sets used throughout.

#include <cstdint>
#include <string_view>

namespace kelmora {

// Kind codes (body offset 4). A pattern definition carries its own negative id as its kind.
constexpr std::int32_t ikText = 1000100;
constexpr std::int32_t ikLine = 1000200;
constexpr std::int32_t ikTriangle = 1000300;
constexpr std::int32_t ikSquare = 1000400;
constexpr std::int32_t ikRectangle = 1000500;
constexpr std::int32_t ikCircle = 1000600;
constexpr std::int32_t ikEllipse = 1000700;
constexpr std::int32_t ikPolygon = 1000800;
constexpr std::int32_t ikStar = 1000900;
constexpr std::int32_t ikPie = 1001000;
constexpr std::int32_t ikArc = 1001100;
constexpr std::int32_t ikSpline = 1001200;
constexpr std::int32_t ikCurve = 1001400;
constexpr std::int32_t ikShapeLast = 1002000;
constexpr std::int32_t ikClipFrame = 1003000;
constexpr std::int32_t ikClipFrameRound = 1003001;
constexpr std::int32_t ikClipCache = 1003100;
constexpr std::int32_t ikClip = 1004000;
constexpr std::int32_t ikGroup = 1005000;
// A barcode exists only in memory under this code: files keep it as a marked text record
// (`ItemBody::barcodeSymbology`), see core/DocumentFile.
constexpr std::int32_t ikBarcode = 1006000;
constexpr std::int32_t ikDocument = 2000000;
constexpr std::int32_t ikDiscarded = 3000000;
constexpr std::int32_t ikGridlines = 4000000;
constexpr std::int32_t ikPicture = 5000000;

// Sub-states (body offset 0): only ordinary items take part in selection, stacking and history.
constexpr std::int32_t subItem = 0;
constexpr std::int32_t subPatternDef = 3;
constexpr std::int32_t subPicture = 6;
constexpr std::int32_t subDocument = 2000000;

// Picture format codes of a picture source.
constexpr std::int32_t pictureGif = 1;
constexpr std::int32_t pictureBitmap = 2;
constexpr std::int32_t pictureIcon = 3;
constexpr std::int32_t pictureJpeg = 4;
constexpr std::int32_t pictureMetafile = 5;

// Barcode flags (`ItemBody::barcodeFlags`).
constexpr std::uint8_t barcodeHideText = 1;   // no human-readable text under the bars
constexpr std::uint8_t barcodeQuietZones = 2; // the symbology's quiet zones inside the item's box

// Clip shapes.
constexpr std::int32_t clipWhole = 0;
constexpr std::int32_t clipRectangular = 1;
constexpr std::int32_t clipRound = 2;
// The largest corner radius a rectangular clip keeps, in hundredths of a millimetre (a metre): a
// damaged document asks for no more.
constexpr std::int32_t kMostCornerRadius = 100000;

constexpr bool isShape(std::int32_t kind) {
    return kind >= ikTriangle && kind <= ikShapeLast;
}
constexpr bool isDrawable(std::int32_t kind) {
    return kind == ikText || kind == ikLine || isShape(kind) || kind == ikClip || kind == ikBarcode;
}
constexpr bool isCopyable(std::int32_t kind) {
    return isDrawable(kind) || kind == ikGroup;
}
constexpr bool isPatternDefKind(std::int32_t kind) {
    return kind < 0;
}

// A short English name of a kind for tools and diagnostics ("text", "circle", "pattern", ...);
// an unknown code gives "unknown".
std::string_view kindName(std::int32_t kind);

} // namespace kelmora
