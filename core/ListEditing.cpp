/*
 * Performs undoable edits on an item list by replacing records. The stacking and group edits
 * discard the redo history, take one new step number from nextStep, and let replaceWithCopy hide
 * each affected record behind a copy that carries that step. The copies then receive the new stack
 * positions or group ids, either through the list's setters or followed by reindex, because the
 * list keeps index keys on those fields. Tags attach a random id to the selected items so that
 * selectByTag can find the same items again. The EditHooks are told when the commands or the
 * picture must be refreshed.
 */
#include "core/ListEditing.h"

#include "core/History.h"
#include "core/ListQueries.h"

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelmora {

namespace {

// Converts the pointers one by one to the const form that the erase hook takes.
std::vector<const itemRec_t*> constItems(const std::vector<itemRec_t*>& items) {
    return {items.begin(), items.end()};
}

} // namespace

void replaceWithCopy(ItemList& list, itemRec_t& old, itemRec_t& copy, std::int32_t step, bool selectCopy) {
    // moveInStack writes stackChange only after calling this, because this line zeroes it.
    old.body.stackChange = 0;
    old.body.hidden = 255;
    list.setSelected(old, false);
    old.renderCache.reset();
    // The copy records the old record's sequence number, which ties it to the record it hides.
    copy.body.replaces = old.body.sequence;
    copy.body.historyState = 1;
    copy.body.step = step;
    list.setSelected(copy, selectCopy);
    // The step was written straight into the body, so the list's index keys for the copy are
    // refreshed here.
    list.reindex(copy);
}

void shiftStackRange(ItemList& list, std::int32_t from, std::int32_t to, std::int32_t delta,
                     const itemRec_t* except) {
    // An empty range, such as 1..0 when the item sent to the back already sits at position 1,
    // shifts nothing.
    if (from > to)
        return;
    for (itemRec_t& r : list) {
        const ItemBody& b = r.body;
        // Hidden records are skipped and keep their positions, among them the originals that
        // replaceWithCopy has just hidden.
        if (&r == except || b.subState != subItem || b.hidden || b.stackOrder < from || b.stackOrder > to)
            continue;
        list.setStackOrder(r, b.stackOrder + delta);
    }
}

itemRec_t* createNewItem(ItemList& list, std::int32_t kind, const EditHooks& hooks) {
    discardRedo(list, hooks);
    const std::int32_t step = nextStep(list);
    // Read before the record is created, so the new record takes no part in the maximum; with a
    // top of 5 the item goes to 6.
    const std::int32_t top = list.maxStackOrder() + 1;
    itemRec_t* item = createItem(list, kind);
    item->body.step = step;
    item->body.stackOrder = top;
    // Step and stackOrder were written directly into the body, so the list's keys are refreshed.
    list.reindex(*item);
    hooks.callCommandsChanged();
    return item;
}

void replaceSelected(ItemList& list, bool repaint, const EditHooks& hooks, bool fromCanvas) {
    // With nothing selected, no step is made and no hook is called.
    if (!firstSelected(list))
        return;
    discardRedo(list, hooks);
    hooks.callCommandsChanged();
    if (!fromCanvas)
        hooks.callEndEdit();
    const std::int32_t step = nextStep(list);
    // The selection as the command found it, in list order; the copies join it as they are made.
    const std::vector<itemRec_t*> selected = list.selectedItems();
    // The erase hook gets the old records before they are hidden and before any copy exists.
    if (hooks.eraseItems)
        hooks.eraseItems(constItems(selected));

    std::vector<const itemRec_t*> copies;
    for (itemRec_t* item : selected) {
        itemRec_t& old = *item;
        itemRec_t* copy = copyItem(list, &old);
        replaceWithCopy(list, old, *copy, step, true);
        ItemBody& c = copy->body;
        // The copy keeps the old stack place, and its reference corners, starting rotation and
        // point start values are taken from the current geometry as the state at the start of this
        // edit.
        c.stackOrder = old.body.stackOrder;
        c.refX1 = old.body.x1;
        c.refY1 = old.body.y1;
        c.refX2 = old.body.x2;
        c.refY2 = old.body.y2;
        c.rotationStart = old.body.rotation;
        for (PointNode& p : copy->points) {
            p.vertexStart = p.vertex;
            p.handleOutStart = p.handleOut;
            p.handleInStart = p.handleIn;
        }
        list.reindex(*copy);
        copies.push_back(copy);
    }

    // Only the copies are drawn, and only when the caller asks for a repaint and a draw hook is
    // set.
    if (repaint && hooks.drawItems)
        hooks.drawItems(copies);
    hooks.callCommandsChanged();
}

namespace {

// These values are what the hidden old record's stackChange holds: 2 for a move to the back, 1 for
// a move to the front.
enum class StackMove { ToBack = 2, ToFront = 1 };

void moveInStack(ItemList& list, StackMove move, const EditHooks& hooks) {
    hooks.callEndEdit();
    discardRedo(list, hooks);
    const std::int32_t step = nextStep(list);
    for (itemRec_t* item : list.selectedItems()) {
        itemRec_t& old = *item;
        // Only drawable items move; any other selected record keeps its place and gets no copy.
        if (!isDrawable(old.body.kind))
            continue;
        itemRec_t* copy = copyItem(list, &old);
        replaceWithCopy(list, old, *copy, step, true);
        // Set after replaceWithCopy, which zeroes it, so the hidden old record keeps which move
        // this step made.
        old.body.stackChange = std::int32_t(move);
        const std::int32_t position = copy->body.stackOrder;
        if (move == StackMove::ToBack) {
            // Example: for a copy at 4, the visible items at 1, 2 and 3 go to 2, 3 and 4, and the
            // copy takes 1.
            shiftStackRange(list, 1, position - 1, +1);
            list.setStackOrder(*copy, 1);
        } else {
            // Example: for a copy at 2 with a top of 5, the items at 3, 4 and 5 go to 2, 3 and 4,
            // and the copy takes 5.
            const std::int32_t top = list.maxStackOrder();
            shiftStackRange(list, position + 1, top, -1);
            list.setStackOrder(*copy, top);
        }
    }
    hooks.callCommandsChanged();
    hooks.callRepaint();
}

} // namespace

void sendToBack(ItemList& list, const EditHooks& hooks) {
    moveInStack(list, StackMove::ToBack, hooks);
}

void bringToFront(ItemList& list, const EditHooks& hooks) {
    moveInStack(list, StackMove::ToFront, hooks);
}

namespace {

// The drawn items (visible texts, lines, shapes and pictures with a place in the stack), bottom first.
std::vector<itemRec_t*> drawnItemsInStack(ItemList& list) {
    std::vector<itemRec_t*> stack;
    for (itemRec_t& r : list) {
        const ItemBody& b = r.body;
        if (b.subState == subItem && !b.hidden && b.stackOrder > 0 && isDrawable(b.kind))
            stack.push_back(&r);
    }
    // Sorted by stackOrder, so index 0 is the bottom; std::sort is not stable, so equal positions
    // come in no fixed order.
    std::sort(stack.begin(), stack.end(),
              [](const itemRec_t* a, const itemRec_t* b) { return a->body.stackOrder < b->body.stackOrder; });
    return stack;
}

bool moveOneStep(ItemList& list, bool up, const EditHooks& hooks) {
    const std::vector<itemRec_t*> stack = drawnItemsInStack(list);
    std::vector<itemRec_t*> order = stack;
    const auto chosen = [](const itemRec_t* r) { return isSelectedItem(*r); };
    // Each selected item passes the unselected one next to it; walking against the direction of the
    // move lets a run of selected items pass the same neighbour one after the other.
    const std::size_t n = order.size();
    if (up) {
        // Starting at n-2, each item is compared with the one above it; for n of 0 or 1 the start
        // is 0 and `i-- > 0` ends at once without unsigned wraparound. Example: with [A, B, C] and
        // A and B selected, i=1 gives [A, C, B] and i=0 gives [C, A, B].
        for (std::size_t i = n > 1 ? n - 1 : 0; i-- > 0;)
            if (chosen(order[i]) && !chosen(order[i + 1]))
                std::swap(order[i], order[i + 1]);
    } else {
        // Mirror walk from the bottom: with [A, B, C] and B and C selected, i=1 gives [B, A, C]
        // and i=2 gives [B, C, A].
        for (std::size_t i = 1; i < n; ++i)
            if (chosen(order[i]) && !chosen(order[i - 1]))
                std::swap(order[i], order[i - 1]);
    }
    // The places stay those the drawn items held (deletion markers keep theirs in between).
    std::unordered_map<const itemRec_t*, std::int32_t> newPlace;
    // A moved item takes the stackOrder held at its new index before the move, so swapping the
    // items at 3 and 7 gives them 7 and 3.
    for (std::size_t i = 0; i < n; ++i)
        if (order[i] != stack[i])
            newPlace[order[i]] = stack[i]->body.stackOrder;
    // When nothing moves, no edit is ended, no redo is discarded and no step is taken.
    if (newPlace.empty())
        return false;

    hooks.callEndEdit();
    discardRedo(list, hooks);
    const std::int32_t step = nextStep(list);
    // In list order, as every other step makes its copies.
    std::vector<itemRec_t*> moving;
    for (itemRec_t& r : list)
        if (newPlace.count(&r))
            moving.push_back(&r);
    for (itemRec_t* old : moving) {
        const bool wasSelected = isSelectedItem(*old);
        itemRec_t* copy = copyItem(list, old);
        // Both sides of a swap get copies, but only the copies of items selected before are
        // selected.
        replaceWithCopy(list, *old, *copy, step, wasSelected);
        list.setStackOrder(*copy, newPlace[old]);
    }
    hooks.callCommandsChanged();
    hooks.callRepaint();
    return true;
}

} // namespace

bool raiseOneStep(ItemList& list, const EditHooks& hooks) {
    return moveOneStep(list, true, hooks);
}

bool lowerOneStep(ItemList& list, const EditHooks& hooks) {
    return moveOneStep(list, false, hooks);
}

void joinGroup(ItemList& list, const EditHooks& hooks) {
    // With nothing but group records selected there is nothing to join, and no step is made.
    if (firstSelectedStep(list) < 0)
        return;
    // After this the selected items are the copies in a new step, so the group changes below fall
    // on copies.
    replaceSelected(list, false, hooks);
    // One above the largest id in use, so merged groups get a fresh id rather than one of their
    // own.
    const std::int32_t group = nextGroupId(list);
    // Read again, it is now the copies' new step, and the group record takes it as well.
    const std::int32_t step = firstSelectedStep(list);
    if (step < 0)
        return;
    // 64-bit sums keep the corner sums from overflowing. Example: x corners 0 and 10 plus 20 and
    // 30 give a centre x of 60/4 = 15; an exact half such as 2.5 rounds to 2.
    std::int64_t sumX = 0, sumY = 0, points = 0;
    for (itemRec_t* item : list.selectedItems()) {
        itemRec_t& r = *item;
        list.setGroupId(r, group);
        if (r.body.kind == ikGroup) {
            // A selected group record (a copy) becomes a discarded record, so its group merges
            // into the new one and adds nothing to the centre.
            list.setKind(r, ikDiscarded);
            continue;
        }
        if (r.body.kind == ikDiscarded)
            continue;
        sumX += std::int64_t(r.body.x1) + r.body.x2;
        sumY += std::int64_t(r.body.y1) + r.body.y2;
        points += 2;
    }
    // With no corner counted, the centre falls back to 0,0 instead of dividing by zero.
    const std::int32_t cx = points ? roundHalfEven(double(sumX) / double(points)) : 0;
    const std::int32_t cy = points ? roundHalfEven(double(sumY) / double(points)) : 0;

    // The group record is a single point at the centre: corners and references coincide, and
    // diagonal and angle are zeroed.
    itemRec_t* g = createItem(list, ikGroup);
    ItemBody& b = g->body;
    b.groupId = group;
    list.setSelected(*g, true);
    b.step = step;
    b.x1 = b.x2 = b.refX1 = b.refX2 = cx;
    b.y1 = b.y2 = b.refY1 = b.refY2 = cy;
    updateScaledCoords(*g, list.screen());
    updateBoxFromCorners(*g);
    b.diagonal = 0;
    b.angle = 0.0;
    list.reindex(*g);
    hooks.callRepaint();
    hooks.callCommandsChanged();
}

void splitGroup(ItemList& list, const EditHooks& hooks) {
    // With nothing selected, replaceSelected returns early and the loop below finds nothing.
    replaceSelected(list, false, hooks);
    for (itemRec_t* item : list.selectedItems()) {
        itemRec_t& r = *item;
        list.setGroupId(r, 0);
        if (r.body.kind == ikGroup)
            list.setKind(r, ikDiscarded);
    }
    // Afterwards nothing stays selected, not even the copies.
    deselectAll(list);
    hooks.callRepaint();
    hooks.callCommandsChanged();
}

void compactGroupIds(ItemList& list) {
    // Repeatedly the largest id moves into the smallest gap below it. A moved id never moves again
    // (every later gap lies above it), so the moves can be worked out first and applied in one walk.
    std::set<std::int32_t> ids;
    // Ids of 0 or below are left out; 0 is the id of an item in no group.
    for (std::int32_t id : list.groupIdsInUse())
        if (id > 0)
            ids.insert(id);
    std::vector<std::pair<std::int32_t, std::int32_t>> moves;
    std::int32_t gap = 1;
    // Example with ids {1, 3, 7, 8}: 8 moves to gap 2, then 7 to gap 4; the next gap, 5, lies
    // above the largest id, 4, so the loop stops with 1..4.
    while (!ids.empty()) {
        const std::int32_t largest = *ids.rbegin();
        if (largest <= 1)
            break;
        while (ids.count(gap))
            ++gap;
        if (gap >= largest)
            break;
        ids.erase(largest);
        ids.insert(gap);
        moves.emplace_back(largest, gap);
    }
    if (moves.empty())
        return;
    // No move's target is another move's source, so one lookup per record applies them all.
    std::unordered_map<std::int32_t, std::int32_t> newId(moves.begin(), moves.end());
    for (itemRec_t& r : list) {
        auto it = newId.find(std::int32_t(r.body.groupId));
        if (it != newId.end())
            list.setGroupId(r, it->second);
    }
}

TagSource defaultTagSource() {
    // The engine is shared through a shared_ptr, so copies of the returned function draw from one
    // sequence instead of repeating each other's numbers; each call seeds a new engine.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_int_distribution<std::int32_t>(0, 2147483646)(*engine); };
}

std::int32_t tagSelection(ItemList& list, const TagSource& random) {
    const std::vector<itemRec_t*> selected = list.selectedItems();
    ItemList::SelectionTag& last = list.lastSelectionTag();
    // The same items, each still carrying the last tag as its newest: the tag names them already.
    // (Every mode change tags the selection; without this the tags would pile up on the items.)
    const auto sameSelection = [&] {
        // The comparison runs item by item in selection order, so a selection of a different
        // length is always a new one.
        if (!last.given || selected.size() != last.sequences.size())
            return false;
        for (std::size_t i = 0; i < selected.size(); ++i) {
            const itemRec_t& item = *selected[i];
            if (item.body.sequence != last.sequences[i] || item.tags.empty() || item.tags.back() != last.tag)
                return false;
        }
        return true;
    };
    if (sameSelection())
        return last.tag;

    // Tags on every record, hidden ones included, are avoided.
    std::unordered_set<std::int32_t> used;
    for (const itemRec_t& r : list)
        used.insert(r.tags.begin(), r.tags.end());
    std::int32_t tag;
    do
        tag = random();
    while (used.count(tag));
    // With an empty selection a tag is still drawn and remembered but given to no item, and a
    // later empty selection returns it again.
    last.given = true;
    last.tag = tag;
    last.sequences.clear();
    for (itemRec_t* r : selected) {
        r->tags.push_back(tag);
        last.sequences.push_back(r->body.sequence);
    }
    return tag;
}

namespace {

// The items a tag may select: visible drawable items and clip frames that are not being edited.
bool taggedSelectable(const itemRec_t& r, std::int32_t tag) {
    const ItemBody& b = r.body;
    // Clip frames count alongside drawable kinds; records that are hidden, being edited or not
    // subItem never do.
    if (b.subState != subItem || b.editing || b.hidden || !(isDrawable(b.kind) || b.kind == ikClipFrame))
        return false;
    // Any tag in the item's list matches, not only its newest.
    return std::find(r.tags.begin(), r.tags.end(), tag) != r.tags.end();
}

} // namespace

bool selectByTag(ItemList& list, std::int32_t tag, const EditHooks& hooks) {
    // The selection is cleared first, so a tag matching nothing leaves nothing selected and
    // requests no repaint.
    deselectAll(list);
    bool any = false;
    for (itemRec_t& r : list) {
        if (taggedSelectable(r, tag)) {
            list.setSelected(r, true);
            any = true;
        }
    }
    if (any)
        hooks.callRepaint();
    return any;
}

} // namespace kelmora
