// The Customize pages and the custom lists on the real widgets, opened from the Customize menu of the
// main window: what a typed value makes the panels' lists show, and that the next start shows the same.

#include "UiTestSupport.h"

#include "app/MainMenu.h"
#include "core/DocumentFile.h"
#include "customize/CustomListWidgets.h"
#include "customize/ListPages.h"
#include "customize/ShadowsPage.h"
#include "settings/Params.h"
#include "settings/ScreenInfo.h"
#include "shell/HostWindow.h"
#include "shell/ModeSwitcher.h"
#include "shell/SidePanels.h"
#include "support/TestDocuments.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

// The Customize menu: Colors, then the pages in this order.
enum MenuItem { Colors = 0, Weights = 1, Patterns = 2, LineAngles = 3, FontSizes = 4, TextAngles = 5, Shadows = 6 };

// Triggers the Customize menu entry and fetches the page from its host window: Weights and Shadows
// open in the small host, the others in the large one. Returns null when the page is not of type
// Page, which the tests assert against.
template <typename Page>
Page* openFromMenu(MainWindowFixture& f, MenuItem item) {
    f.window->menu().customizeItems[std::size_t(item)]->trigger();
    THostWindow& host = item == Weights || item == Shadows ? static_cast<THostWindow&>(f.window->smallHost())
                                                           : static_cast<THostWindow&>(f.window->largeHost());
    return qobject_cast<Page*>(host.page());
}

// Clicks the centre of the row in the list's viewport, as a user would, so the page's own
// selection handling runs.
void clickRow(CustomListPage& page, int row) {
    QListWidget* rows = page.rows();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(row)).center());
}

// Clears the box and sends the text as key presses, so each key goes through the box's editing
// signals as typing would.
void retype(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Clicks the host's confirm button and expects the host to close. When the page refuses a value,
// the host stays open instead.
void save(MainWindowFixture& f, bool small) {
    THostWindow& host = small ? static_cast<THostWindow&>(f.window->smallHost())
                              : static_cast<THostWindow&>(f.window->largeHost());
    QTest::mouseClick(host.confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(host.isVisible());
}

// The settings as the next start reads them from the same store.
std::unique_ptr<TParams> restarted(RegistryStore& store) {
    // A fresh TParams on the same store, loading settings and custom lists, stands in the test for
    // the program's next start.
    auto params = std::make_unique<TParams>(store, primaryScreenResolution());
    params->loadSettings();
    params->loadCustomLists();
    return params;
}

// The name each row of `list` shows after "Customize...", with the value it stands for.
template <typename List, typename Value>
std::vector<std::pair<QString, double>> customRows(const List& list, Value value) {
    // Takes only the rows below the "Customize..." row and dereferences the value the callback
    // returns for each one.
    std::vector<std::pair<QString, double>> rows;
    for (int row = list.customizeRow() + 1; row < list.count(); ++row)
        rows.push_back({list.itemText(row), double(*value(list, row))});
    return rows;
}

TEST(CustomizePages, TypedWeightsShowInTheWeightListsByTheirValueAndAgainAfterARestart) {
    MainWindowFixture f;
    auto* page = openFromMenu<TThickness>(f, Weights);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->editArea()->isVisible()); // until a row is chosen
    // Each case gives the text typed, the unit (1-based, so the unit box index is unit − 1) and
    // the width expected in millimetres. An empty value means the entry must not appear in the
    // lists.
    const struct {
        const char* typed;
        int unit; // 1 pixels, 2 millimetres, 3 inches
        std::optional<double> mm;
    } cases[] = {
        {"1/2\"", 2, 12.7}, {"-0.5", 2, 0.5}, {"0", 2, {}}, {"", 2, {}}, {",5", 2, 0.5},
        {"0.05", 2, 0.05}, // thinner than a pixel, drawn one pixel wide
        {"3", 1, 3 / f.window->params().state.pxPerMmX},
    };
    const int rows = int(std::size(cases));
    for (int row = 0; row < rows; ++row) {
        clickRow(*page, row);
        ASSERT_TRUE(page->editArea()->isVisible());
        retype(page->nameBox(), QStringLiteral("W%1").arg(row));
        // The unit is set and activated before the value is typed, as the user would pick it.
        page->unitBox()->setCurrentIndex(cases[row].unit - 1);
        emit page->unitBox()->activated(cases[row].unit - 1);
        retype(page->valueBox(), QString::fromUtf8(cases[row].typed));
    }
    // The last row shows W6 once its name box is typed.
    EXPECT_EQ(page->rows()->item(rows - 1)->text(), QStringLiteral("W%1").arg(rows - 1)); // the row follows the name box
    save(f, true);

    // The expected rows are W0 (1/2" → 12.7 mm), W1 (−0.5 → 0.5), W4 (",5" → 0.5), W5 (0.05) and
    // W6 (3 pixels converted to mm). The entries typed "0" and empty drop out.
    std::vector<std::pair<QString, double>> expected;
    for (int row = 0; row < rows; ++row)
        if (cases[row].mm)
            expected.push_back({QStringLiteral("W%1").arg(row), *cases[row].mm});
    const auto weight = [](const WeightList& l, int row) { return l.weightAt(row); };
    // The ASSERT on the sizes leaves only this lambda, so a size mismatch skips the pairwise
    // checks.
    const auto near = [](std::vector<std::pair<QString, double>> a, std::vector<std::pair<QString, double>> b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].first, b[i].first);
            EXPECT_NEAR(a[i].second, b[i].second, 1e-9) << a[i].first.toStdString();
        }
    };
    WeightList lineWeights(f.window->params(), WeightList::Kind::Line, nullptr);
    near(customRows(lineWeights, weight), expected);
    EXPECT_EQ(f.window->params().lists.weights[0].unit, 3); // the inch mark made it inches
    EXPECT_EQ(f.window->params().lists.weights[std::size_t(rows - 1)].current, 1);

    // After the restart, the outline list starts with a none row above the same custom rows.
    auto next = restarted(f.store);
    WeightList outlineWeights(*next, WeightList::Kind::Outline, nullptr);
    EXPECT_TRUE(outlineWeights.isNoneRow(0));
    near(customRows(outlineWeights, weight), expected);
}

TEST(CustomizePages, TheWeightsPageFollowsTheArrowKeysKeepsTheLengthOnAUnitChangeAndSaysWhatItRefuses) {
    MainWindowFixture f;
    auto* page = openFromMenu<TThickness>(f, Weights);
    ASSERT_TRUE(page);
    // Entry 0 gets the name Huge and the value 150 in the page's current unit. Save refuses it
    // further down.
    clickRow(*page, 0);
    retype(page->nameBox(), QStringLiteral("Huge"));
    retype(page->valueBox(), QStringLiteral("150"));

    // The arrow keys choose the next entry: what is typed now renames that one.
    QTest::keyClick(page->rows(), Qt::Key_Down);
    EXPECT_EQ(page->currentRow(), 1);
    EXPECT_EQ(page->nameBox()->text(), f.window->params().lists.weights[1].name);
    retype(page->nameBox(), QStringLiteral("Half inch"));
    EXPECT_EQ(page->rows()->item(0)->text(), QStringLiteral("Huge"));
    EXPECT_EQ(page->rows()->item(1)->text(), QStringLiteral("Half inch"));

    // Half an inch stays half an inch when the units become millimetres.
    emit page->unitBox()->activated(2);
    retype(page->valueBox(), QStringLiteral("1/2"));
    page->unitBox()->setCurrentIndex(1);
    emit page->unitBox()->activated(1);
    EXPECT_EQ(page->valueBox()->text(), QStringLiteral("12.7"));

    // 150 mm is no weight: Save says so, naming the entry, and the page stays for the user to mend it.
    THostWindow& host = f.window->smallHost();
    QTest::mouseClick(host.confirmButton(), Qt::LeftButton);
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_TRUE(f.asker.asked[0].text.contains(QStringLiteral("Huge"))) << f.asker.asked[0].text.toStdString();
    EXPECT_TRUE(f.asker.asked[0].text.contains(QStringLiteral("150")));
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(page->currentRow(), 0);
    // A value of 0 takes entry 0 off the lists, while entry 1 is stored as 12.7 mm.
    retype(page->valueBox(), QStringLiteral("0"));
    save(f, true);
    EXPECT_FALSE(f.window->params().lists.weights[0].present);
    EXPECT_NEAR(f.window->params().lists.weights[1].widthMm, 12.7, 1e-9);
}

TEST(CustomizePages, TheShadowsPageKeepsItsControlsStillAsTheHintChanges) {
    MainWindowFixture f;
    auto* page = openFromMenu<TShadow>(f, Shadows);
    ASSERT_TRUE(page);
    clickRow(*page, 0);
    QApplication::processEvents();
    // Measures the slider's top within the page. Entering each hinted widget must leave that
    // position unchanged.
    const auto sliderTop = [&] { return page->slider(0)->mapTo(page, QPoint(0, 0)).y(); };
    const int before = sliderTop();
    for (QWidget* hovered : std::initializer_list<QWidget*>{page->lightBox(0)->parentWidget(), page->slider(0),
                                                            page->showBox(), page->nameBox()}) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(hovered, &enter);
        QApplication::processEvents();
        EXPECT_EQ(sliderTop(), before);
    }
}

TEST(CustomizePages, TypedAnglesAndSizesShowNormalisedAndTheSameAfterARestart) {
    MainWindowFixture f;
    // Each case is the typed text, the unit and the value expected in the list, where an empty
    // value means the row is left out. For example −90 → 270, 720 → 0, π in the second unit → 180,
    // and −14 → 14 for sizes. An empty text, 1/0, 12.5, 0 and 99999999999 leave no size row or
    // angle row.
    const struct {
        MenuItem item;
        std::vector<std::tuple<const char*, int, std::optional<double>>> cases; // typed, unit, shown value
    } pagesToFill[] = {
        {LineAngles,
         {{"-90", 1, 270.0}, {"720", 1, 0.0}, {"1e300", 1, std::fmod(1e300, 360.0)},
          {"3.14159265358979", 2, 180.0}, {"", 1, {}}, {"1/0", 1, {}}, {"0", 1, 0.0}}},
        {TextAngles, {{"-30", 1, 330.0}, {"1/2", 1, 0.5}}},
        {FontSizes, {{"12.5", 1, {}}, {"0", 1, {}}, {"99999999999", 1, {}}, {"-14", 1, 14.0}, {"12", 1, 12.0}}},
    };
    for (const auto& filled : pagesToFill) {
        auto* page = openFromMenu<TDirections>(f, filled.item);
        ASSERT_TRUE(page);
        // Only the font sizes page has no unit box.
        EXPECT_EQ(page->unitBox() == nullptr, filled.item == FontSizes);
        for (int row = 0; row < int(filled.cases.size()); ++row) {
            clickRow(*page, row);
            // The unit first: choosing it afterwards would turn the typed angle into that unit.
            if (page->unitBox()) {
                page->unitBox()->setCurrentIndex(std::get<1>(filled.cases[std::size_t(row)]) - 1);
                emit page->unitBox()->activated(std::get<1>(filled.cases[std::size_t(row)]) - 1);
            }
            retype(page->valueBox(), QString::fromUtf8(std::get<0>(filled.cases[std::size_t(row)])));
        }
        // Each page is saved before the next one opens, all in the large host.
        save(f, false);
    }
    // Reads the values back through the list widgets, once on the running params and once after a
    // restart. Only cases with an expected value are compared, within 1e-6.
    const auto check = [&](TParams& params) {
        for (const auto& filled : pagesToFill) {
            std::vector<double> shown, expected;
            if (filled.item == FontSizes) {
                FontSizeList sizes(params, nullptr);
                for (const auto& [name, value] : customRows(sizes, [](const FontSizeList& l, int r) { return l.sizeAt(r); }))
                    shown.push_back(value);
            } else {
                AngleList angles(params, filled.item == LineAngles ? AngleList::Kind::LineAngles : AngleList::Kind::TextAngles,
                                 nullptr);
                for (const auto& [name, value] : customRows(angles, [](const AngleList& l, int r) { return l.angleAt(r); }))
                    shown.push_back(value);
            }
            for (const auto& c : filled.cases)
                if (std::get<2>(c))
                    expected.push_back(*std::get<2>(c));
            ASSERT_EQ(shown.size(), expected.size()) << int(filled.item);
            for (std::size_t i = 0; i < shown.size(); ++i)
                EXPECT_NEAR(shown[i], expected[i], 1e-6) << int(filled.item) << " row " << i;
        }
    };
    check(f.window->params());
    check(*restarted(f.store));
}

TEST(CustomizePages, APatternShowsOnlyWithADashAndASpaceAndCountsItsLeadingLengths) {
    MainWindowFixture f;
    auto* page = openFromMenu<TPatterns>(f, Patterns);
    ASSERT_TRUE(page);
    // Lengths are typed in millimetres. Row 0 (4, 2, 0, 3) keeps the two lengths before the zero.
    // Row 1 has only one length before its zero, and row 2 starts with a refused 1/0, so neither
    // of those is stored.
    const std::vector<std::vector<const char*>> typed = {{"4", "2", "0", "3"}, {"5", "0", "5"}, {"1/0", "2"}};
    for (int row = 0; row < int(typed.size()); ++row) {
        clickRow(*page, row);
        page->unitBox()->setCurrentIndex(1); // millimetres
        emit page->unitBox()->activated(1);
        for (int n = 0; n < int(typed[std::size_t(row)].size()); ++n)
            retype(page->segmentBox(n), QString::fromUtf8(typed[std::size_t(row)][std::size_t(n)]));
    }
    save(f, false);
    const custPattern_t& patterns = f.window->params().lists.patterns;
    EXPECT_TRUE(patterns[0].present);
    EXPECT_EQ(patterns[0].count, 2);
    EXPECT_FALSE(patterns[1].present);
    EXPECT_FALSE(patterns[2].present);
    PatternList list(*restarted(f.store), nullptr);
    // After the restart only entry 1 follows the Customize row. Entry 2 maps to no row, hence −1.
    ASSERT_EQ(list.count(), list.customizeRow() + 2);
    EXPECT_EQ(list.entryAt(list.customizeRow() + 1), 1);
    EXPECT_EQ(list.rowOfEntry(1), list.customizeRow() + 1);
    EXPECT_EQ(list.rowOfEntry(2), -1);
}

TEST(CustomizePages, ShadowsAreEditedOnTheChosenEntryAndTheLightGoesToEveryOpenDocument) {
    MainWindowFixture f;
    // Two documents whose light comes from the top left, one with shadowed shapes to repaint.
    ItemList sample = testdocs::documentWithEveryKind(false);
    // Both documents start with light direction 0. The first, read from a file, has shadowed
    // shapes whose repaint can be compared.
    sample.header()->header.lightDirection = 0;
    const std::string path = testdocs::tempPath("shadows-light.klmr");
    ASSERT_TRUE(writeDocument(path, sample).ok());
    TSandbox* first = f.documents().openDocument(QString::fromStdString(path));
    TSandbox* second = f.documents().newDocument();
    ASSERT_TRUE(first && second);
    second->document().header()->header.lightDirection = 0;
    QApplication::processEvents();
    const QImage before = first->canvas().image.copy();

    auto* page = openFromMenu<TShadow>(f, Shadows);
    ASSERT_TRUE(page);
    // The edit area is disabled until a row is chosen.
    EXPECT_FALSE(page->editArea()->isEnabled()); // no entry chosen yet
    clickRow(*page, 2);
    EXPECT_TRUE(page->editArea()->isEnabled());
    // Entry 2 starts off the menus; typing a name puts it on, and the check box text names the
    // entry.
    EXPECT_FALSE(page->showBox()->isChecked());
    retype(page->nameBox(), QStringLiteral("Soft"));
    EXPECT_TRUE(page->showBox()->isChecked());
    EXPECT_EQ(page->showBox()->text(), QStringLiteral("Show 'Soft' in the shadows selection menu"));
    EXPECT_EQ(page->rows()->item(2)->text(), QStringLiteral("Soft"));
    // Unchecking by hand is kept: the later slider changes do not check the box again.
    QTest::mouseClick(page->showBox(), Qt::LeftButton);
    // 128 on slider 0 shows as 50% and is stored at once in the working copy as elevation 128. 0
    // on slider 1 shows as None.
    page->slider(0)->setValue(128); // keys and groove clicks store at once
    EXPECT_EQ(page->sliderLabel(0)->text(), QStringLiteral("50%"));
    page->slider(1)->setValue(0);
    EXPECT_EQ(page->sliderLabel(1)->text(), QStringLiteral("None"));
    EXPECT_FALSE(page->showBox()->isChecked()); // a touched entry keeps the user's choice
    EXPECT_EQ(page->working()[2].elevation, 128);

    clickRow(*page, 4);
    // Entry 4 has not been touched before, so this first change puts it on the menus.
    page->slider(2)->setValue(200); // a first touch puts it on the menus
    EXPECT_TRUE(page->working()[4].shown);
    // The light boxes act as one choice: clicking box 3 twice leaves it checked and box 0
    // unchecked.
    page->lightBox(3)->click();
    page->lightBox(3)->click(); // a checked box stays checked
    EXPECT_TRUE(page->lightBox(3)->isChecked());
    EXPECT_FALSE(page->lightBox(0)->isChecked());
    save(f, true);

    // Saving sets light direction 3 on every open document and marks each one modified.
    for (TSandbox* window : {first, second}) {
        EXPECT_EQ(window->document().header()->header.lightDirection, 3);
        EXPECT_TRUE(window->isModified());
    }
    // The wait lets the repaint happen before the canvas is compared.
    QTest::qWait(400);
    EXPECT_NE(first->canvas().image, before); // the shadows fall the other way
    EXPECT_EQ(f.window->params().state.lgtdir, 3);
    // A document made after the save also starts with direction 3.
    TSandbox* later = f.documents().newDocument();
    EXPECT_EQ(later->document().header()->header.lightDirection, 3);

    auto next = restarted(f.store);
    EXPECT_EQ(next->state.lgtdir, 3);
    ShadowList shadows(*next, nullptr);
    ASSERT_EQ(shadows.count(), shadows.customizeRow() + 2); // Shadow E only: Soft was taken off the menus
    EXPECT_EQ(shadows.itemText(shadows.customizeRow() + 1), QStringLiteral("Shadow E"));
    // The lightness of 200 comes from slider 2. Entry 2 is not on the menus but keeps its name
    // Soft and elevation 128.
    EXPECT_EQ(shadows.shadowAt(shadows.customizeRow() + 1)->lightness, 200);
    EXPECT_EQ(next->lists.shadows[2].name, QStringLiteral("Soft"));
    EXPECT_EQ(next->lists.shadows[2].elevation, 128);

    // Closing now asks to save the documents the light changed.
    f.asker.answers = {QMessageBox::No, QMessageBox::No, QMessageBox::No};
    f.window->close();
    EXPECT_FALSE(f.asker.asked.empty());
}

// The style's menu rows were about 21 pixels high at every panel font size.
TEST(CustomizePages, PanelListRowsAreAsHighAsThePanelFontAsks) {
    MainWindowFixture f;
    TParams& params = f.window->params();
    const int saved = params.appearance.uiFontSize;
    // Font sizes 8 and 9 give rows 16 high, 10 and 11 give 18, and 12 and 14 give 20. The saved
    // size is put back after the loop.
    for (const auto& [fontSize, height] : {std::pair{8, 16}, {9, 16}, {10, 18}, {11, 18}, {12, 20}, {14, 20}}) {
        params.appearance.uiFontSize = fontSize;
        ColourList colours(params, ColourListKind::Fills, nullptr);
        WeightList weights(params, WeightList::Kind::Line, nullptr);
        EXPECT_EQ(colours.view()->sizeHintForRow(0), height) << "colours at size " << fontSize;
        EXPECT_EQ(weights.view()->sizeHintForRow(0), height) << "weights at size " << fontSize;
    }
    params.appearance.uiFontSize = saved;
}

TEST(CustomizePages, CustomizeInAColourListChoosesFromTheDialogAndAddsANewColourOnce) {
    MainWindowFixture f;
    TParams& params = f.window->params();
    params.lists.dialogColors[0] = QStringLiteral("C04080"); // 0x00BBGGRR
    QColor handed = QColor(10, 20, 30);
    QColor dialogFirstCustom;
    // Replaces the colour dialog: the runner records the dialog's first custom colour and returns
    // `handed`. An invalid colour acts as a cancel. The QColorDialog runner is restored at the
    // end.
    setColourDialogRunner([&](const QColor&, QWidget*) {
        dialogFirstCustom = QColorDialog::customColor(0);
        return handed;
    });
    ColourList list(params, ColourListKind::Fills, nullptr);
    int chosenRow = -2;
    QObject::connect(&list, &CustomListBox::chosen, [&](int row) { chosenRow = row; });
    // Row 18 is the Customize row of the fill list.
    ASSERT_EQ(list.customizeRow(), 18);
    list.showColour(0x0000FF);
    EXPECT_EQ(list.currentIndex(), 2 + 9); // red, after "Solid" and "Clear"

    // Choosing the Customize row runs the dialog. The stored dialog colour shows there as red
    // 0x80, green 0x40, blue 0xC0.
    emit list.activated(list.customizeRow());
    EXPECT_EQ(dialogFirstCustom, QColor(0x80, 0x40, 0xC0));
    // The new colour goes to extra slot 0 and to the list's last row, which becomes current and is
    // reported through chosen.
    EXPECT_EQ(params.lists.customColors[0], fromQColor(handed));
    EXPECT_EQ(list.currentIndex(), list.count() - 1);
    EXPECT_EQ(chosenRow, list.count() - 1);
    EXPECT_EQ(*list.colourAt(chosenRow), fromQColor(handed));

    // The same colour again, a built-in one and a dialog colour: none joins the extra colours.
    for (QColor again : {handed, QColor(255, 0, 0), QColor(0x80, 0x40, 0xC0)}) {
        handed = again;
        emit list.activated(list.customizeRow());
    }
    EXPECT_EQ(params.lists.customColors[1], kNoExtraColour);
    // The menu command follows the same rule.
    handed = QColor(1, 2, 3);
    f.window->menu().customizeItems[Colors]->trigger();
    handed = QColor(10, 20, 30);
    f.window->menu().customizeItems[Colors]->trigger();
    EXPECT_EQ(params.lists.customColors[0], fromQColor(QColor(1, 2, 3)));
    EXPECT_EQ(params.lists.customColors[2], kNoExtraColour);

    // A cancelled dialog chooses nothing and the list shows what it showed.
    handed = QColor();
    chosenRow = -2;
    list.reload();
    list.showColour(0x000000);
    emit list.activated(list.customizeRow());
    EXPECT_EQ(chosenRow, -2);
    EXPECT_EQ(list.currentIndex(), 2);
    setColourDialogRunner([](const QColor& initial, QWidget* parent) { return QColorDialog::getColor(initial, parent); });
}

// A side panel as the fine-tune panels build theirs on the list widgets: "Customize..." opens the page
// through the workbench, and a saved page reloads the list.
class WeightPanel : public SidePanel {
public:
    // Forwards the list's customizeRequested page code to the workbench. refreshLists reloads the
    // list only when the saved page's code is the list's own.
    WeightPanel(Workbench& workbench, QWidget* parent)
        : SidePanel(parent), weights(new WeightList(workbench.params(), WeightList::Kind::Outline, this)) {
        connect(weights, &CustomListBox::customizeRequested, this,
                [&workbench](int pageCode) { workbench.openPage(pageCode); });
    }
    void refreshLists(int pageCode) override {
        if (pageCode == weights->pageCode())
            weights->reload();
    }
    WeightList* weights;
};

TEST(CustomizePages, CustomizeInAPanelsListOpensItsPageKeepsTheEntryAndSavingReloadsTheList) {
    MainWindowFixture f;
    // Registers a factory for the Linebox group; switching to the line tool builds the panel from
    // it.
    f.window->modes().registerPanel(PanelGroup::Linebox, [&f](int, QWidget* parent) -> SidePanel* {
        return new WeightPanel(*f.window, parent);
    });
    f.window->setMode(modes::LineTool);
    auto* panel = dynamic_cast<WeightPanel*>(f.window->modes().currentPanel());
    ASSERT_TRUE(panel);
    WeightList& weights = *panel->weights;
    weights.setCurrentIndex(3);
    emit weights.activated(3);
    // Choosing Customize opens the weights page but puts the list back on the row chosen before
    // it, row 3.
    emit weights.activated(weights.customizeRow());
    EXPECT_EQ(weights.currentIndex(), 3);
    auto* page = qobject_cast<TThickness*>(f.window->smallHost().page());
    ASSERT_TRUE(page);
    // Row 5 on the page is entry F, which becomes entry 6 in the list after the save.
    clickRow(*page, 5);
    retype(page->nameBox(), QStringLiteral("Fine"));
    page->unitBox()->setCurrentIndex(1);
    emit page->unitBox()->activated(1);
    retype(page->valueBox(), QStringLiteral("0.3"));
    const int rowsBefore = weights.count();
    save(f, true);
    // The save reloads the panel's list through refreshLists, adding Fine as one new last row
    // while row 3 stays current.
    ASSERT_EQ(weights.count(), rowsBefore + 1);
    EXPECT_EQ(weights.itemText(weights.count() - 1), QStringLiteral("Fine"));
    EXPECT_EQ(weights.entryAt(weights.count() - 1), 6); // entry F
    EXPECT_EQ(weights.currentIndex(), 3);
    // The stored values are the ones the page wrote.
    EXPECT_EQ(f.store.readString(registryKey(kCustomWidthsKey), QStringLiteral("valueF")), QStringLiteral("0.3"));
    EXPECT_EQ(f.store.readInteger(registryKey(kCustomWidthsKey), QStringLiteral("unitsF")), 2);

    ShadowList shadows(f.window->params(), nullptr);
    // This list is wired straight to the main window's openPage, which opens the page in the small
    // host under code 63.
    QObject::connect(&shadows, &CustomListBox::customizeRequested, [&f](int pageCode) { f.window->openPage(pageCode); });
    emit shadows.activated(shadows.customizeRow());
    EXPECT_EQ(f.window->smallHost().pageCode(), 63);
}

} // namespace
} // namespace kelmora
