/*
 * Reads and writes the numbers that the settings keep as text. decimalNumber is the strict
 * scanner. parseNumber and parseDimension first normalise typed text (comma to point, spaces, inch
 * mark) and hand the pieces to it. formatNumber and trimmedDecimal write numbers back, either
 * grouped with a given separator or with a plain point.
 */
#include "settings/NumberText.h"

#include <algorithm>

#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>

namespace kelmora {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Thousands separators that locales use besides the plain blank.
bool isSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

} // namespace

std::optional<double> decimalNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i, ++digits;
    }
    // Digits before and after the point are counted together, so ".5" and "5." pass, while "." or
    // "-" alone is rejected before any exponent is looked at.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        qsizetype exponentDigits = 0;
        while (i < n && isDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over, such as a blank or a second point, rejects the whole text.
    if (i != n)
        return std::nullopt;

    // The scan has allowed only ASCII, so the Latin-1 conversion is exact. std::from_chars does
    // not accept a leading "+", so it is removed.
    std::string latin = text.toLatin1().toStdString();
    if (!latin.empty() && latin.front() == '+')
        latin.erase(0, 1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(latin.data(), latin.data() + latin.size(), value);
    // An exponent out of range, such as "1e999", makes from_chars report an error, so overflow
    // gives nullopt rather than infinity.
    if (error != std::errc() || end != latin.data() + latin.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double parseNumber(const QString& text) {
    QString cleaned = text.trimmed();
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    // Spaces are removed after the comma swap, so "1 234,5" becomes "1234.5" and reads as 1234.5.
    cleaned.removeIf(isSpace);
    if (cleaned.isEmpty())
        return 0.0;
    return decimalNumber(cleaned).value_or(0.0);
}

Dimension parseDimension(const QString& text) {
    QString cleaned = text.trimmed();
    if (cleaned.isEmpty())
        return {};
    if (cleaned.endsWith(QLatin1Char('"')))
        cleaned.chop(1);
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype slash = cleaned.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        const auto value = decimalNumber(QStringView(cleaned).trimmed());
        return value ? Dimension{true, *value} : Dimension{};
    }
    const auto numerator = decimalNumber(QStringView(cleaned).left(slash).trimmed());
    const auto denominator = decimalNumber(QStringView(cleaned).mid(slash + 1).trimmed());
    if (!numerator || !denominator)
        return {};
    // A zero on either side gives 0.0 instead of dividing, so "3/0" is ok with value 0.0 rather
    // than infinity, while "1/2" gives 0.5.
    if (*numerator != 0.0 && *denominator != 0.0)
        return {true, *numerator / *denominator};
    return {true, 0.0};
}

QChar systemDecimalSeparator() {
    const QString separator = QLocale::system().decimalPoint();
    return separator == QStringLiteral(",") ? QLatin1Char(',') : QLatin1Char('.');
}

QString formatNumber(double value, QChar decimalSeparator) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char buffer[400];
    // With fixed format and no precision, to_chars writes the shortest digits that read back
    // exactly. 400 characters hold the widest finite double, whose integer part has 309 digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const QString plain = QString::fromLatin1(buffer, result.ptr - buffer);

    const qsizetype signLength = plain.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype point = plain.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = plain.size();
    QString text = plain.left(signLength);
    const QString whole = plain.mid(signLength, point - signLength);
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A blank goes before each digit that starts a group of three counted from the right. For
        // "1234", i=1 leaves 3 digits, so the text becomes "1 234".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += QLatin1Char(' ');
        text += whole[i];
    }
    if (point < plain.size())
        text += decimalSeparator + plain.mid(point + 1);
    return text;
}

QString trimmedDecimal(double value, int decimals) {
    QString text = QString::number(value, 'f', std::max(0, decimals));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Small negatives such as -0.001 at 2 decimals become "-0.00", which the trimming reduces to
    // "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace kelmora
