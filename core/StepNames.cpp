#include "core/StepNames.h"

#include "core/History.h"
#include "core/ItemKinds.h"
#include "core/ListQueries.h"

#include <cstring>

namespace kelmora {

namespace {

constexpr std::int32_t kUndoable = 1;
constexpr std::int32_t kUndone = 2;

// Visits the records of the step that `from` belongs to, in `state`, until `visit` says stop. A step's
// records are appended together, so they stand side by side; the only records after the newest
// undoable step are undone ones, which the walk back passes over.
template <typename Visit>
void forStepRecords(const itemRec_t* from, std::int32_t state, bool backwards, Visit visit) {
    const std::int32_t step = from->body.step;
    for (const itemRec_t* r = from; r; r = backwards ? r->prev : r->next) {
        const ItemBody& b = r->body;
        if (b.subState != subItem)
            continue;
        if (b.historyState == state && b.step == step) {
            if (!visit(*r))
                return;
            continue;
        }
        if (backwards && b.historyState == kUndone)
            continue;
        return;
    }
}

bool samePoints(const itemRec_t& a, const itemRec_t& b, Point by) {
    if (a.points.size() != b.points.size())
        return false;
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        const Point p = a.points[i].vertex, q = b.points[i].vertex;
        if (p.x + by.x != q.x || p.y + by.y != q.y)
            return false;
    }
    return true;
}

// What the copy `c` changed of the record `old` it replaced.
StepKind changeOf(const itemRec_t& old, const itemRec_t& c) {
    const ItemBody& o = old.body;
    const ItemBody& n = c.body;
    if (o.stackOrder != n.stackOrder || o.stackChange != 0 || n.stackChange != 0)
        return StepKind::Order;
    if (o.kind != n.kind)
        return StepKind::Format;
    if (old.text != c.text)
        return StepKind::Typing;
    if (o.rotation != n.rotation || o.textAngle != n.textAngle || (n.kind == ikGroup && o.angle != n.angle))
        return StepKind::Rotate;
    const Point by{n.x1 - o.x1, n.y1 - o.y1};
    const bool shifted = n.x2 - o.x2 == by.x && n.y2 - o.y2 == by.y && samePoints(old, c, by);
    if (!shifted)
        return StepKind::Resize;
    if (by.x != 0 || by.y != 0)
        return StepKind::Move;
    if (o.lineColor != n.lineColor || o.fillColor != n.fillColor || o.textColor != n.textColor)
        return StepKind::Colour;
    if (o.fontSize != n.fontSize || o.fontWeight != n.fontWeight || o.italic != n.italic ||
        o.underline != n.underline || o.strikeOut != n.strikeOut || fontName(o) != fontName(n))
        return StepKind::Font;
    if (o.groupId != n.groupId)
        return n.groupId ? StepKind::Join : StepKind::Split;
    return StepKind::Format;
}

// The first record that says what the step did names it: a step's records all do the same (a Join's
// copies change their group as its new group record does), so a large step is not walked to the end;
// only copies that changed nothing a name tells of look further.
StepKind kindOf(const ItemList& list, const itemRec_t* from, std::int32_t state, bool backwards) {
    if (const std::optional<StepKind> named = list.stepName(*from))
        return *named;
    StepKind found = StepKind::None;
    forStepRecords(from, state, backwards, [&](const itemRec_t& r) {
        const itemRec_t* old = r.body.replaces ? findSequence(list, r.body.replaces) : nullptr;
        if (r.body.kind == ikGridlines)
            found = StepKind::Gridlines;
        else if (!old)
            found = r.body.kind == ikGroup ? StepKind::Join : StepKind::Insert;
        else if (r.body.kind == ikDiscarded)
            found = old->body.kind == ikGroup ? StepKind::Split : StepKind::Delete;
        else
            found = changeOf(*old, r);
        return found == StepKind::Format;
    });
    return found;
}

} // namespace

StepKind undoStepKind(const ItemList& list) {
    const itemRec_t* last = lastUndoable(list);
    return last ? kindOf(list, last, kUndoable, true) : StepKind::None;
}

StepKind redoStepKind(const ItemList& list) {
    const itemRec_t* next = nextRedoable(list);
    return next ? kindOf(list, next, kUndone, false) : StepKind::None;
}

} // namespace kelmora
