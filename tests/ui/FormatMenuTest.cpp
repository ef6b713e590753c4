// The Format menu on the program's own main window: its commands reach the active document's selection
// as one undo step (Edit > Undo takes the whole change back), the next item's settings while a tool
// waits, and the user's pattern entries.

#include "UiTestSupport.h"

#include "app/MainMenu.h"
#include "core/DocumentFile.h"
#include "core/History.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "customize/CustomListWidgets.h"
#include "finetune/FormatMenu.h"
#include "settings/QtText.h"
#include "support/TestDocuments.h"

#include <QAction>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

itemRec_t* addSelected(TSandbox& window, std::int32_t kind, Point a, Point b) {
    ItemList& doc = window.document();
    itemRec_t* item = createNewItem(doc, kind, window.editHooks());
    setDefiningPoints(*item, a, b, doc.screen());
    if (kind == ikText)
        setText(*item, u"Format");
    doc.setSelected(*item, true);
    return item;
}

QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(FormatMenu, SitsBeforeToolsAndChangesTheSelectionInOneUndoStep) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    ItemList& doc = window->document();
    addSelected(*window, ikLine, {20, 20}, {200, 120});
    addSelected(*window, ikText, {40, 200}, {240, 200});
    f.window->setMode(modes::MixedSelection, false);
    // Undo clears the selection: the document is compared with its selection cleared.
    const std::vector<itemRec_t*> selection = doc.selectedItems();
    doc.deselectAll();
    const std::vector<std::uint8_t> before = testdocs::bytesOf(doc);
    for (itemRec_t* item : selection)
        doc.setSelected(*item, true);

    const QList<QAction*> bar = f.window->menuBar()->actions();
    const auto format = std::find(bar.begin(), bar.end(), f.window->formatMenu().menuAction());
    ASSERT_NE(format, bar.end());
    EXPECT_EQ((*(format + 1))->text(), uiText(Str::MenuTools));

    // Colour: the line's colour and the text's outline and text colours, from the colour dialog.
    setColourDialogRunner([](const QColor&, QWidget*) { return QColor(255, 0, 0); });
    f.window->formatMenu().color->trigger();
    setColourDialogRunner([](const QColor&, QWidget*) { return QColor(); });
    for (itemRec_t* item : doc.selectedItems()) {
        EXPECT_EQ(item->body.lineColor, 0x0000FF);
        if (item->body.kind == ikText)
            EXPECT_EQ(item->body.textColor, 0x0000FF);
    }
    // Weight "Heavy" (2 mm): the line takes it; a text draws no weight and keeps its own.
    QAction* heavy = actionNamed(f.window->formatMenu().weight, uiText(Str::WeightHeavy));
    ASSERT_NE(heavy, nullptr);
    heavy->trigger();
    for (itemRec_t* item : doc.selectedItems())
        EXPECT_EQ(item->body.lineWidth == 2.0, item->body.kind == ikLine) << kindName(item->body.kind);
    EXPECT_TRUE(f.window->menu().undo->isEnabled());

    // Two commands, two steps: two Undos give the document back as it was.
    f.window->menu().undo->trigger();
    for (const itemRec_t& item : doc)
        if (item.body.subState == subItem && !item.body.hidden && isDrawable(item.body.kind))
            EXPECT_EQ(item.body.lineColor, 0x0000FF) << "one Undo takes back only the weight";
    f.window->menu().undo->trigger();
    EXPECT_EQ(testdocs::bytesOf(doc), before);
}

TEST(FormatMenu, WhileTheTextToolWaitsTextCommandsOnlySetTheNextText) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    itemRec_t* text = addSelected(*window, ikText, {40, 200}, {240, 200});
    const std::int32_t size = text->body.fontSize;
    const itemRec_t* newest = lastUndoable(window->document());
    f.window->setMode(modes::TextTool, false);
    ASSERT_EQ(firstSelected(window->document()), text) << "the text stays selected while the tool waits";
    QAction* big = actionNamed(f.window->formatMenu().size, "36");
    ASSERT_NE(big, nullptr);
    big->trigger();
    f.window->formatMenu().bold->trigger();
    EXPECT_EQ(f.window->params().state.tsize, 36);
    EXPECT_EQ(f.window->params().state.tbold, 700);
    EXPECT_EQ(text->body.fontSize, size) << "the text that stayed selected is not restyled";
    EXPECT_EQ(lastUndoable(window->document()), newest) << "no step";
}

TEST(FormatMenu, AUsersPatternEntryIsOfferedAndEmbeddedForTheSelection) {
    MainWindowFixture f;
    custPatternRec_t& entry = f.window->params().lists.patterns[9];
    entry.present = 1;
    entry.count = 2;
    entry.name = "Morse";
    entry.lengthsMm[0] = 3.0;
    entry.lengthsMm[1] = 1.0;
    TSandbox* window = f.documents().newDocument();
    addSelected(*window, ikLine, {20, 20}, {200, 120});
    f.window->setMode(modes::LinesSelected, false);
    QMenu* patterns = f.window->formatMenu().pattern;
    emit patterns->aboutToShow();
    QAction* morse = actionNamed(patterns, "Morse");
    ASSERT_NE(morse, nullptr);
    morse->trigger();
    const itemRec_t* line = firstSelected(window->document());
    ASSERT_LT(line->body.linePattern, 0) << "the line names an embedded definition";
    const itemRec_t* definition = findKind(window->document(), line->body.linePattern);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->pattern.segmentCount, 2);
    EXPECT_EQ(f.window->params().state.linePatternTab, 0) << "a selection's pattern is not the next line's";
}

} // namespace
} // namespace kelmora
