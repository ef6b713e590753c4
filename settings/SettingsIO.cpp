/*
 * Maps the settings state to named integer and string values under kSettingsKey, and back. Each
 * group of values is described once as a series of SettingsVisitor calls. Loader turns each call
 * into a typed read that changes a field only when a usable value is stored. Saver turns each call
 * into a write of the field's current value. loadSettings and saveSettings run the same visit
 * functions, then a short list of fractions and the font, then the later groups, so every name
 * read is also a name written. saveSettings wraps all of its writes in one RegistryStore::Batch,
 * so the file is written once.
 */
#include "settings/SettingsIO.h"

#include "settings/NumberText.h"

#include <functional>

namespace kelmora {

namespace {

// One pass over the settings values, shared by reading and writing so both use the same names in the
// same order. Each visit names a value and says how it maps to its field.
class SettingsVisitor {
public:
    virtual ~SettingsVisitor() = default;
    // An integer field, taken only when `accept` agrees.
    virtual void integer(const QString& name, std::int32_t& field,
                         const std::function<bool(std::int32_t)>& accept) = 0;
    // An integer packed from several fields.
    virtual void packed(const QString& name, const std::function<std::int32_t()>& pack,
                        const std::function<void(std::int32_t)>& unpack) = 0;
    virtual void text(const QString& name, QString& field) = 0;
    // A fraction kept as text.
    virtual void number(const QString& name, double& field) = 0;
    virtual void hints(std::array<std::uint8_t, kHintCount>& flags) = 0;
    // After the grid and page texts of the three units.
    virtual void defaultTextsDone(defaults_t& defaults) = 0;
};

// Accepts every stored integer, so the field takes whatever was stored as long as it is an
// integer.
const auto anyValue = [](std::int32_t) { return true; };

std::function<bool(std::int32_t)> between(std::int32_t low, std::int32_t high) {
    // Inclusive on both ends: between(0, 1) accepts 0 and 1 and rejects 2 or -1, which leaves the
    // default in place.
    return [low, high](std::int32_t v) { return v >= low && v <= high; };
}

QString name(const char* text) {
    return QLatin1String(text);
}

std::int32_t packBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    // Byte 0 is the lowest. For example, elevation 3, fade 10 and lightness 200 pack to 3 + 10·256
    // + 200·65536 = 13109763.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b0) | (static_cast<std::uint32_t>(b1) << 8) |
                                     (static_cast<std::uint32_t>(b2) << 16) |
                                     (static_cast<std::uint32_t>(b3) << 24));
}

std::uint8_t byteOf(std::int32_t value, int index) {
    // Goes through uint32 so that a negative value still yields its bytes: byteOf(-1, 3) is 0xFF.
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> (8 * index)) & 0xFF);
}

// Grid switches as bits: 5 gridlines H, 4 anchors H, 3 snap H, 2 gridlines V, 1 anchors V, 0 snap V.
std::int32_t packGrid(const defaults_t& d) {
    // Example: gridlines H and snap V alone give 32 | 1 = 33.
    return (d.showGridlinesH ? 32 : 0) | (d.showAnchorsH ? 16 : 0) | (d.snapH ? 8 : 0) |
           (d.showGridlinesV ? 4 : 0) | (d.showAnchorsV ? 2 : 0) | (d.snapV ? 1 : 0);
}

void unpackGrid(defaults_t& d, std::int32_t bits) {
    // Bits above 5 are ignored, so any stored integer unpacks without being rejected.
    d.showGridlinesH = (bits >> 5) & 1;
    d.showAnchorsH = (bits >> 4) & 1;
    d.snapH = (bits >> 3) & 1;
    d.showGridlinesV = (bits >> 2) & 1;
    d.showAnchorsV = (bits >> 1) & 1;
    d.snapV = bits & 1;
}

void visitShadow(SettingsVisitor& v, const char* valueName, shadowBytes_t& shadow) {
    // The fourth byte is written as 0 and ignored when read.
    v.packed(
        name(valueName), [&shadow] { return packBytes(shadow.elevation, shadow.fade, shadow.lightness, 0); },
        [&shadow](std::int32_t bits) {
            shadow.elevation = byteOf(bits, 0);
            shadow.fade = byteOf(bits, 1);
            shadow.lightness = byteOf(bits, 2);
        });
}

// A fold flag is stored as 0 or 1; any other stored value is ignored.
void visitFlag(SettingsVisitor& v, const QString& valueName, std::uint8_t& flag) {
    v.packed(
        valueName, [&flag] { return flag ? 1 : 0; },
        [&flag](std::int32_t stored) {
            if (stored == 0 || stored == 1)
                flag = static_cast<std::uint8_t>(stored);
        });
}

void visitPageSetups(SettingsVisitor& v, currentState_t& s) {
    // Page setups exist per design type t (1..kDesignTypeCount) and, inside each, per unit u
    // (1..3); names put u before the letter and t after it, so unit 2 of type 3 gives "2pgsetc3".
    v.integer(name("pspage"), s.pspage, between(1, kDesignTypeCount));
    for (int t = 1; t <= kDesignTypeCount; ++t)
        v.integer(QStringLiteral("pgseta%1").arg(t), s.pageSets[t - 1].MeasuringUnit, between(1, 3));
    for (int t = 1; t <= kDesignTypeCount; ++t)
        v.integer(QStringLiteral("pgsetb%1").arg(t), s.pageSets[t - 1].Orientation, between(1, 2));
    for (int t = 1; t <= kDesignTypeCount; ++t)
        for (int u = 1; u <= 3; ++u)
            v.integer(QStringLiteral("%1pgsetc%2").arg(u).arg(t),
                      s.pageSets[t - 1].perUnit[u - 1].quickSelect, anyValue);
    for (int t = 1; t <= kDesignTypeCount; ++t)
        for (int u = 1; u <= 3; ++u) {
            miry_t& unit = s.pageSets[t - 1].perUnit[u - 1];
            visitFlag(v, QStringLiteral("%1pgsetd%2").arg(u).arg(t), unit.rowFold);
            visitFlag(v, QStringLiteral("%1pgsete%2").arg(u).arg(t), unit.columnFold);
        }
    for (int t = 1; t <= kDesignTypeCount; ++t)
        for (int u = 1; u <= 3; ++u)
            for (int n = 1; n <= kDimensionTextCount; ++n)
                v.text(QStringLiteral("%1pgset%2%3").arg(u).arg(QLatin1Char(kPageTextLetters[n - 1])).arg(t),
                       s.pageSets[t - 1].perUnit[u - 1].text(n));
}

// Everything up to and including "hints", in the order both directions share.
void visitLeadingValues(SettingsVisitor& v, currentState_t& s) {
    // Stored units outside 1..3 are ignored. A valid one goes through applyUnits rather than
    // straight into the field, so whatever that call sets along with units follows the stored
    // value.
    v.packed(
        name("units"), [&s] { return s.defaults.units; },
        [&s](std::int32_t units) {
            if (units >= 1 && units <= 3)
                applyUnits(s, units);
        });
    v.integer(name("angles"), s.defaults.angles, anyValue);
    v.integer(name("lineColor"), s.lineColor, anyValue);
    v.integer(name("linePattern"), s.linePattern, anyValue);
    v.integer(name("linePatternTab"), s.linePatternTab, anyValue);
    v.integer(name("lineFill"), s.lineFill, anyValue);
    v.integer(name("lineWidthTab"), s.lineWidthTab, anyValue);
    v.integer(name("lineOutlineTab"), s.lineOutlineTab, anyValue);
    v.integer(name("lineDirectionTab"), s.lineDirectionTab, anyValue);
    v.packed(
        name("grid"), [&s] { return packGrid(s.defaults); },
        [&s](std::int32_t bits) { unpackGrid(s.defaults, bits); });
    v.integer(name("tcolor"), s.tcolor, anyValue);
    v.integer(name("tcharset"), s.tcharset, anyValue);
    v.integer(name("tsize"), s.tsize, anyValue);
    v.integer(name("tsizetab"), s.tsizetab, anyValue);
    v.integer(name("tbold"), s.tbold, anyValue);
    v.packed(
        name("toptions"),
        [&s] {
            const textOptions_t& o = s.toptions;
            return packBytes(o.italic, o.underline, o.strikeOut, o.justification);
        },
        [&s](std::int32_t bits) {
            // Each of the four bytes becomes one option, in the same order that packBytes took
            // them.
            s.toptions = {byteOf(bits, 0), byteOf(bits, 1), byteOf(bits, 2), byteOf(bits, 3)};
        });
    v.integer(name("tangle"), s.tangle, anyValue);
    v.integer(name("tangletab"), s.tangletab, anyValue);
    v.integer(name("tdir"), s.tdir, anyValue);
    v.integer(name("polycolor"), s.polycolor, anyValue);
    v.integer(name("polyfill"), s.polyfill, anyValue);
    v.integer(name("polytab"), s.polytab, anyValue);
    v.integer(name("polysides"), s.polysides, anyValue);
    v.integer(name("polyshape"), s.polyshape, anyValue);
    v.integer(name("polystate"), s.polystate, anyValue);
    v.integer(name("bpolyshape"), s.bpolyshape, anyValue);
    v.integer(name("bpolystate"), s.bpolystate, anyValue);
    v.integer(name("picndx"), s.picndx, between(1, 7));
    v.integer(name("expndx"), s.expndx, between(1, 2));
    v.integer(name("clframe"), s.clframe, between(0, 1));
    v.integer(name("clshadw"), s.clshadw, between(0, 1));
    v.integer(name("frcolor"), s.frcolor, anyValue);
    visitShadow(v, "shpict", s.shpict);
    visitShadow(v, "shtext", s.shtext);
    visitShadow(v, "shpoly", s.shpoly);
    v.integer(name("lgtdir"), s.lgtdir, between(0, 3));
    v.integer(name("frplas"), s.frplas, between(0, 255));
    v.integer(name("liplas"), s.liplas, between(0, 255));
    v.integer(name("txplas"), s.txplas, between(0, 255));
    v.integer(name("poplas"), s.poplas, between(0, 255));

    // Units 1 pixels, 2 millimetres, 3 inches.
    for (int u = 1; u <= 3; ++u)
        v.text(QStringLiteral("gridx%1").arg(u), defaultsOfUnit(s.defaults, u).gridXText);
    for (int u = 1; u <= 3; ++u)
        v.text(QStringLiteral("gridy%1").arg(u), defaultsOfUnit(s.defaults, u).gridYText);
    for (int u = 1; u <= 3; ++u) {
        strRect_t& page = defaultsOfUnit(s.defaults, u).pageText;
        QString* texts[] = {&page.left, &page.top, &page.width, &page.height};
        for (int k = 1; k <= 4; ++k)
            v.text(QStringLiteral("canvas%1%2").arg(u).arg(k), *texts[k - 1]);
    }
    // Comes after every grid and canvas text, so the loader can turn the texts into numbers once
    // all of them are read.
    v.defaultTextsDone(s.defaults);

    visitPageSetups(v, s);
    v.hints(s.hintFlags);
}

void visitReopenAndFolders(SettingsVisitor& v, currentState_t& s) {
    for (int n = 1; n <= kReopenCount; ++n)
        v.text(QStringLiteral("reopen%1").arg(n), s.reopen[n - 1]);
    v.text(name("docdir"), s.docdir);
    v.text(name("expdir"), s.expdir);
    v.text(name("picidr"), s.picidr);
}

// The Export dialog's choices, kept since it offers a resolution and one card.
void visitExportChoices(SettingsVisitor& v, currentState_t& s) {
    v.integer(name("expppi"), s.expppi, between(72, 1200));
    v.integer(name("expcard"), s.expcard, between(0, 1));
}

// Tools > Snap > Snap to Items.
void visitSnapToItems(SettingsVisitor& v, currentState_t& s) {
    v.integer(name("snapitems"), s.snapItems, between(0, 1));
}

// View > Smooth Screen.
void visitSmoothScreen(SettingsVisitor& v, currentState_t& s) {
    v.integer(name("smoothscreen"), s.smoothScreen, between(0, 1));
}

class Loader : public SettingsVisitor {
public:
    explicit Loader(const RegistryStore& store) : store_(store) {}

    void integer(const QString& name, std::int32_t& field,
                 const std::function<bool(std::int32_t)>& accept) override {
        // A missing value, a value of the wrong type or a rejected one leaves the field as it was,
        // so it keeps its default.
        if (const auto value = store_.readInteger(kSettingsKey, name); value && accept(*value))
            field = *value;
    }
    void packed(const QString& name, const std::function<std::int32_t()>&,
                const std::function<void(std::int32_t)>& unpack) override {
        if (const auto value = store_.readInteger(kSettingsKey, name))
            unpack(*value);
    }
    void text(const QString& name, QString& field) override {
        if (const auto value = store_.readString(kSettingsKey, name))
            field = *value;
    }
    void number(const QString& name, double& field) override {
        if (const auto value = store_.readString(kSettingsKey, name))
            field = parseNumber(*value);
    }
    void hints(std::array<std::uint8_t, kHintCount>& flags) override {
        // Position i holds flag i as '0' or '1'. Only a '0' clears a flag, so a short or damaged
        // string never turns a hint on; characters beyond kHintCount are ignored.
        const auto value = store_.readString(kSettingsKey, QStringLiteral("hints"));
        if (!value)
            return;
        for (qsizetype i = 0; i < value->size() && i < kHintCount; ++i)
            if (value->at(i) == QLatin1Char('0'))
                flags[i] = 0;
    }
    void defaultTextsDone(defaults_t& defaults) override {
        // The texts just read may differ from the numbers set earlier, so each unit's numbers are
        // parsed again from its texts. A text that does not parse keeps the current number.
        parseDefaultTexts(defaults.pixels);
        parseDefaultTexts(defaults.mm);
        parseDefaultTexts(defaults.inches);
    }

private:
    const RegistryStore& store_;
};

class Saver : public SettingsVisitor {
public:
    Saver(RegistryStore& store, QChar decimalSeparator)
        : store_(store), decimalSeparator_(decimalSeparator) {}

    void integer(const QString& name, std::int32_t& field,
                 const std::function<bool(std::int32_t)>&) override {
        // accept is not consulted: the field's value is written even if the loader would reject
        // it. The write's result is not checked; inside saveSettings the Batch sends everything in
        // one file write.
        store_.writeInteger(kSettingsKey, name, field);
    }
    void packed(const QString& name, const std::function<std::int32_t()>& pack,
                const std::function<void(std::int32_t)>&) override {
        store_.writeInteger(kSettingsKey, name, pack());
    }
    void text(const QString& name, QString& field) override { store_.writeString(kSettingsKey, name, field); }
    void number(const QString& name, double& field) override {
        // Writes the fraction as text using the given separator; the loader parses it back with
        // parseNumber.
        store_.writeString(kSettingsKey, name, formatNumber(field, decimalSeparator_));
    }
    void hints(std::array<std::uint8_t, kHintCount>& flags) override {
        QString text;
        for (const std::uint8_t flag : flags)
            text += flag ? QLatin1Char('1') : QLatin1Char('0');
        store_.writeString(kSettingsKey, QStringLiteral("hints"), text);
    }
    void defaultTextsDone(defaults_t&) override {}

private:
    RegistryStore& store_;
    QChar decimalSeparator_;
};

} // namespace

void parseDefaultTexts(defaultsRec_t& rec) {
    const auto take = [](const QString& text, double& field) {
        // A text that does not parse leaves its number unchanged.
        if (const Dimension d = parseDimension(text); d.ok)
            field = d.value;
    };
    take(rec.gridXText, rec.gridX);
    take(rec.gridYText, rec.gridY);
    take(rec.pageText.left, rec.pageLeft);
    take(rec.pageText.top, rec.pageTop);
    take(rec.pageText.width, rec.pageWidth);
    take(rec.pageText.height, rec.pageHeight);
}

void loadSettings(currentState_t& state, const RegistryStore& store) {
    Loader v(store);
    visitLeadingValues(v, state);
    v.number(name("lineWidth"), state.lineWidth);
    v.number(name("frwidth"), state.frwidth);
    v.number(name("lineDirection"), state.lineDirection);
    v.number(name("lineOutline"), state.lineOutline);
    v.text(name("tfont"), state.tfont);
    v.number(name("polywidth"), state.polywidth);
    visitReopenAndFolders(v, state);
    visitExportChoices(v, state);
    visitSnapToItems(v, state);
    visitSmoothScreen(v, state);
}

void saveSettings(const currentState_t& state, RegistryStore& store, QChar decimalSeparator) {
    // The Batch lives until the end of the function, so its destructor writes all changed values
    // in one go after the last visit.
    RegistryStore::Batch batch(store);
    Saver v(store, decimalSeparator);
    // The visitors take fields by reference for the loader's sake; the saver works on a copy.
    currentState_t s = state;
    visitLeadingValues(v, s);
    v.number(name("lineWidth"), s.lineWidth);
    v.number(name("lineDirection"), s.lineDirection);
    v.number(name("lineOutline"), s.lineOutline);
    v.number(name("frwidth"), s.frwidth);
    v.text(name("tfont"), s.tfont);
    v.number(name("polywidth"), s.polywidth);
    visitReopenAndFolders(v, s);
    visitExportChoices(v, s);
    visitSnapToItems(v, s);
    visitSmoothScreen(v, s);
}

} // namespace kelmora
