#pragma once
// The position and size of the selection as the fine-tune panels show and take them: the box around
// the selected items (groups and turned pictures as Align sees them), in the document's unit, typed
// back with or without a unit as the page setup reads lengths ("12.5", "1/2\"", "30 mm"). Moving,
// resizing and turning are each one undo step.

#include "core/EditHooks.h"
#include "core/Geometry.h"
#include "core/ItemList.h"

#include <QString>

#include <optional>

namespace kelmora {

struct SelectionGeometry {
    bool any = false;
    Rect box;
    // The turn of the selected pictures in degrees, when every selected item is a picture and they
    // share it; the other kinds have no angle of their own here.
    std::optional<double> angleDegrees;
    bool anglesApply = false;
};
SelectionGeometry selectionGeometry(ItemList& document);

// A typed length in document pixels along one axis. Without a unit it is in the document's unit
// (1 pixels, 2 millimetres, 3 inches); "mm", "cm", "in", "\"", "pt" and "px" name another. Nothing
// for a text that is no length, or one beyond a million pixels.
std::optional<double> parseTypedLength(const QString& text, std::int32_t documentUnits,
                                       const ScreenResolution& screen, bool horizontal);
// A typed angle in degrees (an optional "°" after it).
std::optional<double> parseTypedAngle(const QString& text);
// Document pixels as the fields show them: in the document's unit with its short name ("12.5 mm",
// "0.5 in", "48 px").
QString lengthFieldText(double pixels, std::int32_t documentUnits, const ScreenResolution& screen, bool horizontal);

// The selection moves so that its box's top-left corner is `topLeft`.
bool moveSelectionTo(ItemList& document, Point topLeft, const EditHooks& hooks = {});
// The selection is scaled about its box's top-left corner to `width` x `height` pixels: the items'
// points, their boxes, and a text's font size with the height (its box follows its lines).
bool resizeSelection(ItemList& document, double width, double height, const ScreenResolution& screen,
                     const EditHooks& hooks = {});
// Turns every selected picture to `degrees` (counter-clockwise).
bool turnSelectedPictures(ItemList& document, double degrees, const EditHooks& hooks = {});

} // namespace kelmora
