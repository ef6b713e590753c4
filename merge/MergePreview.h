#pragma once
// The record bar's view of a document window: while it is on, the window's canvas paints the texts
// and barcodes that hold fields with one record's values (the blank-line rule included), through the
// render layer's display hook. Nothing is written into the document, so saving, the undo history and
// the text being typed (shown with its fields) all see the `${...}` texts as they are.

#include "core/ItemList.h"
#include "core/ItemRecord.h"

#include <QStringList>

#include <memory>
#include <string>
#include <unordered_map>

namespace kelmora {

class EditContext;

class MergePreview {
public:
    MergePreview();
    ~MergePreview();
    MergePreview(const MergePreview&) = delete;
    MergePreview& operator=(const MergePreview&) = delete;

    // Shows the record `values` (one per column of `columns`) on `window`'s canvas.
    void show(EditContext& window, const QStringList& columns, const QStringList& values);
    // The canvas shows the fields again.
    void hide();
    bool showing() const { return window_ != nullptr; }

    // What the display hook asks (render/DisplayHooks.h).
    const itemRec_t* shown(const ItemList& document, const itemRec_t& item);
    const itemRec_t* lastShown(const itemRec_t& item) const;

private:
    // An item as it was when its record copy was made; no copy for an item without fields.
    struct ShownItem {
        ItemBody body;
        std::u16string text;
        std::unique_ptr<itemRec_t> copy;
    };
    const ShownItem* current(const itemRec_t& item) const;

    EditContext* window_ = nullptr;
    QStringList columns_;
    QStringList values_;
    std::unordered_map<const itemRec_t*, ShownItem> items_;
};

// The record preview of a document window (its EditContext state).
MergePreview& mergePreview(EditContext& window);

// Sets the render layer's display hook to the previews of the open windows (once, at start).
void installMergePreview();

} // namespace kelmora
