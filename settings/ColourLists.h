#pragma once
// The colours offered by every colour pull-down: sixteen built-in colours, "Customize...", the sixteen
// custom colours of the colour dialog and twelve extra colours the user picked through "Customize...".
// Colours are 32-bit values 0x00BBGGRR; fill lists add -2 "Solid" and -1 "Clear" in front.

#include "core/ItemRecord.h" // the fill codes kFillSolid and kFillClear
#include "render/Colour.h"
#include "resources/StringTable.h"
#include "settings/RegistryStore.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelmora {

constexpr int kExtraColourCount = 12;
constexpr int kDialogColourCount = 16;
constexpr std::int32_t kNoExtraColour = -1;
// Values above this are not colours of ours (the platform's special colour codes lived there).
constexpr std::int32_t kHighestExtraColour = 0x2FFFFFF;

inline const QString kCustomColorsKey = QStringLiteral("CustomColors");
inline const QString kDialogColorsKey = QStringLiteral("DialogColors");
// The text of an unused colour dialog slot.
inline const QString kUnusedDialogColour = QStringLiteral("FFFFFFFF");

// The extra colours, [0] = entry 1 = the most recently added; -1 marks an empty entry.
using customColors_t = std::array<std::int32_t, kExtraColourCount>;
customColors_t emptyCustomColors();

// The colour dialog's custom colours A..P as hexadecimal texts; an empty text means no value.
using DialogColours = std::array<QString, kDialogColourCount>;

// Puts `colour` first and moves the others down (the twelfth drops out); nothing when the colour is
// already there or is not a colour (negative, or above kHighestExtraColour).
void addExtraColour(customColors_t& colours, std::int32_t colour);

// Reading keeps the stored order: "colorA" becomes entry 1.
void loadExtraColours(customColors_t& colours, const RegistryStore& store);
void saveExtraColours(const customColors_t& colours, RegistryStore& store);
void loadDialogColours(DialogColours& colours, const RegistryStore& store);
void saveDialogColours(const DialogColours& colours, RegistryStore& store);

// The colour of a dialog slot text; nothing for an unused slot or a text that is not hexadecimal.
std::optional<std::int32_t> dialogColourValue(const QString& text);
QString dialogColourText(std::int32_t colour);

struct BuiltInColour {
    Str name;
    std::int32_t value;
};
extern const std::array<BuiltInColour, 16> kBuiltInColours;

enum class ColourListKind { Colours, Fills };

struct ColourListItem {
    enum class Kind { Fill, BuiltIn, Customize, Dialog, Extra };
    Kind kind;
    std::int32_t colour; // for "Customize...": -1
    QString text;        // empty for dialog and extra colours, which show only their swatch
};

// The items of a colour pull-down in order: ("Solid", "Clear" for fills,) the sixteen built-in colours,
// "Customize...", every used dialog colour A..P, every extra colour 1..12.
std::vector<ColourListItem> buildColourList(ColourListKind kind, const DialogColours& dialogColours,
                                            const customColors_t& extraColours);
// Index of "Customize...": 16, or 18 in fill lists.
int customizeIndex(ColourListKind kind);
// The first item showing `colour` (built-in colours, then dialog colours, then extra colours; in fill
// lists -2 and -1 are the first two items); -1 when no item shows it.
int findColourItem(const std::vector<ColourListItem>& items, std::int32_t colour);

} // namespace kelmora
