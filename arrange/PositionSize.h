#pragma once
// The position and size of the selection as the fine-tune panels show and take them: the box around
// the selected items (groups and turned pictures as Align sees them), in the document's unit, typed
// back with or without a unit as the page setup reads lengths ("12.5", "1/2\"", "30 mm"). Moving,
// resizing and turning are each one undo step.

#include "core/EditHooks.h"
#include "core/Geometry.h"
#include "arrange/TypedLength.h"
#include "core/ItemList.h"

#include <optional>

namespace kelmora {

struct SelectionGeometry {
    bool any = false;
    Rect box;
    // The turn of the selected pictures and barcodes in degrees, when every selected item is one of
    // them and they share it; the other kinds have no angle of their own here.
    std::optional<double> angleDegrees;
    bool anglesApply = false;
};
SelectionGeometry selectionGeometry(ItemList& document);

// The selection moves so that its box's top-left corner is `topLeft`.
bool moveSelectionTo(ItemList& document, Point topLeft, const EditHooks& hooks = {});
// The selection is scaled about its box's top-left corner to `width` x `height` pixels: the items'
// points, their boxes, and a text's font size with the height (its box follows its lines).
bool resizeSelection(ItemList& document, double width, double height, const ScreenResolution& screen,
                     const EditHooks& hooks = {});
// Turns every selected picture and barcode to `degrees` (counter-clockwise; a barcode's turn in whole
// tenths of a degree).
bool turnSelectedItems(ItemList& document, double degrees, const EditHooks& hooks = {});

} // namespace kelmora
