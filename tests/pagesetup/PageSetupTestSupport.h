#pragma once
// Small helpers of the page setup tests: the settings of a fresh installation and a new document made
// from them, and setups typed the way a user types them.

#include "pagesetup/NewFiles.h"
#include "settings/Params.h"

#include <initializer_list>
#include <utility>

namespace kelmora::pagesetuptest {

inline const ScreenResolution kScreen{96.0, 96.0};

// The parameters of a fresh installation whose unit is `unit` (as after the first-time setup).
inline currentState_t freshSettings(std::int32_t unit = unitInches) {
    RegistryStore store;
    ParamsOptions options;
    options.decimalSeparator = QLatin1Char('.');
    TParams params(store, kScreen, options);
    applyUnits(params.state, unit);
    return params.state;
}

// A new document of the settings' New Files design type.
inline ItemList newDocument(const currentState_t& settings, std::int32_t docNumber = 77) {
    ItemList document(kScreen);
    createNewDocument(document, settings, docNumber);
    return document;
}

// A setup in `unit` with the given dimension texts (by number) and everything else empty.
inline pageset_t typedSetup(std::int32_t unit, std::initializer_list<std::pair<int, const char*>> texts,
                            std::int32_t orientation = orientationPortrait) {
    pageset_t setup;
    setup.MeasuringUnit = unit;
    setup.Orientation = orientation;
    for (const auto& [n, text] : texts)
        setup.unitRecord(unit).text(n) = QString::fromUtf8(text);
    return setup;
}

} // namespace kelmora::pagesetuptest
