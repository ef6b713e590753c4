// The page setup window on the real main window: opened from File > Page Setup and the insert panel's
// link, the design type menu and its 200 ms step to the dimensions, the dimensions panel's events,
// "Apply" for the current file (checked through a saved document that `klmr render` draws) and for New
// Files, "Cancel", a document closed while the window was open, and typed input that is no measurement.

#include "UiTestSupport.h"

#include "app/DocumentView.h"
#include "output/PrintAreaSelection.h"
#include "shell/HostWindow.h"
#include "app/MainMenu.h"
#include "core/Modes.h"
#include "shell/ModeSwitcher.h"
#include "settings/Params.h"
#include "RenderDocuments.h"
#include "shell/SidePanels.h"
#include "pagesetup/DesignTypeDrawing.h"
#include "pagesetup/DesignTypeMenu.h"
#include "pagesetup/DesignTypes.h"
#include "pagesetup/DimensionsPanel.h"
#include "pagesetup/PageSampleView.h"
#include "pagesetup/PageSetupPage.h"
#include "pagesetup/ProductSearchBox.h"

#include <QFileInfo>
#include <QListWidget>

#include <QRadioButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

// Returns the page only while the large host shows the page setup page code, and null otherwise.
// Callers' ASSERT_NE on the result therefore also checks that the action really opened the window.
// qobject_cast gives null as well if the host holds some other widget.
TPage* shownPage(MainWindowFixture& f) {
    THostWindow& host = f.window->largeHost();
    return host.pageCode() == pages::PageSetup ? qobject_cast<TPage*>(host.page()) : nullptr;
}

TPage* openCurrentFile(MainWindowFixture& f) {
    // Triggers the same QAction that the main window's File > Page Setup > Current File menu entry
    // uses, so the path under test is the program's own.
    f.window->menu().pageSetupCurrent->trigger();
    return shownPage(f);
}

// A click on a row of the menu, then the wait for the dimensions it brings.
void chooseType(TPage* page, DesignType type) {
    // These are fatal assertions inside a void helper, so a failure returns from chooseType only.
    // The calling test records the failure and keeps running.
    QPushButton* row = page->menu()->row(type);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    // The panel appears only after the menu's delay, not at the click. QTRY polls the event loop
    // for up to 2000 ms until the dimensions exist.
    QTRY_VERIFY_WITH_TIMEOUT(page->dimensions() != nullptr, 2000);
    ASSERT_EQ(page->dimensions()->designType(), type);
}

// What the user does with the combo boxes: pick an entry.
void pick(QComboBox* combo, int index) {
    // setCurrentIndex by itself emits currentIndexChanged but never activated, which Qt emits only
    // for user choices. Emitting it by hand reaches the handlers that react to a user's pick.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void typeInto(QLineEdit* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    // Select-all and Backspace clear the old text through key events, so the panel sees every edit
    // as typed. With an empty text, keyClicks sends nothing and the box stays empty.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// A click on a check box's own square: the middle of a wide box may lie beyond its caption.
void clickBox(QAbstractButton* box) {
    ASSERT_NE(box, nullptr);
    // Empty modifiers; the point is 6 px from the left, halfway down the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void pressApply(MainWindowFixture& f) {
    // Apply is the host's confirm button; the first test checks its caption reads "Apply".
    QTest::mouseClick(f.window->largeHost().confirmButton(), Qt::LeftButton);
}

// Business Cards in millimetres, from the menu of a new document's page setup.
TPage* businessCardsInMillimetres(MainWindowFixture& f) {
    TPage* page = openCurrentFile(f);
    if (!page)
        return nullptr;
    // A document's page setup opens on its dimensions, so Back is needed to reach the design type
    // menu and its rows.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    chooseType(page, designBusinessCards);
    // The units combo is indexed from zero, while the unit constants are passed minus one, here
    // and in every other pick on units.
    pick(page->dimensions()->units(), unitMillimeters - 1);
    return page;
}

TEST(PageSetupWindow, FileMenuAndTheInsertPanelLinkOpenItForNewFilesAndForTheCurrentFile) {
    MainWindowFixture f;
    // The New Files entry opens a session that belongs to no document.
    f.window->menu().pageSetupNew->trigger();
    TPage* page = shownPage(f);
    ASSERT_NE(page, nullptr);
    // A docNumber of 0 marks that session, unlike the current-file sessions checked below.
    EXPECT_EQ(page->session().docNumber, 0);
    EXPECT_FALSE(page->showsMenu()) << "New Files opens on the dimensions of Illustrations";
    EXPECT_EQ(page->dimensions()->designType(), designIllustrations);
    EXPECT_EQ(f.window->largeHost().windowTitle(), QStringLiteral("Page Setup - New Files"));
    EXPECT_EQ(f.window->largeHost().confirmButton()->text(), QStringLiteral("Apply"));
    QTest::mouseClick(f.window->largeHost().cancelButton(), Qt::LeftButton);

    TSandbox* window = f.documents().newDocument();
    ASSERT_NE(window, nullptr);
    page = openCurrentFile(f);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->session().docNumber, window->docNumber());
    // The title names the document, unlike the "New Files" title above.
    EXPECT_EQ(f.window->largeHost().windowTitle(), QStringLiteral("Page Setup - ") + window->title());
    QTest::mouseClick(f.window->largeHost().cancelButton(), Qt::LeftButton);

    f.window->setMode(modes::Pointer, false);
    TToolbox* toolbox = f.window->modes().toolbox();
    ASSERT_NE(toolbox, nullptr);
    // Emitting linkActivated with the "pagesetup" link does what a click on the toolbox label's
    // link would do.
    emit toolbox->pageSetupLabel()->linkActivated(QStringLiteral("pagesetup"));
    page = shownPage(f);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->session().docNumber, window->docNumber());
}

TEST(PageSetupWindow, ADocumentWithoutADesignTypeOpensOnTheMenuWhichShowsTheDimensionsOfAChoice200msLater) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    // A zero design type sends the window to the menu instead of to the dimensions.
    window->document().header()->header.designType = 0; // a file made before design types existed
    TPage* page = openCurrentFile(f);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->showsMenu());
    EXPECT_FALSE(page->forwardButton()->isVisibleTo(page)) << "no type to go forward to";

    QPushButton* row = page->menu()->row(designTentCards);
    QEvent enter(QEvent::Enter);
    // The menu updates its description and drawing on the row's Enter event, so a synthetic Enter
    // checks the hover without moving a real mouse.
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(page->description()->text().contains(QStringLiteral("fold in the middle to stand upright")));
    // Both sides are brought to RGB32 so the comparison is of pixels, not of image formats.
    EXPECT_EQ(page->drawing()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              designTypeDrawing(designTentCards));

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_TRUE(page->showsMenu()) << "not at once";
    QTRY_VERIFY_WITH_TIMEOUT(page->dimensions() != nullptr, 2000);
    // 20 ms of slack below kShowDimensionsDelayMs allows for the coarse granularity of timers and
    // of the QTRY polling.
    EXPECT_GE(clock.elapsed(), kShowDimensionsDelayMs - 20);
    EXPECT_EQ(page->dimensions()->designType(), designTentCards);
    EXPECT_TRUE(page->typeText(0)->text().startsWith(QStringLiteral("Before printing")));

    // "Back" keeps what was typed; the forward arrow returns to it.
    typeInto(page->dimensions()->box(textLeftMargin), QStringLiteral("12"));
    // The margin typed just before must survive the trip to the menu and back through the forward
    // arrow.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(page->showsMenu());
    EXPECT_TRUE(page->forwardButton()->isVisibleTo(page));
    QTest::mouseClick(page->forwardButton(), Qt::LeftButton);
    ASSERT_NE(page->dimensions(), nullptr);
    EXPECT_EQ(page->dimensions()->box(textLeftMargin)->text(), QStringLiteral("12"));
}

TEST(PageSetupWindow, TheDimensionsPanelStoresRedrawsAndRecognisesOnEveryEvent) {
    MainWindowFixture f;
    f.documents().newDocument();
    TPage* page = businessCardsInMillimetres(f);
    ASSERT_NE(page, nullptr);
    TPagedim* panel = page->dimensions();
    EXPECT_EQ(panel->caption(textCardWidth)->text(), QStringLiteral("Card width"));
    // A null box means the field has no widget for this design type.
    EXPECT_EQ(panel->box(textRightMargin), nullptr) << "cards keep the right margin but do not show it";
    ASSERT_NE(panel->foldBox(fieldColumnFold), nullptr);

    // Quick select writes the entry; the sample follows.
    pick(panel->quickSelect(), 0);
    // Quick select entry 0 is the A8 preset of 74 x 52 mm cards in 4 rows of 2, as the Apply test
    // below states.
    EXPECT_EQ(panel->box(textCardWidth)->text(), QStringLiteral("74"));
    EXPECT_EQ(panel->box(textRows)->text(), QStringLiteral("4"));
    ASSERT_TRUE(page->sampleView()->sample().visible);
    EXPECT_EQ(page->sampleView()->sample().rows.count, 4);

    // Typing: stored, redrawn, recognised (26 -> 27 clears the entry, back to 26 selects it again).
    typeInto(panel->box(textLeftMargin), QStringLiteral("27"));
    // The typed text is stored as text in the millimetre record, before any parsing.
    EXPECT_EQ(panel->setup().unitRecord(unitMillimeters).leftMargin, QStringLiteral("27"));
    // An index of -1 means no preset matches the current values. 26 is the preset's left margin,
    // so 27 matches none.
    EXPECT_EQ(panel->quickSelect()->currentIndex(), -1);
    typeInto(panel->box(textLeftMargin), QStringLiteral("26"));
    EXPECT_EQ(panel->quickSelect()->currentIndex(), 0);
    typeInto(panel->box(textRows), QStringLiteral("6"));
    EXPECT_EQ(page->sampleView()->sample().rows.count, 6);
    // Rows go back to 4 so that the preset is matched again for the steps below.
    typeInto(panel->box(textRows), QStringLiteral("4"));

    // A fold box: stored and recognised.
    clickBox(panel->foldBox(fieldColumnFold));
    // The fold is stored as 1 in the record, and the sample draws it at once.
    EXPECT_EQ(panel->setup().unitRecord(unitMillimeters).columnFold, 1);
    EXPECT_EQ(panel->quickSelect()->currentIndex(), -1);
    EXPECT_TRUE(page->sampleView()->sample().columns.fold);
    clickBox(panel->foldBox(fieldColumnFold));
    EXPECT_EQ(panel->quickSelect()->currentIndex(), 0);

    // Landscape exchanges the pairs of the millimetre record only; the boxes always show one choice.
    const miry_t inches = panel->setup().unitRecord(unitInches);
    clickBox(panel->landscape());
    EXPECT_FALSE(panel->portrait()->isChecked());
    EXPECT_TRUE(panel->landscape()->isChecked());
    // Landscape swaps the pairs of the record: card width 74 and height 52 become 52 and 74, and
    // rows 4 and columns 2 become 2 and 4.
    EXPECT_EQ(panel->box(textCardWidth)->text(), QStringLiteral("52"));
    EXPECT_EQ(panel->box(textRows)->text(), QStringLiteral("2"));
    EXPECT_EQ(panel->setup().unitRecord(unitInches), inches);
    EXPECT_EQ(page->sampleView()->sample().rows.count, 2);
    // A second click on the landscape box must bring back portrait and the original pairs, so
    // entry 0 is recognised again.
    clickBox(panel->landscape());
    EXPECT_TRUE(panel->portrait()->isChecked());
    EXPECT_EQ(panel->quickSelect()->currentIndex(), 0);

    // Switching to inches and back shows each unit's own texts, unchanged, and each its own list.
    pick(panel->units(), unitInches - 1);
    // Each unit keeps its own record, so the inch texts and inch preset index show unchanged after
    // the millimetre edits.
    EXPECT_EQ(panel->box(textCardWidth)->text(), inches.cardWidth);
    EXPECT_EQ(panel->quickSelect()->currentIndex(), inches.quickSelect);
    // A fraction typed in inches is kept as text and must reappear after the switches through
    // millimetres and pixels below.
    typeInto(panel->box(textCardWidth), QStringLiteral("3 1/4"));
    pick(panel->units(), unitMillimeters - 1);
    EXPECT_EQ(panel->box(textCardWidth)->text(), QStringLiteral("74"));
    EXPECT_EQ(panel->quickSelect()->currentIndex(), 0);
    pick(panel->units(), unitPixels - 1);
    EXPECT_EQ(panel->caption(textPaperWidth)->text(), QStringLiteral("Image width"));
    // In pixels the panel keeps the paper size, captioned as the image, and drops the card fields.
    EXPECT_EQ(panel->box(textCardWidth), nullptr) << "pixels show the image size only";
    pick(panel->units(), unitInches - 1);
    EXPECT_EQ(panel->box(textCardWidth)->text(), QStringLiteral("3 1/4"));
}

TEST(PageSetupWindow, TheSampleOnTheScreenShowsFoldedCardsAndHidesPicturesWithoutASize) {
    MainWindowFixture f;
    f.window->menu().pageSetupNew->trigger();
    TPage* page = shownPage(f);
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    // Postcards on a 200 x 200 mm sheet: 40 x 60 mm cells, margins of 20 mm left and 10 mm top, 2
    // x 2 cells, and gaps of 20 mm between rows and 30 mm between columns.
    chooseType(page, designPostcards);
    TPagedim* panel = page->dimensions();
    pick(panel->units(), unitMillimeters - 1);
    for (const auto& [field, text] : std::initializer_list<std::pair<int, const char*>>{
             {textPaperWidth, "200"}, {textPaperHeight, "200"}, {textCardWidth, "40"}, {textCardHeight, "60"},
             {textLeftMargin, "20"}, {textTopMargin, "10"}, {textRows, "2"}, {textColumns, "2"},
             {textRowGap, "20"}, {textColumnGap, "30"}})
        typeInto(panel->box(field), QString::fromLatin1(text));
    // The click toggles, so it is made only when the fold is off; this does not assume the type's
    // default.
    if (!panel->foldBox(fieldColumnFold)->isChecked())
        clickBox(panel->foldBox(fieldColumnFold));

    // Two cards of two touching cells: the first outlined in red with its fold dotted, the second grey.
    const PageSample& sample = page->sampleView()->sample();
    ASSERT_TRUE(sample.visible);
    QWidget* tile = page->sampleView()->tileWidget();
    ASSERT_TRUE(tile->isVisible());
    // The grab is converted to RGB32 so that pixel() returns plain qRgb values to compare with.
    const QImage shown = tile->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int left = qRound(sample.columns.start(0));
    const int fold = qRound(sample.columns.start(1));
    // With the column fold, the two cells of a card touch. The card's right edge is therefore the
    // left start plus two cell widths, and the fold lies at the second cell's start.
    const int right = qRound(sample.columns.start(0) + 2 * sample.columns.cell);
    const int firstMiddle = qRound(sample.rows.start(0) + sample.rows.cell / 2);
    const int secondMiddle = qRound(sample.rows.start(1) + sample.rows.cell / 2);
    const QRgb red = qRgb(0xFF, 0, 0);
    EXPECT_EQ(shown.pixel(left, firstMiddle), red);
    EXPECT_EQ(shown.pixel(right, firstMiddle), red);
    int dots = 0;
    int blanks = 0;
    // The scan goes down the fold line within the first row, 2 px in from each end. A dotted fold
    // gives both red and non-red pixels, so both counts must exceed 2.
    for (int y = qRound(sample.rows.start(0)) + 2; y < qRound(sample.rows.start(0) + sample.rows.cell) - 2; ++y)
        (shown.pixel(fold, y) == red ? dots : blanks) += 1;
    EXPECT_GT(dots, 2);
    EXPECT_GT(blanks, 2);
    EXPECT_EQ(shown.pixel(left, secondMiddle), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(shown.pixel(fold, secondMiddle), qRgb(0xC0, 0xC0, 0xC0)) << "a grey card's halves touch";
    // With rows of 60 mm and a gap of 20, the middles are at 40 and 120 mm. Their average, 80 mm,
    // lies inside the gap from 70 to 90 mm, so it must be white.
    EXPECT_EQ(shown.pixel((left + right) / 2, (firstMiddle + secondMiddle) / 2), qRgb(0xFF, 0xFF, 0xFF));

    // Pictures in pixels need a whole number of at least one pixel each way.
    pick(panel->units(), unitPixels - 1);
    typeInto(panel->box(textPaperHeight), QStringLiteral("250"));
    // Zero, letters, empty, negative and fractional widths must all hide the tile. Only 350, a
    // whole number of at least one pixel, shows it.
    for (const char* width : {"0", "abc", "", "-3", "12.5", "350"}) {
        SCOPED_TRACE(width);
        typeInto(panel->box(textPaperWidth), QString::fromLatin1(width));
        const bool shows = QByteArray(width) == "350";
        EXPECT_EQ(tile->isVisible(), shows);
        if (shows) {
            // Pixel pictures are drawn at one screen pixel per image pixel.
            EXPECT_EQ(tile->size(), QSize(350, 250)) << "actual size";
        }
    }
}

// The result of one run of the klmr program. output holds stdout followed by stderr, for assertion
// messages.
struct KlmrRun {
    int exitCode = -1;
    QString output;
};

KlmrRun klmr(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(KLMR_PROGRAM), args);
    // Waits up to 60 s for the process.
    process.waitForFinished(60000);
    // After a crash, QProcess's exitCode is meaningless, so -1 is reported instead.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

TEST(PageSetupWindow, ABusinessCardPresetAppliedGivesTheSavedDocumentItsSheetAndIsRecognisedOnReopening) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = f.documents().newDocument();
    // A non-empty print area selection, which Apply is then expected to clear.
    setPrintAreaSelection(*window, "x x");
    TPage* page = businessCardsInMillimetres(f);
    ASSERT_NE(page, nullptr);
    // "A8 business cards, 8 per page": 74 x 52 mm cards, 4 rows of 2.
    pick(page->dimensions()->quickSelect(), 0);
    pressApply(f);
    // After Apply the host shows no page, code 0.
    EXPECT_EQ(f.window->largeHost().pageCode(), 0);

    const HeaderBody& h = window->document().header()->header;
    EXPECT_EQ(h.designType, designBusinessCards);
    EXPECT_EQ(h.units, unitMillimeters);
    // pageWidth and pageHeight hold the card size, not the sheet's; pageCount1 and pageCount2 hold
    // rows and columns.
    EXPECT_DOUBLE_EQ(h.pageWidth, 74.0);
    EXPECT_DOUBLE_EQ(h.pageHeight, 52.0);
    EXPECT_EQ(h.pageCount1, 4);
    EXPECT_EQ(h.pageCount2, 2);
    EXPECT_EQ(h.modified, 1);
    EXPECT_TRUE(window->isModified());
    EXPECT_TRUE(printAreaSelection(*window).empty()) << "the crosses belonged to the old cards";

    // A black block over the whole card, so the cards of the sheet show where they are.
    const int cardRight = qRound(74 / 25.4 * 96) - 1;
    const int cardBottom = qRound(52 / 25.4 * 96) - 1;
    rendertest::addShape(window->document(), ikRectangle,
                         {{0, 0}, {cardRight, 0}, {cardRight, cardBottom}, {0, cardBottom}}, 0x000000, kFillSolid, 0);
    const QString file = dir.filePath(QStringLiteral("cards.klmr"));
    // The fixture's chooser gives this path as the answer to Save As, so no dialog waits for a
    // user.
    f.chooser.answers = {file};
    ASSERT_TRUE(f.documents().saveAs());

    // The canvas klmr draws is one card.
    const QString png = dir.filePath(QStringLiteral("card.png"));
    KlmrRun run = klmr({QStringLiteral("render"), file, png});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QImage canvas(png);
    ASSERT_FALSE(canvas.isNull());
    // The rendered canvas must be one card, 280 x 197 px, within a pixel.
    EXPECT_NEAR(canvas.width(), cardRight + 1, 1);
    EXPECT_NEAR(canvas.height(), cardBottom + 1, 1);
    // The canvas centre lies on the black block added above.
    EXPECT_LT(qGray(canvas.pixel(canvas.width() / 2, canvas.height() / 2)), 64);

    // The sheet: 4 rows of 2 cards from the margins 26 and 25 mm, 10 mm apart.
    const QString sheetFile = dir.filePath(QStringLiteral("sheet.png"));
    run = klmr({QStringLiteral("export"), file, sheetFile});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QImage sheet(sheetFile);
    ASSERT_FALSE(sheet.isNull());
    const auto at = [&](double xMm, double yMm) {
        // Converts millimetres on the exported sheet to pixels at 96 per inch, and reads the grey
        // level there.
        return qGray(sheet.pixel(qRound(xMm / 25.4 * 96), qRound(yMm / 25.4 * 96)));
    };
    EXPECT_NEAR(sheet.width(), 210 / 25.4 * 96, 1) << "an A4 sheet";
    EXPECT_NEAR(sheet.height(), 297 / 25.4 * 96, 1);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(testing::Message() << "card " << row << ", " << column);
            // Card centres are 26 mm plus column times 84 (74 plus a 10 mm gap) plus 37 across,
            // and 25 mm plus row times 62 (52 plus 10) plus 26 down. For row 3, column 1 this is
            // 147, 237 mm.
            EXPECT_LT(at(26 + column * 84 + 37, 25 + row * 62 + 26), 64);
        }
    // The fourth row ends at 25 + 3 * 62 + 52 = 263 mm, so 280 mm is empty paper.
    EXPECT_EQ(at(26 + 37, 280), 255) << "below the fourth row";
    // The second column ends at 26 + 84 + 74 = 184 mm, so 200 mm is empty paper.
    EXPECT_EQ(at(200, 25 + 26), 255) << "right of the second column";
    // 105 mm lies in the column gap from 100 to 110 mm, and 82 mm below it lies in the row gap
    // from 77 to 87 mm.
    EXPECT_EQ(at(26 + 74 + 5, 25 + 26), 255) << "the column gap";
    EXPECT_EQ(at(26 + 37, 25 + 52 + 5), 255) << "the row gap";

    // Reopened, the page recognises the preset it was given.
    page = openCurrentFile(f);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->dimensions(), nullptr);
    EXPECT_EQ(page->dimensions()->designType(), designBusinessCards);
    EXPECT_EQ(page->dimensions()->units()->currentIndex(), unitMillimeters - 1);
    EXPECT_EQ(page->dimensions()->quickSelect()->currentIndex(), 0);
    EXPECT_EQ(page->dimensions()->quickSelect()->currentText(), QStringLiteral("A8 business cards, 8 per page"));
}

TEST(PageSetupWindow, CancelChangesNothingAndApplyForNewFilesLeavesOpenDocumentsAlone) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    itemRec_t& header = *window->document().header();
    // A byte copy of the header, and the New Files settings, to prove below that Cancel and a New
    // Files Apply touch neither.
    const HeaderBody before = header.header;
    const pagesetArr_t newFiles = f.window->params().state.pageSets;
    TPage* page = businessCardsInMillimetres(f);
    ASSERT_NE(page, nullptr);
    typeInto(page->dimensions()->box(textCardWidth), QStringLiteral("99"));
    // Cancel after typing 99 must drop that edit entirely.
    QTest::mouseClick(f.window->largeHost().cancelButton(), Qt::LeftButton);
    EXPECT_EQ(std::memcmp(&before, &header.header, sizeof before), 0);
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(f.window->params().state.pageSets, newFiles);

    f.window->menu().pageSetupNew->trigger();
    page = shownPage(f);
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    chooseType(page, designLabels);
    pick(page->dimensions()->units(), unitMillimeters - 1);
    // Preset 3 of Labels in millimetres, applied to New Files only.
    pick(page->dimensions()->quickSelect(), 3);
    pressApply(f);
    EXPECT_EQ(f.window->params().state.pspage, designLabels);
    // The New Files settings keep one entry per design type, indexed by design type minus one.
    EXPECT_EQ(f.window->params().state.pageSets[designLabels - 1].unitRecord(unitMillimeters).quickSelect, 3);
    EXPECT_EQ(std::memcmp(&before, &header.header, sizeof before), 0) << "open documents keep their page";
    TSandbox* next = f.documents().newDocument();
    // A document created afterwards takes its design type from the New Files settings.
    EXPECT_EQ(next->document().header()->header.designType, designLabels);
}

TEST(PageSetupWindow, ApplyAfterTheDocumentWasClosedSaysSoAndChangesNothing) {
    MainWindowFixture f;
    f.documents().newDocument();
    const pagesetArr_t newFiles = f.window->params().state.pageSets;
    TPage* page = businessCardsInMillimetres(f);
    ASSERT_NE(page, nullptr);
    // The document is closed while its page setup stays open, so Apply has no document left to
    // apply to.
    ASSERT_TRUE(f.documents().closeActive());
    ASSERT_TRUE(f.documents().windows().empty());
    pressApply(f);
    // The fixture's asker records the one message shown instead of applying.
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].text, QStringLiteral("The document has been closed. The page setup was not applied."));
    EXPECT_EQ(f.window->params().state.pageSets, newFiles) << "not applied to New Files either";
    EXPECT_EQ(f.window->largeHost().pageCode(), 0);
}

TEST(PageSetupWindow, OnlyANewLayoutOfTheCardsClearsThePrintAreaSelection) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    TPage* page = businessCardsInMillimetres(f);
    ASSERT_NE(page, nullptr);
    pick(page->dimensions()->quickSelect(), 0);
    pressApply(f);

    // Changes that only move or resize the cards keep the selection. A new row or column count, a
    // fold or another design type clears it. Rows of 3.5 keep the old count of 4, so that case
    // keeps it too.
    struct Case {
        const char* name;
        std::function<void(TPage*)> change;
        bool cleared;
    } cases[] = {
        {"left margin", [](TPage* p) { typeInto(p->dimensions()->box(textLeftMargin), QStringLiteral("20")); }, false},
        {"card width", [](TPage* p) { typeInto(p->dimensions()->box(textCardWidth), QStringLiteral("70")); }, false},
        {"rows typed as no whole number", [](TPage* p) { typeInto(p->dimensions()->box(textRows), QStringLiteral("3.5")); },
         false},
        {"rows", [](TPage* p) { typeInto(p->dimensions()->box(textRows), QStringLiteral("3")); }, true},
        {"columns", [](TPage* p) { typeInto(p->dimensions()->box(textColumns), QStringLiteral("3")); }, true},
        {"row fold", [](TPage* p) { clickBox(p->dimensions()->foldBox(fieldRowFold)); }, true},
        {"design type",
         [](TPage* p) {
             QTest::mouseClick(p->backButton(), Qt::LeftButton);
             chooseType(p, designPostcards);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is set again for every case, so each case is judged on its own.
        setPrintAreaSelection(*window, " x");
        page = openCurrentFile(f);
        ASSERT_NE(page, nullptr);
        c.change(page);
        pressApply(f);
        EXPECT_EQ(printAreaSelection(*window).empty(), c.cleared);
    }
}

TEST(PageSetupWindow, TypedTextsThatAreNoMeasurementGetTheModelsAnswer) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    TPage* page = businessCardsInMillimetres(f);
    ASSERT_NE(page, nullptr);
    pick(page->dimensions()->quickSelect(), 0);
    pressApply(f);
    const HeaderBody& h = window->document().header()->header;

    // Forty sevens: the box keeps 32 of them, and 32 sevens read as 7.777...e31.
    const QString longText(40, QLatin1Char('7'));
    struct Case {
        int field;
        QString typed;
        QString stored;
        double cardWidth; // the header's card width afterwards
        std::int32_t rows;
    } cases[] = {
        {textCardWidth, QStringLiteral("abc"), QStringLiteral("abc"), 74, 4},
        {textCardWidth, QString(), QString(), 0, 4},
        {textCardWidth, QStringLiteral("-5"), QStringLiteral("-5"), -5, 4},
        {textCardWidth, QStringLiteral("8 1/2"), QStringLiteral("8 1/2"), -5, 4},
        {textCardWidth, QStringLiteral("1e308"), QStringLiteral("1e308"), 1e308, 4},
        {textCardWidth, QStringLiteral("1e309"), QStringLiteral("1e309"), 1e308, 4},
        {textCardWidth, longText, longText.left(32), 7.7777777777777777e31, 4},
        {textCardWidth, QStringLiteral("74"), QStringLiteral("74"), 74, 4},
        {textRows, QStringLiteral("3.5"), QStringLiteral("3.5"), 74, 4},
        {textRows, QStringLiteral("2147483648"), QStringLiteral("2147483648"), 74, 4},
        {textRows, QStringLiteral("-5"), QStringLiteral("-5"), 74, -5},
        {textRows, QStringLiteral("2147483647"), QStringLiteral("2147483647"), 74, 2147483647},
        {textRows, QStringLiteral("4"), QStringLiteral("4"), 74, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        page = openCurrentFile(f);
        ASSERT_NE(page, nullptr);
        typeInto(page->dimensions()->box(c.field), c.typed);
        EXPECT_EQ(page->dimensions()->box(c.field)->text(), c.stored);
        EXPECT_EQ(page->dimensions()->setup().unitRecord(unitMillimeters).text(c.field), c.stored);
        pressApply(f);
        // pageValue[2] is where the header holds the card width.
        EXPECT_DOUBLE_EQ(h.pageValue[2], c.cardWidth);
        EXPECT_EQ(h.pageCount1, c.rows);
        // Finishes the view's progressive repaint of the applied page before the next case opens
        // the window again.
        window->documentView().finishProgressiveRepaint();
        QApplication::processEvents();
    }
}

TEST(PageSetupWindow, AProductPickedFromTheSearchFillsTheSetupAndIsShownAgainWhenTheDocumentIsReopened) {
    // The product search reads the glabels template files, so the test is skipped without them.
    if (!QFileInfo(QStringLiteral("/usr/share/libglabels-3.0/templates")).isDir())
        GTEST_SKIP() << "glabels-data is not installed";
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = f.documents().newDocument();
    TPage* page = openCurrentFile(f);
    ASSERT_NE(page, nullptr);
    ProductSearchBox* search = page->productSearch();
    // The catalogue is read in the background, so the test waits up to 10 s for it.
    QTRY_VERIFY_WITH_TIMEOUT(search->catalogue() != nullptr, 10000);
    EXPECT_TRUE(search->countsLabel()->text().contains(QStringLiteral("products offered")));
    // An equivalent part number finds its sheet.
    search->searchBox()->setFocus();
    QTest::keyClicks(search->searchBox(), QStringLiteral("avery 5260"));
    ASSERT_GT(search->matches()->count(), 0);
    QListWidgetItem* first = search->matches()->item(0);
    EXPECT_TRUE(first->text().startsWith(QStringLiteral("Avery 5260: Address Labels, 2.625 x 1 in")));
    emit search->matches()->itemActivated(first);
    ASSERT_NE(page->dimensions(), nullptr);
    EXPECT_EQ(page->dimensions()->designType(), designLabels);
    // A product in inches switches the units to inches and fills the boxes with the product's
    // values.
    EXPECT_EQ(page->dimensions()->units()->currentIndex(), unitInches - 1);
    EXPECT_EQ(page->dimensions()->box(textCardWidth)->text(), QStringLiteral("2.625"));
    EXPECT_EQ(page->dimensions()->box(textColumns)->text(), QStringLiteral("3"));
    EXPECT_EQ(page->dimensions()->box(textRows)->text(), QStringLiteral("10"));
    EXPECT_EQ(search->productLabel()->text(), QStringLiteral("Product: Avery 5260"));
    // A typed change makes it another sheet; typing the value back makes it the product again.
    typeInto(page->dimensions()->box(textLeftMargin), QStringLiteral("0.2"));
    EXPECT_FALSE(search->productLabel()->isVisibleTo(page));
    // Typing the product's own margin back makes the values match the product again, and its label
    // returns.
    typeInto(page->dimensions()->box(textLeftMargin), QStringLiteral("0.15625"));
    EXPECT_TRUE(search->productLabel()->isVisibleTo(page));
    pressApply(f);

    const QString file = dir.filePath(QStringLiteral("labels.klmr"));
    f.chooser.answers = {file};
    ASSERT_TRUE(f.documents().saveAs());
    ASSERT_TRUE(f.documents().closeActive());
    // After saving and closing, the document is opened from the file, so the product is found
    // again from the saved setup alone.
    ASSERT_NE(f.documents().openDocument(file), nullptr);
    page = openCurrentFile(f);
    ASSERT_NE(page, nullptr);
    // The product label appears only once the catalogue has been read again, hence the wait of up
    // to 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(page->productSearch()->productLabel()->text(), QStringLiteral("Product: Avery 5260"), 5000);
    (void)window;
}

} // namespace
} // namespace kelmora
