/*
 * Reads and writes the three autosave settings as integers under kSettingsKey in the registry
 * store. A value that is missing or out of range leaves the struct's default in place. Writing
 * stores the flags as 0 or 1 and the interval as it is.
 */
#include "recovery/AutosaveSettings.h"

#include "settings/RegistryStore.h"

namespace kelmora {

AutosaveSettings readAutosaveSettings(const RegistryStore& store) {
    AutosaveSettings settings;
    // Only 0 or 1 counts as a flag, so a stored 2 keeps the default of true.
    if (const auto on = store.readInteger(kSettingsKey, kAutosaveEnabledValue); on && (*on == 0 || *on == 1))
        settings.enabled = *on == 1;
    if (const auto seconds = store.readInteger(kSettingsKey, kAutosaveIntervalValue);
        seconds && *seconds >= kAutosaveShortestSeconds && *seconds <= kAutosaveLongestSeconds)
        settings.intervalSeconds = *seconds;
    if (const auto keep = store.readInteger(kSettingsKey, kKeepPreviousValue); keep && (*keep == 0 || *keep == 1))
        settings.keepPrevious = *keep == 1;
    return settings;
}

void writeAutosaveSettings(RegistryStore& store, const AutosaveSettings& settings) {
    store.writeInteger(kSettingsKey, kAutosaveEnabledValue, settings.enabled ? 1 : 0);
    store.writeInteger(kSettingsKey, kAutosaveIntervalValue, settings.intervalSeconds);
    store.writeInteger(kSettingsKey, kKeepPreviousValue, settings.keepPrevious ? 1 : 0);
}

} // namespace kelmora
