/*
 * Drives the Quick select list. presetList supplies the entries for a unit and design type, and
 * buildQuickSelectList takes their labels. applyQuickSelect writes one entry into the record of
 * the unit in use. matchingPreset compares that record with every entry in the way the list's
 * matching mode chooses, and recognizePreset stores the result in the record's quickSelect.
 */
#include "pagesetup/QuickSelect.h"

#include "pagesetup/Measurement.h"
#include "pagesetup/PresetTables.h"

#include <utility>

namespace kelmora {

namespace {

// The record an entry writes, starting from empty texts and no folds.
miry_t entryRecord(const PresetEntry& entry) {
    // Texts the entry leaves nullopt stay empty here, and Keep gives no folds. applyQuickSelect
    // differs: there both leave the current values alone.
    miry_t record;
    for (int n = 1; n <= kDimensionTextCount; ++n)
        if (entry.texts[n - 1])
            record.text(n) = *entry.texts[n - 1];
    record.rowFold = entry.fold == PresetFold::Row ? 1 : 0;
    record.columnFold = entry.fold == PresetFold::Column ? 1 : 0;
    return record;
}

// Pixel sizes and millimetre sheets are read as whole numbers; anything else counts as 0.
std::int32_t wholeOrZero(const QString& text) {
    // An unreadable text counts as 0, so two unreadable texts compare equal.
    return wholeNumber(text).value_or(0);
}

bool pictureSizeMatches(const PresetEntry& entry, std::int32_t orientation, const miry_t& record) {
    const std::int32_t width = wholeOrZero(record.paperWidth);
    const std::int32_t height = wholeOrZero(record.paperHeight);
    // Dereferences both paper texts, so every PictureSizes entry must set its paper width and
    // height.
    const std::int32_t entryWidth = wholeOrZero(*entry.texts[textPaperWidth - 1]);
    const std::int32_t entryHeight = wholeOrZero(*entry.texts[textPaperHeight - 1]);
    // For example, an entry of 1080 x 1920 that follows the orientation matches a Landscape record
    // of 1920 x 1080.
    if (entry.followsOrientation && orientation == orientationLandscape)
        return height == entryWidth && width == entryHeight;
    return width == entryWidth && height == entryHeight;
}

// Two lengths of the same unit, equal as the presets compare them.
bool sameLength(const QString& typed, const QString& preset, std::int32_t unit) {
    // Units other than inches compare as whole numbers. Inches are parsed and must be exactly
    // equal.
    if (unit != unitInches)
        return comparableWholeNumber(typed) == comparableWholeNumber(preset);
    const Measurement a = parseMeasurement(typed, unit);
    const Measurement b = parseMeasurement(preset, unit);
    return a.ok && b.ok && a.value == b.value;
}

bool sheetMatches(const PresetEntry& entry, std::int32_t unit, const miry_t& record) {
    const QString& entryWidth = *entry.texts[textPaperWidth - 1];
    const QString& entryHeight = *entry.texts[textPaperHeight - 1];
    if (unit == unitInches) {
        const auto same = [](const QString& a, const QString& b) { return sameLength(a, b, unitInches); };
        // Either way round: a 210 x 297 entry also matches a record of 297 x 210.
        return (same(record.paperWidth, entryWidth) && same(record.paperHeight, entryHeight)) ||
               (same(record.paperWidth, entryHeight) && same(record.paperHeight, entryWidth));
    }
    const std::int32_t width = wholeOrZero(record.paperWidth);
    const std::int32_t height = wholeOrZero(record.paperHeight);
    const std::int32_t a = wholeOrZero(entryWidth);
    const std::int32_t b = wholeOrZero(entryHeight);
    return (width == a && height == b) || (width == b && height == a);
}

// Every dimension that places the cards, except the right and bottom margins (and, for brochures, the
// gaps).
bool cardFieldsMatch(const miry_t& record, const miry_t& expected, const PresetList& list) {
    for (const int n :
         {textPaperWidth, textPaperHeight, textCardWidth, textCardHeight, textLeftMargin, textTopMargin})
        if (!sameLength(record.text(n), expected.text(n), list.unit))
            return false;
    if (list.compareGaps)
        for (const int n : {textRowGap, textColumnGap})
            if (!sameLength(record.text(n), expected.text(n), list.unit))
                return false;
    for (const int n : {textRows, textColumns})
        if (comparableWholeNumber(record.text(n)) != comparableWholeNumber(expected.text(n)))
            return false;
    return (record.rowFold != 0) == (expected.rowFold != 0) &&
           (record.columnFold != 0) == (expected.columnFold != 0);
}

bool cardSheetMatches(const PresetEntry& entry, std::int32_t orientation, const miry_t& record,
                      const PresetList& list) {
    miry_t expected = entryRecord(entry);
    // The same orientation is compared directly. A different one matches only when the list allows
    // both orientations, after the entry's paired dimensions are swapped.
    if (orientation == entry.orientation)
        return cardFieldsMatch(record, expected, list);
    if (!list.bothOrientations)
        return false;
    swapDimensionPairs(expected);
    return cardFieldsMatch(record, expected, list);
}

bool entryMatches(const PresetList& list, const PresetEntry& entry, std::int32_t orientation,
                  const miry_t& record) {
    switch (list.matching) {
    case PresetMatching::PictureSizes:
        return pictureSizeMatches(entry, orientation, record);
    case PresetMatching::Sheets:
        return sheetMatches(entry, list.unit, record);
    case PresetMatching::Cards:
        return cardSheetMatches(entry, orientation, record, list);
    }
    return false;
}

} // namespace

QuickSelectList buildQuickSelectList(std::int32_t unit, DesignType type, std::int32_t storedIndex) {
    QuickSelectList result;
    for (const PresetEntry& entry : presetList(unit, type).entries)
        result.labels.append(entry.label);
    // A stored index outside the list leaves selected at its default.
    if (storedIndex >= 0 && storedIndex < result.labels.size())
        result.selected = storedIndex;
    return result;
}

bool applyQuickSelect(pageset_t& setup, DesignType type, int index) {
    // An unknown unit changes nothing and returns false.
    if (!isMeasuringUnit(setup.MeasuringUnit))
        return false;
    const PresetList list = presetList(setup.MeasuringUnit, type);
    if (index < 0 || std::size_t(index) >= list.entries.size())
        return false;
    const PresetEntry& entry = list.entries[std::size_t(index)];
    // Orientation is set before the texts so that the photo-size swap below sees the new
    // orientation.
    if (entry.orientation != 0)
        setup.Orientation = entry.orientation;

    miry_t& record = setup.unitRecord(setup.MeasuringUnit);
    record.quickSelect = index;
    // Only the texts the entry sets are overwritten. An empty text clears its dimension.
    for (int n = 1; n <= kDimensionTextCount; ++n)
        if (entry.texts[n - 1])
            record.text(n) = *entry.texts[n - 1];
    // Portrait-order photo sizes are turned round when the setup is in Landscape.
    if (entry.followsOrientation && setup.Orientation == orientationLandscape)
        std::swap(record.paperWidth, record.paperHeight);
    // Keep leaves both fold flags as they are. Row and Column each set one flag and clear the
    // other.
    if (entry.fold != PresetFold::Keep) {
        record.rowFold = entry.fold == PresetFold::Row ? 1 : 0;
        record.columnFold = entry.fold == PresetFold::Column ? 1 : 0;
    }
    return true;
}

int matchingPreset(const pageset_t& setup, DesignType type) {
    if (!isMeasuringUnit(setup.MeasuringUnit))
        return -1;
    const PresetList list = presetList(setup.MeasuringUnit, type);
    const miry_t& record = setup.unitRecord(setup.MeasuringUnit);
    int match = -1;
    // The loop does not stop at the first match, so when several entries match, the last one wins.
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (entryMatches(list, list.entries[i], setup.Orientation, record))
            match = int(i);
    return match;
}

int recognizePreset(pageset_t& setup, DesignType type) {
    const int match = matchingPreset(setup, type);
    // The result is stored even when it is -1, so a setup that no longer matches any entry loses
    // its old selection.
    if (isMeasuringUnit(setup.MeasuringUnit))
        setup.unitRecord(setup.MeasuringUnit).quickSelect = match;
    return match;
}

} // namespace kelmora
