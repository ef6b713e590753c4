/*
 * The text tool: it makes new texts, opens existing ones and edits the open text in place. A click
 * moves Waiting to FirstClick; then a second click, a drag or typing calls makeText, which creates
 * the item and enters Typing, while startEditing opens an existing text on a copy in Editing.
 * While a text is open, keys and typed text edit a copy of its string, and applyEdit writes it
 * back, moves the baseline by the change in lines, refits and repaints. The caret is XOR-drawn
 * straight into the canvas tile over pixels kept in caretUnder_, blinks by timer and is erased
 * before every change. A selection of characters is the range between anchor_ and caret_, painted
 * in the overlay.
 */
#include "edit/TextTool.h"

#include "core/Clipboard.h"
#include "core/ConvexQuad.h"
#include "core/History.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "shell/EditContext.h"
#include "edit/InsertToolsGeometry.h"
#include "render/TextRule.h"
#include "guidance/GuidancePages.h"
#include "render/Canvas.h"
#include "render/PaintPipeline.h"
#include "render/TextRenderer.h"
#include "settings/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>

namespace kelmora {

namespace {

// A press that moves this far (canvas pixels) before its release drags out a text box.
constexpr int kDragThreshold = 3;

double textTheta(const ItemBody& b) {
    // textAngle is in tenths of a degree: 900 gives 90°, or π/2.
    return b.textAngle / 10.0 * kPi / 180.0;
}

// Along the text (document units: y grows downwards).
PointF along(double theta, double length) {
    // The sine is negated because y grows downwards: θ = π/2 gives (0, −length), straight up.
    return {std::cos(theta) * length, -std::sin(theta) * length};
}

// A scratch canvas that measures the item's font at scale 1.
struct FontMeasure {
    // A 1×1 image is enough because the canvas serves only to read the font's metrics and widths.
    QImage image{1, 1, QImage::Format_RGB32};
    Canvas canvas{image};
    TextMetrics metrics;
    FontMeasure(const itemRec_t& item, const ScreenResolution& screen) {
        canvas.setFont(BuildFont(item, 1.0, screen));
        metrics = canvas.textMetrics();
    }
    int width(const QString& s) const { return s.isEmpty() ? 0 : canvas.textWidth(s); }
    // The distance between baselines, used by hit testing, the caret and the baseline shift in
    // applyEdit.
    int lineHeight() const { return metrics.ascent + metrics.descent + metrics.externalLeading; }
};

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

TextTool::TextTool(EditContext& context, TextToolHooks hooks) : context_(context), hooks_(std::move(hooks)) {
    caretTimer_.setInterval(kCaretBlinkMs);
    // Each tick flips the caret between drawn and erased, which makes it blink.
    QObject::connect(&caretTimer_, &QTimer::timeout, [this] {
        if (caretShown_)
            eraseCaret();
        else
            drawCaret();
    });
}

TextTool::~TextTool() {
    // Stops the timer before the members it uses are destroyed.
    caretTimer_.stop();
}

bool TextTool::ownsMode(int mode) const {
    return mode == modes::TextTool || mode == modes::TextTyping || mode == modes::TextEditing;
}

void TextTool::enterTool(int mode) {
    active_ = true;
    // The tool itself moves the mode to typing or editing; that is no new start.
    if ((mode == modes::TextTyping && phase_ == Phase::Typing) ||
        (mode == modes::TextEditing && phase_ == Phase::Editing))
        return;
    // Entering from another mode ends any open text before starting over.
    if (open())
        closeText();
    phase_ = Phase::Waiting;
    pressAt_.reset();
    dragging_ = false;
    ignoreUntilPress_ = false;
    showStatus();
    context_.updateOverlay();
}

void TextTool::leaveTool() {
    if (open())
        closeText();
    phase_ = Phase::Waiting;
    pressAt_.reset();
    dragging_ = false;
    // The tool's hint says what a click of the text tool does: it goes with the tool.
    if (active_)
        context_.showStatus(QString());
    active_ = false;
    context_.updateOverlay();
}

void TextTool::showStatus() {
    Str text = Str::TextClickStart;
    switch (phase_) {
    case Phase::Waiting: text = dragging_ ? Str::TextDragBox : Str::TextClickStart; break;
    case Phase::FirstClick: text = Str::TextEnterNow; break;
    case Phase::Typing: text = Str::TextClickForAnother; break;
    case Phase::Editing: text = Str::TextClickOutsideToEnd; break;
    }
    context_.showStatus(uiText(text));
}

// Starting and ending a text ---------------------------------------------------------------------

void TextTool::makeText(Point start, Point end, bool byTyping) {
    ItemList& document = context_.document();
    const ScreenResolution& screen = document.screen();
    const currentState_t& st = context_.params().state;
    itemRec_t* item = createNewItem(document, ikText, context_.editHooks());
    document.setHistoryState(*item, 1);
    ItemBody& b = item->body;
    b.replaces = 0;
    // Values are clamped: the font size to 1..kMaxTextFontSize, justification to 1..3, the font
    // name to 32 characters and the surface to 0..255.
    b.fontSize = std::clamp(st.tsize, 1, kMaxTextFontSize);
    b.textColor = st.tcolor;
    b.textDirection = st.tdir;
    b.fontWeight = st.tbold;
    b.italic = st.toptions.italic;
    b.underline = st.toptions.underline;
    b.strikeOut = st.toptions.strikeOut;
    b.justification = std::clamp<std::uint8_t>(st.toptions.justification, 1, 3);
    setFontName(b, st.tfont.left(32).toStdU16String());
    b.charset = st.tcharset;
    b.shadowElevation = st.shtext.elevation;
    b.shadowFade = st.shtext.fade;
    b.shadowLightness = st.shtext.lightness;
    b.surface = std::uint8_t(std::clamp(st.txplas, 0, 255));
    setText(*item, u"");

    const auto tenths = [](double radians) {
        // Radians become tenths of a degree, rounded half-even and wrapped into 0..3599: −π/2
        // gives −900, then 2700.
        return ((roundHalfEven(radians * 1800.0 / kPi) % 3600) + 3600) % 3600;
    };
    // A negative tangle follows the drag's direction; typing or two clicks on one spot give 0.
    if (st.tangle < 0) {
        b.textAngle = byTyping || start == end ? 0 : tenths(angleOf(start, end));
    } else {
        b.textAngle = std::clamp(st.tangle, 0, 3599);
        const double set = b.textAngle / 10.0;
        if (!byTyping && start != end) {
            // The end is first constrained to the set direction.
            end = constrainDirection(start, end, set);
            // A box dragged against the set direction runs back from its end to its start.
            const double drawn = std::round(angleOf(start, end) * 180.0 / kPi);
            // The gap between the drag and the set angle is folded into 0..180: a drag at 180°
            // against a set 0° gives 180, more than 5, so the ends swap.
            double off = std::fmod(std::abs(drawn - set), 360.0);
            off = std::min(off, 360.0 - off);
            if (off > 5.0)
                std::swap(start, end);
        }
    }
    // A text started by typing (or by two clicks on one spot) begins one unit long; the text rule
    // grows it to its first character at once.
    if (byTyping || start == end)
        end = polarOffset(start, 1.0, textTheta(b));
    // The angle is kept across setDefiningPoints and put back after it, so the tenths chosen above
    // stay exact.
    const std::int32_t angle = b.textAngle;
    setDefiningPoints(*item, start, end, screen);
    b.textAngle = angle;
    LayoutText(*item, screen);

    // The new text is the only selection, and the markers stay hidden while it is typed.
    selectOnly(document, item);
    if (hooks_.hideMarkers)
        hooks_.hideMarkers();
    context_.repaintDocumentRect(repaintBox(*item, screen));
    context_.documentEdited();
    item_ = item;
    newText_ = true;
    phase_ = Phase::Typing;
    caret_ = {1, 1};
    anchor_.reset();
    restartCaret();
    // phase_ is already Typing, which is what enterTool checks so that the arrival of TextTyping
    // does not close the text.
    context_.setMode(modes::TextTyping);
    showStatus();
    context_.updateOverlay();
    // The text page stays beside the text being typed.
    context_.requestGuidance(guidance::TextMadePage, 0, item);
}

void TextTool::startEditing(itemRec_t& text) {
    if (open() && &text == item_)
        return;
    if (open())
        closeText();
    ItemList& document = context_.document();
    selectOnly(document, &text);
    // The text is replaced by a selected copy, and edits go to that copy; an empty result can then
    // be undone back to the original in closeText.
    replaceSelected(document, false, context_.editHooks(), true);
    itemRec_t* copy = singleSelected(document);
    // If the result is not a single text, nothing opens.
    if (!copy || copy->body.kind != ikText)
        return;
    // A text with no buffer gets an empty one so that getText and the edits have something to work
    // on.
    if (!copy->text)
        setText(*copy, u"");
    if (hooks_.hideMarkers)
        hooks_.hideMarkers();
    context_.documentEdited();
    item_ = copy;
    newText_ = false;
    phase_ = Phase::Editing;
    // The canvas may show something else in the text's place (a merge record's values); the text
    // being typed shows itself.
    context_.repaintDocumentRect(repaintBox(*copy, document.screen()));
    // Editing starts with the caret at the end of the last line.
    caret_ = caretAtEnd(getText(*copy));
    anchor_.reset();
    restartCaret();
    context_.setMode(modes::TextEditing);
    showStatus();
    context_.updateOverlay();
}

void TextTool::closeText() {
    // The caret is erased while item_ is still set, so its saved pixels go back before the text is
    // let go.
    stopCaret();
    anchor_.reset();
    choosing_ = false;
    ItemList& document = context_.document();
    itemRec_t* item = item_;
    const bool wasNew = newText_;
    item_ = nullptr;
    phase_ = Phase::Waiting;
    if (!item)
        return;
    const Rect box = repaintBox(*item, document.screen());
    if (getText(*item).empty()) {
        // An empty text would stay behind as an item nobody can see or click: it goes, and with it
        // the step that made it. An opened text emptied by the user becomes its deletion instead.
        const EditHooks& hooks = context_.editHooks();
        // Undo removes the step, and dropping the redo keeps it from being redone.
        undo(document, hooks);
        discardRedo(document, hooks);
        if (!wasNew)
            cutSelection(document, hooks); // the original text, selected again by the undo
        deselectAll(document);
        context_.documentEdited();
    }
    context_.repaintDocumentRect(box);
    context_.updateOverlay();
}

void TextTool::endText(bool toPointer) {
    if (!open())
        return;
    const bool editing = phase_ == Phase::Editing;
    itemRec_t* item = item_;
    // Read before closeText, which removes an empty text.
    const bool keeps = !getText(*item).empty();
    closeText();
    ItemList& document = context_.document();
    // An edited text that survives stays selected in TextSelected. Otherwise editing or Esc
    // returns to the pointer, and a finished new text leaves the text tool ready for the next one.
    if (editing && keeps) {
        selectOnly(document, item);
        if (hooks_.showMarkers)
            hooks_.showMarkers();
        context_.setMode(modes::TextSelected);
        context_.showStatus(uiText(Str::TextDoubleClickToEdit));
    } else {
        deselectAll(document);
        if (hooks_.showMarkers)
            hooks_.showMarkers();
        context_.setMode(editing || toPointer ? modes::Pointer : modes::TextTool);
    }
}

// Mouse ------------------------------------------------------------------------------------------

bool TextTool::insideOpenText(QPoint p) const {
    if (!item_)
        return false;
    // The hit test uses the layout's four corners in canvas pixels, so rotated texts are tested by
    // their real outline.
    const TextLayout layout = MeasureText(*item_, context_.document().screen());
    std::array<PointF, 4> quad;
    for (std::size_t i = 0; i < 4; ++i) {
        const QPoint corner = context_.toCanvas(layout.corners[i]);
        quad[i] = {double(corner.x()), double(corner.y())};
    }
    return insideConvexQuad(quad, {double(p.x()), double(p.y())});
}

void TextTool::mousePress(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button != Qt::LeftButton)
        return;
    // Any left press ends the wait that Esc set after a first click.
    ignoreUntilPress_ = false;
    if (open()) {
        if (insideOpenText(p)) {
            // A drag from here chooses characters; Shift+click chooses up to the click.
            const TextCaret from = anchor_.value_or(caret_);
            // From is the existing anchor if there is one, else the old caret. Shift keeps it as
            // the anchor, so the choice stretches to the click; without Shift the choice starts at
            // the click.
            placeCaretAt(p);
            anchor_ = (modifiers & Qt::ShiftModifier) ? from : caret_;
            choosing_ = true;
            context_.updateOverlay();
            return;
        }
        // A press outside an edited text only ends it, while one outside a new text also starts
        // the next.
        const bool editing = phase_ == Phase::Editing;
        endText();
        if (editing)
            return;
        // The press that ended a new text starts the next one.
    }
    pressAt_ = p;
    dragTo_ = p;
    dragging_ = false;
}

void TextTool::mouseMove(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
    if (open() && choosing_ && (buttons & Qt::LeftButton)) {
        placeCaretAt(p);
        context_.updateOverlay();
        return;
    }
    if (!pressAt_ || !(buttons & Qt::LeftButton) || open())
        return;
    // A Manhattan distance under 3 is still a click: a press at (10,10) with a move to (11,11)
    // gives 2, while a move to (12,11) gives 3 and starts a drag.
    if (!dragging_ && (p - *pressAt_).manhattanLength() < kDragThreshold)
        return;
    if (!dragging_) {
        dragging_ = true;
        showStatus();
    }
    dragTo_ = p;
    context_.updateOverlay();
}

void TextTool::mouseRelease(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::LeftButton)
        return;
    if (open()) {
        // While choosing, the release places the caret even outside the text, so a drag ending
        // outside still sets the choice's end.
        if (insideOpenText(p) || choosing_)
            placeCaretAt(p);
        choosing_ = false;
        // A choice of no characters is dropped.
        if (anchor_ == caret_)
            anchor_.reset();
        context_.updateOverlay();
        return;
    }
    // After Esc on a first click, the release of that click starts nothing.
    if (ignoreUntilPress_ || !pressAt_)
        return;
    const QPoint press = *pressAt_;
    pressAt_.reset();
    if (dragging_) {
        dragging_ = false;
        makeText(context_.toDocument(press), context_.toDocument(p), false);
        return;
    }
    // The second click makes the text from the first click to this one; clicks on one spot give a
    // text one unit long.
    if (phase_ == Phase::FirstClick) {
        makeText(firstClick_, context_.toDocument(p), false);
        return;
    }
    // The first click is kept in document coordinates, so scrolling or zooming before the second
    // click does not move it.
    firstClick_ = context_.toDocument(p);
    phase_ = Phase::FirstClick;
    showStatus();
}

void TextTool::placeCaretAt(QPoint p) {
    const std::u16string text = getText(*item_);
    const ItemBody& b = item_->body;
    const FontMeasure measure(*item_, context_.document().screen());
    const double theta = textTheta(b);
    const double zoom = context_.view().zoom;
    const std::vector<QString> lines = TextLines(*item_);
    const QPoint origin = context_.toCanvas({b.x1, b.y1});
    const double length = distance({b.x1, b.y1}, {b.x2, b.y2});
    const PointF up = along(theta + kPi / 2, measure.lineHeight());
    const PointF run = along(theta, 1.0);
    // Each caret position is measured from the origin (x1,y1) on the last line's baseline: line k
    // of n sits n−k line heights above it, moved along the text by the width before the column and
    // scaled by the zoom. The candidate nearest to the click wins.
    TextCaret best{1, 1};
    double bestDistance = -1.0;
    const std::size_t n = lines.size();
    for (std::size_t k = 1; k <= n; ++k) {
        const QString& line = lines[k - 1];
        const double lineWidth = measure.width(line);
        double shift = 0.0;
        if (lineWidth < length && (b.justification == 2 || b.justification == 3))
            shift = b.justification == 2 ? (length - lineWidth) / 2.0 : length - lineWidth;
        const double raise = double(n - k);
        for (int c = 1; c <= line.size() + 1; ++c) {
            if (c > 1 && c <= line.size() && isLowSurrogate(line[c - 1].unicode()))
                continue; // never between the two halves of a pair
            const double at = shift + measure.width(line.left(c - 1));
            const double x = origin.x() + zoom * (up.x * raise + run.x * at);
            const double y = origin.y() + zoom * (up.y * raise + run.y * at);
            const double d = std::hypot(x - p.x(), y - p.y());
            // The first candidate is always taken, since bestDistance starts negative; on a tie
            // the earlier one stays.
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = {c, int(k)};
            }
        }
    }
    (void)text;
    // The caret is erased at its old place before it moves.
    eraseCaret();
    caret_ = best;
    restartCaret();
}

// Keys and typed text ----------------------------------------------------------------------------

bool TextTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape) {
        // Esc after a first click forgets the click and waits for a new press, so the pending
        // release starts nothing.
        if (phase_ == Phase::FirstClick) {
            phase_ = Phase::Waiting;
            ignoreUntilPress_ = true;
            showStatus();
            return true;
        }
        if (!open())
            return false;
        // Done with the text: one press ends it and gives the pointer back, as for any other tool.
        endText(true);
        return true;
    }
    if (!open())
        return false;
    std::u16string text = getText(*item_);
    // Only V, C and X are taken with Ctrl here; Ctrl with Delete, Backspace or Enter still reaches
    // the switch below, and other Ctrl or Alt keys return false before any caret movement.
    if (modifiers & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_V:
            if (const QClipboard* clipboard = QGuiApplication::clipboard())
                pasteText(clipboard->text());
            return true;
        case Qt::Key_C:
        case Qt::Key_X: {
            // C and X both copy; X then erases the chosen characters.
            copyChosen();
            TextChange change;
            if (key == Qt::Key_X && eraseChosen(text, change))
                applyEdit(text, change.linesAdded);
            return true;
        }
        default:
            break;
        }
    }
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        TextChange change;
        // Chosen characters go first; only when nothing is chosen does a single character go.
        if (!eraseChosen(text, change))
            change = key == Qt::Key_Delete ? deleteForward(text, caret_) : backspace(text, caret_);
        if (change.changed)
            applyEdit(text, change.linesAdded);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes through typeText as CR, so it becomes a line separator and replaces the
        // chosen characters like any typed character.
        return typeText(QStringLiteral("\r"));
    default:
        break;
    }
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return moveCaretBy(key, modifiers & Qt::ShiftModifier);
}

bool TextTool::claimsControlKey(int key) const {
    // Copy and cut are the text's while characters are chosen, the items' otherwise.
    return key == Qt::Key_V || ((key == Qt::Key_C || key == Qt::Key_X) && !chosen().empty());
}

TextRange TextTool::chosen() const {
    // With no anchor there is no choice: the range is empty.
    if (!item_ || !anchor_)
        return {};
    const std::u16string text = getText(*item_);
    return {caretOffset(text, *anchor_), caretOffset(text, caret_)};
}

bool TextTool::moveCaretBy(int key, bool choose) {
    const std::u16string text = getText(*item_);
    const TextCaret from = caret_;
    TextCaret to = caret_;
    if (!moveCaret(text, to, key))
        return false;
    eraseCaret();
    // Shift starts a choice at the old caret unless one already exists; moving without Shift drops
    // it.
    if (choose && !anchor_)
        anchor_ = from;
    else if (!choose)
        anchor_.reset();
    caret_ = to;
    if (anchor_ == caret_)
        anchor_.reset();
    restartCaret();
    context_.updateOverlay();
    return true;
}

bool TextTool::eraseChosen(std::u16string& text, TextChange& change) {
    const TextRange range = chosen();
    // The anchor is always cleared, even when nothing was chosen.
    anchor_.reset();
    if (range.empty())
        return false;
    change = eraseRange(text, caret_, range);
    return change.changed;
}

void TextTool::copyChosen() const {
    const TextRange range = chosen();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (range.empty() || !clipboard)
        return;
    clipboard->setText(QString::fromStdU16String(plainTextOf(getText(*item_), range)));
}

bool TextTool::typeText(const QString& typed) {
    if (typed.isEmpty())
        return false;
    const std::u16string input = typed.toStdU16String();
    if (phase_ == Phase::FirstClick) {
        // Typing right after the first click starts the text there, if anything would go into it.
        std::u16string probe;
        TextCaret at;
        // Typing goes into an empty probe first: if nothing would go in, such as control
        // characters alone, the input is taken and no text is made.
        if (!kelmora::typeText(probe, at, input, kMaxTypedText).changed)
            return true;
        // A text made by typing starts and ends at the first click, taking the set angle or 0.
        makeText(firstClick_, firstClick_, true);
    }
    if (!open())
        return false;
    std::u16string text = getText(*item_);
    // What is typed takes the place of the chosen characters.
    TextChange erased;
    eraseChosen(text, erased);
    TextChange change = kelmora::typeText(text, caret_, input, kMaxTypedText);
    change.changed |= erased.changed;
    change.linesAdded += erased.linesAdded;
    if (change.changed)
        applyEdit(text, change.linesAdded);
    return true;
}

bool TextTool::pasteText(const QString& pasted) {
    if (!open())
        return false;
    QString plain = pasted;
    // Backspace characters are stripped so that a paste cannot delete text; the rest is filtered
    // as typing.
    plain.remove(QChar(u'\b'));
    typeText(plain);
    return true;
}

void TextTool::applyEdit(const std::u16string& text, int linesAdded) {
    eraseCaret();
    itemRec_t& item = *item_;
    ItemBody& b = item.body;
    const ScreenResolution& screen = context_.document().screen();
    const Rect before = repaintBox(item, screen);
    // Whether the box hugged its lines is checked before the text changes, so
    // fitTextBoxAfterChange can keep it hugging them.
    const bool hugged = textBoxHugsLines(item, screen);
    setText(item, text);
    if (linesAdded != 0) {
        // The baseline is the last line's: it moves down with every new line and up with every joined one.
        const FontMeasure measure(item, screen);
        // The shift runs perpendicular to the text, one line height per added line and negative
        // for joins: at angle 0 with a line height of 20, one new line moves the points by (0,
        // 20), downwards.
        const PointF down = along(textTheta(b) - kPi / 2, double(measure.lineHeight()) * linesAdded);
        const Point by{roundHalfEven(down.x), roundHalfEven(down.y)};
        const std::int32_t angle = b.textAngle;
        setDefiningPoints(item, {b.x1 + by.x, b.y1 + by.y}, {b.x2 + by.x, b.y2 + by.y}, screen);
        b.textAngle = angle;
    }
    fitTextBoxAfterChange(item, hugged, screen);
    LayoutText(item, screen);
    // Both the old and the new box are repainted, so a text that shrank leaves nothing behind.
    context_.repaintDocumentRect(unite(before, repaintBox(item, screen)));
    context_.updateOverlay();
    restartCaret();
}

// The caret --------------------------------------------------------------------------------------

std::pair<QPoint, QPoint> TextTool::caretLineAt(TextCaret at) const {
    const ItemBody& b = item_->body;
    const FontMeasure measure(*item_, context_.document().screen());
    const std::vector<QString> lines = TextLines(*item_);
    const std::size_t n = std::max<std::size_t>(1, lines.size());
    const std::size_t k = std::clamp<std::size_t>(std::size_t(std::max(at.line, 1)), 1, n);
    const QString line = k <= lines.size() ? lines[k - 1] : QString();
    const double theta = textTheta(b);
    const double length = distance({b.x1, b.y1}, {b.x2, b.y2});
    const double lineWidth = measure.width(line);
    double shift = 0.0;
    if (lineWidth < length && (b.justification == 2 || b.justification == 3))
        shift = b.justification == 2 ? (length - lineWidth) / 2.0 : length - lineWidth;
    // The column is clamped to the line, so a caret past the end sits just after its last
    // character.
    const double offset = shift + measure.width(line.left(std::clamp(at.column, 1, int(line.size()) + 1) - 1));
    const PointF raise = along(theta + kPi / 2, double(measure.lineHeight()) * double(n - k));
    const PointF run = along(theta, offset);
    // Italic text leans forward: its caret is tilted by 10° more than the text.
    const double caretTheta = theta + kPi / 2 - (b.italic ? 10.0 * kPi / 180.0 : 0.0);
    // The caret runs from the descent below the baseline to the ascent above it.
    const PointF top = along(caretTheta, measure.metrics.ascent);
    const PointF bottom = along(caretTheta, -double(measure.metrics.descent));
    const double zoom = context_.view().zoom;
    const QPoint origin = context_.toCanvas({b.x1, b.y1});
    const auto canvasAt = [&](PointF extra) {
        return QPoint(roundHalfEven(origin.x() + zoom * (raise.x + run.x + extra.x)),
                      roundHalfEven(origin.y() + zoom * (raise.y + run.y + extra.y)));
    };
    // Returned bottom first, then top; paintChosen relies on this order.
    return {canvasAt(bottom), canvasAt(top)};
}

void TextTool::drawCaret() {
    if (!item_ || caretShown_)
        return;
    CanvasTile& tile = context_.canvas();
    const auto [a, b] = caretLine();
    // One screen pixel wide, whatever the screen's pixel ratio.
    const int width = context_.view().screenPixels(1);
    // The padding keeps the flat-capped line, width pixels wide, inside the saved rectangle.
    const int pad = width + 1;
    // A caret wholly off the tile is not drawn, and caretShown_ stays false.
    const QRect rect = QRect(a, b).normalized().adjusted(-pad, -pad, pad, pad) & tile.image.rect();
    if (rect.isEmpty())
        return;
    // The pixels are saved before the XOR, so eraseCaret puts back exactly what was there.
    caretUnder_.save(tile, rect);
    {
        QPainter painter(&tile.image);
        // Inverted pixels show on every background.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(a, b);
    }
    caretShown_ = true;
    context_.showCanvas(rect);
}

void TextTool::eraseCaret() {
    if (!caretShown_)
        return;
    caretShown_ = false;
    const QRect rect = caretUnder_.restore(context_.canvas());
    if (!rect.isEmpty())
        context_.showCanvas(rect);
}

void TextTool::restartCaret() {
    // Erases and redraws at once, so the caret shows right after each move or edit and the blink
    // starts again from shown.
    eraseCaret();
    drawCaret();
    caretTimer_.start();
}

void TextTool::stopCaret() {
    caretTimer_.stop();
    eraseCaret();
}

void TextTool::paintOverlay(QPainter& painter, QRect) {
    painter.save();
    QPen pen(Qt::black, context_.view().screenPixels(1), Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // An open text gets its chosen characters and a dotted outline of its box; a drag in progress
    // shows its line instead.
    if (open() && item_) {
        paintChosen(painter);
        const TextLayout layout = MeasureText(*item_, context_.document().screen());
        QPolygon box;
        for (const Point& corner : layout.corners)
            box << context_.toCanvas(corner);
        painter.drawPolygon(box);
    } else if (dragging_ && pressAt_) {
        painter.drawLine(*pressAt_, dragTo_);
    }
    painter.restore();
}

void TextTool::paintChosen(QPainter& painter) const {
    const TextRange range = chosen();
    if (range.empty())
        return;
    const std::u16string text = getText(*item_);
    const TextCaret first = caretAtOffset(text, range.first());
    const TextCaret last = caretAtOffset(text, range.last());
    const std::vector<int> lengths = lineLengths(text);
    // The palette's highlight colour at alpha 110 lets the text show through.
    QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    highlight.setAlpha(110);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(highlight);
    // One band per line, from where the choice starts on it to where it ends, across the line's height.
    for (int line = first.line; line <= last.line; ++line) {
        const int from = line == first.line ? first.column : 1;
        // Lines before the last run to just past their end, so a choice across lines covers each
        // line's tail.
        const int to = line == last.line ? last.column : lengths[std::size_t(line - 1)] + 1;
        if (from == to)
            continue;
        const auto [startBottom, startTop] = caretLineAt({from, line});
        const auto [endBottom, endTop] = caretLineAt({to, line});
        // Each band is the quadrilateral between the two caret lines, so it tilts with the text
        // and with italic.
        painter.drawPolygon(QPolygon({startBottom, startTop, endTop, endBottom}));
    }
    painter.restore();
}

} // namespace kelmora
