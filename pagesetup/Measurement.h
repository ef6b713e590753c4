#pragma once
// Dimension texts as numbers. A length is read in the setup's unit (inches also as mixed fractions
// such as 8 1/2); rows and columns are whole numbers. A text that does not read is never an error:
// the caller keeps the number it had.

#include <QString>

#include <cstdint>
#include <optional>

namespace kelmora {

struct Measurement {
    bool ok = false;
    double value = 0.0;
    friend bool operator==(const Measurement&, const Measurement&) = default;
};

// A length typed in `unit` (1 pixels, 2 millimetres, 3 inches). An empty text is 0; "," counts as the
// decimal point whatever the locale. Inches also take one trailing inch mark and mixed fractions:
// 8 1/2, 8-1/2, 1/4, -1 1/2.
Measurement parseMeasurement(const QString& text, std::int32_t unit);

// A whole decimal number (optional sign, surrounding blanks ignored), or nothing.
std::optional<std::int32_t> wholeNumber(const QString& text);

// Whole numbers as the preset comparisons read them: an empty text is 0, a text that is not a whole
// number 2147483647 (so it matches no preset).
std::int32_t comparableWholeNumber(const QString& text);

} // namespace kelmora
