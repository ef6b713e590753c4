// The label product library: every file of the installed library read with its counts, each kind of bad
// template skipped with its reason while the rest loads, sheets in several grids joined or refused,
// equivalents found with their sheets, the search, and products as page setups recognised again.

#include "core/DocumentFile.h"
#include "pagesetup/HeaderPageSetup.h"
#include "pagesetup/LabelGuides.h"
#include "pagesetup/LabelTemplates.h"
#include "pagesetup/NewFiles.h"
#include "pagesetup/ProductSearch.h"
#include "pagesetup/ProductSetup.h"
#include "PageSetupTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace kelmora;

namespace {

const QString kSampleFolder = QStringLiteral(KELMORA_TEST_DATA "/templates");
const QString kInstalledFolder = QStringLiteral("/usr/share/libglabels-3.0/templates");

// Each test loads its own copy of the sample library, so no test can change what another one sees.
ProductLibrary sampleLibrary() {
    return loadProductLibrary({kSampleFolder});
}

// Looks a product up by its full name, brand then part as in "Testco R-30", with a linear scan. If
// no product has that name, it records a failure but lets the test go on. It then returns a
// default-built product, kept static so the reference it returns stays valid.
const LabelProduct& named(const ProductLibrary& library, const QString& name) {
    for (const LabelProduct& p : library.products)
        if (p.name() == name)
            return p;
    ADD_FAILURE() << "no product " << name.toStdString();
    static const LabelProduct none;
    return none;
}

// Builds a whole template file: one well-formed A4 template of brand Good (a 2 by 2 grid of 50 by
// 20 mm labels), then the label text given, then the closing root element. With an empty label the
// file holds only the Good template. The goodPart argument lets two files give their Good
// templates different part numbers.
QString templateWith(const QString& label, const QString& goodPart = QStringLiteral("1")) {
    return QStringLiteral("<?xml version=\"1.0\"?><Glabels-templates>"
                          "<Template brand=\"Good\" part=\"%1\" size=\"A4\"><Label-rectangle id=\"0\" width=\"50mm\" "
                          "height=\"20mm\"><Layout nx=\"2\" ny=\"2\" x0=\"10mm\" y0=\"10mm\" dx=\"60mm\" dy=\"30mm\"/>"
                          "</Label-rectangle></Template>")
               .arg(goodPart) +
           label + QStringLiteral("</Glabels-templates>");
}

// An ASSERT inside a void helper only returns from the helper, so a failed open records a failure
// and the calling test carries on without the file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Reads the installed library, when one is present, with every reason a template can be skipped.
TEST(LabelLibrary, TheInstalledLibraryIsReadWholeWithItsCountsByReason) {
    if (!QFileInfo(kInstalledFolder).isDir())
        GTEST_SKIP() << "glabels-data is not installed";
    QElapsedTimer timer;
    timer.start();
    const ProductLibrary library = loadProductLibrary({kInstalledFolder});
    // The loader must read every file named *-templates.xml in that folder, since its file count
    // is expected to equal this listing.
    const QStringList files = QDir(kInstalledFolder).entryList({QStringLiteral("*-templates.xml")}, QDir::Files);
    EXPECT_EQ(library.fileCount, files.size()); // every template file read
    EXPECT_GT(library.sheetCount, 800);
    EXPECT_GT(library.equivalentCount, 500);
    // Each product offered is either a sheet or an equivalent of one, so the product count is the
    // sum of the two.
    EXPECT_EQ(int(library.products.size()), library.sheetCount + library.equivalentCount);
    int byReason = 0;
    // The summary and the counts per reason are printed for a person to read; the checks below do
    // not depend on them.
    std::printf("%d files: %zu offered (%d sheets, %d equivalents), %zu skipped\n", library.fileCount,
                library.products.size(), library.sheetCount, library.equivalentCount, library.skipped.size());
    // Reasons are numbered from 0 up to kSkipReasonCount. The per-reason counts must add up to the
    // number of skipped templates, so each skip carries exactly one reason within that range.
    for (int reason = 0; reason < kSkipReasonCount; ++reason) {
        const int count = library.skippedFor(SkipReason(reason));
        byReason += count;
        if (count)
            std::printf("  %3d %s\n", count, skipReasonText(SkipReason(reason)).toUtf8().constData());
    }
    EXPECT_EQ(byReason, int(library.skipped.size()));
    // One log line per skipped template.
    EXPECT_EQ(library.logLines().size(), int(library.skipped.size()));
    // Sheets in several grids are the one large group of products not offered.
    EXPECT_GE(library.skippedFor(SkipReason::SeveralGrids), 20);
    EXPECT_EQ(library.skippedFor(SkipReason::NotXml), 0);
}

TEST(LabelLibrary, BadTemplatesAreSkippedWithTheirReasonAndTheRestLoads) {
    struct Case {
        const char* what;
        QByteArray bytes;
        SkipReason reason;
    };
    // The DOCTYPE declares entities nested four deep, each level repeating the one below ten
    // times. The case expects the file to be refused for declaring entities, losing the whole
    // file, rather than having them expanded.
    const QString billionLaughs = QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE Glabels-templates [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
        "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><Glabels-templates><Template brand=\"&d;\" part=\"1\" size=\"A4\"/>"
        "</Glabels-templates>");
    // Builds a file with the Good template of part 1, then a Bad template of part 2 whose
    // rectangle attributes and layout are given. The default layout is a 2 by 2 grid at 60 by 30
    // mm pitch with no x0 or y0.
    auto label = [](const char* attributes, const char* layout = "nx=\"2\" ny=\"2\" dx=\"60mm\" dy=\"30mm\"") {
        return templateWith(QStringLiteral("<Template brand=\"Bad\" part=\"2\" size=\"A4\"><Label-rectangle id=\"0\" %1>"
                                           "<Layout %2/></Label-rectangle></Template>")
                                .arg(QLatin1String(attributes), QLatin1String(layout)))
            .toUtf8();
    };
    // Worked cases: "overlapping" puts 50 mm labels at a 40 mm pitch, so neighbours share 10 mm.
    // "off the paper" places five across at 60 mm, so the last right edge is at least 4 × 60 + 50
    // = 290 mm, past A4's 210 mm. "cut short" keeps only the first 120 characters, so the elements
    // never close.
    const Case cases[] = {
        {"not XML", "this is no template <<<", SkipReason::NotXml},
        {"cut short", templateWith({}).left(120).toUtf8(), SkipReason::NotXml},
        {"missing height", label("width=\"50mm\""), SkipReason::MissingAttribute},
        {"negative width", label("width=\"-50mm\" height=\"20mm\""), SkipReason::BadLength},
        {"zero width", label("width=\"0\" height=\"20mm\""), SkipReason::BadLength},
        {"not a number", label("width=\"wide\" height=\"20mm\""), SkipReason::BadLength},
        {"unknown unit", label("width=\"50furlong\" height=\"20mm\""), SkipReason::UnknownUnit},
        {"nx = 0", label("width=\"50mm\" height=\"20mm\"", "nx=\"0\" ny=\"2\""), SkipReason::BadCount},
        {"nx = 100000", label("width=\"50mm\" height=\"20mm\"", "nx=\"100000\" ny=\"2\" dx=\"1mm\""),
         SkipReason::BadCount},
        {"missing ny", label("width=\"50mm\" height=\"20mm\"", "nx=\"2\""), SkipReason::MissingAttribute},
        {"overlapping", label("width=\"50mm\" height=\"20mm\"", "nx=\"2\" ny=\"1\" dx=\"40mm\""),
         SkipReason::LabelsOverlap},
        {"off the paper", label("width=\"50mm\" height=\"20mm\"", "nx=\"5\" ny=\"1\" dx=\"60mm\""),
         SkipReason::OutsidePaper},
        {"huge length", label("width=\"1e300mm\" height=\"20mm\""), SkipReason::BadLength},
        {"entity expansion", billionLaughs.toUtf8(), SkipReason::EntityDeclarations},
    };
    // Each case gets a fresh folder holding the bad file and a good file whose Good template has
    // part 3. Good 1 and Good 3 are therefore two distinct products. The folder is removed at the
    // end of each pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("bad.xml")), c.bytes);
        writeFile(dir.filePath(QStringLiteral("good.xml")), templateWith({}, QStringLiteral("3")).toUtf8());
        const ProductLibrary library = loadProductLibrary({dir.path()});
        // Only the one Bad template is skipped, even when the file it sits in still parses.
        ASSERT_EQ(library.skipped.size(), 1u);
        EXPECT_EQ(library.skipped[0].reason, c.reason);
        EXPECT_EQ(library.logLines().size(), 1);
        // The good file, and in a bad file the good template beside the bad one when the file is XML.
        const bool wholeFileLost = c.reason == SkipReason::NotXml || c.reason == SkipReason::EntityDeclarations;
        // If the whole file is lost, only good.xml's product remains. Otherwise the Good template
        // inside bad.xml loads as well, making two.
        EXPECT_EQ(library.products.size(), wholeFileLost ? 1u : 2u);
    }
}

// Both a file too large to read and a path that is not a folder are reported as skips, while the
// rest of the library still loads.
TEST(LabelLibrary, AHugeFileAndAnUnreadableFolderAreSkippedAtOnce) {
    QTemporaryDir dir;
    {
        QFile huge(dir.filePath(QStringLiteral("huge.xml")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // Resizing without writing makes a 100 MB sparse file at once. The 2 s bound below then
        // shows the loader refuses the file by its size rather than reading it.
        ASSERT_TRUE(huge.resize(100LL * 1024 * 1024)); // 100 MB, sparse
    }
    writeFile(dir.filePath(QStringLiteral("good.xml")), templateWith({}).toUtf8());
    // A file's path is passed where a folder is expected.
    const QString notAFolder = dir.filePath(QStringLiteral("good.xml"));
    QElapsedTimer timer;
    timer.start();
    // The skips come back in folder order: the huge file found in the first folder, then the
    // second path, which cannot be read as a folder.
    const ProductLibrary library = loadProductLibrary({dir.path(), notAFolder});
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(library.products.size(), 1u);
    ASSERT_EQ(library.skipped.size(), 2u);
    EXPECT_EQ(library.skipped[0].reason, SkipReason::FileTooLarge);
    EXPECT_EQ(library.skipped[1].reason, SkipReason::FileUnreadable);
    if (geteuid() != 0) { // the superuser reads any folder
        QTemporaryDir locked;
        writeFile(locked.filePath(QStringLiteral("good.xml")), templateWith({}).toUtf8());
        // With no permissions the folder cannot be listed. Owner permissions are restored right
        // after loading so the temporary folder can still be deleted.
        QFile::setPermissions(locked.path(), QFileDevice::Permissions());
        const ProductLibrary none = loadProductLibrary({locked.path()});
        QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_TRUE(none.products.empty());
        ASSERT_EQ(none.skipped.size(), 1u);
        EXPECT_EQ(none.skipped[0].reason, SkipReason::FileUnreadable);
    }
}

// A 3 KB template of 40 grids of 1000 x 1000 labels cost every read of the library 2.5 GB and 24 s: each
// label was laid out before the grids were found not to join. The labels are counted first now, and a
// template of more than any sheet holds is skipped with its reason at once, in one grid or in many.
TEST(LabelLibrary, ATemplateOfMoreLabelsThanAnySheetHoldsIsSkippedBeforeItsLabelsAreLaidOut) {
    // Builds count layouts, each across by down labels of 0.01 pt at a 0.02 pt pitch, with layout
    // k shifted right by k × apart pt. On 100000 pt paper, a 1000-wide grid spans under 20 pt,
    // less than the 30 pt between grids. Nothing falls outside the paper or overlaps, so only the
    // number of labels can refuse the template.
    const auto grids = [](int count, int across, int down, int apart = 30) {
        QString layouts;
        for (int k = 0; k < count; ++k)
            layouts += QStringLiteral("<Layout nx=\"%1\" ny=\"%2\" x0=\"%3pt\" y0=\"0\" dx=\"0.02pt\" dy=\"0.02pt\"/>")
                           .arg(across)
                           .arg(down)
                           .arg(k * apart);
        return templateWith(QStringLiteral("<Template brand=\"Hostile\" part=\"grids\" size=\"Other\" width=\"100000pt\" "
                                           "height=\"100000pt\"><Label-rectangle id=\"0\" width=\"0.01pt\" "
                                           "height=\"0.01pt\">%1</Label-rectangle></Template>")
                                .arg(layouts))
            .toUtf8();
    };
    // Label counts: 40 × 1000 × 1000 = 40,000,000; 1000 × 1000 = 1,000,000; 10001 grids of one
    // label = 10001; 100 × 100 = 10000. 10000 labels are offered while 10001 are refused, whether
    // in one grid or in many.
    const struct {
        const char* what;
        QByteArray bytes;
        bool offered;
    } cases[] = {
        {"40 grids of 1000 x 1000", grids(40, 1000, 1000), false},
        {"one grid of 1000 x 1000", grids(1, 1000, 1000), false},
        {"10001 grids of one label", grids(10001, 1, 1, 1), false},
        {"100 x 100 in one grid, as many as a sheet may hold", grids(1, 100, 100), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        // The Good template from templateWith sits in the same file, so the library holds two
        // products when the Hostile one is offered and one when it is not.
        writeFile(dir.filePath(QStringLiteral("hostile.template")), c.bytes);
        QElapsedTimer timer;
        timer.start();
        const ProductLibrary library = loadProductLibrary({dir.path()});
        EXPECT_LT(timer.elapsed(), 3000) << "counted, not laid out";
        EXPECT_EQ(library.products.size(), c.offered ? 2u : 1u);
        if (!c.offered) {
            ASSERT_EQ(library.skipped.size(), 1u);
            EXPECT_EQ(library.skipped[0].reason, SkipReason::TooManyLabels);
        }
    }
}

// In the sample library, H-2's two grids lying side by side become one grid. Z-2's staggered grids
// are refused.
TEST(LabelLibrary, GridsSideBySideAreJoinedAndStaggeredOnesRefused) {
    const ProductLibrary library = sampleLibrary();
    const LabelProduct& halves = named(library, QStringLiteral("Testco H-2"));
    EXPECT_EQ(halves.grid.nx, 2);
    EXPECT_EQ(halves.grid.ny, 7);
    // The grid pitch is kept in points: 100 mm is 100 / 25.4 × 72 ≈ 283.46 pt. Dividing by 72 and
    // multiplying by 25.4 turns it back into millimetres.
    EXPECT_NEAR(halves.grid.dx / 72.0 * 25.4, 100.0, 1e-9);
    // Z-2 is the sample library's only skip, so every other sample template loads.
    ASSERT_EQ(library.skipped.size(), 1u);
    EXPECT_EQ(library.skipped[0].product, QStringLiteral("Testco Z-2"));
    EXPECT_EQ(library.skipped[0].reason, SkipReason::SeveralGrids);
}

TEST(LabelLibrary, AnEquivalentIsItsSheetUnderItsOwnPartNumber) {
    const ProductLibrary library = sampleLibrary();
    const LabelProduct& sheet = named(library, QStringLiteral("Testco R-30"));
    const LabelProduct& equivalent = named(library, QStringLiteral("Testco R-31"));
    // equivalentOf holds the sheet's part number alone, without its brand.
    EXPECT_EQ(equivalent.equivalentOf, QStringLiteral("R-30"));
    EXPECT_EQ(equivalent.description, sheet.description);
    EXPECT_EQ(productRecord(equivalent, unitInches).cardWidth, productRecord(sheet, unitInches).cardWidth);
    EXPECT_EQ(library.equivalentCount, 1);
    // The search matches regardless of case, and an equivalent is found by its own part number.
    const ProductSearch search(library);
    const std::vector<int> found = search.find(QStringLiteral("testco r-31"));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(library.products[std::size_t(found[0])].name(), QStringLiteral("Testco R-31"));
}

TEST(ProductSearch, WordsOfBrandPartDescriptionShapeAndSizeFindTheirProducts) {
    const ProductLibrary library = sampleLibrary();
    const ProductSearch search(library);
    const struct {
        const char* query;
        // The order expected is the order find returns its indices.
        std::vector<const char*> expected; // in order
    } cases[] = {
        {"testco r-30", {"Testco R-30", "Testco R-31"}}, // the sheet first, then its equivalent
        {"business 85 x 55", {"Testco B-10"}},
        {"85x55", {"Testco B-10"}},
        {"round 40 mm", {"Testco C-40"}},
        {"address 2.625 x 1 in", {"Testco R-30", "Testco R-31"}},
        {"oval", {"Testco E-8"}},
        {"dvd", {"Testco CD-2"}},
        {"photo 6", {}}, // 6 is the paper, not the card
        {"nothing-like-this", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        QStringList names;
        for (int i : search.find(QString::fromUtf8(c.query)))
            names.push_back(library.products[std::size_t(i)].name());
        QStringList expected;
        for (const char* name : c.expected)
            expected.push_back(QString::fromUtf8(name));
        EXPECT_EQ(names, expected);
    }
}

// Each product is turned into a page setup and recognised again from that setup.
TEST(ProductSetup, EachProductFillsItsDesignTypeSheetAndGridInItsOwnUnit) {
    const ProductLibrary library = sampleLibrary();
    const struct {
        const char* name;
        DesignType type;
        std::int32_t unit;
        std::int32_t orientation;
        // Worked check for R-30: 0.1875 + 3 × 2.625 + 2 × 0.125 + 0.1875 = 8.5 across, and 0.5 +
        // 10 × 1 + 0.5 = 11 down. The two gaps are the row gap, then the column gap.
        std::vector<const char*> texts; // paper w, h, card w, h, left, top, right, bottom, rows, columns, gaps
    } cases[] = {
        {"Testco R-30", designLabels, unitInches, orientationPortrait,
         {"8.5", "11", "2.625", "1", "0.1875", "0.5", "0.1875", "0.5", "10", "3", "0", "0.125"}},
        {"Testco C-40", designLabels, unitMillimeters, orientationPortrait,
         {"210", "297", "40", "40", "9", "14.5", "14", "17.5", "6", "4", "5", "9"}},
        {"Testco B-10", designBusinessCards, unitMillimeters, orientationPortrait,
         {"210", "297", "85", "55", "15", "11", "15", "11", "5", "2", "0", "10"}},
        {"Testco CD-2", designCdDvdLabels, unitMillimeters, orientationPortrait,
         {"210", "297", "117", "117", "46.5", "21.5", "46.5", "21.5", "2", "1", "20", "0"}},
        {"Testco P-4", designPostcards, unitInches, orientationLandscape,
         {"6", "4", "2.75", "3.5", "0.25", "0.25", "0", "0.25", "1", "2", "0", "0.25"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LabelProduct& product = named(library, QString::fromUtf8(c.name));
        EXPECT_EQ(productDesignType(product), c.type);
        const pageset_t setup = productSetup(product);
        EXPECT_EQ(setup.MeasuringUnit, c.unit);
        EXPECT_EQ(setup.Orientation, c.orientation);
        const miry_t& r = setup.unitRecord(c.unit);
        // The texts are numbered from textPaperWidth, which the code treats as 1 by reading entry
        // n − 1, through textColumnGap. That gives twelve texts in the order of the cases.
        for (int n = textPaperWidth; n <= textColumnGap; ++n)
            EXPECT_EQ(r.text(n), QString::fromUtf8(c.texts[std::size_t(n - 1)])) << "text " << n;
        EXPECT_EQ(r.spareA, product.name());
        // recognizeProduct returns the product's index in library.products. Because named returns
        // a reference into that vector, the pointer difference gives the same index.
        EXPECT_EQ(recognizeProduct(library, setup, c.type), int(&product - library.products.data()));
    }
}

TEST(ProductSetup, TheProductIsRecognisedInTheReopenedDocumentAndLostWhenASizeChanges) {
    using namespace pagesetuptest;
    const ProductLibrary library = sampleLibrary();
    const LabelProduct& equivalent = named(library, QStringLiteral("Testco R-31"));
    currentState_t settings = freshSettings(unitMillimeters);
    // Page setups are indexed by design type minus one. The product is applied on top of the
    // existing labels setup.
    settings.pageSets[designLabels - 1] = productSetup(equivalent, settings.pageSets[designLabels - 1]);
    settings.pspage = designLabels;
    ItemList document = newDocument(settings);
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("r31.klmr")).toStdString();
    ASSERT_TRUE(writeDocument(file, document).ok());
    ItemList reopened(kScreen);
    ASSERT_TRUE(readDocument(file, reopened).ok());
    pagesetArr_t working = settings.pageSets;
    // readPageSetup returns the design type the reopened header was saved with.
    ASSERT_EQ(readPageSetup(*reopened.header(), working), designLabels);
    // The sheet of is one; the name kept with it tells which one was chosen.
    pageset_t setup = working[designLabels - 1];
    // R-30 and R-31 share one sheet, so only the name kept in spareA picks R-31.
    EXPECT_EQ(recognizeProduct(library, setup, designLabels), int(&equivalent - library.products.data()));
    // Without the name, recognition falls back to the sheet itself, R-30.
    setup.unitRecord(unitInches).spareA.clear();
    EXPECT_EQ(library.products[std::size_t(recognizeProduct(library, setup, designLabels))].name(),
              QStringLiteral("Testco R-30"));
    // Changing one margin from 0.1875 to 0.2 in matches no product, giving −1.
    setup.unitRecord(unitInches).leftMargin = QStringLiteral("0.2");
    EXPECT_EQ(recognizeProduct(library, setup, designLabels), -1);
}

TEST(LabelGuides, RoundLabelsCdHolesRoundedCornersAndSafeMarginsAreOutlined) {
    const ProductLibrary library = sampleLibrary();
    // Returns the smallest and largest distance of an outline's points from a centre. For a circle
    // both equal its radius.
    const auto radii = [](const GuideOutline& o, QPointF centre) {
        double low = 1e9, high = 0;
        for (const QPointF& p : o.points) {
            const double r = std::hypot(p.x() - centre.x(), p.y() - centre.y());
            low = std::min(low, r);
            high = std::max(high, r);
        }
        return std::pair{low, high};
    };
    // A round label of 40 mm with a 2 mm safe margin, on one card.
    const std::vector<GuideOutline> round = labelGuides(named(library, QStringLiteral("Testco C-40")), unitMillimeters, false);
    ASSERT_EQ(round.size(), 2u);
    EXPECT_FALSE(round[0].dotted);
    EXPECT_TRUE(round[1].dotted);
    EXPECT_NEAR(radii(round[0], {20, 20}).first, 20.0, 1e-9);
    EXPECT_NEAR(radii(round[0], {20, 20}).second, 20.0, 1e-9);
    EXPECT_NEAR(radii(round[1], {20, 20}).first, 18.0, 1e-9);
    // A CD sheet designed whole: every label with its hole, at the sheet's positions.
    const std::vector<GuideOutline> cds = labelGuides(named(library, QStringLiteral("Testco CD-2")), unitMillimeters, true);
    ASSERT_EQ(cds.size(), 4u);
    EXPECT_NEAR(radii(cds[3], {46.5 + 58.5, 21.5 + 137 + 58.5}).second, 20.5, 1e-9);
    // Rounded corners in inches: the outline keeps inside the label and touches its edges.
    const std::vector<GuideOutline> rounded = labelGuides(named(library, QStringLiteral("Testco R-30")), unitInches, false);
    ASSERT_EQ(rounded.size(), 2u);
    double right = 0, bottom = 0;
    for (const QPointF& p : rounded[0].points) {
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    // Points are in card coordinates starting at 0, so the furthest right and furthest down points
    // lie on the 2.625 by 1 in label's edges.
    EXPECT_NEAR(right, 2.625, 1e-9);
    EXPECT_NEAR(bottom, 1.0, 1e-9);
    // A plain rectangle without a safe margin needs no guide.
    EXPECT_TRUE(labelGuides(named(library, QStringLiteral("Testco B-10")), unitMillimeters, false).empty());
}
