// The keys of a text field on the real main window: a field of a side panel takes the selection keys
// every line edit takes, and the keys the program would otherwise give the canvas stay in the field;
// a key never presses a button whose focus the user cannot see.

#include "UiTestSupport.h"

#include "app/DocumentView.h"
#include "app/PaintSurface.h"
#include "arrange/PositionSizeBox.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "shell/ModeSwitcher.h"
#include "shell/SidePanels.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

// A window with two rectangles, the first selected, and its panel's position and size fields.
struct FieldDesk {
    MainWindowFixture f;
    TSandbox* window = nullptr;
    PositionSizeBox* box = nullptr;

    FieldDesk() {
        window = f.documents().newDocument();
        uitest::makePixelCanvas(window, 400, 300);
        ItemList& doc = window->document();
        itemRec_t* first = createNewItem(doc, ikRectangle, window->editHooks());
        setDefiningPoints(*first, {40, 50}, {140, 90}, doc.screen());
        itemRec_t* second = createNewItem(doc, ikRectangle, window->editHooks());
        setDefiningPoints(*second, {200, 150}, {260, 190}, doc.screen());
        doc.setSelected(*first, true);
        f.window->setMode(modes::RectanglesSelected);
        f.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        box = f.window->modes().currentPanel()->findChild<PositionSizeBox*>();
    }
    QLineEdit* field(PositionSizeBox::Field which) const { return box->field(which); }
    std::size_t selectedItems() { return window->document().selectedItems().size(); }
};

TEST(PositionFields, TakeTheSelectionKeysOfEveryLineEditAndKeepTheirSelection) {
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> act;
        std::function<QString(const QString&)> selected; // of the field's text
    };
    const auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
        const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> list(presses);
        return [list](QLineEdit* edit) {
            for (const auto& [key, modifiers] : list)
                QTest::keyClick(edit, key, modifiers);
        };
    };
    const auto whole = [](const QString& text) { return text; };
    const std::vector<Case> cases{
        {"Ctrl+A", keys({{Qt::Key_A, Qt::ControlModifier}}), whole},
        {"Shift+Home from the end", keys({{Qt::Key_End, {}}, {Qt::Key_Home, Qt::ShiftModifier}}), whole},
        {"Shift+End from the start", keys({{Qt::Key_Home, {}}, {Qt::Key_End, Qt::ShiftModifier}}), whole},
        {"Shift+Left", keys({{Qt::Key_End, {}}, {Qt::Key_Left, Qt::ShiftModifier}}),
         [](const QString& text) { return text.right(1); }},
        {"a double click on the number",
         [](QLineEdit* edit) { QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(8, edit->height() / 2)); },
         [](const QString& text) { return text.section(QLatin1Char(' '), 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldDesk d;
        ASSERT_NE(d.box, nullptr);
        QLineEdit* x = d.field(PositionSizeBox::X);
        const QString text = x->text();
        ASSERT_TRUE(text.startsWith(QStringLiteral("40"))) << text.toStdString();
        // A click into the field, as the user reaches it.
        QTest::mouseClick(x, Qt::LeftButton, {}, QPoint(x->width() - 4, x->height() / 2));
        ASSERT_TRUE(x->hasFocus());
        c.act(x);
        EXPECT_EQ(x->selectedText(), c.selected(text));
        // The fields look at the selection again while they are shown: that keeps what the user chose.
        QTest::qWait(700);
        EXPECT_EQ(x->selectedText(), c.selected(text));
        EXPECT_EQ(d.selectedItems(), 1u) << "the key selected items on the canvas";
    }
}

TEST(PositionFields, EscapeLeavesTheSelectionAloneAndSpaceAfterItPressesNoUnseenButton) {
    FieldDesk d;
    ASSERT_NE(d.box, nullptr);
    QLineEdit* x = d.field(PositionSizeBox::X);
    QTest::mouseClick(x, Qt::LeftButton, {}, QPoint(x->width() - 4, x->height() / 2));
    const QString shown = x->text();
    QTest::keyClicks(x, QStringLiteral("5"));
    const std::size_t windows = d.f.documents().windows().size();
    QTest::keyClick(x, Qt::Key_Escape);
    // Escape puts the field back as the selection has it; the selection and the mode stay.
    EXPECT_EQ(x->text(), shown);
    EXPECT_EQ(d.selectedItems(), 1u);
    EXPECT_EQ(d.f.window->mode(), modes::RectanglesSelected);
    // Whatever has the keyboard now is a field or the canvas, where the user sees it.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == x || focus == d.window->documentView().surface()) << focus->metaObject()->className();
    QTest::keyClick(focus, Qt::Key_Space);
    EXPECT_EQ(d.f.documents().windows().size(), windows) << "Space pressed the toolbar's New";

    // The panel goes while its field has the keyboard: the keyboard goes back to the canvas.
    d.f.window->setMode(modes::Pointer);
    EXPECT_EQ(QApplication::focusWidget(), d.window->documentView().surface());
}

} // namespace
} // namespace kelmora
