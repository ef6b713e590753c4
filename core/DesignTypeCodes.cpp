/*
 * Maps a design type code, sign ignored, onto its layout family, and from that decides whether the
 * canvas is a single card.
 */
#include "core/DesignTypeCodes.h"

namespace kelmora {

LayoutFamily layoutFamily(std::int64_t designType) {
    // The sign is dropped first, so -5 and 5 both give Labels; codes outside 1..11 fall to Sheet.
    switch (designType < 0 ? -designType : designType) {
    case designPostcards:
    case designGreetingCards:
    case designBusinessCards:
    case designTentCards:
        return LayoutFamily::Cards;
    case designLabels:
        return LayoutFamily::Labels;
    case designCdDvdLabels:
    case designJewelCaseInserts:
    case designDvdCaseInserts:
    case designDigitalImages:
        return LayoutFamily::SheetWithGrid;
    case designBrochures:
        return LayoutFamily::Brochure;
    default:
        return LayoutFamily::Sheet;
    }
}

bool designsOneCard(std::int64_t designType) {
    const LayoutFamily family = layoutFamily(designType);
    return family == LayoutFamily::Cards || family == LayoutFamily::Labels;
}

} // namespace kelmora
