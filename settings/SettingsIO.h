#pragma once
// The settings block in the store (key CustomSettings): every value name, its type and the check that
// decides whether a stored value is taken. Each value is read on its own; a value that is missing, of
// the wrong type or out of its range leaves its field as it was.

#include "settings/Params.h"
#include "settings/RegistryStore.h"

namespace kelmora {

void loadSettings(currentState_t& state, const RegistryStore& store);
// Writes every value; one that cannot be written is skipped. Fractions are written with
// `decimalSeparator`.
void saveSettings(const currentState_t& state, RegistryStore& store, QChar decimalSeparator);

// Parses the grid and page texts of a unit's defaults into its numbers; a text that does not parse
// leaves its number as it was.
void parseDefaultTexts(defaultsRec_t& rec);

// The letters of the fourteen page-setup dimension texts in the store, text 1 first.
inline constexpr char kPageTextLetters[kDimensionTextCount + 1] = "fgpqhijklmnors";

} // namespace kelmora
