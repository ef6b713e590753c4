/*
 * Pure functions over a UTF-16 text buffer whose lines are split by kLineSeparator. A caret
 * converts to a buffer offset through lineSpan and back through a scan that counts separators. The
 * edits change the string in place, place the caret again from the resulting offset and report the
 * line count change in a TextChange. Callers pass back the same text and caret that the last edit
 * left them.
 */
#include "edit/TextCaret.h"

#include <algorithm>

namespace kelmora {

namespace {

// These are the UTF-16 high and low surrogate ranges.
bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool isLineBreak(char16_t c) {
    // A typed kLineSeparator also counts as a line break, so it survives the control-character
    // filter.
    return c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029 || c == kLineSeparator;
}

// The offset of the start of line `line` (from 1), and the line's length.
std::pair<std::size_t, int> lineSpan(const std::u16string& text, int line) {
    std::size_t start = 0;
    for (int k = 1; k < line; ++k) {
        const std::size_t separator = text.find(kLineSeparator, start);
        if (separator == std::u16string::npos)
            break;
        start = separator + 1;
    }
    // When no separator follows, npos is clamped to the text size, so the line runs to the end.
    const std::size_t end = std::min(text.find(kLineSeparator, start), text.size());
    return {start, int(end - start)};
}

// The caret column held off the middle of a surrogate pair (moved before the pair).
int wholeColumn(const std::u16string& text, int line, int column) {
    const auto [start, length] = lineSpan(text, line);
    // A column is clamped to 1..length+1, where length+1 sits just after the line's last unit.
    column = std::clamp(column, 1, length + 1);
    const std::size_t at = start + std::size_t(column - 1);
    // A column on a low half whose high half comes just before it moves back one, before the pair.
    if (column > 1 && at < text.size() && isLowSurrogate(text[at]) && isHighSurrogate(text[at - 1]))
        --column;
    return column;
}

} // namespace

std::vector<int> lineLengths(const std::u16string& text) {
    // The list starts with one empty line, so an empty text gives {0}, and "ab" followed by a
    // separator gives {2, 0}.
    std::vector<int> lengths{0};
    for (char16_t c : text) {
        if (c == kLineSeparator)
            lengths.push_back(0);
        else
            ++lengths.back();
    }
    return lengths;
}

std::size_t caretOffset(const std::u16string& text, TextCaret caret) {
    // Line numbers below 1 count as 1, and lines past the end land on the last line through
    // lineSpan.
    const auto [start, length] = lineSpan(text, std::max(caret.line, 1));
    return start + std::size_t(std::clamp(caret.column, 1, length + 1) - 1);
}

TextCaret caretAtOffset(const std::u16string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextCaret caret;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == kLineSeparator) {
            ++caret.line;
            lineStart = i + 1;
        }
    caret.column = int(offset - lineStart) + 1;
    return caret;
}

TextCaret caretAtEnd(const std::u16string& text) {
    return caretAtOffset(text, text.size());
}

TextChange typeText(std::u16string& text, TextCaret& caret, std::u16string_view typed, std::size_t maxLength) {
    TextChange change;
    // `at` follows the insertion point through the loop; the caret is rebuilt from it only for a
    // Backspace and at the end.
    std::size_t at = caretOffset(text, caret);
    for (std::size_t i = 0; i < typed.size(); ++i) {
        char16_t c = typed[i];
        // A Backspace turns the offset into a caret for backspace() and reads the offset back,
        // since the text before it has shrunk.
        if (c == u'\b') {
            caret = caretAtOffset(text, at);
            const TextChange removed = backspace(text, caret);
            change.changed |= removed.changed;
            change.linesAdded += removed.linesAdded;
            at = caretOffset(text, caret);
            continue;
        }
        // A Windows line end typed or pasted as CR LF is one new line.
        if (c == u'\n' && i > 0 && typed[i - 1] == u'\r')
            continue;
        // Breaks become the separator before the control-character test, because CR and LF are
        // below 32.
        if (isLineBreak(c)) {
            c = kLineSeparator;
        } else if (c < 32 || c == 127) {
            continue;
        }
        // A pair goes in whole or not at all.
        const bool pair = isHighSurrogate(c) && i + 1 < typed.size() && isLowSurrogate(typed[i + 1]);
        const std::size_t units = pair ? 2 : 1;
        // `break`, not `continue`: once a character does not fit, nothing typed after it goes in
        // either.
        if (text.size() + units > maxLength)
            break;
        if (!pair && (isHighSurrogate(c) || isLowSurrogate(c)))
            continue; // half a pair is no character
        text.insert(at, typed.substr(i, units));
        // The raw break character was inserted; here it is overwritten with the separator and
        // counted as a new line.
        if (c == kLineSeparator)
            text[at] = kLineSeparator, ++change.linesAdded;
        at += units;
        // Skips the low half of an inserted pair; the loop's own ++i does the rest.
        i += units - 1;
        change.changed = true;
    }
    caret = caretAtOffset(text, at);
    return change;
}

TextChange backspace(std::u16string& text, TextCaret& caret) {
    const std::size_t at = caretOffset(text, caret);
    // At offset 0 nothing is removed and no line is joined.
    if (at == 0)
        return {};
    std::size_t from = at - 1;
    // Steps back over a whole pair, so both halves go together.
    if (from > 0 && isLowSurrogate(text[from]) && isHighSurrogate(text[from - 1]))
        --from;
    // Removing a separator joins two lines and is reported as linesAdded −1.
    const bool joined = text[from] == kLineSeparator;
    text.erase(from, at - from);
    caret = caretAtOffset(text, from);
    return {true, joined ? -1 : 0};
}

TextChange deleteForward(std::u16string& text, TextCaret& caret) {
    const std::size_t at = caretOffset(text, caret);
    if (at >= text.size())
        return {};
    std::size_t units = 1;
    // A high half followed by its low half is removed as one character.
    if (isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1]))
        units = 2;
    const bool joined = text[at] == kLineSeparator;
    text.erase(at, units);
    caret = caretAtOffset(text, at);
    return {true, joined ? -1 : 0};
}

bool moveCaret(const std::u16string& text, TextCaret& caret, int key) {
    const std::vector<int> lengths = lineLengths(text);
    const int lines = int(lengths.size());
    // The line is clamped first so that `lengths` is indexed in range.
    caret.line = std::clamp(caret.line, 1, lines);
    const int length = lengths[std::size_t(caret.line - 1)];
    switch (key) {
    case Qt::Key_PageUp:
        caret = {1, 1};
        return true;
    case Qt::Key_PageDown:
        // Page Down goes just after the last unit of the last line.
        caret = {lengths.back() + 1, lines};
        return true;
    case Qt::Key_End:
        caret.column = length + 1;
        return true;
    case Qt::Key_Home:
        caret.column = 1;
        return true;
    case Qt::Key_Left: {
        const std::size_t at = caretOffset(text, caret);
        // Left at column 1 stays put and does not wrap to the previous line; it steps 2 over a
        // pair.
        if (caret.column > 1) {
            const bool pair = at >= 2 && isLowSurrogate(text[at - 1]) && isHighSurrogate(text[at - 2]);
            caret.column -= pair ? 2 : 1;
        }
        return true;
    }
    case Qt::Key_Right: {
        const std::size_t at = caretOffset(text, caret);
        // Right stops at length+1 and does not wrap to the next line.
        if (caret.column <= length) {
            const bool pair = at + 1 < text.size() && isHighSurrogate(text[at]) && isLowSurrogate(text[at + 1]);
            caret.column += pair ? 2 : 1;
        }
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and Down keep the column, clamped to the new line's length and held off the middle of
        // a pair.
        caret.line = std::clamp(caret.line + (key == Qt::Key_Up ? -1 : 1), 1, lines);
        caret.column = wholeColumn(text, caret.line, caret.column);
        return true;
    default:
        return false;
    }
}

TextChange eraseRange(std::u16string& text, TextCaret& caret, TextRange range) {
    // Both ends are clamped to the text, so a range reaching past the end still erases up to the
    // end.
    const std::size_t first = std::min(range.first(), text.size());
    const std::size_t last = std::min(range.last(), text.size());
    if (first == last)
        return {};
    // Each separator removed joins one line, hence the negative count.
    const auto joined = std::count(text.begin() + std::ptrdiff_t(first), text.begin() + std::ptrdiff_t(last), kLineSeparator);
    text.erase(first, last - first);
    caret = caretAtOffset(text, first);
    return {true, -int(joined)};
}

std::u16string plainTextOf(const std::u16string& text, TextRange range) {
    const std::size_t first = std::min(range.first(), text.size());
    std::u16string plain = text.substr(first, std::min(range.last(), text.size()) - first);
    // Line separators become line feeds for other programs.
    std::replace(plain.begin(), plain.end(), kLineSeparator, u'\n');
    return plain;
}

} // namespace kelmora
