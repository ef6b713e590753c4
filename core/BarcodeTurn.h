#pragma once
// A barcode's turn. In memory it is `rotation`, as a picture's: radians, counter-clockwise on the
// screen, about the centre of the box x1, y1 - x2, y2, and always a whole number of tenths of a
// degree. A file keeps it in the text record's `textAngle` (tenths of a degree), where a reader that
// knows no barcodes turns the text of the barcode's data with it. A turned barcode's box fields
// (boxLeft ... boxBottom) are the bounds of its turned box, so that repaints, Align and area
// selection see where it lies.

#include "core/Geometry.h"
#include "core/ItemBody.h"

#include <array>
#include <cstdint>

namespace kelmora {

constexpr std::int32_t kFullTurnTenths = 3600;

// The turn in tenths of a degree, 0 to 3599 (0 for a turn that is no number).
std::int32_t turnTenths(double radians);
double radiansOfTenths(std::int64_t tenths);

// The turn a barcode takes when it is turned to `radians`: whole tenths of a degree, and within a
// degree of a quarter turn that quarter turn, where every bar stays on whole pixels.
double barcodeTurn(double radians);

// 0 to 3 quarter turns counter-clockwise, or -1 for any other turn.
int quarterTurns(double radians);

// The corners of the turned box: those that were top-left, top-right, bottom-right and bottom-left.
std::array<PointF, 4> barcodeCorners(const ItemBody& body);

// Whether `at` lies in the turned box (edges included).
bool barcodeHolds(const ItemBody& body, Point at);

// The box fields of a turned barcode: the bounds of its corners.
void setTurnedBarcodeBox(ItemBody& body);

// A marked text record as read from a file takes its turn from `textAngle`; as written, the turn
// goes back into `textAngle` and the picture fields stay 0.
void takeBarcodeTurnFromFile(ItemBody& body);
void putBarcodeTurnIntoFile(ItemBody& body);

} // namespace kelmora
