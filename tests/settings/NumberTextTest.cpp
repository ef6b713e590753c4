// Numbers typed by the user and numbers written into the settings as text.

#include "settings/NumberText.h"

#include <gtest/gtest.h>

using namespace kelmora;

// parseNumber reads the whole text or gives 0, so "12px" and "1.2.3" give 0 just as "abc" and
// blanks do. A result of 0 cannot tell a zero from a failure.
TEST(ParseNumber, TakesCommasAsPointsAndDropsBlanks) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1 234,5", 1234.5}, // space between thousands, comma as decimal separator
        {"  2.5  ", 2.5},    {"-3", -3.0}, {"1e3", 1000.0}, {"", 0.0},
        {"   ", 0.0},        {"abc", 0.0}, {"1.2.3", 0.0},  {"12px", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(parseNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// parseDimension reports failure through ok instead. "3/0" is accepted as 0, while a lone inch
// mark, "/2" and "1/x" are refused.
TEST(ParseDimension, NumbersFractionsAndInchMarks) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"8 1/2", false, 0.0}, // mixed fractions are the page setup's business, not ours
        {"1/2", true, 0.5},    {"3/0", true, 0.0},   {"0/5", true, 0.0},    {"11\"", true, 11.0},
        {"0,25", true, 0.25},  {" -2 ", true, -2.0}, {"1 / 4", true, 0.25}, {"", false, 0.0},
        {"  ", false, 0.0},    {"\"", false, 0.0},   {"abc", false, 0.0},   {"1/x", false, 0.0},
        {"/2", false, 0.0},
    };
    for (const auto& c : cases) {
        const Dimension d = parseDimension(QString::fromUtf8(c.text));
        EXPECT_EQ(d.ok, c.ok) << c.text;
        // The value is checked only when parsing succeeded.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(d.value, c.value) << c.text;
        }
    }
}

TEST(FormatNumber, WritesThousandsAndTheSeparatorAndReadsBackExactly) {
    EXPECT_EQ(formatNumber(1234.5, QLatin1Char(',')), QStringLiteral("1 234,5"));
    EXPECT_EQ(formatNumber(-1234567.25, QLatin1Char('.')), QStringLiteral("-1 234 567.25"));
    EXPECT_EQ(formatNumber(0.25, QLatin1Char(',')), QStringLiteral("0,25"));
    EXPECT_EQ(formatNumber(-1.0, QLatin1Char('.')), QStringLiteral("-1"));
    // Both separators must round-trip exactly, so formatNumber writes enough digits for 0.1 + 0.2
    // and 1e-9, and groups 5e15 in a way parseNumber reads back.
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')})
        for (const double value : {0.1 + 0.2, 1e-9, 123456789.125, -0.27614237, 5e15})
            EXPECT_EQ(parseNumber(formatNumber(value, separator)), value) << value;
}
