#pragma once
// The first run of the program: the choice of measuring units, the markers in the settings that the
// setup is done, and the file type registration, which every later start writes again while the last
// run left a failure code in "ddeins".

#include "settings/FileTypeRegistration.h"
#include "settings/Params.h"
#include "settings/RegistryStore.h"

#include <cstdint>

namespace kelmora {

// Settings values of the setup, all integers.
inline const QString kSetupVersionValue = QStringLiteral("sub");
inline const QString kSetupDoneValue = QStringLiteral("pac");
inline const QString kRegistrationResultValue = QStringLiteral("ddeins");
constexpr std::int32_t kSetupVersion = 164;
constexpr std::int32_t kSetupDoneMarker = 7;

// Result codes of the setup's own writes.
constexpr std::int32_t kUnitsWriteFailed = 1;
constexpr std::int32_t kVersionWriteFailed = 2;
constexpr std::int32_t kDoneMarkerWriteFailed = 3;

// True when "sub" is an integer (any value) and "pac" is the integer 7.
bool setupCompleted(const RegistryStore& store);

// Applies `chosenUnit` (2 millimetres, 3 inches) to the settings and the page setups, records the
// setup in the store, registers the file type and keeps the result in "ddeins". Returns that result:
// 0, or the code of the last write that failed.
std::int32_t finishSetup(TParams& params, std::int32_t chosenUnit, const RegistrationTarget& target);

// At every start: when "ddeins" holds a failure code, writes the registration again and stores the
// new failure code, or the old one when everything succeeded. Returns the code it stored (0 when it
// did nothing).
std::int32_t refreshFileTypeRegistration(RegistryStore& store, const RegistrationTarget& target);

// The units step of the setup page, without its widgets: "Millimeters" and "Inches" act as a pair
// and the choice follows the last click.
struct SetupUnitChoice {
    int setupStep = 1;
    std::int32_t chosenUnit = 0; // 0 none yet, 2 millimetres, 3 inches
    bool millimeters = false;    // check box states
    bool inches = false;

    void millimetersClicked(bool nowChecked);
    void inchesClicked(bool nowChecked);
};

enum class ProceedResult {
    NoUnitChosen, // show Str::SetupSelectUnit and stay on the step
    Finished,     // the setup is done; hide the page
};

// The page's confirm action.
ProceedResult proceed(const SetupUnitChoice& choice, TParams& params, const RegistrationTarget& target);

} // namespace kelmora
