// New documents made from the New Files setups: the canvas of each design type's default setup, the
// header written to a real file and read back, a document without a design type, and "Apply" for New
// Files.

#include "PageSetupTestSupport.h"

#include "core/DocumentFile.h"
#include "pagesetup/CanvasGridlines.h"
#include "pagesetup/DefaultPagesets.h"
#include "pagesetup/QuickSelect.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace kelmora;
using namespace kelmora::pagesetuptest;

namespace {

// One expected canvas: the design type, the unit the new document ends up in (pixels for Digital
// Images whatever the application unit), and the page size in that unit, 0 x 0 for the types that
// start without dimensions.
struct CanvasCase {
    DesignType type;
    std::int32_t unit; // the unit the new document is in
    double width;
    double height;
};

// Copies the first kBodySize bytes of an item's raw storage so that two headers can be compared
// byte for byte; the header's text is compared on its own.
std::vector<std::uint8_t> bodyOf(const itemRec_t& item) {
    return {item.bytes(), item.bytes() + kBodySize};
}

} // namespace

// Runs every design type under both application units, 22 cases: each new header is checked,
// written to a file, read back into a fresh list and compared, and its setup is read again out of
// the reread header.
TEST(NewDocument, EachDesignTypesDefaultSetupGivesItsCanvasAndSurvivesAFile) {
    // Cards: one card, doubled by its folds; the others: the paper. Types 6 to 8 start without
    // dimensions; Digital Images starts in pixels.
    const std::pair<std::int32_t, std::vector<CanvasCase>> byUnit[] = {
        {unitMillimeters,
         {{designIllustrations, unitMillimeters, 210, 297},
          {designPostcards, unitMillimeters, 210, 148},
          {designGreetingCards, unitMillimeters, 210, 148},
          {designBusinessCards, unitMillimeters, 74, 52},
          {designLabels, unitMillimeters, 37, 18},
          {designCdDvdLabels, unitMillimeters, 0, 0},
          {designJewelCaseInserts, unitMillimeters, 0, 0},
          {designDvdCaseInserts, unitMillimeters, 0, 0},
          {designDigitalImages, unitPixels, 350, 250},
          {designBrochures, unitMillimeters, 210, 297},
          {designTentCards, unitMillimeters, 190, 138}}},
        {unitInches,
         {{designIllustrations, unitInches, 8.5, 11},
          {designPostcards, unitInches, 6, 4},
          {designGreetingCards, unitInches, 8.5, 5.5},
          {designBusinessCards, unitInches, 3.5, 2},
          {designLabels, unitInches, 2, 1},
          {designCdDvdLabels, unitInches, 0, 0},
          {designJewelCaseInserts, unitInches, 0, 0},
          {designDvdCaseInserts, unitInches, 0, 0},
          {designDigitalImages, unitPixels, 350, 250},
          {designBrochures, unitInches, 8.5, 11},
          {designTentCards, unitInches, 8.5, 5}}},
    };
    // One directory serves every case; it and the files written into it are removed when it goes
    // out of scope at the end of the test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [applicationUnit, cases] : byUnit) {
        // Made once per application unit; the loop only changes pspage and newDocument takes the
        // settings const, so each case starts from the same setups and defaults.
        currentState_t settings = freshSettings(applicationUnit);
        for (const CanvasCase& c : cases) {
            // The same expectations run 22 times, so each failure is labelled with its type and
            // application unit.
            const std::string what = "design type " + std::to_string(c.type) + ", application unit " +
                                     std::to_string(applicationUnit);
            settings.pspage = c.type;
            ItemList document = newDocument(settings, 4711);
            itemRec_t& header = *document.header();
            const HeaderBody& h = header.header;
            EXPECT_EQ(h.designType, c.type) << what;
            EXPECT_EQ(h.units, c.unit) << what;
            EXPECT_EQ(h.pageWidth, c.width) << what;
            EXPECT_EQ(h.pageHeight, c.height) << what;
            // Only Digital Images, 350 x 250 pixels, is expected to start in Landscape; every
            // other type is Portrait, postcards included, although their canvas is wider than
            // tall.
            EXPECT_EQ(h.pageSet0, c.type == designDigitalImages ? orientationLandscape : orientationPortrait);
            // Design types count from 1, so a type's setup sits at index type - 1; pageSet1 must
            // carry the Quick select index stored in that setup's record for the document's unit.
            EXPECT_EQ(h.pageSet1, settings.pageSets[c.type - 1].unitRecord(c.unit).quickSelect) << what;
            EXPECT_EQ(h.modified, 0) << what;
            // The number given to newDocument is stored unchanged.
            EXPECT_EQ(h.docNumber, 4711);
            EXPECT_EQ(h.zoom, 1.0);
            // Grid spacing comes from the defaults of the document's unit, not the application's:
            // for Digital Images under inches it is the pixel defaults' gridX.
            EXPECT_EQ(h.gridSpacingX, defaultsOfUnit(settings.defaults, c.unit).gridX) << what;
            // The canvas origin is the default page's, in the document's unit.
            EXPECT_EQ(h.pageLeft * h.unitScaleX, defaultsOfUnit(settings.defaults, applicationUnit).pageLeft *
                                                     unitScale(applicationUnit, kScreen).x)
                << what;

            // The name depends only on the type, so the inches pass overwrites the millimetre
            // pass's files; each file is read back before that happens.
            const std::string path = dir.filePath(QStringLiteral("type%1.klmr").arg(c.type)).toStdString();
            ASSERT_TRUE(writeDocument(path, document).ok()) << what;
            ItemList reread(kScreen);
            ASSERT_TRUE(readDocument(path, reread).ok()) << what;
            ASSERT_NE(reread.header(), nullptr) << what;
            // The whole body is compared, so any header field lost or changed on its way through
            // the file fails here.
            EXPECT_EQ(bodyOf(*reread.header()), bodyOf(header)) << what;
            EXPECT_EQ(reread.header()->text, header.text) << what;
            // The reread list must have a gridlines item, and only its count of vertical lines is
            // compared with the original's, not their positions.
            const itemRec_t* grid = visibleGridlines(reread);
            ASSERT_NE(grid, nullptr) << what;
            EXPECT_EQ(grid->gridX.size(), visibleGridlines(document)->gridX.size()) << what;

            // Opening the page setup on the file shows the New Files setup again.
            pagesetArr_t working{};
            // readPageSetup returns the type it finds in the header and fills that type's slot of
            // the value-initialised array; the other slots are not checked.
            ASSERT_EQ(readPageSetup(*reread.header(), working), c.type) << what;
            const pageset_t& expected = settings.pageSets[c.type - 1];
            // Only the record of the document's unit and the orientation have to match the New
            // Files setup.
            EXPECT_EQ(working[c.type - 1].unitRecord(c.unit), expected.unitRecord(c.unit)) << what;
            EXPECT_EQ(working[c.type - 1].Orientation, expected.Orientation) << what;
        }
    }
}

TEST(NewDocument, GridlinesCoverTheCanvasAtTheDefaultDensity) {
    currentState_t settings = freshSettings(unitMillimeters);
    settings.pspage = designIllustrations; // A4: 210 x 297 mm, grid 10 mm
    const ItemList document = newDocument(settings);
    const HeaderBody& h = document.header()->header;
    const itemRec_t* grid = visibleGridlines(document);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->body.historyState, 0);
    ASSERT_EQ(grid->gridX.size(), 22u); // the left edge and every 10 mm: trunc(210 / 10) + 1
    // Down the page the same rule gives trunc(297 / 10) + 1 = 30 lines.
    ASSERT_EQ(grid->gridY.size(), 30u);
    EXPECT_EQ(grid->gridX.front().position, h.boxLeft);
    // 10 / 25.4 × 96 = 37.8 pixels, so the spacing is expected rounded to 38, not truncated to 37.
    EXPECT_EQ(grid->gridX[1].position - grid->gridX[0].position, 38); // 10 mm at 96 pixels per inch
    EXPECT_EQ(grid->gridY.front().position, h.boxTop);
}

// With pspage 0 the canvas is the fresh settings' pixel default page: origin 50, 50 and 400 x 200,
// x1 and boxWidth matching it, no cards, folds or doubling, and no header text.
TEST(NewDocument, WithoutADesignTypeTheCanvasIsTheDefaultPage) {
    currentState_t settings = freshSettings(unitPixels);
    settings.pspage = 0;
    // A light direction set here, so the header's lightDirection can be seen to come from the
    // settings.
    settings.lgtdir = 2;
    const ItemList document = newDocument(settings);
    const HeaderBody& h = document.header()->header;
    EXPECT_EQ(h.designType, 0);
    EXPECT_EQ(h.units, unitPixels);
    EXPECT_EQ(h.pageLeft, 50.0);
    EXPECT_EQ(h.pageTop, 50.0);
    EXPECT_EQ(h.pageWidth, 400.0);
    EXPECT_EQ(h.pageHeight, 200.0);
    EXPECT_EQ(h.pageValue[0], 200.0);
    EXPECT_EQ(h.pageValue[1], 200.0);
    // Only the first two page values are set, both 200; the ten after them stay zero.
    for (int k = 2; k < 12; ++k)
        EXPECT_EQ(h.pageValue[k], 0.0) << k;
    EXPECT_EQ(h.pageCount1, 0);
    EXPECT_EQ(h.doubleWidth, 0);
    EXPECT_EQ(h.lightDirection, 2);
    EXPECT_EQ(h.showAnchorsH, 1);
    EXPECT_EQ(h.showGridlinesH, 0);
    EXPECT_EQ(h.x1, 50);
    EXPECT_EQ(h.boxWidth, 400);
    EXPECT_FALSE(document.header()->text.has_value());
    EXPECT_EQ(h.modified, 0);
}

// Apply for New Files copies the edited setups into the settings, makes the chosen type the New
// Files type, and moves the application's default page to that setup's unit and paper.
TEST(NewDocument, ApplyingNewFilesChangesTheSetupsAndTheDefaultPage) {
    currentState_t settings = freshSettings(unitInches);
    pagesetArr_t setups = settings.pageSets;
    pageset_t& cards = setups[designGreetingCards - 1];
    cards.MeasuringUnit = unitMillimeters;
    ASSERT_TRUE(applyQuickSelect(cards, designGreetingCards, 1)); // 148 x 105 mm, Landscape, row fold

    applyNewFiles(settings, setups, designGreetingCards);
    EXPECT_EQ(settings.pageSets, setups);
    EXPECT_EQ(settings.pspage, designGreetingCards);
    EXPECT_EQ(settings.defaults.units, unitMillimeters);
    // 96 / 25.4 = 3.78 pixels per millimetre at the test screen's 96 pixels per inch.
    EXPECT_DOUBLE_EQ(settings.defaults.unitScaleX, 96 / 25.4);
    // The default page takes the entry's paper, 297 x 210 mm, and its size texts are written to
    // match.
    EXPECT_EQ(settings.defaults.mm.pageWidth, 297.0);
    EXPECT_EQ(settings.defaults.mm.pageHeight, 210.0);
    EXPECT_EQ(settings.defaults.mm.pageText.width, QStringLiteral("297"));
    EXPECT_EQ(settings.defaults.mm.pageText.height, QStringLiteral("210"));
    // The other design types keep their units.
    EXPECT_EQ(settings.pageSets[designPostcards - 1].MeasuringUnit, unitInches);

    const ItemList document = newDocument(settings);
    // The canvas is one card doubled by its row fold: 148 x 105 becomes 148 x 210.
    EXPECT_EQ(document.header()->header.pageWidth, 148.0);
    EXPECT_EQ(document.header()->header.pageHeight, 210.0);

    // A paper size that does not read leaves the application's unit and page alone.
    const defaults_t before = settings.defaults;
    // A paper width that does not parse: the type still becomes the New Files type, but the
    // defaults stay as they were.
    setups[designPostcards - 1].unitRecord(unitInches).paperWidth = QStringLiteral("wide");
    applyNewFiles(settings, setups, designPostcards);
    EXPECT_EQ(settings.pspage, designPostcards);
    EXPECT_EQ(settings.defaults, before);
}

// In a fresh installation every type's pixel record is 350 x 250 with entry 0, and every type but
// Digital Images measures in millimetres.
TEST(NewDocument, DefaultSetupsOfAFreshInstallation) {
    for (DesignType type = 1; type <= kDesignTypeCount; ++type) {
        const pageset_t setup = defaultPageset(type, unitMillimeters);
        const miry_t& pixels = setup.unitRecord(unitPixels);
        EXPECT_EQ(pixels.paperWidth, QStringLiteral("350")) << type;
        EXPECT_EQ(pixels.paperHeight, QStringLiteral("250")) << type;
        EXPECT_EQ(pixels.quickSelect, 0) << type;
        EXPECT_EQ(setup.MeasuringUnit, type == designDigitalImages ? unitPixels : unitMillimeters) << type;
    }
    const struct {
        DesignType type;
        int millimeters;
        int inches;
    } entries[] = {{1, 4, 0}, {2, 0, 0}, {3, 0, 0}, {4, 1, 1}, {5, 1, 6}, {10, 1, 1}, {11, 0, 0}};
    for (const auto& e : entries) {
        const pageset_t setup = defaultPageset(e.type);
        EXPECT_EQ(setup.unitRecord(unitMillimeters).quickSelect, e.millimeters) << e.type;
        EXPECT_EQ(setup.unitRecord(unitInches).quickSelect, e.inches) << e.type;
        for (const std::int32_t unit : {unitMillimeters, unitInches}) {
            pageset_t chosen = setup;
            chosen.MeasuringUnit = unit;
            // Recognising the default record under either unit gives back its stored index, so
            // each of these defaults is exactly one list entry.
            EXPECT_EQ(recognizePreset(chosen, e.type), setup.unitRecord(unit).quickSelect) << e.type;
        }
    }
    // The types without millimetre and inch lists start with empty records in those units.
    for (const DesignType type :
         {designCdDvdLabels, designJewelCaseInserts, designDvdCaseInserts, designDigitalImages})
        for (const std::int32_t unit : {unitMillimeters, unitInches})
            EXPECT_EQ(defaultPageset(type).unitRecord(unit), miry_t{}) << type;
    EXPECT_EQ(defaultPageset(designDigitalImages).Orientation, orientationLandscape);
}
