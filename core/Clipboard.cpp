/*
 * Implements Cut, Copy and Paste between a document's record list and the shared clipboard list.
 * Cut hides each selected drawable item and appends a discarded marker record in a fresh history
 * step; Copy rebuilds the clipboard from the header, the copyable selected items and the picture
 * sources their clips use; Paste brings over missing picture sources, then the items in stacking
 * order, then the group records, all in one new step. insertDesignFile reads a file into the
 * clipboard and pastes it, so Paste's rules cover inserted files too.
 */
#include "core/Clipboard.h"

#include "core/History.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"

#include <cstring>
#include <map>
#include <unordered_set>

namespace kelmora {

bool cutSelection(ItemList& document, const EditHooks& hooks) {
    const std::vector<itemRec_t*> selected = document.selectedItems();
    if (selected.empty())
        return false;
    // Redo is dropped before the step number is taken, so the new step follows the last one kept.
    discardRedo(document, hooks);
    const std::int32_t step = nextStep(document);
    for (itemRec_t* r : selected) {
        if (isDrawable(r->body.kind)) {
            itemRec_t* marker = copyItem(document, r);
            // The original stays in the list, hidden; the marker copy records which record it
            // replaces and its stacking position, which is what lets the deletion be undone as one
            // step.
            r->body.hidden = 255;
            document.setSelected(*r, false);
            r->body.stackChange = 0; // a deletion does not move anything in the stack
            r->renderCache.reset();
            ItemBody& m = marker->body;
            m.replaces = r->body.sequence;
            m.stackOrder = r->body.stackOrder;
            m.historyState = 1;
            m.step = step;
            m.kind = ikDiscarded;
            document.reindex(*marker);
        }
    }
    deselectAll(document);
    hooks.callCommandsChanged();
    hooks.callRepaint();
    return true;
}

void copySelection(ItemList& document, ItemList& clipboard, const EditHooks& hooks) {
    hooks.callEndEdit();
    freeAll(clipboard);
    itemRec_t* header = document.header();
    if (!header)
        return;
    itemRec_t* headerCopy = copyItem(clipboard, header);
    // The record copy treats these header bytes as item fields: zoom, units and unit scales, and the
    // page rectangle in units.
    std::memcpy(headerCopy->bytes() + 116, header->bytes() + 116, 143 - 116 + 1);
    std::memcpy(headerCopy->bytes() + 148, header->bytes() + 148, 179 - 148 + 1);

    std::unordered_set<std::int32_t> pictures;
    for (itemRec_t* item : document.selectedItems()) {
        itemRec_t& r = *item;
        if (!isCopyable(r.body.kind))
            continue;
        itemRec_t* copy = copyItem(clipboard, &r);
        clipboard.setSelected(*copy, false);
        copy->renderCache.reset();
        freeAll(copy->privateList);
        // The set lets several clips sharing one picture copy its source only once; a clip whose
        // picture is not found copies none.
        if (r.body.kind == ikClip && pictures.insert(std::int32_t(r.body.pictureId)).second) {
            if (itemRec_t* picture = findPicture(document, r.body.pictureId))
                clipboard.setSelected(*copyItem(clipboard, picture), false);
        }
    }
    compactGroupIds(clipboard);
    hooks.callCommandsChanged();
}

namespace {

// Places a copy of a clipboard record in the document: shifted, selected, in the paste's step.
void placePasted(ItemList& document, itemRec_t& copy, std::int32_t step, std::int32_t groupOffset) {
    ItemBody& b = copy.body;
    // Only grouped items move their id: with a next free id of 5, clipboard group 2 becomes group
    // 7, clear of the document's groups.
    if (b.groupId > 0)
        b.groupId += groupOffset;
    shiftItem(copy, {kPasteOffset, kPasteOffset}, document.screen());
    document.setSelected(copy, true);
    b.hidden = 0;
    b.step = step;
    document.reindex(copy);
}

} // namespace

std::optional<std::int32_t> modeForKind(const itemRec_t& first) {
    // A pasted arc leaves the window's mode as it is.
    if (first.body.kind == ikArc)
        return std::nullopt;
    return selectionModeOfKind(first.body.kind, first.body.shapeStyle == 2);
}

PasteResult pasteClipboard(ItemList& document, const ItemList& clipboard, const EditHooks& hooks) {
    PasteResult result;
    hooks.callEndEdit();
    if (clipboard.empty() || !clipboard.header() || !document.header())
        return result;
    discardRedo(document, hooks);
    deselectAll(document);
    const std::int32_t step = nextStep(document);
    const std::int32_t groupOffset = nextGroupId(document);

    std::unordered_set<std::int32_t> documentPictures;
    for (const itemRec_t& r : document)
        if (r.body.kind == ikPicture)
            documentPictures.insert(std::int32_t(r.body.pictureId));
    // The same set skips sources already in the document and duplicates within the clipboard; the
    // copies stay unselected so they do not count as pasted items.
    for (itemRec_t& r : clipboard)
        if (r.body.subState == subPicture && documentPictures.insert(std::int32_t(r.body.pictureId)).second)
            document.setSelected(*copyItem(document, &r), false);

    // The clipboard's items by stacking position (the first in list order at each position), so the
    // pasted items keep their order on top of everything.
    std::map<std::int32_t, itemRec_t*> byStack;
    for (itemRec_t& r : clipboard) {
        const ItemBody& b = r.body;
        if (b.subState == subItem && !b.hidden && !b.editing && b.stackOrder >= 1)
            byStack.emplace(b.stackOrder, &r);
    }
    for (const auto& [position, source] : byStack) {
        itemRec_t* copy = copyItem(document, source);
        // Each copy goes one above the current top, so walking byStack in ascending order keeps
        // the clipboard's order above every existing item.
        copy->body.stackOrder = document.maxStackOrder() + 1;
        placePasted(document, *copy, step, groupOffset);
        result.items.push_back(copy);
    }
    // Groups come along with their members, so that every pasted group keeps the record that
    // describes it.
    for (itemRec_t& r : clipboard) {
        const ItemBody& b = r.body;
        if (b.subState == subItem && b.kind == ikGroup && !b.hidden && b.groupId > 0) {
            itemRec_t* copy = copyItem(document, &r);
            placePasted(document, *copy, step, groupOffset);
            result.items.push_back(copy);
        }
    }

    result.pasted = !result.items.empty();
    if (result.pasted) {
        // The selection was cleared before copying and picture sources were copied unselected, so
        // the selection here is just the pasted items.
        if (sameKindSelected(document)) {
            const itemRec_t* first = nullptr;
            for (const itemRec_t* r : document.selectedItems())
                if (r->body.kind != ikGroup) {
                    first = r;
                    break;
                }
            result.mode = modeForKind(*first);
        } else {
            result.mode = modes::LinesSelected;
        }
    }
    hooks.callCommandsChanged();
    return result;
}

ReadResult insertDesignFile(const std::string& fileName, ItemList& document, ItemList& clipboard,
                            const ReadCallbacks& callbacks, PasteResult& pasted, const EditHooks& hooks) {
    // The clipboard takes the document's screen before reading; only an I/O error empties it, any
    // other failure leaves it as read.
    clipboard.setScreen(document.screen());
    const ReadResult result = readDocument(fileName, clipboard, callbacks);
    if (result.ok())
        pasted = pasteClipboard(document, clipboard, hooks);
    else if (result.status == ReadStatus::IoError)
        freeAll(clipboard);
    return result;
}

} // namespace kelmora
