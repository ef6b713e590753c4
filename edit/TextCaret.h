#pragma once
// The text being typed and its caret: (column, line), both from 1, column c standing before the c-th
// UTF-16 unit of the line. Lines are separated by U+07EC. The edits keep the text storable: control
// characters never get in (a 0 would end the stored text), a surrogate pair is one character for the
// caret, Backspace and Delete, and the text never grows past the length the record scans.

#include "core/ItemRecord.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <Qt>

namespace kelmora {

struct TextCaret {
    int column = 1;
    int line = 1;
    friend bool operator==(const TextCaret&, const TextCaret&) = default;
};

// What an edit did to the text: whether it changed, and how many lines it added (−1: one joined).
struct TextChange {
    bool changed = false;
    int linesAdded = 0;
};

// The UTF-16 lengths of the lines (one entry for an empty text).
std::vector<int> lineLengths(const std::u16string& text);
// The 0-based buffer offset of the caret (clamped into the text).
std::size_t caretOffset(const std::u16string& text, TextCaret caret);
// The caret at a 0-based buffer offset.
TextCaret caretAtOffset(const std::u16string& text, std::size_t offset);
// The caret at the end of the last line.
TextCaret caretAtEnd(const std::u16string& text);

// Inserts typed text at the caret: Enter, line feed, U+2028, U+2029 and a typed U+07EC become line
// separators; other control characters and U+007F are dropped; a lone Backspace (U+0008) removes the
// character before the caret. Characters beyond `maxLength` are refused.
TextChange typeText(std::u16string& text, TextCaret& caret, std::u16string_view typed, std::size_t maxLength);
TextChange backspace(std::u16string& text, TextCaret& caret);
TextChange deleteForward(std::u16string& text, TextCaret& caret);
// The caret keys: Page Up, Page Down, Home, End and the four arrows. False for any other key.
bool moveCaret(const std::u16string& text, TextCaret& caret, int key);

// A run of characters chosen in the text: the offsets of its two ends, in either order.
struct TextRange {
    std::size_t from = 0;
    std::size_t to = 0;
    bool empty() const { return from == to; }
    std::size_t first() const { return std::min(from, to); }
    std::size_t last() const { return std::max(from, to); }
};

// Removes the range; the caret goes to where it began. A removed line separator counts as a joined line.
TextChange eraseRange(std::u16string& text, TextCaret& caret, TextRange range);
// The characters of the range, its line separators as line feeds (what the clipboard carries).
std::u16string plainTextOf(const std::u16string& text, TextRange range);

} // namespace kelmora
