#include "core/History.h"

#include "core/ListEditing.h"
#include "core/ListQueries.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelmora {

namespace {

constexpr std::int32_t kPlain = 0;
constexpr std::int32_t kUndoable = 1;
constexpr std::int32_t kUndone = 2;

// The record `item` replaced; a gridlines record that names none stands for the first gridlines.
itemRec_t* replacedBy(const ItemList& list, const itemRec_t& item) {
    itemRec_t* old = findSequence(list, item.body.replaces);
    if (!old && item.body.kind == ikGridlines)
        old = findKind(list, ikGridlines);
    return old;
}

// `r` becomes visible again after the copy that moved it in the stack was hidden.
void restoreStackingOnUndo(ItemList& list, const itemRec_t& r) {
    if (r.body.stackChange == 1)
        shiftStackRange(list, r.body.stackOrder, list.maxStackOrder() - 1, +1);
    else if (r.body.stackChange == 2)
        shiftStackRange(list, 2, r.body.stackOrder, -1);
}

// `r` is hidden again while its copy `c` comes back.
void adjustStackingOnRedo(ItemList& list, const itemRec_t& r, const itemRec_t& c) {
    if (r.body.stackChange == 1)
        shiftStackRange(list, r.body.stackOrder + 1, list.maxStackOrder(), -1, &c);
    else if (r.body.stackChange == 2)
        shiftStackRange(list, 1, r.body.stackOrder - 1, +1, &c);
}

void beginHistoryCommand(ItemList& list, const EditHooks& hooks) {
    hooks.callEndEdit();
    deselectAll(list);
}

// Counts of ordinary records per picture id, hidden ones included: a picture source goes when the
// last record that uses it goes.
class PictureUsers {
public:
    explicit PictureUsers(const ItemList& list) {
        for (const itemRec_t& r : list)
            if (r.body.subState == subItem)
                ++users_[std::int32_t(r.body.pictureId)];
    }
    // Called before `item` is freed: frees its picture source when no other record uses it.
    void releaseBeforeFreeing(ItemList& list, const itemRec_t& item) {
        const std::int32_t id = item.body.pictureId;
        std::int32_t& count = users_[id];
        if (item.body.kind == ikClip && count < 2) {
            if (itemRec_t* picture = findPicture(list, id))
                freeItem(list, picture);
        }
        --count;
    }

private:
    std::unordered_map<std::int32_t, std::int32_t> users_;
};

} // namespace

bool canUndo(const ItemList& list) {
    return list.anyInHistoryState(kUndoable);
}
bool canRedo(const ItemList& list) {
    return list.anyInHistoryState(kUndone);
}

itemRec_t* lastUndoable(const ItemList& list) {
    return list.lastInHistoryState(kUndoable);
}

itemRec_t* nextRedoable(const ItemList& list) {
    const itemRec_t* last = lastUndoable(list);
    std::int32_t after;
    if (last) {
        after = last->body.sequence;
    } else {
        const itemRec_t* plain = list.lastInHistoryState(kPlain);
        after = plain ? plain->body.sequence : 0;
    }
    if (itemRec_t* next = findSequence(list, after + 1))
        return next;
    // A gap in the numbering (a foreign file, say) must not leave Redo enabled with nothing to do:
    // the earliest undone record is the one the next redo starts with.
    return list.firstInHistoryState(kUndone);
}

void undo(ItemList& list, const EditHooks& hooks) {
    beginHistoryCommand(list, hooks);
    itemRec_t* s = lastUndoable(list);
    if (!s)
        return;
    const std::int32_t step = s->body.step;
    while (s) {
        freeAll(s->privateList);
        list.setHistoryState(*s, kUndone);
        const bool wasVisible = s->body.hidden == 0;
        s->body.hidden = wasVisible ? 255 : 0;
        if (wasVisible) {
            if (itemRec_t* old = replacedBy(list, *s)) {
                restoreStackingOnUndo(list, *old);
                old->body.hidden = 0;
                // The stacking move goes with the hidden copy until it is redone, so that the record
                // shown again is saved exactly as it was before the move.
                s->body.stackChange = old->body.stackChange;
                old->body.stackChange = 0;
            }
        }
        s = lastUndoable(list);
        if (!s || step == 0 || s->body.step != step)
            break;
    }
    hooks.callRepaint();
    hooks.callCommandsChanged();
}

void redo(ItemList& list, const EditHooks& hooks) {
    beginHistoryCommand(list, hooks);
    itemRec_t* s = nextRedoable(list);
    if (!s)
        return;
    const std::int32_t step = s->body.step;
    while (s) {
        freeAll(s->privateList);
        list.setHistoryState(*s, kUndoable);
        const bool wasHidden = s->body.hidden != 0;
        s->body.hidden = wasHidden ? 0 : 255;
        if (wasHidden) {
            if (itemRec_t* old = replacedBy(list, *s)) {
                old->body.hidden = 255;
                old->body.stackChange = s->body.stackChange;
                s->body.stackChange = 0;
                adjustStackingOnRedo(list, *old, *s);
            }
        }
        s = nextRedoable(list);
        if (!s || step == 0 || s->body.step != step)
            break;
    }
    hooks.callRepaint();
    hooks.callCommandsChanged();
}

void discardRedo(ItemList& list, const EditHooks& hooks) {
    itemRec_t* undone = list.firstInHistoryState(kUndone);
    if (!undone)
        return;
    // Counting picture users walks the document: only when an undone clip may take its picture along.
    bool clips = false;
    for (itemRec_t* r = undone; r && !clips; r = r->next)
        clips = r->body.kind == ikClip && r->body.subState == subItem && r->body.historyState == kUndone;
    std::optional<PictureUsers> pictures;
    if (clips)
        pictures.emplace(list);
    for (; undone; undone = list.firstInHistoryState(kUndone)) {
        if (pictures)
            pictures->releaseBeforeFreeing(list, *undone);
        freeItem(list, undone);
    }
    hooks.callCommandsChanged();
}

void clearHistory(ItemList& list, const EditHooks& hooks) {
    hooks.callEndEdit();
    discardRedo(list, hooks);
    list.invalidateCaches(); // sequence numbers are rewritten below
    std::vector<itemRec_t*> gone;
    std::int32_t counter = 0;
    for (itemRec_t& r : list) {
        ItemBody& b = r.body;
        if (b.subState != subItem)
            continue;
        if (b.kind == ikText ? (b.hidden || lineCount(r) == 0) : (b.hidden || b.kind == ikDiscarded)) {
            gone.push_back(&r);
            continue;
        }
        b.historyState = kPlain;
        b.replaces = 0;
        b.stackChange = 0;
        b.sequence = ++counter;
    }
    PictureUsers pictures(list);
    for (itemRec_t* r : gone) {
        pictures.releaseBeforeFreeing(list, *r);
        freeItem(list, r);
    }
    // Deletion markers held the places of deleted items in the stack; the items that remain close up
    // to positions 1..n in the same order.
    std::vector<itemRec_t*> stacked;
    for (itemRec_t& r : list)
        if (r.body.subState == subItem && r.body.stackOrder > 0)
            stacked.push_back(&r);
    std::stable_sort(stacked.begin(), stacked.end(), [](const itemRec_t* a, const itemRec_t* b) {
        return a->body.stackOrder < b->body.stackOrder;
    });
    for (std::size_t i = 0; i < stacked.size(); ++i)
        stacked[i]->body.stackOrder = std::int32_t(i + 1);
    list.invalidateCaches();
    compactGroupIds(list);
    hooks.callRepaint();
    hooks.callCommandsChanged();
}

SavedPoint savedPointOf(const ItemList& list) {
    const itemRec_t* newest = lastUndoable(list);
    return {true, newest ? newest->linkNumber : 0};
}

bool atSavedPoint(const ItemList& list, const SavedPoint& point) {
    if (!point.known)
        return false;
    // Records are freed and made again by later edits, with the same sequence numbers; the link
    // number tells the saved record from its successors.
    const itemRec_t* newest = lastUndoable(list);
    return (newest ? newest->linkNumber : 0) == point.newestUndoable;
}

} // namespace kelmora
