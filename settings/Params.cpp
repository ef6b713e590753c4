#include "settings/Params.h"

#include "render/Colour.h"
#include "settings/SettingsIO.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStandardPaths>

namespace kelmora {

namespace {

// A unit's grid and page defaults from the texts a user would type, the numbers parsed from them.
defaultsRec_t defaultsFromTexts(const QString& gridX, const QString& gridY, const strRect_t& page) {
    defaultsRec_t rec;
    rec.gridXText = gridX;
    rec.gridYText = gridY;
    rec.pageText = page;
    parseDefaultTexts(rec);
    return rec;
}

std::int32_t paletteColour(QPalette::ColorRole role, std::int32_t fallback) {
    if (!QGuiApplication::instance())
        return fallback;
    const QColor colour = QGuiApplication::palette().color(role);
    return fromQColor(colour);
}

// Pixels per unit of the settings' unit.
void setUnitScale(currentState_t& state) {
    defaults_t& defaults = state.defaults;
    switch (defaults.units) {
    case 2:
        defaults.unitScaleX = state.pxPerMmX;
        defaults.unitScaleY = state.pxPerMmY;
        break;
    case 3:
        defaults.unitScaleX = state.dpiX;
        defaults.unitScaleY = state.dpiY;
        break;
    default:
        defaults.unitScaleX = 1.0;
        defaults.unitScaleY = 1.0;
        break;
    }
}

} // namespace

defaultsRec_t& defaultsOfUnit(defaults_t& defaults, std::int32_t unit) {
    return unit == 1 ? defaults.pixels : unit == 2 ? defaults.mm : defaults.inches;
}

const defaultsRec_t& defaultsOfUnit(const defaults_t& defaults, std::int32_t unit) {
    return unit == 1 ? defaults.pixels : unit == 2 ? defaults.mm : defaults.inches;
}

void applyUnits(currentState_t& state, std::int32_t units) {
    state.defaults.units = units;
    setUnitScale(state);
    for (int type = 1; type <= kDesignTypeCount; ++type)
        if (type != kDigitalImagesDesignType)
            state.pageSets[type - 1].MeasuringUnit = units;
}

TParams::TParams(RegistryStore& store, const ScreenResolution& screen, ParamsOptions options)
    : store_(store), decimalSeparator_(options.decimalSeparator) {
    setDefaults(screen, options.pageSetupDefaults);
    loadSettings();
    setCustomListDefaults(lists, state.defaults.units, state.defaults.angles);
    loadCustomLists();
    loadDialogColours();
}

TParams::~TParams() {
    saveCustomLists();
    saveSettings();
    saveDialogColours();
}

void TParams::setDefaults(const ScreenResolution& screen, const PageSetupDefaults& pageSetupDefaults) {
    // 1. Recent files, appearance and hint switches.
    state.reopen = {};
    appearance = Appearance{};
    appearance.panelColor = paletteColour(QPalette::Window, appearance.panelColor);
    appearance.frameColor = paletteColour(QPalette::Button, appearance.frameColor);
    state.hintFlags.fill(1);

    // 2. The screen.
    state.dpiX = roundHalfEven(screen.dpiX);
    state.dpiY = roundHalfEven(screen.dpiY);
    state.pxPerMmX = state.dpiX / kMmPerInch;
    state.pxPerMmY = state.dpiY / kMmPerInch;

    // 3. Units, angle unit, grid switches and the per-unit grid and page defaults. The inch texts use
    // the system's decimal separator, as the user would type them.
    defaults_t& defaults = state.defaults;
    defaults = defaults_t{};
    setUnitScale(state);
    const auto inchText = [this](double value) { return formatNumber(value, decimalSeparator_); };
    defaults.mm = defaultsFromTexts(
        QStringLiteral("10"), QStringLiteral("10"),
        {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("210"), QStringLiteral("297")});
    defaults.inches = defaultsFromTexts(inchText(0.25), inchText(0.25),
                                        {inchText(0.2), inchText(0.2), inchText(8.5), QStringLiteral("11")});
    defaults.pixels = defaultsFromTexts(
        QStringLiteral("25"), QStringLiteral("25"),
        {QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("400"), QStringLiteral("200")});

    // 4. Tools (their defaults are the record's initial values), folders and page setups.
    state.docdir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    state.picidr = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    state.expdir = state.picidr;
    for (int type = 1; type <= kDesignTypeCount; ++type)
        state.pageSets[type - 1] = pageSetupDefaults ? pageSetupDefaults(type, defaults.units) : pageset_t{};
    state.pspage = 1;
}

void TParams::loadSettings() {
    kelmora::loadSettings(state, store_);
}

void TParams::saveSettings() {
    kelmora::saveSettings(state, store_, decimalSeparator_);
}

void TParams::loadCustomLists() {
    kelmora::loadCustomLists(lists, store_, state.pxPerMmX);
}

void TParams::saveCustomLists() {
    kelmora::saveCustomLists(lists, store_);
}

void TParams::loadDialogColours() {
    kelmora::loadDialogColours(lists.dialogColors, store_);
}

void TParams::saveDialogColours() {
    kelmora::saveDialogColours(lists.dialogColors, store_);
}

void TParams::buildFontList() {
    fonts = kelmora::buildFontList();
    // New texts take an installed family: a name this machine lacks would be drawn with some other
    // family while the text panel showed no name at all.
    if (const QString family = installedFamilyFor(state.tfont, fonts); !family.isEmpty())
        state.tfont = family;
}

} // namespace kelmora
