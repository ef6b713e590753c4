/*
 * Reads, checks and writes the user's twelve-entry lists of weights, patterns, line angles, text
 * angles, font sizes and shadows, plus the extra colours, in the registry store. Each loader reads
 * an entry's lettered values under its list's key and copies the current entry into a candidate.
 * It runs the same parse function the Customize pages use and, only when that succeeds, marks the
 * candidate present and stores it, so a missing or bad entry keeps what setCustomListDefaults put
 * there. Each saver first deletes every lettered value of its key, then writes back only present
 * entries (every shadow). Weights and patterns store typed texts and a unit, and are converted
 * again with each start's pixel scale.
 */
#include "settings/CustomLists.h"

#include "core/Geometry.h"
#include "settings/NumberText.h"
#include "settings/QtText.h"

#include <cmath>

namespace kelmora {

namespace {

QString defaultName(Str word, int entry) {
    return uiText(word) + QLatin1Char(' ') + entryLetter(entry);
}

// Store value names are a prefix and the entry letter, e.g. "units" and entry 2 give "unitsB".
QString valueName(const char* prefix, int entry) {
    return QLatin1String(prefix) + entryLetter(entry);
}

// Entry 1, length 12 is "valueA12": the letter, then the 1-based length number.
QString patternTextName(int entry, int n) {
    return valueName("value", entry) + QString::number(n);
}

struct Length {
    double mm = 0.0;
    std::int32_t px = 0;
};

// A typed length (its absolute value) in millimetres and screen pixels. Pixels are whole, at least one
// (a hairline of 0.1 mm is still seen), and a length typed in pixels keeps exactly that many. Nothing
// for a length above kMaxCustomLengthMm.
std::optional<Length> convertLength(double typed, std::int32_t unit, double pxPerMmX) {
    // Only the magnitude counts, so a negative typed length is taken as positive; a zero magnitude
    // fails the check further down.
    const double v = std::fabs(typed);
    Length length;
    switch (unit) {
    // Pixels are checked against the limit's pixel width plus one, then rounded, and millimetres
    // come back from the rounded count; e.g. at 3.78 px/mm, 3.4 px rounds to 3 px, about 0.79 mm.
    case 1:
        if (v > kMaxCustomLengthMm * pxPerMmX + 1)
            return std::nullopt;
        length.px = roundHalfEven(v);
        length.mm = length.px / pxPerMmX;
        break;
    case 2:
    // The negated test also refuses NaN, since every comparison with NaN is false; e.g. 0.5 in is
    // 12.7 mm, 48.006 px at 3.78 px/mm, so 48 px.
    case 3: {
        length.mm = unit == 3 ? v * kMmPerInch : v;
        if (!(length.mm <= kMaxCustomLengthMm))
            return std::nullopt;
        length.px = roundHalfEven(length.mm * pxPerMmX);
        break;
    }
    default:
        return std::nullopt;
    }
    // Catches a pixel length whose rounded count converts past the limit, e.g. 379 px at 3.78
    // px/mm is about 100.26 mm, and a zero or NaN magnitude.
    if (length.mm > kMaxCustomLengthMm || !(v > 0))
        return std::nullopt;
    // E.g. 0.1 mm at 3.78 px/mm is 0.378 px, which rounds to 0: the width becomes 1 px while the
    // millimetres stay 0.1.
    if (length.px < 1) {
        // Thinner than a pixel: drawn one pixel wide; typed in pixels, that pixel is the length.
        length.px = 1;
        if (unit == 1)
            length.mm = 1 / pxPerMmX;
    }
    return length;
}

// An inch mark anywhere in a typed length says the length is in inches; the marks go.
void takeInchMarks(QString& text, std::int32_t& unit) {
    if (text.contains(QLatin1Char('"'))) {
        text.remove(QLatin1Char('"'));
        unit = 3;
    }
}

// True only for one optional sign followed by one or more ASCII digits: "+12" passes; "+", "",
// "1.5" and "1 2" fail.
bool isWholeNumber(const QString& text) {
    qsizetype i = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

bool filled(const QString& text) {
    return !text.trimmed().isEmpty();
}

// An entry is taken only when name, value text and unit all exist, the texts are not blank and the
// unit is 1 to 3; starting from the current entry gives entryName its fallback name.
void loadWeights(custThickness_t& weights, const RegistryStore& store, double pxPerMmX) {
    const QString key = registryKey(kCustomWidthsKey);
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        const auto name = store.readString(key, valueName("name", entry));
        const auto value = store.readString(key, valueName("value", entry));
        const auto unit = store.readInteger(key, valueName("units", entry));
        if (!name || !value || !unit || !filled(*name) || !filled(*value) || *unit < 1 || *unit > 3)
            continue;
        custThicknessRec_t candidate = weights[entry - 1];
        candidate.name = entryName(*name, candidate.name);
        candidate.valueText = *value;
        candidate.unit = *unit;
        // A failed parse drops the candidate, so the entry keeps its defaults and stays not
        // present.
        if (!parseWeight(candidate, pxPerMmX))
            continue;
        candidate.present = 1;
        weights[entry - 1] = candidate;
    }
}

// Length texts are read in order until the first missing one, and any missing text skips the whole
// entry; the name and first length must not be blank and the unit must be 1 to 3.
void loadPatterns(custPattern_t& patterns, const RegistryStore& store, double pxPerMmX) {
    const QString key = registryKey(kCustomPatternsKey);
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        const auto name = store.readString(key, valueName("name", entry));
        const auto unit = store.readInteger(key, valueName("units", entry));
        if (!name || !unit)
            continue;
        custPatternRec_t candidate = patterns[entry - 1];
        bool everyTextRead = true;
        for (int n = 1; n <= kPatternLengthCount && everyTextRead; ++n) {
            const auto text = store.readString(key, patternTextName(entry, n));
            everyTextRead = text.has_value();
            if (text)
                candidate.texts[n - 1] = *text;
        }
        if (!everyTextRead || !filled(*name) || !filled(candidate.texts[0]) || *unit < 1 || *unit > 3)
            continue;
        candidate.name = entryName(*name, candidate.name);
        candidate.unit = *unit;
        if (!parsePattern(candidate, pxPerMmX))
            continue;
        candidate.present = 1;
        patterns[entry - 1] = candidate;
    }
}

// The unit must be 1 or 2, for font sizes too, though parseAngleOrSize does not use a font size's
// unit.
void loadDirections(custDirection_t& list, const QString& subKey, DirectionKind kind, const RegistryStore& store) {
    const QString key = registryKey(subKey);
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        const auto name = store.readString(key, valueName("name", entry));
        const auto value = store.readString(key, valueName("value", entry));
        const auto unit = store.readInteger(key, valueName("units", entry));
        if (!name || !value || !unit || !filled(*name) || !filled(*value) || *unit < 1 || *unit > 2)
            continue;
        custDirectionRec_t candidate = list[entry - 1];
        candidate.name = entryName(*name, candidate.name);
        candidate.valueText = *value;
        candidate.unit = *unit;
        if (!parseAngleOrSize(candidate, kind))
            continue;
        candidate.present = 1;
        list[entry - 1] = candidate;
    }
}

// A shadow value packs elevation, fade and lightness into the low three bytes and "shown in the menus"
// into the top byte.
void loadShadows(custShadow_t& shadows, const RegistryStore& store) {
    const QString key = registryKey(kCustomShadowsKey);
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        const auto name = store.readString(key, valueName("name", entry));
        const auto value = store.readInteger(key, valueName("value", entry));
        if (!name || !value)
            continue;
        // Shifted as unsigned so the top byte comes out without sign extension; e.g. 0x01554433
        // gives elevation 0x33, fade 0x44, lightness 0x55 and shown 1; any other top byte means
        // not shown.
        const auto bits = static_cast<std::uint32_t>(*value);
        // Written straight into the entry: any entry with both a name and a value is loaded, with
        // no range check beyond the byte masks.
        custShadowRec_t& shadow = shadows[entry - 1];
        shadow.name = entryName(*name, shadow.name);
        shadow.elevation = static_cast<std::int32_t>(bits & 0xFF);
        shadow.fade = static_cast<std::int32_t>((bits >> 8) & 0xFF);
        shadow.lightness = static_cast<std::int32_t>((bits >> 16) & 0xFF);
        shadow.shown = (bits >> 24) == 1 ? 1 : 0;
    }
}

// The inverse of loadShadows; each field keeps only its low byte, so an elevation of 300 is saved
// as 44.
std::int32_t packShadow(const custShadowRec_t& shadow) {
    const auto bits = (static_cast<std::uint32_t>(shadow.elevation) & 0xFF) |
                      ((static_cast<std::uint32_t>(shadow.fade) & 0xFF) << 8) |
                      ((static_cast<std::uint32_t>(shadow.lightness) & 0xFF) << 16) |
                      (static_cast<std::uint32_t>(shadow.shown ? 1 : 0) << 24);
    return static_cast<std::int32_t>(bits);
}

// Deletes every prefix+letter value for all twelve entries, so an entry no longer present leaves
// no old value for the next load.
void deleteEntries(RegistryStore& store, const QString& key, std::initializer_list<const char*> prefixes) {
    for (int entry = 1; entry <= kCustomEntryCount; ++entry)
        for (const char* prefix : prefixes)
            store.deleteValue(key, valueName(prefix, entry));
}

void saveShadows(const custShadow_t& shadows, RegistryStore& store) {
    const QString key = registryKey(kCustomShadowsKey);
    deleteEntries(store, key, {"name", "value"});
    // A shadow has no "present" state: every entry is a usable shadow, and one the user edited but
    // took off the menus keeps its name and values.
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        store.writeString(key, valueName("name", entry), shadows[entry - 1].name);
        store.writeInteger(key, valueName("value", entry), packShadow(shadows[entry - 1]));
    }
}

// The value text and unit are stored, not widthMm or widthPx, so the next load repeats
// parseWeight.
void saveWeights(const custThickness_t& weights, RegistryStore& store) {
    const QString key = registryKey(kCustomWidthsKey);
    deleteEntries(store, key, {"name", "value", "units"});
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        const custThicknessRec_t& weight = weights[entry - 1];
        if (!weight.present)
            continue;
        store.writeString(key, valueName("name", entry), weight.name);
        store.writeString(key, valueName("value", entry), weight.valueText);
        store.writeInteger(key, valueName("units", entry), weight.unit);
    }
}

void savePatterns(const custPattern_t& patterns, RegistryStore& store) {
    const QString key = registryKey(kCustomPatternsKey);
    // Length texts carry a second number, so they are deleted in their own loop over every entry
    // and length.
    deleteEntries(store, key, {"name", "units"});
    for (int entry = 1; entry <= kCustomEntryCount; ++entry)
        for (int n = 1; n <= kPatternLengthCount; ++n)
            store.deleteValue(key, patternTextName(entry, n));
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        const custPatternRec_t& pattern = patterns[entry - 1];
        if (!pattern.present)
            continue;
        store.writeString(key, valueName("name", entry), pattern.name);
        store.writeInteger(key, valueName("units", entry), pattern.unit);
        // All twelve texts are written, empty ones too, because loadPatterns skips an entry with
        // any length text missing.
        for (int n = 1; n <= kPatternLengthCount; ++n)
            store.writeString(key, patternTextName(entry, n), pattern.texts[n - 1]);
    }
}

void saveDirections(const custDirection_t& list, const QString& subKey, RegistryStore& store) {
    const QString key = registryKey(subKey);
    deleteEntries(store, key, {"name", "value", "units"});
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        const custDirectionRec_t& item = list[entry - 1];
        if (!item.present)
            continue;
        store.writeString(key, valueName("name", entry), item.name);
        store.writeString(key, valueName("value", entry), item.valueText);
        store.writeInteger(key, valueName("units", entry), item.unit);
    }
}

void setDirectionDefaults(custDirection_t& list, Str word, std::int32_t unit) {
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        custDirectionRec_t item;
        item.name = defaultName(word, entry);
        item.unit = unit;
        list[entry - 1] = item;
    }
}

} // namespace

QString entryLetter(int entry) {
    return QString(QChar(u'A' + entry - 1));
}

// Every entry becomes a fresh record that is not present: weights get value text "0", patterns a
// first length "0", both in `units`; shadows keep their record defaults.
void setCustomListDefaults(CustomLists& lists, std::int32_t units, std::int32_t angleUnit) {
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        custThicknessRec_t weight;
        weight.name = defaultName(Str::CustomWeightName, entry);
        weight.valueText = QStringLiteral("0");
        weight.unit = units;
        lists.weights[entry - 1] = weight;

        custPatternRec_t pattern;
        pattern.name = defaultName(Str::CustomPatternName, entry);
        pattern.texts[0] = QStringLiteral("0");
        pattern.unit = units;
        lists.patterns[entry - 1] = pattern;

        custShadowRec_t shadow;
        shadow.name = defaultName(Str::CustomShadowName, entry);
        lists.shadows[entry - 1] = shadow;
    }
    setDirectionDefaults(lists.lineAngles, Str::CustomAngleName, angleUnit);
    // Text angles and font sizes have no unit of their own in the settings; degrees is what their
    // dialog starts with.
    setDirectionDefaults(lists.textAngles, Str::CustomAngleName, 1);
    setDirectionDefaults(lists.fontSizes, Str::CustomSizeName, 1);
    lists.customColors = emptyCustomColors();
    lists.dialogColors = {};
}

// Example: " 3/4\" " is trimmed, loses its inch mark and gives 0.75; "1,5" reads as 1.5. Only the
// first "/" splits the text.
std::optional<double> parseListValue(const QString& text) {
    QString cleaned = text.trimmed();
    if (cleaned.endsWith(QLatin1Char('"')))
        cleaned.chop(1);
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype slash = cleaned.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return decimalNumber(QStringView(cleaned).trimmed());
    const auto numerator = decimalNumber(QStringView(cleaned).left(slash).trimmed());
    const auto denominator = decimalNumber(QStringView(cleaned).mid(slash + 1).trimmed());
    // A zero denominator is a typing error, not a length of nothing.
    if (!numerator || !denominator || *denominator == 0.0)
        return std::nullopt;
    const double value = *numerator / *denominator;
    // A quotient that overflows, such as 1e308/1e-308, is refused.
    if (!std::isfinite(value))
        return std::nullopt;
    // 0/-5 would give -0; a zero numerator returns +0 instead.
    return *numerator == 0.0 ? 0.0 : value;
}

QString entryName(const QString& typed, const QString& defaultName) {
    // Trimmed again after the cut, since cutting can leave trailing spaces.
    const QString name = typed.trimmed().left(kMaxEntryNameLength).trimmed();
    return name.isEmpty() ? defaultName : name;
}

// Cleans valueText in place before parsing, so a successful call leaves the text saveWeights
// stores; e.g. "1/2\"" becomes "1/2" in inches, 12.7 mm. On failure widthMm and widthPx stay as
// they were, though valueText and unit may have changed.
bool parseWeight(custThicknessRec_t& entry, double pxPerMmX) {
    entry.valueText = entry.valueText.trimmed();
    takeInchMarks(entry.valueText, entry.unit);
    const auto typed = parseListValue(entry.valueText);
    if (!typed || *typed == 0.0)
        return false;
    const auto length = convertLength(*typed, entry.unit, pxPerMmX);
    if (!length)
        return false;
    entry.widthMm = length->mm;
    entry.widthPx = length->px;
    return true;
}

// Only the first text's inch marks set the unit, which then applies to every length. The count is
// the leading run of parseable non-zero lengths: "2", "1", "", "3" counts 2, yet the fourth length
// is still converted and stored.
bool parsePattern(custPatternRec_t& entry, double pxPerMmX) {
    for (QString& text : entry.texts)
        text = text.trimmed();
    takeInchMarks(entry.texts[0], entry.unit);
    // Cleared first so lengths from an earlier parse do not survive in slots that now fail.
    entry.lengthsMm.fill(0.0);
    entry.lengthsPx.fill(0);
    entry.count = 0;
    bool counting = true;
    for (int n = 0; n < kPatternLengthCount; ++n) {
        const auto typed = parseListValue(entry.texts[n]);
        if (!typed) {
            counting = false;
            continue;
        }
        if (n == 0 && *typed == 0.0)
            return false; // a first dash of zero removes the pattern
        if (*typed == 0.0)
            counting = false;
        else if (counting)
            ++entry.count;
        // A length convertLength refuses, such as one above 100 mm, leaves its slot at 0.
        if (const auto length = convertLength(*typed, entry.unit, pxPerMmX)) {
            entry.lengthsMm[n] = length->mm;
            entry.lengthsPx[n] = length->px;
        }
    }
    // Needs a positive dash and a positive space; "2" alone fails.
    return entry.lengthsMm[0] > 0.0 && entry.lengthsMm[1] > 0.0;
}

bool parseAngleOrSize(custDirectionRec_t& entry, DirectionKind kind) {
    entry.valueText = entry.valueText.trimmed();
    // "12.5" and "1/2" fail as font sizes; the magnitude must be 1 to kMaxCustomFontSize, and
    // "-12" is stored as 12.
    if (kind == DirectionKind::FontSize) {
        if (!isWholeNumber(entry.valueText))
            return false;
        const auto size = decimalNumber(entry.valueText);
        if (!size || std::fabs(*size) < 1 || std::fabs(*size) > kMaxCustomFontSize)
            return false;
        entry.value = std::fabs(*size);
        return true;
    }
    // Any parseable angle is accepted, zero included; radians (unit 2) become degrees first.
    const auto typed = parseListValue(entry.valueText);
    if (!typed)
        return false;
    double degrees = entry.unit == 2 ? *typed * 180.0 / kPi : *typed;
    // A remainder, not repeated steps of 360: a huge angle would take for ever to get there.
    degrees = std::fmod(degrees, 360.0);
    // fmod keeps the sign: -90 stays -90 and becomes 270; 720 gives 0.
    if (degrees < 0)
        degrees += 360.0;
    if (!(degrees < 360.0) || degrees == 0.0) // -1e-20 + 360 rounds to 360; and no -0
        degrees = 0.0;
    entry.value = degrees;
    return true;
}

void loadCustomLists(CustomLists& lists, const RegistryStore& store, double pxPerMmX) {
    loadWeights(lists.weights, store, pxPerMmX);
    loadShadows(lists.shadows, store);
    loadPatterns(lists.patterns, store, pxPerMmX);
    loadDirections(lists.lineAngles, kCustomDirectionsKey, DirectionKind::Angle, store);
    loadDirections(lists.textAngles, kCustomAnglesKey, DirectionKind::Angle, store);
    loadDirections(lists.fontSizes, kCustomSizesKey, DirectionKind::FontSize, store);
    loadExtraColours(lists.customColors, store);
}

void saveCustomLists(const CustomLists& lists, RegistryStore& store) {
    // Every write below runs while this RegistryStore::Batch on the store exists; it ends when the
    // function returns.
    RegistryStore::Batch batch(store);
    saveShadows(lists.shadows, store);
    saveWeights(lists.weights, store);
    savePatterns(lists.patterns, store);
    saveDirections(lists.lineAngles, kCustomDirectionsKey, store);
    saveDirections(lists.textAngles, kCustomAnglesKey, store);
    saveDirections(lists.fontSizes, kCustomSizesKey, store);
    saveExtraColours(lists.customColors, store);
}

} // namespace kelmora
