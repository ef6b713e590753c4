// Typing text on a real document window: the text tool's click, box and typing, the keys, input
// method commits, Ctrl+V, double-click editing, the end of a text and a saved text read back.

#include "ui/UiTestSupport.h"

#include "app/DocumentView.h"
#include "app/PaintSurface.h"
#include "core/DocumentFile.h"
#include "core/History.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "edit/CanvasEditor.h"
#include "edit/TextTool.h"
#include "render/Canvas.h"
#include "render/TextRenderer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace kelmora::edittest {
namespace {

// Each test gets a fresh document window with an 800 by 600 pixel canvas. The helpers send
// synthetic mouse, key and input method events to that window's drawing surface, then read the
// text items back out of its document.
class TextTyping : public ::testing::Test {
public:
    // Runs once per suite, so the application object exists before any fixture builds its window.
    static void SetUpTestSuite() { uitest::ensureApplication(); }

    // An ASSERT in SetUp stops the test, so no test body runs against a null window.
    void SetUp() override {
        window = f.documents().newDocument();
        ASSERT_NE(window, nullptr);
        uitest::makePixelCanvas(window, 800, 600);
    }

    // Every synthetic event goes to this widget, the surface inside the window's document view.
    QWidget* surface() { return window->documentView().surface(); }
    // Converts a document point to the surface widget's coordinates through the window, so the
    // tests can name positions as document points.
    QPoint at(Point p) { return window->toCanvas(p); }
    // Switches the main window's mode. Every case of the table test picks the text tool this way
    // before it acts.
    void pick(int mode) { f.window->setMode(mode, false); }
    // The pointer is moved to the point first, so the surface sees the hover before the press.
    void click(Point p) {
        QTest::mouseMove(surface(), at(p));
        QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, at(p));
    }
    // Between the press and the release, the pointer passes through the midpoint. The surface
    // therefore gets at least one move while the button is down, before the move to the end point.
    void drag(Point from, Point to) {
        QTest::mouseMove(surface(), at(from));
        QTest::mousePress(surface(), Qt::LeftButton, {}, at(from));
        QTest::mouseMove(surface(), at({(from.x + to.x) / 2, (from.y + to.y) / 2}), -1);
        QTest::mouseMove(surface(), at(to));
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, at(to));
    }
    // Decodes the UTF-8 and sends one key press and release per character.
    void type(const char* text) { QTest::keyClicks(surface(), QString::fromUtf8(text)); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(surface(), k, m); }
    // A key event carrying exactly this text, as a keyboard layout or compose sequence sends it.
    void typeRaw(const QString& text) {
        // Key code 0 with no modifiers leaves the text as the only thing the tool can act on. Only
        // a press is sent, with no release.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(surface(), &press);
    }
    // An input method event that carries only a commit string and no preedit, as a finished
    // composition arrives.
    void commit(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(surface(), &event);
    }
    // Dereferences the window's text tool without a check.
    TextTool& tool() { return *window->textTool(); }
    // An entry counts only if its subState is subItem, it is not hidden and its kind is ikText.
    // The emptiness checks after Undo and Esc rely on these flags.
    std::vector<itemRec_t*> texts() {
        std::vector<itemRec_t*> out;
        for (itemRec_t& item : window->document())
            if (item.body.subState == subItem && !item.body.hidden && item.body.kind == ikText)
                out.push_back(&item);
        return out;
    }
    // Records a failure when the count is not one, and still returns the first entry.
    itemRec_t& onlyText() {
        const auto all = texts();
        EXPECT_EQ(all.size(), 1u);
        return *all.front();
    }
    // Builds the item's font at scale 1.0 on a throwaway 1 by 1 canvas and measures the string.
    // The result is the pixel width the tests compare with x2 - x1.
    int width(const itemRec_t& item, const char* text) {
        QImage image(1, 1, QImage::Format_RGB32);
        Canvas canvas(image);
        canvas.setFont(BuildFont(item, 1.0, window->document().screen()));
        return canvas.textWidth(QString::fromUtf8(text));
    }
    // Line height for the item's font on this document's screen. The multi-line cases compare
    // baseline offsets against it.
    int lineHeight(const itemRec_t& item) { return LineHeight(item, window->document().screen()); }

    // The fixture that owns the main window. Its documents() made the window under test in SetUp.
    uitest::MainWindowFixture f;
    TSandbox* window = nullptr;
};

// Joins two lines with the line separator the text model stores, for example sep(u"abcXY", u"Z")
// for a two-line text.
std::u16string sep(const char16_t* a, const char16_t* b) {
    return std::u16string(a) + kLineSeparator + b;
}

// act drives the window while the text is open. check then inspects the one text item before the
// loop ends it with Esc.
struct TypingCase {
    const char* name;
    std::function<void(TextTyping&)> act;
    std::function<void(TextTyping&, itemRec_t&)> check;
};

// All cases share one window and run in order. Each case ends with Esc and Undo, so the next case
// starts on a document with no text.
TEST_F(TextTyping, TheKeysOfATextAsTyped) {
    // The click point that the cases expect to become the start of the first baseline.
    const Point p{100, 300};
    const std::vector<TypingCase> cases = {
        {"one click and abc grow the baseline",
         [&](TextTyping& t) {
             t.click(p);
             t.type("a");
             itemRec_t& item = t.onlyText();
             // After one character, the box is exactly as wide as that character in the item's own
             // font.
             EXPECT_EQ(item.body.x2 - item.body.x1, t.width(item, "a"));
             t.type("bc");
         },
         [&](TextTyping& t, itemRec_t& item) {
             EXPECT_EQ(getText(item), u"abc");
             // The click point stays x1, y1. With a single line, y2 equals the clicked y as well.
             EXPECT_EQ((Point{item.body.x1, item.body.y1}), p);
             EXPECT_EQ(item.body.x2 - item.body.x1, t.width(item, "abc"));
             EXPECT_EQ(item.body.y2, p.y);
         }},
        {"Enter twice gives three lines, the baseline two line heights down",
         [&](TextTyping& t) {
             t.click(p);
             t.type("ab");
             // Return and the keypad's Enter both start a new line. Two presses make three lines.
             t.key(Qt::Key_Return);
             t.key(Qt::Key_Enter);
         },
         [&](TextTyping& t, itemRec_t& item) {
             EXPECT_EQ(lineCount(item), 3u);
             // With a line height of 20, for example, y1 sits at 300 + 2 * 20 = 340: the baseline
             // moves down one line per new line.
             EXPECT_EQ(item.body.y1, p.y + 2 * t.lineHeight(item));
             EXPECT_EQ(t.tool().caret(), (TextCaret{1, 3}));
         }},
        {"Backspace at the start of a line joins it to the one above",
         [&](TextTyping& t) {
             t.click(p);
             t.type("ab");
             t.key(Qt::Key_Return);
             t.type("cd");
             t.key(Qt::Key_Home);
             t.key(Qt::Key_Backspace);
         },
         [&](TextTyping& t, itemRec_t& item) {
             EXPECT_EQ(getText(item), u"abcd");
             EXPECT_EQ(item.body.y1, p.y);
             EXPECT_EQ(t.tool().caret(), (TextCaret{3, 1}));
         }},
        {"a 90 degree text dragged downwards runs from the release up to the press",
         [&](TextTyping& t) {
             // The angle is in tenths of a degree, so 900 is 90 degrees. The loop resets it before
             // the next case.
             t.window->params().state.tangle = 900;
             t.drag({200, 100}, {200, 300});
             t.type("up");
         },
         [&](TextTyping&, itemRec_t& item) {
             EXPECT_EQ(item.body.textAngle, 900);
             // The start of the text is the release point (200,300) and its end is the press point
             // (200,100).
             EXPECT_EQ((Point{item.body.x1, item.body.y1}), (Point{200, 300}));
             EXPECT_EQ((Point{item.body.x2, item.body.y2}), (Point{200, 100}));
         }},
        {"a right-justified text keeps its end as its line grows",
         [&](TextTyping& t) {
             // Justification 3 is the case the name calls right-justified. The loop resets it to 1
             // for the other cases.
             t.window->params().state.toptions.justification = 3;
             t.drag({100, 300}, {130, 300});
             t.type("a line that is longer than the box");
         },
         [&](TextTyping& t, itemRec_t& item) {
             // The drag ended at x = 130. That end stays put while x1 moves left, so the box is as
             // wide as the typed line, not the 30 pixels dragged.
             EXPECT_EQ(item.body.x2, 130);
             EXPECT_EQ(item.body.x2 - item.body.x1, t.width(item, "a line that is longer than the box"));
         }},
        {"Up from column 10 onto a line of 4 characters lands at its end",
         [&](TextTyping& t) {
             t.click(p);
             t.type("abcd");
             t.key(Qt::Key_Return);
             t.type("123456789");
             // Nine characters typed after column 1 put the caret at column 10.
             EXPECT_EQ(t.tool().caret(), (TextCaret{10, 2}));
             t.key(Qt::Key_Up);
         },
         [&](TextTyping& t, itemRec_t&) { EXPECT_EQ(t.tool().caret(), (TextCaret{5, 1})); }},
        {"the caret keys stop at the text's ends; Delete at the end does nothing",
         [&](TextTyping& t) {
             t.click(p);
             t.type("ab");
             t.key(Qt::Key_Return);
             t.type("c");
             // At the end of the text, Right does nothing, and so do Delete and Down.
             t.key(Qt::Key_Right);
             t.key(Qt::Key_Delete);
             t.key(Qt::Key_Down);
             EXPECT_EQ(t.tool().caret(), (TextCaret{2, 2}));
             t.key(Qt::Key_PageUp);
             t.key(Qt::Key_Left);
             EXPECT_EQ(t.tool().caret(), (TextCaret{1, 1}));
             // End puts the caret after "ab", just before the separator.
             t.key(Qt::Key_End);
             t.key(Qt::Key_Delete); // the separator: the lines join, the baseline goes back up
         },
         [&](TextTyping&, itemRec_t& item) {
             EXPECT_EQ(getText(item), u"abc");
             EXPECT_EQ(item.body.y1, p.y);
         }},
        {"a typed U+2028 is stored as the line separator",
         [&](TextTyping& t) {
             t.click(p);
             t.type("a");
             // Both raw key events below end up as separators: the expected text holds two between
             // "a" and "b".
             t.typeRaw(QString(QChar(0x2028)));
             t.typeRaw(QString(QChar(0x07EC)));
             t.type("b");
         },
         [&](TextTyping&, itemRec_t& item) {
             EXPECT_EQ(getText(item), (std::u16string(u"a") + kLineSeparator + kLineSeparator + u"b"));
         }},
        {"an input method's commit goes in as typed",
         [&](TextTyping& t) {
             t.click(p);
             t.type("caf");
             // The committed string goes in at the caret exactly like typed text, just after
             // "caf".
             t.commit(QStringLiteral("é"));
         },
         [&](TextTyping&, itemRec_t& item) { EXPECT_EQ(getText(item), u"café"); }},
        {"an emoji is one character for the caret and Backspace",
         [&](TextTyping& t) {
             t.click(p);
             t.type("a");
             // Columns count UTF-16 units. "a", the surrogate pair and "b" take four units, so the
             // caret at the end is at column 5. One Left goes to 4, before "b", and the next to 2,
             // skipping both halves of the pair.
             t.typeRaw(QString::fromUtf8("😀"));
             t.type("b");
             t.key(Qt::Key_Left);
             EXPECT_EQ(t.tool().caret(), (TextCaret{4, 1}));
             t.key(Qt::Key_Left);
             EXPECT_EQ(t.tool().caret(), (TextCaret{2, 1}));
             // Right steps back to column 4, over the whole pair. Backspace then removes both of
             // its units, leaving "ab".
             t.key(Qt::Key_Right);
             t.key(Qt::Key_Backspace);
         },
         [&](TextTyping&, itemRec_t& item) { EXPECT_EQ(getText(item), u"ab"); }},
        {"control characters are ignored, a 0 above all",
         [&](TextTyping& t) {
             t.click(p);
             t.type("a");
             // NUL, 0x01, ESC, DEL and tab arrive as raw key text, and none of them reaches the
             // stored text.
             t.typeRaw(QString(QChar(0)));
             t.typeRaw(QStringLiteral("\x01\x1b\x7f\t"));
             t.type("b");
         },
         [&](TextTyping&, itemRec_t& item) { EXPECT_EQ(getText(item), u"ab"); }},
        {"Ctrl+V inserts two lines of plain text, not items",
         [&](TextTyping& t) {
             // The clipboard holds CR LF. The expected text has one separator there, and the paste
             // lands in the open text after ">".
             QGuiApplication::clipboard()->setText(QStringLiteral("one\r\ntwo"));
             t.click(p);
             t.type(">");
             t.key(Qt::Key_V, Qt::ControlModifier);
         },
         [&](TextTyping&, itemRec_t& item) { EXPECT_EQ(getText(item), sep(u">one", u"two")); }},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases 4 and 5 change the angle and justification in the shared settings, so every case
        // starts from the same values.
        f.window->params().state.tangle = -10;
        f.window->params().state.toptions.justification = 1;
        pick(modes::TextTool);
        c.act(*this);
        // An ASSERT here ends the whole table test, since a closed tool would leave the later
        // cases on a wrong state.
        ASSERT_TRUE(tool().open());
        c.check(*this, onlyText());
        // Esc ends the text and gives the pointer back; Undo takes the whole text back in one step.
        key(Qt::Key_Escape);
        // Ending the text also puts the window back in pointer mode.
        EXPECT_FALSE(tool().open());
        EXPECT_EQ(f.window->mode(), modes::Pointer);
        window->undo();
        EXPECT_TRUE(texts().empty());
        // After the text is added and undone, the document's indexes must still agree with its
        // entries.
        EXPECT_TRUE(window->document().indexesConsistent());
    }
}

// A dragged box with nothing typed in it is dropped on Esc, and leaves no undo step.
TEST_F(TextTyping, EndingAText) {
    pick(modes::TextTool);
    // A text left empty goes with its step.
    drag({100, 100}, {300, 100});
    ASSERT_TRUE(tool().open());
    key(Qt::Key_Escape);
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(canUndo(window->document()));

    // A press outside ends the text and starts the next; picking the pointer ends the typing too.
    pick(modes::TextTool);
    click({100, 100});
    type("first");
    // A press outside the open text ends "first" and opens a new text at the press. The mode stays
    // on the text tool.
    click({100, 400});
    EXPECT_EQ(f.window->mode(), modes::TextTool);
    type("second");
    EXPECT_EQ(texts().size(), 2u);
    // Picking the pointer closes the tool and takes the caret off the screen.
    pick(modes::Pointer);
    EXPECT_FALSE(tool().open());
    EXPECT_FALSE(tool().caretShown());

    // Ctrl+Z while typing ends the text, then takes its step back.
    pick(modes::TextTool);
    click({400, 100});
    type("third");
    // Ctrl+Z ends "third" and undoes it, so only the two earlier texts remain.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(tool().open());
    EXPECT_EQ(texts().size(), 2u);
}

TEST_F(TextTyping, ACaretBlinksAndAClickInsideMovesIt) {
    pick(modes::TextTool);
    click({100, 300});
    type("abcdef");
    ASSERT_TRUE(tool().caretShown());
    // Markers that come due after a repaint stay away while the caret runs.
    window->editor()->refreshMarkers();
    EXPECT_TRUE(window->editor()->markers().empty());
    // A copy of the canvas while the caret is drawn. It is compared below with the canvas after
    // the caret is erased.
    const QImage shown = window->canvas().image.copy();
    // Waits one blink period plus a margin, so the caret has toggled off.
    QTest::qWait(kCaretBlinkMs + 100);
    EXPECT_FALSE(tool().caretShown());
    // Erasing the caret gives back the canvas exactly as it was under it.
    const QImage erased = window->canvas().image.copy();
    itemRec_t& item = onlyText();
    // A full repaint draws the canvas from the document alone. Equality means erasing the caret
    // restored every pixel under it.
    window->repaintAll();
    EXPECT_EQ(erased, window->canvas().image);
    // The two images differ, so the caret really was drawn.
    EXPECT_NE(shown, erased);
    // The press is one pixel right of "abc" and a third of a line height above the baseline, on
    // the first line. The caret lands after "c", at column 4.
    const int lh = lineHeight(item);
    const int x = 100 + width(item, "abc");
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at({x + 1, 300 - lh / 3}));
    EXPECT_EQ(tool().caret(), (TextCaret{4, 1}));
    // A click inside the open text moves the caret and does not end the text.
    EXPECT_TRUE(tool().open());
}

TEST_F(TextTyping, DoubleClickEditingIsOneStep) {
    pick(modes::TextTool);
    click({100, 300});
    type("abc");
    // Esc ends the typed text as its own undo step, before the edit being tested.
    key(Qt::Key_Escape);
    pick(modes::Pointer);
    itemRec_t& item = onlyText();
    const QPoint inside = at({item.body.x1 + 5, item.body.y1 - 5});
    QTest::mouseClick(surface(), Qt::LeftButton, {}, inside);
    // One click on the text in pointer mode selects it.
    ASSERT_EQ(f.window->mode(), modes::TextSelected);
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, inside);
    // Lets queued events and timers run before the tool is checked.
    QTest::qWait(300);
    ASSERT_TRUE(tool().open());
    EXPECT_EQ(f.window->mode(), modes::TextEditing);
    // Editing opens with the caret at column 4, the end of "abc".
    EXPECT_EQ(tool().caret(), (TextCaret{4, 1}));
    type("XY");
    key(Qt::Key_Return);
    type("Z");
    // A click far from the text ends the edit.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at({700, 550}));
    EXPECT_FALSE(tool().open());
    EXPECT_EQ(getText(onlyText()), sep(u"abcXY", u"Z"));
    // The first Undo takes back all of "XY", the new line and "Z" at once. The second removes the
    // text made before.
    window->undo();
    EXPECT_EQ(getText(onlyText()), u"abc");
    window->undo();
    EXPECT_TRUE(texts().empty());
}

TEST_F(TextTyping, ATypedTextIsSavedAndReadBack) {
    // The temporary directory and the file in it are removed when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("typed.klmr"));
    pick(modes::TextTool);
    click({100, 300});
    type("Hello");
    key(Qt::Key_Return);
    type("w");
    typeRaw(QStringLiteral("ö"));
    type("rld");
    // The click ends the typed text and opens an empty one. Esc then drops the empty one, leaving
    // a single text to save.
    click({600, 500});
    key(Qt::Key_Escape);
    // The fixture's chooser answers the save dialog with this path.
    f.chooser.answers = {path};
    ASSERT_TRUE(f.documents().saveDocumentAs(window));
    // Read into a list of its own: the window keeps the file open.
    ItemList reread(window->document().screen());
    // readDocument must succeed on the saved file before its entries are checked.
    ASSERT_TRUE(readDocument(path.toStdString(), reread).ok());
    int found = 0;
    for (itemRec_t& item : reread)
        if (item.body.kind == ikText && item.body.subState == subItem && !item.body.hidden) {
            EXPECT_EQ(getText(item), sep(u"Hello", u"wörld"));
            ++found;
        }
    EXPECT_EQ(found, 1);
}

} // namespace
} // namespace kelmora::edittest

namespace kelmora::edittest {
namespace {

// The caret model alone: the limits a long paste or a typed pair runs into.
TEST(TextCaretModel, LongTextsAndPairsStayWhole) {
    // Each case starts from start with the caret at its end, types typed under a limit of max
    // UTF-16 units, and expects expected. For example, "ab" plus one surrogate pair would take 4
    // units against a limit of 3, so none of the pair goes in.
    const struct {
        const char* name;
        std::u16string start;
        std::u16string typed;
        std::size_t max;
        std::u16string expected;
    } cases[] = {
        {"a full text refuses more", u"abc", u"d", 3, u"abc"},
        {"a pair that does not fit goes in not at all", u"ab", u"\U0001F600", 3, u"ab"},
        {"a lone half of a pair is no character", u"", u"a\xD83D" u"b", 10, u"ab"},
        {"CR LF is one new line", u"", u"a\r\nb", 10, std::u16string(u"a") + kLineSeparator + u"b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string text = c.start;
        // The caret starts after the last character of the start text.
        TextCaret caret = caretAtEnd(text);
        typeText(text, caret, c.typed, c.max);
        EXPECT_EQ(text, c.expected);
        // Whatever went in or was dropped, the caret ends after the last character of the result.
        EXPECT_EQ(caret, caretAtEnd(text));
    }
}

// Chosen characters across a line end: erasing them joins the lines, copying gives a line feed.
TEST(TextCaretModel, AChosenRangeAcrossALineEnd) {
    std::u16string text = sep(u"Hello", u"world");
    TextCaret caret{3, 2};
    const TextRange range{caretOffset(text, {4, 1}), caretOffset(text, caret)};
    // When copied as plain text, the separator becomes a line feed.
    EXPECT_EQ(plainTextOf(text, range), u"lo\nwo");
    // The range is passed with its ends swapped, to, then from; erasing still removes the same
    // characters.
    const TextChange change = eraseRange(text, caret, {range.to, range.from});
    EXPECT_EQ(text, u"Helrld");
    // One separator went out with the range, so the text lost one line.
    EXPECT_EQ(change.linesAdded, -1);
    EXPECT_EQ(caret, (TextCaret{4, 1}));
}

} // namespace
} // namespace kelmora::edittest
