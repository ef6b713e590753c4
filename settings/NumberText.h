#pragma once
// Numbers as the settings keep them in text: what the user typed (dimensions such as 8.5, 1/2 or 11")
// and fractions written with the system's decimal separator.

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace kelmora {

// A plain decimal number with "." as the decimal point: optional sign, digits with an optional
// fraction, optional exponent. Nothing else, not even blanks.
std::optional<double> decimalNumber(QStringView text);

// Trims, takes every "," as ".", deletes every space; empty gives 0.0, and so does a text that is not a
// number.
double parseNumber(const QString& text);

struct Dimension {
    bool ok = false;
    double value = 0.0;
};
// A typed length: trimmed, one trailing inch mark dropped, "," taken as "."; either a number or a
// fraction "a/b" (0.0 when either part is 0). Empty or unreadable texts are not ok.
Dimension parseDimension(const QString& text);

// The system's decimal separator, "," or "."; any other separator would not read back, so it falls
// back to ".".
QChar systemDecimalSeparator();

// The shortest text that reads back as exactly `value`, with `decimalSeparator` and a space between
// groups of thousands ("1 234,5"). Non-finite values are written as 0.
QString formatNumber(double value, QChar decimalSeparator);

// `value` with at most `decimals` decimals and "." as the point, the trailing zeros and a bare point
// dropped ("1.5", not "1.50"; "2", not "2.000"), and never "-0".
QString trimmedDecimal(double value, int decimals);

} // namespace kelmora
