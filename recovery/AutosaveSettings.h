#pragma once
// The user's choices about recovery copies and previous versions, kept in the registry store.
//
// The policy: a window with unsaved changes gets a recovery copy once editing has paused for
// kAutosavePauseMs, but no window is written more often than once every `intervalSeconds`; under
// editing that never pauses the copy is written when the interval has passed since the last one. So
// at most about one interval of work is ever lost, and a long typing session costs one write per
// interval.

#include <QString>

namespace kelmora {

class RegistryStore;

// Editing must have paused this long before a copy is written.
constexpr int kAutosavePauseMs = 2000;
constexpr int kAutosaveDefaultSeconds = 120;
constexpr int kAutosaveShortestSeconds = 1;
constexpr int kAutosaveLongestSeconds = 3600;

struct AutosaveSettings {
    bool enabled = true;
    int intervalSeconds = kAutosaveDefaultSeconds;
    // Saving over a file keeps the old file as NAME.klmr~.
    bool keepPrevious = false;
};

// Registry value names under kSettingsKey.
inline const QString kAutosaveEnabledValue = QStringLiteral("AutosaveEnabled");
inline const QString kAutosaveIntervalValue = QStringLiteral("AutosaveIntervalSeconds");
inline const QString kKeepPreviousValue = QStringLiteral("KeepPreviousVersion");

// Values out of range or of the wrong kind read as the defaults.
AutosaveSettings readAutosaveSettings(const RegistryStore& store);
void writeAutosaveSettings(RegistryStore& store, const AutosaveSettings& settings);

} // namespace kelmora
