#pragma once
// Lengths and angles as the position and size fields take and show them: typed with or without a
// unit, read by the page setup's own length reader. Kept apart from the editing so that the fuzz
// target builds it with nothing but the core.

#include "core/Geometry.h"

#include <QString>

#include <optional>

namespace kelmora {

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

} // namespace kelmora
