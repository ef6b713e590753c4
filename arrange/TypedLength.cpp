/*
 * Turns what is typed into the position and size fields into document pixels, and turns pixels
 * back into field text. A trailing unit, if there is one, sets the unit and a scale factor. The
 * page setup's measurement reader then reads the number, and the screen's scale per unit for the
 * chosen axis turns it into pixels. Angles are read as plain decimals.
 */
#include "arrange/TypedLength.h"

#include "pagesetup/Measurement.h"
#include "settings/NumberText.h"

#include <cmath>
#include <cstring>

namespace kelmora {

namespace {

constexpr double kLargestLength = 1e6; // pixels: far beyond any page, well inside the coordinates

// The screen's scale can differ between x and y, so the axis picks its component.
double pixelsPerUnit(std::int32_t units, const ScreenResolution& screen, bool horizontal) {
    const PointF scale = unitScale(units, screen);
    return horizontal ? scale.x : scale.y;
}

} // namespace

std::optional<double> parseTypedLength(const QString& typed, std::int32_t documentUnits,
                                       const ScreenResolution& screen, bool horizontal) {
    QString text = typed.trimmed().toLower();
    std::int32_t units = documentUnits;
    double factor = 1.0;
    struct Suffix {
        const char* text;
        std::int32_t units;
        double factor;
        bool keep; // the inch mark stays: the inch reader takes it with a fraction
    };
    // The first suffix the text ends with sets the unit (1 pixels, 2 millimetres, 3 inches) and a
    // factor. "cm" counts as millimetres times 10 and "pt" as inches over 72, so "36pt" reads as
    // 36 × 1/72 = 0.5 inch.
    constexpr Suffix suffixes[] = {{"mm", 2, 1.0, false}, {"cm", 2, 10.0, false},   {"inches", 3, 1.0, false},
                                   {"inch", 3, 1.0, false}, {"in", 3, 1.0, false}, {"\"", 3, 1.0, true},
                                   {"pt", 3, 1.0 / 72.0, false}, {"px", 1, 1.0, false}};
    for (const Suffix& s : suffixes) {
        if (!text.endsWith(QLatin1String(s.text)))
            continue;
        if (!s.keep)
            text.chop(qsizetype(std::strlen(s.text)));
        units = s.units;
        factor = s.factor;
        break;
    }
    // Trimmed again so that a space between the number and the unit, as in "12 mm", never reaches
    // the reader.
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt; // an empty field is not a length here
    const Measurement measured = parseMeasurement(text, units);
    if (!measured.ok || !std::isfinite(measured.value))
        return std::nullopt;
    // For example, "2 cm" is read as 2 in millimetres, then multiplied by 10 and by the screen's
    // pixels per millimetre.
    const double pixels = measured.value * factor * pixelsPerUnit(units, screen, horizontal);
    // A pixel of slack: the largest length, shown in inches or millimetres and rounded there, must
    // read back.
    if (!std::isfinite(pixels) || std::abs(pixels) > kLargestLength + 1.0)
        return std::nullopt;
    return pixels;
}

// A comma is taken as the decimal point, so "12,5°" reads as 12.5. A value that is not finite or
// lies beyond a million degrees gives nothing.
std::optional<double> parseTypedAngle(const QString& typed) {
    QString text = typed.trimmed();
    if (text.endsWith(QChar(0x00B0)))
        text.chop(1);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<double> degrees = decimalNumber(text.trimmed());
    if (!degrees || !std::isfinite(*degrees) || std::abs(*degrees) > 1e6)
        return std::nullopt;
    return degrees;
}

// Any unit other than 2 or 3 is shown in pixels. Pixels get no decimals, millimetres one and
// inches three before trimmedDecimal formats the value.
QString lengthFieldText(double pixels, std::int32_t documentUnits, const ScreenResolution& screen, bool horizontal) {
    const std::int32_t units = documentUnits == 2 || documentUnits == 3 ? documentUnits : 1;
    const double value = pixels / pixelsPerUnit(units, screen, horizontal);
    const int decimals = units == 1 ? 0 : units == 2 ? 1 : 3;
    return trimmedDecimal(value, decimals) + (units == 1 ? QStringLiteral(" px") : units == 2 ? QStringLiteral(" mm") : QStringLiteral(" in"));
}

} // namespace kelmora
