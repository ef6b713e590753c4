// Dimension texts as numbers: lengths in each unit (with the inch forms people type) and the whole
// numbers of rows and columns.

#include "pagesetup/Measurement.h"
#include "pagesetup/PageSetupTypes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelmora;

namespace {

// One text, the unit it is read in, and the result parseMeasurement must return, compared whole
// with ==.
struct LengthCase {
    const char* text;
    std::int32_t unit;
    Measurement expected;
};

} // namespace

TEST(Measurement, LengthsInEachUnit) {
    // A default-built Measurement is the failed result, while {true, value} is a success.
    const Measurement fails{};
    // Whole numbers and fractions may be joined by a space or a hyphen, a comma works as the
    // decimal point, and spaces around the text are ignored. An inch mark is accepted only in
    // inches. "1e999" overflows and fails, and "1 000" fails because a space is not read as a
    // thousands separator.
    const LengthCase cases[] = {
        // Every inch form of eight and a half.
        {"8 1/2", unitInches, {true, 8.5}},
        {"8-1/2", unitInches, {true, 8.5}},
        {"8.5", unitInches, {true, 8.5}},
        {"8,5", unitInches, {true, 8.5}},
        {"8.5\"", unitInches, {true, 8.5}},
        {" 8 1/2 \" ", unitInches, {true, 8.5}},
        {"1/4", unitInches, {true, 0.25}},
        {"3 2/3", unitInches, {true, 3.0 + 2.0 / 3.0}},
        {"-1 1/2", unitInches, {true, -1.5}},
        {"-1-1/2", unitInches, {true, -1.5}},
        {"-3/4", unitInches, {true, -0.75}},
        {"11\"", unitInches, {true, 11.0}},
        {"1e1", unitInches, {true, 10.0}},
        // Fractions are for inches only.
        {"8 1/2", unitMillimeters, fails},
        {"1/4", unitPixels, fails},
        {"210", unitMillimeters, {true, 210.0}},
        {"-7,25", unitMillimeters, {true, -7.25}},
        {"350", unitPixels, {true, 350.0}},
        {"12\"", unitMillimeters, fails},
        // Empty is zero in every unit, but an inch mark alone is not a length.
        {"", unitMillimeters, {true, 0.0}},
        {"   ", unitInches, {true, 0.0}},
        {"", unitPixels, {true, 0.0}},
        {"\"", unitInches, fails},
        // Broken fractions.
        {"1/0", unitInches, fails},
        {"0/4", unitInches, fails},
        {"8 1", unitInches, fails},
        {"8 1/2/3", unitInches, fails},
        {"a 1/2", unitInches, fails},
        {"8 x/2", unitInches, fails},
        {"1/-4", unitInches, fails},
        {"8-", unitInches, fails},
        {"-", unitInches, fails},
        {"8 1/2 3", unitInches, fails},
        {"99999999999 1/2", unitInches, fails},
        {"1e999", unitInches, fails},
        {"abc", unitMillimeters, fails},
        {"1 000", unitMillimeters, fails},
    };
    // A failure prints the text and the unit's number.
    for (const LengthCase& c : cases)
        EXPECT_EQ(parseMeasurement(QString::fromUtf8(c.text), c.unit), c.expected)
            << '"' << c.text << "\" in unit " << c.unit;
}

TEST(Measurement, WholeNumbersOfRowsAndColumns) {
    // comparableWholeNumber gives int32 max for text that is no whole number, but 0 for blank
    // text. wholeNumber gives no value for either. "3.0" is refused even though its value is
    // whole, and 2147483648 is one past int32 max.
    constexpr std::int32_t notAWholeNumber = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* text;
        std::optional<std::int32_t> whole;
        std::int32_t compared;
    } cases[] = {
        {"3", 3, 3},
        {" 12 ", 12, 12},
        {"-2", -2, -2},
        {"+4", 4, 4},
        {"3.5", std::nullopt, notAWholeNumber},
        {"3.0", std::nullopt, notAWholeNumber},
        {"", std::nullopt, 0},
        {"  ", std::nullopt, 0},
        {"two", std::nullopt, notAWholeNumber},
        {"2147483648", std::nullopt, notAWholeNumber},
        {"--1", std::nullopt, notAWholeNumber},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(wholeNumber(text), c.whole) << '"' << c.text << '"';
        EXPECT_EQ(comparableWholeNumber(text), c.compared) << '"' << c.text << '"';
    }
}
