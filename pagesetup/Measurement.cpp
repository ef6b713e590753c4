/*
 * Reads typed dimension texts as numbers. parseMeasurement tries a plain decimal first and falls
 * back to mixedFraction only for inches; wholeNumber and comparableWholeNumber read signed
 * integers. Every integer part goes through unsignedInteger, which accepts ASCII digits only, so
 * each caller strips any sign itself.
 */
#include "pagesetup/Measurement.h"

#include "pagesetup/PageSetupTypes.h"
#include "settings/NumberText.h"

#include <QStringList>

#include <limits>

namespace kelmora {

namespace {

// Digits only: the parts of a mixed fraction carry no sign of their own.
std::optional<std::int32_t> unsignedInteger(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    // Digits alone do not guarantee a fit: "99999999999" passes the loop but overflows int, so
    // toInt clears ok and nothing is returned.
    if (!ok)
        return std::nullopt;
    return value;
}

// An inch text that is not a decimal number: [-]whole, [-]numerator/denominator or
// [-]whole numerator/denominator, where a "-" after the first character also separates the whole part.
Measurement mixedFraction(QString text) {
    double sign = 1.0;
    if (text.startsWith(QLatin1Char('-'))) {
        sign = -1.0;
        text.remove(0, 1);
    }
    // Once the leading sign is taken, any other "-" acts as the separator, so "8-1/2" reads like
    // "8 1/2".
    text.replace(QLatin1Char('-'), QLatin1Char(' '));
    text = text.trimmed();

    double whole = 0.0;
    if (const qsizetype space = text.indexOf(QLatin1Char(' ')); space >= 0) {
        const auto wholePart = unsignedInteger(text.left(space));
        if (!wholePart)
            return {};
        whole = *wholePart;
        text = text.mid(space + 1).trimmed();
    } else if (!text.contains(QLatin1Char('/'))) {
        return {}; // neither a number nor a fraction
    }

    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return text.isEmpty() ? Measurement{true, sign * whole} : Measurement{};
    const auto numerator = unsignedInteger(text.left(slash));
    const auto denominator = unsignedInteger(text.mid(slash + 1));
    // A zero denominator would divide by zero. A zero numerator is refused too, so "8 0/2" does
    // not read.
    if (!numerator || !denominator || *numerator == 0 || *denominator == 0)
        return {};
    // Example: "-1 1/2" gives sign -1, whole 1 and the fraction 1/2, so the value is -1.5.
    return {true, sign * (whole + double(*numerator) / double(*denominator))};
}

} // namespace

Measurement parseMeasurement(const QString& typed, std::int32_t unit) {
    QString text = typed.trimmed();
    if (text.isEmpty())
        return {true, 0.0};
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const bool inches = unit == unitInches;
    // Only one trailing mark is removed. A text that is nothing but the mark reads as invalid
    // rather than as the 0 of an empty text.
    if (inches && text.endsWith(QLatin1Char('"'))) {
        text.chop(1);
        text = text.trimmed();
        if (text.isEmpty())
            return {};
    }
    if (const auto number = decimalNumber(text))
        return {true, *number};
    return inches ? mixedFraction(text) : Measurement{};
}

std::optional<std::int32_t> wholeNumber(const QString& typed) {
    QString text = typed.trimmed();
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    bool negative = false;
    if (text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.remove(0, 1);
    }
    const auto magnitude = unsignedInteger(text);
    if (!magnitude)
        return std::nullopt;
    // A magnitude is at most the largest int32, so negating it never overflows; "-2147483648"
    // fails instead.
    return negative ? -*magnitude : *magnitude;
}

std::int32_t comparableWholeNumber(const QString& text) {
    if (text.trimmed().isEmpty())
        return 0;
    return wholeNumber(text).value_or(std::numeric_limits<std::int32_t>::max());
}

} // namespace kelmora
