#pragma once
// Print alignment: a printer seldom puts the page exactly where it should, and on a sheet of labels a
// millimetre shows. The user prints the test sheet (every card's outline, a centre cross, a millimetre
// ruler along each edge of the paper), lays it on a sheet of labels against the light, measures how far
// the outlines must move and enters that. The offset is kept per printer name; printing and the
// printer's PDF move the page by it, export and the vector PDF never do.

#include "core/ItemList.h"

#include <QString>

class QPainter;

namespace kelmora {

class RegistryStore;

// How far the page moves on the paper: to the right and down, in millimetres (negative: left, up).
struct PrintOffset {
    double rightMm = 0.0;
    double downMm = 0.0;
    bool isZero() const { return rightMm == 0.0 && downMm == 0.0; }
    friend bool operator==(const PrintOffset&, const PrintOffset&) = default;
};

// No printer is this far off; a larger value is a typing slip and is refused.
constexpr double kLargestPrintOffsetMm = 50.0;

// Whether a distance in millimetres is a usable offset: finite and at most kLargestPrintOffsetMm.
bool isUsableOffset(double mm);

// The key under which the offsets are kept, one value per printer name.
QString printAlignmentKey();

// The offset kept for `printerName`; none kept (or a damaged value) is no offset.
PrintOffset printOffset(const RegistryStore& store, const QString& printerName);
// Keeps `offset` for `printerName` (no offset removes the value). False when the store refused it or
// a value lies beyond kLargestPrintOffsetMm.
bool setPrintOffset(RegistryStore& store, const QString& printerName, PrintOffset offset);

// An offset in the document's unit (1 pixels, 2 millimetres, 3 inches) and back. Pixel pages count
// the screen's pixels of the document.
double offsetInUnit(double mm, const ItemList& document, bool horizontal);
double offsetFromUnit(double value, const ItemList& document, bool horizontal);

// The words printed under the test sheet's cross: how far it was moved.
QString alignmentSheetCaption(PrintOffset offset);

// Draws the test sheet of `document`'s page setup on `painter`, whose origin is the paper's top-left
// corner and whose unit is one device pixel at `dpiX` × `dpiY`: the outline of every card (or of the
// page, for designs of the whole sheet), a cross at the centre of the paper and of each card, a
// millimetre ruler along each edge counting from the paper's edges, and `caption` under the cross.
void paintAlignmentSheet(QPainter& painter, const ItemList& document, double dpiX, double dpiY,
                         const QString& caption);

} // namespace kelmora
