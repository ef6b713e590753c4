// The fine-tune panels on the real main window: what a selection shows (its common values, and a
// blank where the items differ), a choice becoming one undo step on every selected item, the settings
// for the next item in the tool modes, the picture bars, and the custom pattern of new lines.

#include "UiTestSupport.h"

#include "app/DocumentView.h"
#include "app/MainMenu.h"
#include "app/PaintSurface.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "customize/CustomListWidgets.h"
#include "finetune/PictureTurns.h"
#include "finetune/TColorbox.h"
#include "finetune/TLinebox.h"
#include "finetune/TPolybox.h"
#include "finetune/TTextbox.h"
#include "finetune/TUnibox.h"
#include "pictures/InsertPicturePage.h"
#include "SamplePictures.h"
#include "settings/BuiltInLists.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "shell/HostPageTable.h"
#include "shell/HostWindow.h"
#include "shell/ModeSwitcher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace kelmora {
namespace {

using namespace uitest;

// The one colour both items in the first test get, so the colour list has a single common entry to
// show; the test expects that entry to read "Red".
constexpr std::int32_t kRed = 0x0000FF;

// A window with a blank 400 x 300 pixel page.
TSandbox* blankWindow(MainWindowFixture& f) {
    // Each call adds a further document to the fixture's set, and the page is set up as a 400 x
    // 300 pixel canvas.
    TSandbox* window = f.documents().newDocument();
    uitest::makePixelCanvas(window, 400, 300);
    return window;
}

// The item is made through the window's edit hooks and then placed by its two defining points. The
// tests give the two ends for a line and for text, and two points on one row for the circle.
itemRec_t* addItem(TSandbox* window, std::int32_t kind, Point p1, Point p2) {
    ItemList& doc = window->document();
    itemRec_t* item = createNewItem(doc, kind, window->editHooks());
    setDefiningPoints(*item, p1, p2, doc.screen());
    return item;
}

template <typename Panel>
Panel* panelOf(MainWindowFixture& f) {
    // qobject_cast yields nullptr when the current panel is of another type, so a null result
    // shows that a different panel, or none, is up.
    return qobject_cast<Panel*>(f.window->modes().currentPanel());
}

// Selects exactly these items and enters `mode`, as a click with the pointer tool does.
void select(MainWindowFixture& f, TSandbox* window, std::initializer_list<itemRec_t*> items, int mode) {
    // Clearing first makes the selection exactly `items`. The mode is set only after selecting, so
    // the panel made for the mode sees the new selection.
    window->document().deselectAll();
    for (itemRec_t* item : items)
        window->document().setSelected(*item, true);
    f.window->setMode(mode);
}

// The item as it stands now: each edit hides a record behind a copy that names it in `replaces`.
const itemRec_t& current(TSandbox* window, const itemRec_t* item) {
    // Follows the chain of replacing copies. A hidden record is replaced by the one whose
    // `replaces` equals its sequence and whose kind matches; with several matches the last in
    // document order is taken. For example, if the record with sequence 5 is hidden and a visible
    // record of its kind has replaces 5, that visible record is returned.
    const itemRec_t* at = item;
    while (at->body.hidden) {
        const itemRec_t* next = nullptr;
        for (const itemRec_t& r : window->document())
            if (r.body.replaces == at->body.sequence && r.body.kind == at->body.kind)
                next = &r;
        // With no replacing copy the hidden record itself is returned, so the loop ends even on a
        // broken chain.
        if (!next)
            break;
        at = next;
    }
    return *at;
}

// setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so it is
// emitted by hand to reach the panel's handler.
void choose(QComboBox* list, int row) {
    list->setCurrentIndex(row);
    emit list->activated(row);
}

int rowOfText(QComboBox* list, const QString& text) {
    // Gives -1 when the text is not in the list.
    return list->findText(text);
}

TEST(FineTunePanels, ALineAndAShapeShowTheirCommonColourBlanksWhereTheyDifferAndAWeightChangesBothInOneStep) {
    MainWindowFixture f;
    TSandbox* window = blankWindow(f);
    itemRec_t* line = addItem(window, ikLine, {20, 20}, {200, 40});
    itemRec_t* circle = addItem(window, ikCircle, {250, 150}, {290, 150});
    // Same colour on both items, but fill and weight differ below, so the panel has one common
    // value to show and two blanks.
    for (itemRec_t* item : {line, circle})
        item->body.lineColor = kRed;
    line->body.lineWidth = 0.5;
    line->body.fillColor = kFillSolid;
    circle->body.lineWidth = 1.0;
    circle->body.fillColor = kFillClear;
    // A line and a shape together make a mixed selection, which brings up the general panel.
    select(f, window, {line, circle}, modes::MixedSelection);

    TUnibox* panel = panelOf<TUnibox>(f);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Fine-tune"));
    EXPECT_EQ(panel->colourList()->currentText(), QStringLiteral("Red"));
    // Index -1 is how a combo box shows no current entry: the blank for values that differ.
    EXPECT_EQ(panel->fillList()->currentIndex(), -1) << "the fills differ";
    EXPECT_EQ(panel->outlineList()->currentIndex(), -1) << "the weights differ";
    EXPECT_FALSE(panel->fillList()->isHidden());
    // Two separate items can be joined; nothing is grouped yet, so split is off.
    EXPECT_TRUE(panel->joinLink()->isEnabled());
    EXPECT_FALSE(panel->splitLink()->isEnabled());

    const int heavy = rowOfText(panel->outlineList(), QStringLiteral("Heavy"));
    ASSERT_GE(heavy, 0);
    // "Heavy" is expected to set a weight of 2.0 on both items.
    choose(panel->outlineList(), heavy);
    EXPECT_DOUBLE_EQ(current(window, line).body.lineWidth, 2.0);
    EXPECT_DOUBLE_EQ(current(window, circle).body.lineWidth, 2.0);
    EXPECT_EQ(panel->outlineList()->currentIndex(), heavy) << "the panel shows the common weight now";

    // A single undo must restore both old weights (0.5 and 1.0), which shows the change went in as
    // one step.
    f.window->menu().undo->trigger();
    EXPECT_DOUBLE_EQ(current(window, line).body.lineWidth, 0.5) << "one undo step restores both";
    EXPECT_DOUBLE_EQ(current(window, circle).body.lineWidth, 1.0);
    // Undo leaves nothing selected: the panel is no longer about the two items.
    EXPECT_EQ(f.window->mode(), modes::Pointer);
    EXPECT_EQ(panelOf<TUnibox>(f), nullptr);
}

TEST(FineTunePanels, JoinAndSplitLinksFollowTheSelectionAndEachIsOneStep) {
    MainWindowFixture f;
    TSandbox* window = blankWindow(f);
    itemRec_t* line = addItem(window, ikLine, {20, 20}, {200, 40});
    itemRec_t* text = addItem(window, ikText, {20, 100}, {120, 100});
    setText(*text, u"Hi");
    select(f, window, {line, text}, modes::MixedSelection);
    TUnibox* panel = panelOf<TUnibox>(f);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->fillList()->isVisible()) << "a line is selected";

    // Sends the link's activation signal as a click on the link would.
    emit panel->joinLink()->linkActivated(QStringLiteral("go"));
    // The panel is looked up again after the join instead of reusing the old pointer.
    panel = panelOf<TUnibox>(f);
    ASSERT_NE(panel, nullptr);
    const std::vector<itemRec_t*> joined = window->document().selectedItems();
    ASSERT_FALSE(joined.empty());
    // A nonzero group id marks the items as grouped.
    EXPECT_NE(joined.front()->body.groupId, 0);
    // Once the selection is a single group there is nothing left to join, so only split is
    // offered.
    EXPECT_FALSE(panel->joinLink()->isEnabled()) << "one group counts once";
    EXPECT_TRUE(panel->splitLink()->isEnabled());

    emit panel->splitLink()->linkActivated(QStringLiteral("go"));
    for (const itemRec_t* item : window->document().selectedItems())
        EXPECT_EQ(item->body.groupId, 0);
    // Two undos: the first takes back the split, the second the join.
    f.window->menu().undo->trigger();
    f.window->menu().undo->trigger();
    for (const itemRec_t* item : {&current(window, line), &current(window, text)})
        EXPECT_EQ(item->body.groupId, 0) << "two undo steps take back the split and the join";
}

TEST(FineTunePanels, TheLinePanelShowsFillAndOutlineOnlyForWideLinesAndTheOutlineOnlyWithoutASolidFill) {
    MainWindowFixture f;
    // The next-line fill starts clear, so the cases begin from a known fill.
    f.window->params().state.lineFill = kFillClear;
    f.window->setMode(modes::LineTool);
    TLinebox* panel = panelOf<TLinebox>(f);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Line"));
    // Thin hides fill and outline; Wide shows both; a solid fill hides the outline; Broad with a
    // clear fill shows both again.
    struct Case {
        const char* weight;
        const char* fill; // nullptr: leave it
        bool fillShown, outlineShown;
    } cases[] = {
        {"Thin", nullptr, false, false},
        {"Wide", nullptr, true, true},
        {"Wide", "Solid", true, false},
        {"Broad", "Clear", true, true},
    };
    for (const Case& c : cases) {
        // The weight is chosen before the fill, because the fill list only counts for wide lines.
        choose(panel->weightList(), rowOfText(panel->weightList(), QString::fromLatin1(c.weight)));
        if (c.fill)
            choose(panel->fillList(), rowOfText(panel->fillList(), QString::fromLatin1(c.fill)));
        EXPECT_EQ(!panel->fillList()->isHidden(), c.fillShown) << c.weight;
        EXPECT_EQ(!panel->outlineList()->isHidden(), c.outlineShown) << c.weight;
        // The guide for thin lines is shown exactly when the fill list is hidden.
        EXPECT_EQ(panel->thinLineGuide()->isHidden(), c.fillShown) << c.weight;
    }
    // The last case chose "Broad", and in the line tool that lands in the settings for the next
    // line as 5.0, not on any item.
    EXPECT_DOUBLE_EQ(f.window->params().state.lineWidth, 5.0) << "tool mode: the settings for the next line";
}

TEST(FineTunePanels, ACustomPatternChosenForNewLinesDrawsThatPattern) {
    MainWindowFixture f;
    TParams& params = f.window->params();
    // Only entry C is present, so its list index (6) and its entry number (3) differ.
    custPatternRec_t& entry = params.lists.patterns[2];
    // Marking the record present is what makes it appear in the pattern list.
    entry.present = 1;
    entry.name = QStringLiteral("Morse");
    entry.count = 4;
    entry.lengthsMm = {3.0, 1.0, 0.5, 1.0};
    // Pixel lengths are given beside the millimetre ones; the line drawn below must carry the
    // millimetre lengths.
    entry.lengthsPx = {11, 4, 2, 4};
    TSandbox* window = blankWindow(f);
    f.window->setMode(modes::LineTool);
    TLinebox* panel = panelOf<TLinebox>(f);
    ASSERT_NE(panel, nullptr);
    // The panel reads the edited pattern entries only when its lists are refreshed.
    panel->refreshLists(pages::LinePatterns);
    const int row = panel->patternList()->rowOfEntry(3);
    ASSERT_EQ(row, 6);
    choose(panel->patternList(), row);
    // The setting keeps both the list row (6) and the entry number (3).
    EXPECT_EQ(params.state.linePattern, 6);
    EXPECT_EQ(params.state.linePatternTab, 3);

    // Draw a line with the mouse: a click at each end.
    PaintSurface* surface = window->documentView().surface();
    // In the line tool a click starts the line, the move drags its end, and the second click ends
    // it.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(40, 60));
    QTest::mouseMove(surface, QPoint(300, 60));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(300, 60));
    const itemRec_t* line = nullptr;
    const itemRec_t* definition = nullptr;
    // Keeps the last visible line and the last pattern-definition record in document order.
    for (const itemRec_t& r : window->document()) {
        if (r.body.kind == ikLine && !r.body.hidden)
            line = &r;
        if (r.body.subState == subPatternDef)
            definition = &r;
    }
    ASSERT_NE(line, nullptr);
    ASSERT_NE(definition, nullptr);
    // The line names its pattern by the definition record's kind value.
    EXPECT_EQ(line->body.linePattern, definition->body.kind) << "the line names its own pattern";
    // The definition holds the four millimetre lengths of the entry, each compared exactly.
    ASSERT_EQ(definition->pattern.segmentCount, 4);
    for (int i = 0; i < 4; ++i) {
        const double segment = definition->pattern.segments[i];
        EXPECT_DOUBLE_EQ(segment, entry.lengthsMm[std::size_t(i)]);
    }
    panel = panelOf<TLinebox>(f);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->patternList()->currentIndex(), 6) << "the list still shows the chosen pattern";
}

TEST(FineTunePanels, CustomAnglesAndSizesReachTheSettingsOnlyAsTheirChecksGiveThem) {
    MainWindowFixture f;
    TParams& params = f.window->params();
    struct Case {
        const char* typed;
        bool offered;
        double value;
    } angles[] = {{"-30", true, 330.0}, {"30", true, 30.0}, {"abc", false, 0}}, sizes[] = {
        {"0", false, 0}, {"1000000000", false, 0}, {"-20", true, 20}, {"14", true, 14}};
    for (const Case& c : angles) {
        // Entry 0 of the list, entry number 1, is rewritten for every case.
        custDirectionRec_t& entry = params.lists.lineAngles[0];
        entry.present = 1;
        entry.unit = 1;
        entry.valueText = QString::fromLatin1(c.typed);
        entry.value = entry.valueText.toDouble();
        // A new list is built for each case so it reads the entry as just edited; it has no
        // parent.
        AngleList list(params, AngleList::Kind::LineAngles, nullptr);
        const auto angle = list.angleAt(list.rowOfEntry(1));
        ASSERT_EQ(angle.has_value(), c.offered) << c.typed;
        if (angle) {
            EXPECT_DOUBLE_EQ(*angle, c.value) << c.typed;
        }
    }
    for (const Case& c : sizes) {
        custDirectionRec_t& entry = params.lists.fontSizes[0];
        entry.present = 1;
        entry.valueText = QString::fromLatin1(c.typed);
        entry.value = entry.valueText.toDouble();
        FontSizeList list(params, nullptr);
        const auto size = list.sizeAt(list.rowOfEntry(1));
        ASSERT_EQ(size.has_value(), c.offered) << c.typed;
        if (size) {
            EXPECT_EQ(*size, int(c.value)) << c.typed;
        }
    }

    // A text angle marked current by its page becomes the new-text angle with its own value.
    custDirectionRec_t& marked = params.lists.textAngles[1];
    // Entry index 1 is entry number 2; its current mark asks the panel to take it up as the
    // new-text angle.
    marked.present = 1;
    marked.valueText = QStringLiteral("30");
    marked.value = 30;
    marked.current = 1;
    f.window->setMode(modes::TextTool);
    TTextbox* panel = panelOf<TTextbox>(f);
    ASSERT_NE(panel, nullptr);
    // Refreshing the text-angle list is what applies the marked entry.
    panel->refreshLists(pages::TextAngles);
    // From the typed 30 the settings get tangle 300 and tdir 30.
    EXPECT_EQ(params.state.tangle, 300);
    EXPECT_EQ(params.state.tdir, 30);
    EXPECT_EQ(params.state.tangletab, panel->angleList()->rowOfEntry(2));
    // The mark is cleared once taken up, so a later refresh does not apply it again.
    EXPECT_EQ(marked.current, 0);
}

TEST(FineTunePanels, TheTextPanelsFontAndSizeGoToTheSelectedTextAndWithNothingSelectedToTheNextTextTyped) {
    MainWindowFixture f;
    TSandbox* window = blankWindow(f);
    itemRec_t* text = addItem(window, ikText, {20, 100}, {120, 100});
    setText(*text, u"Hello");
    text->body.fontSize = 12;
    select(f, window, {text}, modes::TextSelected);
    TTextbox* panel = panelOf<TTextbox>(f);
    ASSERT_NE(panel, nullptr);
    ASSERT_GT(panel->fontList()->count(), 0) << "the system's fonts";
    // The last font in the list is used because the fonts depend on the system, and the list is
    // known to be non-empty.
    const QString font = panel->fontList()->itemText(panel->fontList()->count() - 1);
    choose(panel->fontList(), panel->fontList()->count() - 1);
    choose(panel->sizeList(), rowOfText(panel->sizeList(), QStringLiteral("24")));
    // The stored font name is cut to kFontNameLength characters, so only that prefix of the chosen
    // name is compared.
    EXPECT_EQ(QString::fromStdU16String(fontName(current(window, text).body)), font.left(kFontNameLength));
    EXPECT_EQ(current(window, text).body.fontSize, 24);
    EXPECT_EQ(panel->sizeList()->currentText(), QStringLiteral("24"));

    // Nothing selected, the text tool: the size is for the next text, which the keyboard types.
    window->document().deselectAll();
    f.window->setMode(modes::TextTool);
    panel = panelOf<TTextbox>(f);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Text"));
    choose(panel->sizeList(), rowOfText(panel->sizeList(), QStringLiteral("36")));
    EXPECT_EQ(f.window->params().state.tsize, 36);
    EXPECT_EQ(current(window, text).body.fontSize, 24) << "the text that is no longer selected keeps its size";

    PaintSurface* surface = window->documentView().surface();
    // A click on the canvas in the text tool starts a new text at that point, and the keys then
    // type into it.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(60, 220));
    QTest::keyClicks(surface, QStringLiteral("New"));
    const itemRec_t* typed = nullptr;
    // Finds the visible text reading "New" among all records.
    for (const itemRec_t& r : window->document())
        if (r.body.kind == ikText && !r.body.hidden && getText(r) == u"New")
            typed = &r;
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->body.fontSize, 36);

    // While it is typed, a new size restyles it.
    choose(panel->sizeList(), rowOfText(panel->sizeList(), QStringLiteral("48")));
    EXPECT_EQ(current(window, typed).body.fontSize, 48);
}

QString writeJpeg(const QTemporaryDir& dir, const QString& name, int width, int height) {
    // The image is made by the sample helpers and encoded as JPEG in memory.
    const samples::Bytes bytes = samples::jpeg(samples::quarters(width, height));
    const QString path = dir.filePath(name);
    QFile file(path);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when `file` goes out of scope at return, before the caller opens the
    // path.
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

std::vector<itemRec_t*> liveClips(TSandbox* window) {
    // Hidden clips are earlier copies that edits have replaced, so only visible ones are
    // collected.
    std::vector<itemRec_t*> clips;
    for (itemRec_t& r : window->document())
        if (r.body.kind == ikClip && !r.body.hidden)
            clips.push_back(&r);
    return clips;
}

// Releases a bar at `position` as the mouse would.
void release(QSlider* bar, int position) {
    // Qt emits sliderPressed and sliderReleased from setSliderDown, so the panel sees one full
    // press, move and release for each call.
    bar->setSliderDown(true);
    bar->setValue(position);
    bar->setSliderDown(false);
}

TEST(PicturePanel, TheBarsChangeTheClipAndUndoRestoresIt) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = blankWindow(f);
    // placeWholePicture returns an empty string when it places the picture.
    ASSERT_TRUE(placeWholePicture(*window, writeJpeg(dir, QStringLiteral("a.jpg"), 64, 48), {}, f.window->params().state)
                    .isEmpty());
    std::vector<itemRec_t*> clips = liveClips(window);
    ASSERT_EQ(clips.size(), 1u);
    select(f, window, {clips[0]}, modes::PicturesSelected);
    TColorbox* panel = panelOf<TColorbox>(f);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Fine-tune"));

    release(panel->bar(TColorbox::Lightness), 200);
    // Bar 200 is stored as lightness 100.
    EXPECT_EQ(current(window, clips[0]).body.lightness, 100) << "a positive lightness is stored halved";
    release(panel->bar(TColorbox::Contrast), -64);
    EXPECT_EQ(current(window, clips[0]).body.contrast, -64);
    EXPECT_EQ(current(window, clips[0]).body.lightness, 100);

    // The panel made again for the clip shows what it stores.
    f.window->setMode(modes::Pointer);
    select(f, window, {const_cast<itemRec_t*>(&current(window, clips[0]))}, modes::PicturesSelected);
    panel = panelOf<TColorbox>(f);
    ASSERT_NE(panel, nullptr);
    // Stored lightness 100 is doubled back to bar position 200, and contrast -64 reads -50%.
    EXPECT_EQ(panel->bar(TColorbox::Lightness)->value(), 200);
    EXPECT_EQ(panel->barText(TColorbox::Contrast)->text(), QStringLiteral("-50%"));

    // Each released bar was its own step: the first undo takes back the contrast only, the second
    // the lightness.
    f.window->menu().undo->trigger();
    EXPECT_EQ(current(window, clips[0]).body.contrast, 0) << "one undo per released bar";
    EXPECT_EQ(current(window, clips[0]).body.lightness, 100);
    f.window->menu().undo->trigger();
    EXPECT_EQ(current(window, clips[0]).body.lightness, 0);
}

TEST(PicturePanel, ABarWritesOnlyItsOwnValueToPicturesThatDiffer) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = blankWindow(f);
    const QString path = writeJpeg(dir, QStringLiteral("a.jpg"), 64, 48);
    ASSERT_TRUE(placeWholePicture(*window, path, {}, f.window->params().state).isEmpty());
    ASSERT_TRUE(placeWholePicture(*window, path, {}, f.window->params().state).isEmpty());
    std::vector<itemRec_t*> clips = liveClips(window);
    ASSERT_EQ(clips.size(), 2u);
    clips[0]->body.contrast = 100;
    clips[1]->body.contrast = -50;
    // Both clips share lightness 20 but differ in contrast.
    clips[0]->body.lightness = clips[1]->body.lightness = 20;
    select(f, window, {clips[0], clips[1]}, modes::PicturesSelected);
    TColorbox* panel = panelOf<TColorbox>(f);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->bar(TColorbox::Contrast)->value(), 0) << "pictures that differ leave the bar at rest";
    // A shared lightness of 20 shows as bar 40.
    EXPECT_EQ(panel->bar(TColorbox::Lightness)->value(), 40);

    // The saturation bar is released at 256 while the contrast bar was never touched.
    release(panel->bar(TColorbox::Saturation), 256);
    EXPECT_EQ(current(window, clips[0]).body.saturation, 256);
    EXPECT_EQ(current(window, clips[1]).body.saturation, 256);
    EXPECT_EQ(current(window, clips[0]).body.contrast, 100) << "the contrast the user did not touch stays";
    EXPECT_EQ(current(window, clips[1]).body.contrast, -50);
    EXPECT_EQ(current(window, clips[1]).body.lightness, 20);
}

TEST(PicturePanel, BarTextsAndTheLightnessDoubling) {
    // Negative positions count 128 per 100% and positive ones 512 per 100%, rounded to the nearest
    // percent: -1 is about -0.8% and shows -1%, while 1 is about 0.2% and shows Normal.
    const std::pair<int, const char*> texts[] = {{0, "Normal"}, {-64, "-50%"}, {256, "50%"}, {-128, "-100%"},
                                                 {512, "100%"}, {1, "Normal"}, {-1, "-1%"}};
    for (const auto& [position, text] : texts)
        EXPECT_EQ(pictureBarText(position), QString::fromLatin1(text)) << position;
    // A positive position is halved with the fraction dropped (201 gives 100); a negative one
    // passes through.
    EXPECT_EQ(lightnessOfBar(201), 100);
    EXPECT_EQ(lightnessOfBar(-40), -40);
    EXPECT_EQ(lightnessBarPosition(100), 200);
    EXPECT_EQ(lightnessBarPosition(-40), -40);
}

TEST(PicturePanel, TurningTheSelectedPicturesIsOneStepAndTheLinksOpenTheFrame) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = blankWindow(f);
    const QString path = writeJpeg(dir, QStringLiteral("a.jpg"), 64, 48);
    ASSERT_TRUE(placeWholePicture(*window, path, {}, f.window->params().state).isEmpty());
    ASSERT_TRUE(placeWholePicture(*window, path, {}, f.window->params().state).isEmpty());
    std::vector<itemRec_t*> clips = liveClips(window);
    ASSERT_EQ(clips.size(), 2u);
    select(f, window, {clips[0], clips[1]}, modes::PicturesSelected);
    TColorbox* panel = panelOf<TColorbox>(f);
    ASSERT_NE(panel, nullptr);
    // One right turn on two selected clips.
    panel->rotateRightButton()->click();
    for (itemRec_t* clip : clips) {
        // A clockwise quarter turn is recorded as 270.
        EXPECT_EQ(current(window, clip).body.quarterTurn, 270);
        // `clip` still points at the record from before the turn, so its boxHeight is the old
        // height.
        EXPECT_EQ(current(window, clip).body.boxWidth, clip->body.boxHeight) << "width and height exchanged";
    }
    f.window->menu().undo->trigger();
    for (itemRec_t* clip : clips)
        EXPECT_EQ(current(window, clip).body.quarterTurn, 0) << "one undo turns both back";

    // The current copy is selected again, with the const removed because select takes non-const
    // pointers.
    select(f, window, {const_cast<itemRec_t*>(&current(window, clips[0]))}, modes::PicturesSelected);
    panel = panelOf<TColorbox>(f);
    ASSERT_NE(panel, nullptr);
    emit panel->newClipLink()->linkActivated(QStringLiteral("go"));
    // The link opens the large host window on the page for a new clip made from this one.
    EXPECT_EQ(f.window->largeHost().pageCode(), pages::NewClipFromClip);
    // The host is hidden, and the panel looked up again, before the next button is tried.
    f.window->largeHost().hide();
    panel = panelOf<TColorbox>(f);
    ASSERT_NE(panel, nullptr);
    panel->editClipButton()->click();
    EXPECT_EQ(f.window->largeHost().pageCode(), pages::EditClip);
    f.window->largeHost().hide();
}

TEST(PicturePanel, TheFrameListStartsWithNoneTheCornersRoundAndTheLeftTurnTurnsAsForShapes) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = blankWindow(f);
    // Red in the top-left quarter, blue elsewhere: where the red goes shows the way it turned.
    QImage marked(80, 60, QImage::Format_RGB32);
    marked.fill(Qt::blue);
    // Fills the top-left 40 x 30 quarter of the 80 x 60 image.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            marked.setPixel(x, y, qRgb(255, 0, 0));
    const QString path = dir.filePath(QStringLiteral("marked.png"));
    ASSERT_TRUE(marked.save(path));
    ASSERT_TRUE(placeWholePicture(*window, path, {}, f.window->params().state).isEmpty());
    std::vector<itemRec_t*> clips = liveClips(window);
    ASSERT_EQ(clips.size(), 1u);
    select(f, window, {clips[0]}, modes::PicturesSelected);
    TColorbox* panel = panelOf<TColorbox>(f);
    ASSERT_NE(panel, nullptr);

    WeightList* frames = panel->frameList();
    // The first entry of the frame list is the None entry.
    EXPECT_EQ(frames->itemText(0), uiText(Str::WeightNone));
    EXPECT_EQ(frames->currentIndex(), 0) << "an unframed picture shows None";
    // chosen(1) picks the thinnest frame, which must set framed and a positive line width;
    // chosen(0) takes the frame off again.
    emit frames->chosen(1);
    EXPECT_EQ(current(window, clips[0]).body.framed, 1) << "the thinnest frame is a frame";
    EXPECT_GT(current(window, clips[0]).body.lineWidth, 0.0);
    emit frames->chosen(0);
    EXPECT_EQ(current(window, clips[0]).body.framed, 0);

    // Square corners to start with; "Rounded" is 3 mm.
    QComboBox* corners = panel->cornersList();
    EXPECT_EQ(corners->currentIndex(), 0);
    // Entry 2 is "Rounded", stored as a radius of 300.
    emit corners->activated(2);
    EXPECT_EQ(current(window, clips[0]).body.cornerRadius, 300);
    EXPECT_EQ(corners->currentIndex(), 2) << "the list shows the picture's corners";

    // A counter-clockwise quarter turn takes the top-left quarter to the bottom left, as the same
    // button turns a shape.
    panel->rotateLeftButton()->click();
    // The tile is read only after the progressive repaint has finished, so it holds the turned
    // picture.
    window->documentView().finishProgressiveRepaint();
    const ItemBody& b = current(window, clips[0]).body;
    const QImage& tile = window->documentView().tile().image;
    // Sample points sit 5 units in from the box corners, so they fall inside the picture and clear
    // of its edge.
    const QPoint bottomLeft = window->documentView().toCanvas({b.boxLeft + 5, b.boxBottom - 5});
    const QPoint topLeft = window->documentView().toCanvas({b.boxLeft + 5, b.boxTop + 5});
    // The loose limits (over 200, under 100) allow for smoothing in the drawing.
    EXPECT_GT(qRed(tile.pixel(bottomLeft)), 200) << "red now at the bottom left";
    EXPECT_LT(qRed(tile.pixel(topLeft)), 100);
}

TEST(PictureTurns, FourQuarterTurnsMirrorsAndFlipsComeBackAndADamagedScaleIsLeftAlone) {
    // A bare list with no window, so turnPicture is checked on its own.
    ItemList doc;
    itemRec_t* clip = createItem(doc, ikClip);
    ItemBody& b = clip->body;
    b.clipShape = clipRectangular;
    b.insertScale = 0.5;
    b.pictureWidth = 200; // 400 x 300 source pixels
    b.pictureHeight = 150;
    // Both flip signs start at 1.
    b.flipX = b.flipY = 1;
    b.srcX1 = 10, b.srcY1 = 20, b.srcX2 = 110, b.srcY2 = 70;
    setDefiningPoints(*clip, {100, 100}, {150, 125}, doc.screen());
    // A copy of the body from before the turns, for comparison afterwards.
    const ItemBody before = b;
    // Four clockwise quarter turns must bring back the turn, the source rectangle and the defining
    // points.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(turnPicture(*clip, SelectionTransform::TurnClockwise, doc.screen()));
    EXPECT_EQ(b.quarterTurn, 0);
    EXPECT_EQ(std::tie(b.srcX1, b.srcY1, b.srcX2, b.srcY2), std::tie(before.srcX1, before.srcY1, before.srcX2, before.srcY2));
    EXPECT_EQ(std::tie(b.x1, b.y1, b.x2, b.y2), std::tie(before.x1, before.y1, before.x2, before.y2));
    ASSERT_TRUE(turnPicture(*clip, SelectionTransform::Mirror, doc.screen()));
    EXPECT_EQ(b.flipX, -1);
    // Mirroring reflects the source x range across the 400 source pixels: 10..110 becomes
    // 290..390.
    EXPECT_EQ(std::tie(b.srcX1, b.srcX2), std::make_tuple(400 - 110, 400 - 10));
    ASSERT_TRUE(turnPicture(*clip, SelectionTransform::TurnCounterClockwise, doc.screen()));
    // One counter-clockwise turn from 0 records 90.
    EXPECT_EQ(b.quarterTurn, 90);
    ASSERT_TRUE(turnPicture(*clip, SelectionTransform::Flip, doc.screen()));
    EXPECT_EQ(b.flipX, 1) << "turned sideways, a flip turns the picture's mirror sign";

    // Zero, negative, NaN and infinite scales must each make the turn refuse.
    for (const double scale : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
        b.insertScale = scale;
        const ItemBody kept = b;
        EXPECT_FALSE(turnPicture(*clip, SelectionTransform::Mirror, doc.screen())) << scale;
        // The bodies are compared byte for byte, because a NaN field never compares equal to
        // itself.
        EXPECT_EQ(std::memcmp(&kept, &b, sizeof b), 0) << scale;
    }
}

} // namespace
} // namespace kelmora
