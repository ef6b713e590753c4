#pragma once
// The text tool (mode 300) and the in-place editing of a text: a click or a dragged box starts a new
// text, typing straight after the first click starts it too, a double-click opens a selected text.
// While a text is open a caret blinks at the insertion point (drawn into the canvas tile over a
// save-under, so erasing it never repaints the document) and the keys, typed characters, input
// method commits and Ctrl+V of plain text go into the text. A new text and everything typed into it
// is one edit step; an opened text is one step from the double-click to the end of the editing.

#include "core/Geometry.h"
#include "edit/CanvasTool.h"
#include "edit/SaveUnder.h"
#include "edit/TextCaret.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

namespace kelmora {

class EditContext;
struct itemRec_t;

// What the tool asks of the editor that holds it.
struct TextToolHooks {
    // Hide the selection markers (while a text is open) or show them again.
    std::function<void()> hideMarkers;
    std::function<void()> showMarkers;
};

// The longest text the tool types into, in UTF-16 units (what a record's text scan covers).
constexpr std::size_t kMaxTypedText = 1024000;
// The caret's blink (Timer4).
constexpr int kCaretBlinkMs = 500;

class TextTool : public CanvasTool {
public:
    enum class Phase { Waiting, FirstClick, Typing, Editing };

    TextTool(EditContext& context, TextToolHooks hooks = {});
    ~TextTool() override;

    bool ownsMode(int mode) const override;
    bool takesKeys() const override { return open(); }
    void enterTool(int mode) override;
    void leaveTool() override;
    void mousePress(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    void mouseMove(QPoint canvasPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void mouseRelease(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    bool keyPress(int key, Qt::KeyboardModifiers modifiers) override;
    bool typeText(const QString& text) override;
    bool claimsControlKey(int key) const override;
    bool busy() const override { return phase_ != Phase::Waiting; }
    void paintOverlay(QPainter& painter, QRect exposed) override;

    // A double-click on the one selected text: open it for editing as one edit step.
    void startEditing(itemRec_t& text);
    // Ends the typing or editing in progress (an undo or redo is about to run, say). A new text left
    // empty goes with its step. The mode returns to the text tool (the pointer when `toPointer`), or
    // to the selected text's.
    void endText(bool toPointer = false);
    // The canvas is about to be drawn anew (a zoom): the caret goes first, and comes back after.
    void hideCaret() { stopCaret(); }
    void showCaret() {
        if (open())
            restartCaret();
    }
    // Inserts plain text at the caret, its line breaks as new lines; false when no text is open.
    bool pasteText(const QString& text);

    Phase phase() const { return phase_; }
    bool open() const { return phase_ == Phase::Typing || phase_ == Phase::Editing; }
    TextCaret caret() const { return caret_; }
    // The characters chosen with Shift and the caret keys or a drag (empty: none).
    TextRange chosen() const;
    itemRec_t* openText() const { return item_; }
    bool caretShown() const { return caretShown_; }

private:
    void makeText(Point start, Point end, bool byTyping);
    // Ends the open text without touching the mode (the mode is changing already).
    void closeText();
    // Applies a change of the open text: erase the caret, store the text, the baseline moved by
    // `linesAdded` line heights, the box fitted to the lines, layout, repaint, caret back.
    void applyEdit(const std::u16string& text, int linesAdded);
    // Takes the chosen characters out of `text` (the caret goes to where they began); true when any were.
    bool eraseChosen(std::u16string& text, TextChange& change);
    void copyChosen() const;
    // Moves the caret for a caret key; with Shift the characters passed over are chosen.
    bool moveCaretBy(int key, bool choose);
    void placeCaretAt(QPoint canvasPixel);
    bool insideOpenText(QPoint canvasPixel) const;
    void restartCaret();
    void drawCaret();
    void eraseCaret();
    void stopCaret();
    // The caret's two ends in canvas pixels, at the caret or at any other place of the text.
    std::pair<QPoint, QPoint> caretLine() const { return caretLineAt(caret_); }
    std::pair<QPoint, QPoint> caretLineAt(TextCaret at) const;
    void paintChosen(QPainter& painter) const;
    void showStatus();

    EditContext& context_;
    TextToolHooks hooks_;
    Phase phase_ = Phase::Waiting;
    itemRec_t* item_ = nullptr;
    bool newText_ = false;
    TextCaret caret_;
    std::optional<TextCaret> anchor_; // the other end of the chosen characters
    bool choosing_ = false;           // a press inside the text drags over characters
    QTimer caretTimer_; // Timer4
    bool caretShown_ = false;
    SaveUnder caretUnder_;
    Point firstClick_{};
    std::optional<QPoint> pressAt_; // a press of the waiting tool awaiting its release
    QPoint dragTo_;
    bool dragging_ = false;
    bool ignoreUntilPress_ = false; // after Esc
    bool active_ = false;           // one of the tool's modes was entered and not left since
};

} // namespace kelmora
