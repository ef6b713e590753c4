#include "settings/FirstTimeSetup.h"

namespace kelmora {

bool setupCompleted(const RegistryStore& store) {
    const bool versionRead = store.readInteger(kSettingsKey, kSetupVersionValue).has_value();
    const auto done = store.readInteger(kSettingsKey, kSetupDoneValue);
    return versionRead && done == kSetupDoneMarker;
}

std::int32_t finishSetup(TParams& params, std::int32_t chosenUnit, const RegistrationTarget& target) {
    std::int32_t resultCode = 0;
    applyUnits(params.state, chosenUnit);
    // The empty entries of the weights and patterns were given the units before the user chose them:
    // a new entry is typed in the chosen unit.
    for (custThicknessRec_t& weight : params.lists.weights)
        if (!weight.present)
            weight.unit = chosenUnit;
    for (custPatternRec_t& pattern : params.lists.patterns)
        if (!pattern.present)
            pattern.unit = chosenUnit;

    RegistryStore& store = params.store();
    // A store that cannot be opened at all skips the setup's writes without a code; the settings keep
    // the unit in memory and try again at exit.
    if (store.openStatus() != RegistryStore::OpenStatus::Unavailable) {
        if (!store.writeInteger(kSettingsKey, QStringLiteral("units"), params.state.defaults.units))
            resultCode = kUnitsWriteFailed;
        if (!store.writeInteger(kSettingsKey, kSetupVersionValue, kSetupVersion))
            resultCode = kVersionWriteFailed;
        if (!store.writeInteger(kSettingsKey, kSetupDoneValue, kSetupDoneMarker))
            resultCode = kDoneMarkerWriteFailed;
    }
    if (const std::int32_t code = writeFileTypeRegistration(target); code != 0)
        resultCode = code;
    store.writeInteger(kSettingsKey, kRegistrationResultValue, resultCode);
    return resultCode;
}

std::int32_t refreshFileTypeRegistration(RegistryStore& store, const RegistrationTarget& target) {
    std::int32_t resultCode = store.readInteger(kSettingsKey, kRegistrationResultValue).value_or(0);
    if (resultCode <= 0)
        return 0;
    if (const std::int32_t code = writeFileTypeRegistration(target); code != 0)
        resultCode = code;
    // Written back even when everything succeeded, so the registration is renewed at every start from
    // now on: a desktop that lost it once may lose it again.
    store.writeInteger(kSettingsKey, kRegistrationResultValue, resultCode);
    return resultCode;
}

void SetupUnitChoice::millimetersClicked(bool nowChecked) {
    millimeters = nowChecked;
    inches = !nowChecked;
    chosenUnit = nowChecked ? 2 : 3;
}

void SetupUnitChoice::inchesClicked(bool nowChecked) {
    inches = nowChecked;
    millimeters = !nowChecked;
    chosenUnit = nowChecked ? 3 : 2;
}

ProceedResult proceed(const SetupUnitChoice& choice, TParams& params, const RegistrationTarget& target) {
    if (choice.chosenUnit == 0)
        return ProceedResult::NoUnitChosen;
    finishSetup(params, choice.chosenUnit, target);
    return ProceedResult::Finished;
}

} // namespace kelmora
