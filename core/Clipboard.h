#pragma once
// Cut, Copy and Paste on record lists. The internal clipboard is itself a record list (owned by the
// UI for the whole run and shared by all document windows), so items travel between documents as
// records. What needs a window — the placement that follows the mouse after a paste, text extents,
// the guidance page after a cut, the bitmap copy of a canvas area — is the caller's.

#include "core/DocumentFile.h"
#include "core/EditHooks.h"
#include "core/ItemRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace kelmora {

// Pasted items land this many pixels to the right of and below where they were copied.
constexpr std::int32_t kPasteOffset = 10;

// Removes the selected texts, lines, shapes and clips as one undoable deletion. The clipboard is not
// touched. False when nothing was selected.
bool cutSelection(ItemList& document, const EditHooks& hooks = {});

// Replaces the clipboard with the document's header, the selected items and groups, and the picture
// sources they need.
void copySelection(ItemList& document, ItemList& clipboard, const EditHooks& hooks = {});

struct PasteResult {
    bool pasted = false;
    // The mode the window switches to, when the pasted items call for one (an arc calls for none).
    std::optional<std::int32_t> mode;
    // The pasted items, selected, in stacking order (then the group records): the caller lays out
    // texts, recomputes line geometry and lets the selection follow the mouse from their centre.
    std::vector<itemRec_t*> items;
};

// Appends copies of the clipboard's items on top of the document as one undoable step.
PasteResult pasteClipboard(ItemList& document, const ItemList& clipboard, const EditHooks& hooks = {});

// The mode for a selection whose items all have the same kind as `first` (texts 301, lines 99,
// shapes 200..299, clips 401; none for an arc).
std::optional<std::int32_t> modeForKind(const itemRec_t& first);

// Reads a design file into the clipboard and pastes it. When the file cannot be read the clipboard
// is emptied; when the user refuses a file with a bad signature nothing changes.
ReadResult insertDesignFile(const std::string& fileName, ItemList& document, ItemList& clipboard,
                            const ReadCallbacks& callbacks, PasteResult& pasted, const EditHooks& hooks = {});

} // namespace kelmora
