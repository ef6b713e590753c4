// What the page setup window opens on and what its "Apply" for the current file reaches: New Files, a
// document's own setup, a document made before design types existed, and a document without a header.

#include "PageSetupTestSupport.h"

#include "pagesetup/PageSetupSession.h"
#include "pagesetup/QuickSelect.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kelmora;
using namespace kelmora::pagesetuptest;

TEST(PageSetupSession, OpensOnTheSetupOfWhatItWasOpenedFor) {
    currentState_t settings = freshSettings(unitMillimeters);
    ItemList document = newDocument(settings);
    const GridDensities densities = defaultGridDensities(settings.defaults);

    const PageSetupSession newFiles = openPageSetup(settings, nullptr, 0);
    EXPECT_EQ(newFiles.type, designIllustrations);
    EXPECT_EQ(newFiles.working, settings.pageSets);

    // The document's own business cards, over the New Files setups of the other units and types.
    pageset_t cards = settings.pageSets[designBusinessCards - 1];
    cards.MeasuringUnit = unitMillimeters;
    ASSERT_TRUE(applyQuickSelect(cards, designBusinessCards, 6));
    applyPageSetup(document, cards, designBusinessCards, true, densities);
    const PageSetupSession current = openPageSetup(settings, document.header(), 77);
    EXPECT_EQ(current.type, designBusinessCards);
    EXPECT_EQ(current.docNumber, 77);
    EXPECT_EQ(current.working[designBusinessCards - 1].unitRecord(unitMillimeters), cards.unitRecord(unitMillimeters));
    EXPECT_EQ(current.working[designLabels - 1], settings.pageSets[designLabels - 1]);

    // Made before design types existed: the menu, and nothing to apply until a type is chosen.
    document.header()->header.designType = 0;
    PageSetupSession old = openPageSetup(settings, document.header(), 77);
    EXPECT_EQ(old.type, 0);
    const HeaderBody before = document.header()->header;
    EXPECT_FALSE(applyToDocument(document, old, densities));
    EXPECT_EQ(std::memcmp(&before, &document.header()->header, sizeof before), 0);
    old.type = designPostcards;
    EXPECT_TRUE(applyToDocument(document, old, densities)) << "another design type: other cards";
    EXPECT_EQ(document.header()->header.designType, designPostcards);

    // A document without a header stays a document: not New Files, and "Apply" reaches nothing.
    const PageSetupSession headerless = openPageSetup(settings, nullptr, 78);
    EXPECT_EQ(headerless.type, 0);
    EXPECT_EQ(headerless.docNumber, 78);
    ItemList empty(kScreen);
    EXPECT_FALSE(applyToDocument(empty, headerless, densities));
}
