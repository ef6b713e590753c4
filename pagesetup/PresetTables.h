#pragma once
// The ready-made sizes of the Quick select list, one list per measuring unit and design type: what
// each entry is called and which dimension texts, orientation and folds it writes.

#include "pagesetup/PageSetupTypes.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kelmora {

// What an entry does to the fold flags.
enum class PresetFold { Keep, None, Row, Column };

struct PresetEntry {
    QString label;
    std::int32_t orientation = 0; // 0: keeps the setup's orientation
    // The texts written, [n - 1] for dimension text n; nullopt leaves the text as it is, an empty
    // text clears it.
    std::array<std::optional<QString>, kDimensionTextCount> texts;
    PresetFold fold = PresetFold::Keep;
    // Photo sizes: written in portrait order, the other way round while the setup is in Landscape.
    bool followsOrientation = false;
};

// How recognition compares the entries of a list.
enum class PresetMatching {
    PictureSizes, // pixels: the image size
    Sheets,       // Illustrations: the paper size, either way round
    Cards,        // card-like types: every dimension that places the cards
};

struct PresetList {
    std::int32_t unit = unitPixels;
    PresetMatching matching = PresetMatching::PictureSizes;
    // Cards: an entry also matches when the setup was turned to the other orientation.
    bool bothOrientations = false;
    // Cards: whether the row and column gaps take part (brochures have none to speak of).
    bool compareGaps = true;
    std::vector<PresetEntry> entries;
};

// The list of a unit (1..3) and design type. Pixels give the same list for every type; millimetres and
// inches have none for types 6, 7, 8 and 9 (nor for unknown types and units).
PresetList presetList(std::int32_t unit, DesignType type);

} // namespace kelmora
