#include "edit/KeyboardEdits.h"

#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "shell/EditContext.h"
#include "edit/Selection.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace kelmora {

namespace {

// Shift+arrow moves this many steps at once.
constexpr int kLargeNudge = 10;

bool isSplineOrCurveKind(std::int32_t kind) {
    return kind == ikSpline || kind == ikCurve;
}

} // namespace

int nudgeStep(double zoom, bool large) {
    const int step = zoom > 0 ? std::max(1, static_cast<int>(std::lround(1.0 / zoom))) : 1;
    return large ? step * kLargeNudge : step;
}

NudgeDirection arrowDirection(int key) {
    switch (key) {
    case Qt::Key_Left: return {-1, 0};
    case Qt::Key_Right: return {1, 0};
    case Qt::Key_Up: return {0, -1};
    case Qt::Key_Down: return {0, 1};
    default: return {};
    }
}

bool SelectionNudger::nudge(int dx, int dy) {
    ItemList& document = context_.document();
    if (document.selectedItems().empty()) {
        inSeries_ = false;
        return false;
    }
    // A series goes on only while its own copies are the selection (an undo or a click in between
    // ends it even when the key's release never arrived).
    if (!inSeries_ || firstSelectedStep(document) != seriesStep_) {
        // The first press of a series lifts the selection into a step of its own; the copies stay
        // selected, so the rest of the series moves them on within that step.
        replaceSelected(document, false, context_.editHooks(), true);
        inSeries_ = true;
        seriesStep_ = firstSelectedStep(document);
    }
    for (itemRec_t* item : document.selectedItems())
        if (isLive(*item) || item->body.kind == ikGroup)
            shiftItem(*item, {dx, dy}, document.screen());
    context_.repaintAll();
    context_.documentEdited();
    return true;
}

bool selectAllItems(ItemList& document) {
    std::unordered_set<std::int32_t> groups;
    bool any = false;
    for (itemRec_t& item : document) {
        if (!isLive(item) || !isDrawable(item.body.kind))
            continue;
        document.setSelected(item, true);
        any = true;
        if (item.body.groupId != 0)
            groups.insert(item.body.groupId);
    }
    // The group records come along so that a whole group shows its own markers.
    for (itemRec_t& item : document)
        if (item.body.kind == ikGroup && isLive(item) && groups.count(item.body.groupId))
            document.setSelected(item, true);
    return any;
}

PasteResult duplicateSelection(ItemList& document, const EditHooks& hooks) {
    ItemList scratch(document.screen());
    copySelection(document, scratch, hooks);
    PasteResult pasted = pasteClipboard(document, scratch, hooks);
    // A paste lands a little off the originals so that both can be seen; a duplicate stays in place.
    for (itemRec_t* item : pasted.items)
        shiftItem(*item, {-kPasteOffset, -kPasteOffset}, document.screen());
    return pasted;
}

bool splineKeyApplies(const ItemList& document, int mode, int key, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::ShiftModifier | Qt::AltModifier)))
        return false;
    if (key != Qt::Key_A && key != Qt::Key_D && key != Qt::Key_I)
        return false;
    if (mode < modes::ShapesSelectedFirst || mode > modes::ShapesSelectedLast)
        return false;
    const itemRec_t* item = singleSelected(document);
    if (!item || !isLive(*item) || !isSplineOrCurveKind(item->body.kind))
        return false;
    if (key == Qt::Key_A)
        return item->body.shapeStyle == 0 && item->points.size() >= 2;
    return true;
}

} // namespace kelmora
