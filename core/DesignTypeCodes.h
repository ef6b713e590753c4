#pragma once
// The design types (1..11) and the layout family each belongs to: whether the canvas is one card,
// printed on every card of the sheet, or the whole sheet. The page setup, the renderers and the output
// all ask it; a header stores its design type signed, and the sign never counts here.

#include <cstdint>

namespace kelmora {

// Design types 1..11 (Illustrations ... Tent Cards).
using DesignType = std::int32_t;
constexpr int kDesignTypeCount = 11;
constexpr DesignType designIllustrations = 1;
constexpr DesignType designPostcards = 2;
constexpr DesignType designGreetingCards = 3;
constexpr DesignType designBusinessCards = 4;
constexpr DesignType designLabels = 5;
constexpr DesignType designCdDvdLabels = 6;
constexpr DesignType designJewelCaseInserts = 7;
constexpr DesignType designDvdCaseInserts = 8;
constexpr DesignType designDigitalImages = 9;
constexpr DesignType designBrochures = 10;
constexpr DesignType designTentCards = 11;
// "Digital Images" keeps its own unit when the settings' unit changes.
constexpr DesignType kDigitalImagesDesignType = designDigitalImages;

constexpr bool isDesignType(DesignType type) {
    return type >= 1 && type <= kDesignTypeCount;
}

enum class LayoutFamily {
    Sheet,         // 1: the whole sheet, with margins
    Cards,         // 2, 3, 4, 11: one card, printed once per card of the sheet
    Labels,        // 5: as cards, with label captions
    SheetWithGrid, // 6, 7, 8, 9: the whole sheet, with rows and columns
    Brochure,      // 10: the whole sheet, folded into panels
};

// The family of a design type as a header stores it (its sign does not count); codes outside 1..11
// count as a plain sheet.
LayoutFamily layoutFamily(std::int64_t designType);

// Whether the canvas is one card (2, 3, 4, 5 and 11), printed on every card of the sheet, rather than
// the whole sheet.
bool designsOneCard(std::int64_t designType);

} // namespace kelmora
