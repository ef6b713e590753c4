#pragma once
// The selection edits that a desktop user's hands expect from the keyboard, beside the program's own
// keys: the arrow keys nudge the selection, Ctrl+A selects every item, Ctrl+D duplicates the
// selection in place. Which of the program's own key meanings outrank these (the spline and curve
// re-edits, typing) is decided here too, so the menu shortcuts and the canvas agree.

#include "core/Clipboard.h"
#include "core/ItemList.h"

#include <Qt>

#include <cstdint>

namespace kelmora {

class EditContext;

// How far one arrow key press moves the selection, in document pixels: one screen pixel at the
// zoom, but never less than one document pixel, since item coordinates are whole pixels.
int nudgeStep(double zoom, bool large);

// The arrow keys' nudges of the selection. A series of presses up to the key's release (auto-repeat
// included) is one undo step: its first press lifts the selection into a new step, the later presses
// move the same copies on.
class SelectionNudger {
public:
    explicit SelectionNudger(EditContext& context) : context_(context) {}

    // Moves the selection by (dx, dy) document pixels; false when nothing is selected.
    bool nudge(int dx, int dy);
    // An arrow key was let go (not an auto-repeat release): the next press opens a new step.
    void endSeries() { inSeries_ = false; }
    bool inSeries() const { return inSeries_; }

private:
    EditContext& context_;
    bool inSeries_ = false;
    std::int32_t seriesStep_ = -1; // the edit step of the series' copies
};

// The direction of an arrow key, (0, 0) for any other key.
struct NudgeDirection {
    int dx = 0;
    int dy = 0;
    bool any() const { return dx != 0 || dy != 0; }
};
NudgeDirection arrowDirection(int key);

// Selects every live text, line, shape and picture, and the group records of their groups. True when
// anything is selected afterwards.
bool selectAllItems(ItemList& document);

// Copies the selection and pastes the copies exactly where the originals are, as one undo step; the
// internal clipboard stays as it was. The result is that of the paste.
PasteResult duplicateSelection(ItemList& document, const EditHooks& hooks = {});

// Whether Ctrl+A, Ctrl+D or Ctrl+I has its spline and curve meaning in the document's state: exactly
// one spline or curve is selected (and, for Ctrl+A, it is open with more than one point). Then the
// key belongs to the canvas, not to Select All or Duplicate.
bool splineKeyApplies(const ItemList& document, int mode, int key, Qt::KeyboardModifiers modifiers);

} // namespace kelmora
