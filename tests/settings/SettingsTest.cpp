// The parameters object and its settings block in the store: defaults, the checks on reading, the
// packed values, and a save followed by a load that gives back every stored field.

#include "settings/Params.h"
#include "settings/SettingsIO.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <variant>

using namespace kelmora;

namespace {

// 96 dots per inch both ways, so one millimetre is 96 / 25.4 ≈ 3.78 pixels, the value the defaults
// and millimetre cases expect for pxPerMmX and the unit scales.
const ScreenResolution kScreen{96.0, 96.0};

// Only the decimal separator is set; everything else keeps its ParamsOptions default, so page
// setups come from the built-in model unless a test supplies pageSetupDefaults.
ParamsOptions withSeparator(QChar separator) {
    ParamsOptions options;
    options.decimalSeparator = separator;
    return options;
}

// What a fresh installation starts with.
currentState_t defaultState() {
    // The store starts empty, so every field is the built-in default; the '.' separator fixes the
    // inch texts as "0.25", "0.2" and "8.5".
    RegistryStore store;
    TParams params(store, kScreen, withSeparator(QLatin1Char('.')));
    return params.state;
}

using StoredValue = std::variant<int, const char*>;

// Integers go in with writeInteger and text with writeString, so a case can plant either type
// under any name, including the wrong type for a field.
void put(RegistryStore& store, const char* name, const StoredValue& value) {
    if (const int* number = std::get_if<int>(&value))
        store.writeInteger(kSettingsKey, QLatin1String(name), *number);
    else
        store.writeString(kSettingsKey, QLatin1String(name), QString::fromUtf8(std::get<const char*>(value)));
}

// TParams reads the store in its constructor, so the state it returns shows how the planted values
// were decoded.
currentState_t loadedFrom(const std::vector<std::pair<const char*, StoredValue>>& values) {
    RegistryStore store;
    for (const auto& [name, value] : values)
        put(store, name, value);
    TParams params(store, kScreen, withSeparator(QLatin1Char('.')));
    return params.state;
}

} // namespace

TEST(Settings, NoStoreGivesTheBuiltInDefaults) {
    const currentState_t s = defaultState();
    const defaults_t& d = s.defaults;
    EXPECT_EQ(d.units, 3);
    EXPECT_EQ(d.unitScaleX, 96.0);
    EXPECT_EQ(d.angles, 1);
    EXPECT_DOUBLE_EQ(s.pxPerMmX, 96.0 / 25.4);
    // Inches: grid 0.25, page 8.5 x 11 at offset 0.2; anchors shown, gridlines hidden, no snap.
    EXPECT_EQ(d.inches.gridX, 0.25);
    EXPECT_EQ(d.inches.gridY, 0.25);
    EXPECT_EQ(d.inches.pageLeft, 0.2);
    EXPECT_EQ(d.inches.pageTop, 0.2);
    EXPECT_EQ(d.inches.pageWidth, 8.5);
    EXPECT_EQ(d.inches.pageHeight, 11.0);
    EXPECT_EQ(d.mm.gridX, 10.0);
    EXPECT_EQ(d.mm.pageWidth, 210.0);
    EXPECT_EQ(d.mm.pageHeight, 297.0);
    EXPECT_EQ(d.pixels.gridY, 25.0);
    EXPECT_EQ(d.pixels.pageLeft, 50.0);
    EXPECT_EQ(d.pixels.pageWidth, 400.0);
    EXPECT_EQ(d.pixels.pageHeight, 200.0);
    EXPECT_EQ(d.pixels.pageText.width, QStringLiteral("400"));
    // The array order is gridlines H, gridlines V, snap H, snap V, anchors H, anchors V; only the
    // two anchor switches start on.
    EXPECT_EQ(
        (std::array{d.showGridlinesH, d.showGridlinesV, d.snapH, d.snapV, d.showAnchorsH, d.showAnchorsV}),
        (std::array<std::uint8_t, 6>{0, 0, 0, 0, 1, 1}));
    // New text: Arial 12 points, weight 400, left justified.
    EXPECT_EQ(s.tfont, QStringLiteral("Arial"));
    EXPECT_EQ(s.tsize, 12);
    EXPECT_EQ(s.tbold, 400);
    EXPECT_EQ(s.toptions, (textOptions_t{0, 0, 0, 1}));
    EXPECT_EQ(s.tangle, -10);
    EXPECT_EQ(s.tsizetab, 4);
    EXPECT_EQ(s.lineFill, -2);
    EXPECT_EQ(s.lineDirection, -1.0);
    EXPECT_EQ(s.polyfill, -1);
    EXPECT_EQ(s.polysides, 5);
    EXPECT_EQ(s.curveTension, 0.27614237);
    EXPECT_EQ(s.picndx, 1);
    EXPECT_EQ(s.expndx, 1);
    EXPECT_EQ(s.pspage, 1);
    EXPECT_EQ(s.fontQuality, 2);
    for (const std::uint8_t flag : s.hintFlags)
        EXPECT_EQ(flag, 1);
    for (const QString& name : s.reopen)
        EXPECT_TRUE(name.isEmpty());
    // Every design type in inches, except Digital Images, which is set up in pixels.
    for (int type = 1; type <= kDesignTypeCount; ++type)
        EXPECT_EQ(s.pageSets[type - 1], defaultPageset(type, 3)) << type;
    EXPECT_EQ(s.pageSets[0].MeasuringUnit, 3);
    EXPECT_EQ(s.pageSets[8].MeasuringUnit, 1);
}

// The comma changes only the stored texts; the numbers parsed from them are the same as with '.'.
TEST(Settings, InchTextsUseTheSystemDecimalSeparator) {
    RegistryStore store;
    TParams params(store, kScreen, withSeparator(QLatin1Char(',')));
    const defaultsRec_t& inches = params.state.defaults.inches;
    EXPECT_EQ(inches.gridXText, QStringLiteral("0,25"));
    EXPECT_EQ(inches.pageText.left, QStringLiteral("0,2"));
    EXPECT_EQ(inches.pageText.width, QStringLiteral("8,5"));
    EXPECT_EQ(inches.gridX, 0.25);
    EXPECT_EQ(inches.pageWidth, 8.5);
}

// Type 9 is forced to unit 1 as in the built-in model, and each type gets its own paper width, so
// the equality shows the model is asked once per type, with unit 3.
TEST(Settings, PageSetupsStartFromThePageSetupModel) {
    ParamsOptions options = withSeparator(QLatin1Char('.'));
    options.pageSetupDefaults = [](DesignType type, std::int32_t unit) {
        pageset_t setup;
        setup.Orientation = type % 2 + 1;
        setup.MeasuringUnit = type == 9 ? 1 : unit;
        setup.perUnit[1].paperWidth = QString::number(type * 10);
        return setup;
    };
    RegistryStore store;
    TParams params(store, kScreen, options);
    for (int type = 1; type <= kDesignTypeCount; ++type)
        EXPECT_EQ(params.state.pageSets[type - 1], options.pageSetupDefaults(type, 3)) << type;
}

// Each value is loaded alone and must leave the whole state equal to the defaults, so a value out
// of range is dropped, not clamped. For example, picndx 0 and 8 are refused while 7 passes, and
// expppi 71 and 1201 are refused. A packed integer stored as text ("grid" as "63") or a text field
// stored as an integer ("tfont" as 5) is ignored the same way.
TEST(Settings, ValuesOfTheWrongTypeOrOutOfRangeAreIgnored) {
    const currentState_t defaults = defaultState();
    const std::pair<const char*, StoredValue> cases[] = {
        {"picndx", 8},      {"picndx", 0},    {"expndx", 3},     {"clframe", 2},    {"clshadw", -1},
        {"expppi", 71},     {"expppi", 1201}, {"expcard", 2},    {"expppi", "300"},
        {"lgtdir", 4},      {"frplas", 256},  {"liplas", -1},    {"txplas", 1000},  {"poplas", -5},
        {"units", 4},       {"units", 0},     {"pspage", 12},    {"pspage", 0},     {"pgseta1", 4},
        {"pgseta11", 0},    {"pgsetb2", 3},   {"pgsetb2", 0},    {"1pgsetd3", 2},   {"2pgsete4", -1},
        {"lineColor", "5"}, {"units", "2"},   {"grid", "63"},    {"toptions", "1"}, {"shpict", "1"},
        {"tfont", 5},       {"lineWidth", 2}, {"hints", 0},      {"reopen1", 7},    {"gridx3", 1},
        {"canvas33", 11},   {"docdir", 1},    {"2pgsetc5", "3"}, {"3pgsetf1", 8},
        {"snapitems", 2},   {"snapitems", "0"},
    };
    for (const auto& [name, value] : cases)
        EXPECT_EQ(loadedFrom({{name, value}}), defaults) << name;
}

// Each expectation starts from the defaults and the whole state is compared, so a decode that
// touches any other field fails too. The grid cases show the bit layout, from 0x20 down to 0x01:
// gridlines H, anchors H, snap H, gridlines V, anchors V, snap V. For example, 0x11 gives anchors
// H and snap V. In hints, only a '0' clears a flag ("1x10" clears flag 3 only), and characters
// past the flag count are ignored.
TEST(Settings, StoredValuesDecodeIntoTheirFields) {
    using Change = std::function<void(currentState_t&)>;
    const auto grid = [](std::array<std::uint8_t, 6> on) {
        return [on](currentState_t& s) {
            defaults_t& d = s.defaults;
            d.showGridlinesH = on[0], d.showAnchorsH = on[1], d.snapH = on[2];
            d.showGridlinesV = on[3], d.showAnchorsV = on[4], d.snapV = on[5];
        };
    };
    const struct {
        const char* what;
        std::vector<std::pair<const char*, StoredValue>> values;
        Change expected;
    } cases[] = {
        {"every grid switch on", {{"grid", 0x3F}}, grid({1, 1, 1, 1, 1, 1})},
        {"every grid switch off", {{"grid", 0}}, grid({0, 0, 0, 0, 0, 0})},
        {"gridlines only", {{"grid", 0x24}}, grid({1, 0, 0, 1, 0, 0})},
        {"horizontal anchors and vertical snap", {{"grid", 0x11}}, grid({0, 1, 0, 0, 0, 1})},
        {"horizontal snap and vertical anchors", {{"grid", 0x0A}}, grid({0, 0, 1, 0, 1, 0})},
        {"first hint off", {{"hints", "01"}}, [](currentState_t& s) { s.hintFlags[0] = 0; }},
        {"only a zero clears", {{"hints", "1x10"}}, [](currentState_t& s) { s.hintFlags[3] = 0; }},
        {"hints past 42 are ignored",
         {{"hints", "00000000000000000000000000000000000000000000000"}},
         [](currentState_t& s) { s.hintFlags.fill(0); }},
        {"text options, italic lowest",
         {{"toptions", 0x03000101}},
         [](currentState_t& s) {
             // The lowest byte of 0x03000101 goes to the first field, so the bytes 01, 01, 00 and
             // 03 become {1, 1, 0, 3}.
             s.toptions = {1, 1, 0, 3};
         }},
        {"shadow bytes",
         {{"shpict", 0x00302010}},
         [](currentState_t& s) {
             // The shadow colours also take the lowest byte first: 0x00302010 gives 0x10, 0x20,
             // 0x30.
             s.shpict = {0x10, 0x20, 0x30};
         }},
        {"shadow top byte ignored",
         {{"shtext", 0x7F0A0B0C}},
         [](currentState_t& s) {
             // Only the low three bytes are read, so the 0x7F on top changes nothing.
             s.shtext = {0x0C, 0x0B, 0x0A};
         }},
        {"millimetres for everything but digital images",
         {{"units", 2}},
         [](currentState_t& s) {
             // Unit 2 sets the scale to 96 / 25.4 pixels per unit and moves every design type but
             // 9 to millimetres.
             s.defaults.units = 2;
             s.defaults.unitScaleX = s.defaults.unitScaleY = 96.0 / 25.4;
             for (int t = 1; t <= 11; ++t)
                 if (t != 9)
                     s.pageSets[t - 1].MeasuringUnit = 2;
         }},
        {"a design type's own unit wins over the settings' unit",
         {{"units", 1}, {"pgseta3", 2}},
         [](currentState_t& s) {
             // Unit 1 gives a scale of 1.0, but the stored pgseta3 of 2 keeps design type 3 in
             // millimetres. The per-type unit is applied after the settings' unit.
             s.defaults.units = 1;
             s.defaults.unitScaleX = s.defaults.unitScaleY = 1.0;
             for (int t = 1; t <= 11; ++t)
                 if (t != 9)
                     s.pageSets[t - 1].MeasuringUnit = t == 3 ? 2 : 1;
         }},
        {"range ends",
         {{"picndx", 7}, {"lgtdir", 3}, {"frplas", 255}, {"clframe", 1}, {"pspage", 11}},
         [](currentState_t& s) { s.picndx = 7, s.lgtdir = 3, s.frplas = 255, s.clframe = 1, s.pspage = 11; }},
        {"page setup values",
         {{"pgsetb4", 2},
          {"2pgsetc4", 17},
          {"2pgsetd4", 1},
          {"2pgsete4", 1},
          {"2pgsetp4", "105"},
          {"2pgsets4", "x"}},
         [](currentState_t& s) {
             // In a name such as 2pgsetc4, the leading digit picks perUnit[1] and the trailing 4
             // picks pageSets[3]. pgsetb4, with no leading digit, sets the orientation.
             pageset_t& setup = s.pageSets[3];
             setup.Orientation = 2;
             setup.perUnit[1].quickSelect = 17;
             setup.perUnit[1].rowFold = setup.perUnit[1].columnFold = 1;
             setup.perUnit[1].cardWidth = QStringLiteral("105"); // p: text 3
             setup.perUnit[1].spareB = QStringLiteral("x");      // s: text 14
         }},
        {"fractions as text",
         {{"lineWidth", "1 234,5"}, {"lineDirection", "abc"}, {"polywidth", "0,35"}},
         [](currentState_t& s) { s.lineWidth = 1234.5, s.lineDirection = 0.0, s.polywidth = 0.35; }},
        {"grid and page texts are parsed; what does not parse keeps its number",
         {{"gridx3", "1/4"}, {"gridx2", "abc"}, {"canvas33", "11\""}, {"canvas14", ""}},
         [](currentState_t& s) {
             // In gridxN, N is the unit, so gridx3 is inches and gridx2 millimetres. canvas33 is
             // the inch page width and canvas14 the pixel page height. "1/4" parses to 0.25, and
             // "11\"" to 11. "abc" is kept as text while gridX stays at 10, and the empty canvas14
             // clears the text but leaves the number.
             s.defaults.inches.gridXText = QStringLiteral("1/4");
             s.defaults.inches.gridX = 0.25;
             s.defaults.mm.gridXText = QStringLiteral("abc");
             s.defaults.inches.pageText.width = QStringLiteral("11\"");
             s.defaults.inches.pageWidth = 11.0;
             s.defaults.pixels.pageText.height = QString();
         }},
        {"texts",
         {{"reopen16", "/tmp/a.klmr"}, {"tfont", "DejaVu Serif"}, {"docdir", "/srv"}},
         [](currentState_t& s) {
             // The stored names count from one, so reopen16 fills reopen[15].
             s.reopen[15] = QStringLiteral("/tmp/a.klmr");
             s.tfont = QStringLiteral("DejaVu Serif");
             s.docdir = QStringLiteral("/srv");
         }},
    };
    for (const auto& c : cases) {
        currentState_t expected = defaultState();
        c.expected(expected);
        EXPECT_EQ(loadedFrom(c.values), expected) << c.what;
    }
}

namespace {

// Every stored field away from its default, the way a long-used installation looks.
currentState_t usedState(currentState_t s) {
    applyUnits(s, 1);
    defaults_t& d = s.defaults;
    d.angles = 2;
    d.showGridlinesH = 1, d.snapV = 1, d.showAnchorsH = 0;
    // The rows are units 1 to 3 and the columns are grid X, grid Y, then the page left, top, width
    // and height. They mix comma decimals, fractions and an inch mark, so every text form goes
    // through a save and a load.
    const char* texts[3][6] = {{"30", "31", "5", "6", "640", "480"},
                               {"2,5", "5", "1/2", "0", "100", "150"},
                               {"1/8", "0.5", "0", "0", "11", "8.5\""}};
    for (int u = 1; u <= 3; ++u) {
        defaultsRec_t& rec = defaultsOfUnit(d, u);
        const char* const* t = texts[u - 1];
        rec.gridXText = QLatin1String(t[0]), rec.gridYText = QLatin1String(t[1]);
        rec.pageText = {QLatin1String(t[2]), QLatin1String(t[3]), QLatin1String(t[4]), QLatin1String(t[5])};
        // The numbers are re-derived from the texts, so they agree with what a load computes from
        // the same texts.
        parseDefaultTexts(rec);
    }
    s.lineColor = 0x123456, s.linePattern = 7, s.linePatternTab = 8, s.lineFill = 0x654321;
    s.lineWidthTab = 3, s.lineOutlineTab = 4, s.lineDirectionTab = 5;
    s.tcolor = 0xFF, s.tcharset = 204, s.tsize = 37, s.tsizetab = 9, s.tbold = 700;
    s.toptions = {1, 0, 1, 3};
    s.tangle = 450, s.tangletab = 2, s.tdir = 90;
    s.polycolor = 0x00FF00, s.polyfill = -2, s.polytab = 6, s.polysides = 7;
    s.polyshape = 2, s.polystate = 1, s.bpolyshape = 3, s.bpolystate = 1;
    s.picndx = 7, s.expndx = 2, s.expppi = 300, s.expcard = 1, s.snapItems = 0, s.clframe = 1, s.clshadw = 1, s.frcolor = 0xABCDEF;
    s.shpict = {1, 2, 3}, s.shtext = {4, 5, 6}, s.shpoly = {255, 0, 128};
    s.lgtdir = 3, s.frplas = 1, s.liplas = 2, s.txplas = 254, s.poplas = 255;
    s.pspage = 10;
    for (int t = 1; t <= kDesignTypeCount; ++t) {
        pageset_t& setup = s.pageSets[t - 1];
        setup.Orientation = t % 2 + 1;
        setup.MeasuringUnit = t % 3 + 1;
        for (int u = 1; u <= 3; ++u) {
            miry_t& unit = setup.perUnit[u - 1];
            // The quickSelect value is -1 where type equals unit and t * 10 + u elsewhere, so
            // design type 4 in unit 2 gets 42. The fold formulas give both 0 and 1 across the
            // types.
            unit.quickSelect = t == u ? -1 : t * 10 + u;
            unit.rowFold = (t + u) % 2;
            unit.columnFold = (t * u) % 2;
            // Text 6 stays empty to show an empty text survives the save; the others read "t.u.n",
            // such as "4.2.3".
            for (int n = 1; n <= kDimensionTextCount; ++n)
                unit.text(n) = n == 6 ? QString() : QStringLiteral("%1.%2.%3").arg(t).arg(u).arg(n);
        }
    }
    // Every third hint flag is cleared (0, 3, 6, ...), so the saved string mixes '0' and '1'.
    for (int i = 0; i < kHintCount; i += 3)
        s.hintFlags[i] = 0;
    // Values such as 0.1 + 0.2 and 1234.5678 need formatNumber's exact round trip to come back
    // equal.
    s.lineWidth = 0.35, s.frwidth = 1234.5678, s.lineDirection = 33.3, s.lineOutline = 0.1 + 0.2;
    s.tfont = QStringLiteral("DejaVu Sans Mono");
    s.polywidth = 2.5;
    for (int n = 1; n <= kReopenCount; n += 2)
        s.reopen[n - 1] = QStringLiteral("/home/user/collage %1.klmr").arg(n);
    s.docdir = QStringLiteral("/home/user/Designs"), s.expdir = QStringLiteral("/tmp/out");
    s.picidr = QStringLiteral("/home/user/Bilder ünd Fotos");
    return s;
}

} // namespace

// The first TParams saves when it is destroyed at the end of its block, and the second reads the
// same store. This runs once with each separator.
TEST(Settings, SaveThenLoadReproducesEveryStoredField) {
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        RegistryStore store;
        currentState_t used;
        {
            TParams params(store, kScreen, withSeparator(separator));
            used = usedState(params.state);
            // If usedState changed nothing, the round trip would prove nothing.
            ASSERT_NE(used, params.state);
            params.state = used;
        } // saved here
        TParams again(store, kScreen, withSeparator(separator));
        EXPECT_EQ(again.state, used) << "separator " << separator.toLatin1();
    }
}

// "pac" is planted before the save and must still be there afterwards, so saving writes its own
// names without clearing the block.
TEST(Settings, SavedValuesHaveTheirNamesAndTypes) {
    RegistryStore store;
    store.writeInteger(kSettingsKey, QStringLiteral("pac"), 7);
    { TParams params(store, kScreen, withSeparator(QLatin1Char(','))); }

    for (const char* name : {"units", "angles", "grid", "toptions", "shpoly", "poplas", "pspage", "pgseta9",
                             "pgsetb11", "3pgsetc11", "1pgsetd1", "2pgsete9"})
        EXPECT_TRUE(store.readInteger(kSettingsKey, QLatin1String(name))) << name;
    for (const char* name :
         {"gridx1", "gridy3", "canvas34", "1pgsetf1", "3pgsets11", "lineWidth", "lineDirection",
          "lineOutline", "frwidth", "tfont", "polywidth", "reopen16", "docdir", "expdir", "picidr"})
        EXPECT_TRUE(store.readString(kSettingsKey, QLatin1String(name))) << name;
    // With the defaults, the hints string is all '1'. grid 0x12 is anchors H (0x10) plus anchors V
    // (0x02). toptions {0, 0, 0, 1} packs to 0x01000000. The ',' separator gives "0,25".
    EXPECT_EQ(store.readString(kSettingsKey, QStringLiteral("hints")), QString(kHintCount, QLatin1Char('1')));
    EXPECT_EQ(store.readString(kSettingsKey, QStringLiteral("gridx3")), QStringLiteral("0,25"));
    EXPECT_EQ(store.readString(kSettingsKey, QStringLiteral("lineDirection")), QStringLiteral("-1"));
    EXPECT_EQ(store.readInteger(kSettingsKey, QStringLiteral("toptions")), 0x01000000);
    EXPECT_EQ(store.readInteger(kSettingsKey, QStringLiteral("grid")), 0x12);
    // Run-time state and the first-time setup's values are not the settings' business.
    for (const char* name : {"zoom", "curveTension", "untitledCount", "sub", "ddeins", "dpiX"})
        EXPECT_FALSE(store.exists(kSettingsKey, QLatin1String(name))) << name;
    EXPECT_EQ(store.readInteger(kSettingsKey, QStringLiteral("pac")), 7);
}

// The file stops in the middle of a string, so it cannot be parsed.
TEST(Settings, ADamagedSettingsFileStartsFromDefaultsAndIsKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    const QByteArray damaged = "{\"Software/Kelmora Toolbox/CustomSettings\": {\"units\": 2, \"tfont\": \"Ar";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    currentState_t used;
    {
        RegistryStore store(path);
        TParams params(store, kScreen, withSeparator(QLatin1Char('.')));
        // The damaged file has been put aside and the store starts empty, so TParams sees only
        // defaults and none of the partial values.
        EXPECT_EQ(params.state, defaultState());
        used = usedState(params.state);
        params.state = used;
    }
    QFile aside(path + QStringLiteral(".bad"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The bytes are kept unchanged in settings.json.bad.
    EXPECT_EQ(aside.readAll(), damaged);

    // The settings of that run went to a new file and come back whole.
    RegistryStore store(path);
    // The save at the end of the block above wrote a fresh file in place of the damaged one, and
    // it loads cleanly.
    EXPECT_EQ(store.openStatus(), RegistryStore::OpenStatus::Loaded);
    TParams again(store, kScreen, withSeparator(QLatin1Char('.')));
    EXPECT_EQ(again.state, used);
}
