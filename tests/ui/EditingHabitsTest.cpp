// Editing as a newcomer's hands expect it, on the real main window: typing goes on into the text on
// show whatever the panel or the Format menu was asked meanwhile, the keys come back to the text after
// a panel choice, and the panel, the mode and the status line always speak of the active document.
// Then the text itself: Escape, an opened text restyled in one property, a box that follows its text,
// the font name on a machine without the saved one, and characters chosen with Shift or a drag.

#include "UiTestSupport.h"

#include "app/DocumentView.h"
#include "app/PaintSurface.h"
#include "core/History.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "customize/CustomListWidgets.h"
#include "edit/CanvasEditor.h"
#include "edit/Selection.h"
#include "edit/TextTool.h"
#include "finetune/FormatMenu.h"
#include "finetune/TTextbox.h"
#include "finetune/TPolybox.h"
#include "render/TextRule.h"
#include "guidance/GuidancePages.h"
#include "guidance/Linehelp.h"
#include "settings/BuiltInLists.h"
#include "settings/FontList.h"
#include "settings/QtText.h"
#include "shell/ModeSwitcher.h"
#include "shell/SidePanels.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlue = 0xFF0000;

// A main window with one document on a pixel canvas, the keyboard on its canvas.
struct Desk {
    MainWindowFixture f;
    TSandbox* window = nullptr;

    Desk() {
        window = f.documents().newDocument();
        uitest::makePixelCanvas(window, 800, 600);
        HeaderBody& h = window->document().header()->header;
        h.snapH = h.snapV = 0;
        f.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        surface()->setFocus();
    }
    QWidget* surface() const { return window->documentView().surface(); }
    QPoint at(Point p) const { return window->toCanvas(p); }
    void click(Point p, Qt::KeyboardModifiers m = {}) {
        QTest::mouseMove(surface(), at(p));
        QTest::mouseClick(surface(), Qt::LeftButton, m, at(p));
    }
    void type(const QString& text) { QTest::keyClicks(surface(), text); }
    void key(int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(surface(), Qt::Key(k), m); }
    TextTool& tool() const { return *window->textTool(); }
    template <typename Panel> Panel* panel() const { return qobject_cast<Panel*>(f.window->modes().currentPanel()); }
    // The texts the document shows.
    std::vector<itemRec_t*> texts() const {
        std::vector<itemRec_t*> out;
        for (itemRec_t& item : window->document())
            if (item.body.kind == ikText && isLive(item))
                out.push_back(&item);
        return out;
    }
    // Every text record the document holds, hidden ones too: typing must never reach a hidden one.
    std::vector<std::u16string> everyText() const {
        std::vector<std::u16string> out;
        for (itemRec_t& item : window->document())
            if (item.body.kind == ikText && item.body.subState == subItem)
                out.push_back(getText(item));
        return out;
    }
    itemRec_t* typeNewText(Point p, const QString& text) {
        f.window->setMode(modes::TextTool);
        click(p);
        type(text);
        return tool().openText();
    }
    itemRec_t* addRectangle(Point from, Point to, std::int32_t colour) {
        ItemList& doc = window->document();
        itemRec_t* item = createNewItem(doc, ikRectangle, window->editHooks());
        setDefiningPoints(*item, from, to, doc.screen());
        item->body.lineColor = colour;
        for (const Point& p : {from, Point{to.x, from.y}, to, Point{from.x, to.y}}) {
            PointNode node{};
            node.vertex = node.vertexStart = node.handleIn = node.handleOut = node.handleInStart = node.handleOutStart = p;
            item->points.push_back(node);
        }
        return item;
    }
};

void choose(QComboBox* list, int row) {
    list->setCurrentIndex(row);
    emit list->activated(row);
}

// The newcomer types, picks a shadow or a 3-D surface for the text on the way, and types on: every
// character lands in the text on show, and one Undo takes the whole text back.
TEST(TypingGoesOn, AfterAShadowOrSurfaceChoiceInThePanelOrTheFormatMenu) {
    struct Case {
        const char* name;
        std::function<void(Desk&)> choose;
        std::function<bool(const ItemBody&)> took;
    };
    const Case cases[] = {
        {"panel shadow",
         [](Desk& d) {
             ShadowList* shadows = d.panel<TTextbox>()->shadowList();
             choose(shadows, shadows->count() > 2 ? 2 : 1);
         },
         [](const ItemBody& b) { return b.shadowElevation > 0; }},
        {"panel surface", [](Desk& d) { choose(d.panel<TTextbox>()->surfaceList(), 1); },
         [](const ItemBody& b) { return b.surface == kSurfaces[1].value; }},
        {"Format > 3-D Surface",
         [](Desk& d) { d.f.window->formatMenu().surface->actions().at(1)->trigger(); },
         [](const ItemBody& b) { return b.surface == kSurfaces[1].value; }},
        {"Format > Shadow",
         [](Desk& d) { d.f.window->formatMenu().shadow->actions().at(1)->trigger(); },
         [](const ItemBody& b) { return b.shadowElevation > 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d;
        d.typeNewText({100, 300}, QStringLiteral("Hel"));
        ASSERT_EQ(d.f.window->mode(), modes::TextTyping);
        c.choose(d);
        d.surface()->setFocus();
        d.type(QStringLiteral("lo"));
        ASSERT_EQ(d.texts().size(), 1u);
        EXPECT_EQ(getText(*d.texts().front()), u"Hello");
        EXPECT_TRUE(c.took(d.texts().front()->body));
        EXPECT_EQ(d.everyText(), std::vector<std::u16string>{u"Hello"}) << "no hidden copy typed into";
        // The panel shows the choice, however it was made.
        TTextbox* panel = d.panel<TTextbox>();
        EXPECT_EQ(panel->surfaceList()->currentIndex(), rowOfSurface(d.texts().front()->body.surface));
        const auto shown = panel->shadowList()->shadowAt(panel->shadowList()->currentIndex());
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->elevation, d.texts().front()->body.shadowElevation);
        d.key(Qt::Key_Escape);
        d.window->undo();
        EXPECT_TRUE(d.texts().empty()) << "one Undo takes the text back, and no text nobody saw comes back";
    }
}

// With hints on, as the first-time setup leaves them, the hint page stands beside the text being
// typed. The Format menu's shadow went to the next shapes then, and its 3-D surface also became the
// lines' and shapes' setting; "Fine-tune this text" ended the text, so the keys typed next went nowhere.
// Whatever panel shows, a Format choice is the open text's and the text settings' alone, and the link
// shows the text's panel with the text still being typed.
TEST(TypingGoesOn, WithHintsOnFormatChoicesAndFineTuneThisTextKeepToTheOpenText) {
    const auto withHintPage = [](Desk& d) {
        d.f.window->params().state.hintFlags.fill(1);
        d.typeNewText({100, 300}, QStringLiteral("Hel"));
        d.f.window->hintTimer().stop();
        QMetaObject::invokeMethod(&d.f.window->hintTimer(), "timeout");
        EXPECT_EQ(d.f.window->mode(), guidance::TextMadePage);
    };
    {
        Desk d;
        withHintPage(d);
        TParams& params = d.f.window->params();
        const currentState_t before = params.state;
        d.f.window->formatMenu().shadow->actions().at(1)->trigger();
        d.f.window->formatMenu().surface->actions().at(1)->trigger();
        d.surface()->setFocus();
        d.type(QStringLiteral("lo"));
        ASSERT_EQ(d.texts().size(), 1u);
        const ItemBody& text = d.texts().front()->body;
        EXPECT_EQ(getText(*d.texts().front()), u"Hello");
        EXPECT_GT(text.shadowElevation, 0) << "the open text took the shadow";
        EXPECT_EQ(text.surface, kSurfaces[1].value);
        EXPECT_EQ(params.state.shtext.elevation, text.shadowElevation) << "the next texts take it too";
        EXPECT_EQ(params.state.txplas, text.surface);
        EXPECT_EQ(params.state.shpoly, before.shpoly) << "the next shapes keep theirs";
        EXPECT_EQ(params.state.liplas, before.liplas);
        EXPECT_EQ(params.state.poplas, before.poplas);
    }
    {
        Desk d;
        withHintPage(d);
        auto* page = d.panel<TLinehelp>();
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(page->block(int(GuidanceBlock::C)), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.panel<TTextbox>() != nullptr; }, 3000)) << "the text's panel";
        EXPECT_TRUE(d.tool().open()) << "the text is still being typed";
        choose(d.panel<TTextbox>()->surfaceList(), 1);
        d.surface()->setFocus();
        d.type(QStringLiteral("lo"));
        ASSERT_EQ(d.texts().size(), 1u);
        EXPECT_EQ(getText(*d.texts().front()), u"Hello");
        EXPECT_EQ(d.texts().front()->body.surface, kSurfaces[1].value);
    }
}

// A choice in a side panel list leaves the focus on the list; the next keys are the text's.
TEST(TypingGoesOn, TheKeysComeBackToTheTextAfterAPanelChoice) {
    Desk d;
    d.typeNewText({100, 300}, QStringLiteral("ab"));
    FontSizeList* sizes = d.panel<TTextbox>()->sizeList();
    sizes->setFocus();
    choose(sizes, 4);
    ASSERT_TRUE(sizes->hasFocus());
    QTest::keyClicks(sizes, QStringLiteral("cd"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    ASSERT_EQ(d.texts().size(), 1u);
    EXPECT_EQ(getText(*d.texts().front()), u"abcxd");
    EXPECT_TRUE(d.surface()->hasFocus());
}

// The panel after an Undo and after a switch of windows shows the active document, and a choice on
// it changes that document's items.
TEST(PanelFollows, UndoRedoAndTheActiveWindow) {
    Desk d;
    itemRec_t* red = d.addRectangle({100, 100}, {200, 160}, kRed);
    d.click({100, 130});
    ASSERT_EQ(d.f.window->mode(), modes::RectanglesSelected);
    ASSERT_NE(d.panel<TPolybox>(), nullptr);
    ColourList* colours = d.panel<TPolybox>()->colourList();
    choose(colours, colours->findText(uiText(Str::ColourBlue)));
    d.window->undo();
    EXPECT_EQ(d.f.window->mode(), modes::Pointer) << "Undo took the selection away";
    EXPECT_NE(d.panel<TToolbox>(), nullptr);
    d.window->redo();
    EXPECT_EQ(d.f.window->mode(), modes::Pointer);

    // A second document with nothing selected: the panel no longer shows the first one's rectangle.
    d.click({100, 130});
    ASSERT_EQ(d.f.window->mode(), modes::RectanglesSelected);
    TSandbox* second = d.f.documents().newDocument();
    ASSERT_EQ(d.f.window->activeDocument(), second);
    EXPECT_EQ(d.f.window->mode(), modes::Pointer);
    EXPECT_NE(d.panel<TToolbox>(), nullptr);

    // Back to the first: its selection, and the panel changes its rectangle.
    d.f.window->mdiArea()->setActiveSubWindow(d.f.window->mdiArea()->subWindowList().front());
    ASSERT_EQ(d.f.window->activeDocument(), d.window);
    EXPECT_EQ(d.f.window->mode(), modes::RectanglesSelected);
    TPolybox* shapes = d.panel<TPolybox>();
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->colourList()->currentIndex(), shapes->colourList()->findText(uiText(Str::ColourBlue)));
    ColourList* fills = shapes->fillList();
    choose(fills, fills->findText(uiText(Str::ColourRed)));
    const itemRec_t* now = firstSelected(d.window->document());
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, red);
    EXPECT_EQ(now->body.fillColor, kRed);
    EXPECT_EQ(d.f.window->mode(), modes::RectanglesSelected) << "no tool taken up on the way";
}

// A guidance page is about the document it was shown over; a new document leaves it.
TEST(PanelFollows, ANewDocumentLeavesTheLastDocumentsGuidancePage) {
    Desk d;
    d.f.window->params().state.hintFlags.fill(1);
    d.window->requestGuidance(guidance::ClipsInsertedPage, modes::Pointer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.f.window->mode() == guidance::ClipsInsertedPage; }, 3000));
    d.f.documents().newDocument();
    EXPECT_EQ(d.f.window->mode(), modes::Pointer);
    EXPECT_NE(d.panel<TToolbox>(), nullptr);
}

TEST(PanelFollows, TheTextToolsHintGoesWithTheTool) {
    Desk d;
    QLabel* status = d.f.window->statusText();
    d.f.window->setMode(modes::TextTool);
    EXPECT_EQ(status->text(), uiText(Str::TextClickStart));
    d.f.window->setMode(modes::Pointer);
    EXPECT_EQ(status->text(), QString());
}

TEST(TextHabits, OneEscapeEndsTheTextAndGivesThePointerBack) {
    Desk d;
    d.typeNewText({100, 300}, QStringLiteral("Caption"));
    d.key(Qt::Key_Escape);
    EXPECT_FALSE(d.tool().open());
    EXPECT_EQ(d.f.window->mode(), modes::Pointer);
    ASSERT_EQ(d.texts().size(), 1u);
    EXPECT_EQ(getText(*d.texts().front()), u"Caption");
}

// An opened text changed in one property keeps all its others, whatever the settings for new text.
TEST(TextHabits, AnOpenedTextRestyledKeepsItsSizeAndFont) {
    Desk d;
    d.f.window->params().buildFontList();
    currentState_t& settings = d.f.window->params().state;
    const QString family = installedFamilyFor(QStringLiteral("DejaVu Serif"), d.f.window->params().fonts);
    settings.tsize = 36;
    settings.tfont = family;
    d.typeNewText({100, 300}, QStringLiteral("Big"));
    d.key(Qt::Key_Escape);
    // New texts are to be small and plain from now on.
    settings.tsize = 12;
    settings.tfont = installedFamilyFor(QStringLiteral("DejaVu Sans"), d.f.window->params().fonts);
    const Point inside{110, 290};
    d.click(inside);
    QTest::mouseDClick(d.surface(), Qt::LeftButton, {}, d.at(inside));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.f.window->mode() == modes::TextEditing; }, 2000));
    TTextbox* panel = d.panel<TTextbox>();
    EXPECT_EQ(panel->sizeList()->currentText(), QStringLiteral("36")) << "the panel shows the opened text";
    EXPECT_EQ(panel->fontList()->currentText(), family);
    panel->styleButton(TTextbox::Bold)->click();
    const itemRec_t* open = d.tool().openText();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->body.fontWeight, 700);
    EXPECT_EQ(open->body.fontSize, 36);
    EXPECT_EQ(QString::fromStdU16String(fontName(open->body)), family);
}

// A typed text's box ends where its text ends, also after characters are deleted.
TEST(TextHabits, TheBoxFollowsDeletedCharacters) {
    Desk d;
    itemRec_t* text = d.typeNewText({100, 300}, QStringLiteral("Wide caption"));
    const int full = text->body.x2 - text->body.x1;
    for (int i = 0; i < 8; ++i)
        d.key(Qt::Key_Backspace);
    EXPECT_EQ(getText(*text), u"Wide");
    EXPECT_NEAR(text->body.x2 - text->body.x1, widestLineWidth(*text, d.window->document().screen()), 1);
    EXPECT_LT(text->body.x2 - text->body.x1, full / 2);
}

// On a machine without the font a setting or a text names, the panel shows the family it is drawn
// with, and new texts take an installed family.
TEST(TextHabits, AFontThisMachineLacksShowsAsTheFamilyDrawn) {
    MainWindowFixture f;
    TParams& params = f.window->params();
    params.state.tfont = QStringLiteral("No Such Family Kelmora");
    params.buildFontList();
    const QString drawn = params.state.tfont;
    EXPECT_NE(drawn, QStringLiteral("No Such Family Kelmora"));
    EXPECT_EQ(installedFamilyFor(drawn, params.fonts), drawn) << "an installed family";
    f.documents().newDocument();
    f.window->setMode(modes::TextTool);
    auto* panel = qobject_cast<TTextbox*>(f.window->modes().currentPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->fontList()->currentText(), drawn);
}

// Characters chosen with Shift and the caret keys, or with a drag, are shown and are what typing,
// Backspace, Ctrl+C, Ctrl+X and Ctrl+V act on.
TEST(TextHabits, ShiftAndADragChooseCharactersThatTheEditKeysActOn) {
    Desk d;
    QClipboard* clipboard = QGuiApplication::clipboard();
    itemRec_t* text = d.typeNewText({100, 300}, QStringLiteral("Hello world"));
    const QImage plain = d.surface()->grab().toImage();
    for (int i = 0; i < 5; ++i)
        d.key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(d.tool().chosen().last() - d.tool().chosen().first(), 5u);
    EXPECT_NE(d.surface()->grab().toImage(), plain) << "the chosen characters are highlighted";
    d.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("world"));
    d.type(QStringLiteral("there"));
    EXPECT_EQ(getText(*text), u"Hello there");

    d.key(Qt::Key_Home, Qt::ShiftModifier);
    d.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("Hello there"));
    EXPECT_EQ(getText(*text), u"");
    d.key(Qt::Key_V, Qt::ControlModifier);
    d.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(getText(*text), u"Hello thereHello there");
    d.key(Qt::Key_Home);
    d.key(Qt::Key_End, Qt::ShiftModifier);
    d.key(Qt::Key_Backspace);
    EXPECT_EQ(getText(*text), u"");
    EXPECT_EQ(d.texts().size(), 1u) << "the items stay as they were";

    // A drag over the first word chooses it; what is typed replaces it.
    d.type(QStringLiteral("Hello world"));
    const ItemBody& b = text->body;
    const int y = b.y1 - 4;
    QTest::mousePress(d.surface(), Qt::LeftButton, {}, d.at({b.x1 + 1, y}));
    QTest::mouseMove(d.surface(), d.at({b.x1 + (b.x2 - b.x1) * 5 / 11, y}));
    QTest::mouseRelease(d.surface(), Qt::LeftButton, {}, d.at({b.x1 + (b.x2 - b.x1) * 5 / 11, y}));
    EXPECT_EQ(d.tool().chosen().first(), 0u);
    EXPECT_GE(d.tool().chosen().last(), 4u);
    d.type(QStringLiteral("Howdy"));
    EXPECT_TRUE(getText(*text).starts_with(u"Howdy")) << QString::fromStdU16String(getText(*text)).toStdString();
    EXPECT_TRUE(getText(*text).ends_with(u"world"));
}

} // namespace
} // namespace kelmora
