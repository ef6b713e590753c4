#pragma once
// The Quick select list of the dimensions panel: the entries offered for a unit and design type,
// choosing one, and finding the entry that matches what the user typed.

#include "pagesetup/PageSetupTypes.h"

#include <QStringList>

namespace kelmora {

struct QuickSelectList {
    QStringList labels;
    int selected = -1; // -1: nothing selected
};

// The entries of a unit and design type, with `storedIndex` (the unit record's `quickSelect`) selected
// when it names one.
QuickSelectList buildQuickSelectList(std::int32_t unit, DesignType type, std::int32_t storedIndex);

// Writes entry `index` of the list of the setup's unit into that unit's record, stores the index as
// its `quickSelect` and turns the setup to the entry's orientation when the entry has one. Returns
// false, changing nothing, when there is no such entry.
bool applyQuickSelect(pageset_t& setup, DesignType type, int index);

// The index of the entry that matches the record of the setup's unit, -1 when none does. When several
// match, the last one wins.
int matchingPreset(const pageset_t& setup, DesignType type);

// Stores matchingPreset as the `quickSelect` of the setup's unit and returns it.
int recognizePreset(pageset_t& setup, DesignType type);

} // namespace kelmora
