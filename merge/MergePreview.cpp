#include "merge/MergePreview.h"

#include "core/ItemKinds.h"
#include "merge/MergeFields.h"
#include "render/DisplayHooks.h"
#include "render/TextRenderer.h"
#include "render/TextRule.h"
#include "shell/EditContext.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kelmora {

namespace {

// A window's copies live as long as the items they stand for may still be painted; a long editing
// session leaves copies of items long gone, so past this many they are all made again as needed.
constexpr std::size_t kMostShownItems = 20000;

// The previews of the open windows: the display hook has only the item to go by.
std::vector<MergePreview*>& previews() {
    static std::vector<MergePreview*> all;
    return all;
}

bool sameBody(const ItemBody& a, const ItemBody& b) {
    return std::memcmp(&a, &b, sizeof(ItemBody)) == 0;
}

} // namespace

MergePreview::MergePreview() {
    previews().push_back(this);
}

MergePreview::~MergePreview() {
    std::erase(previews(), this);
}

void MergePreview::show(EditContext& window, const QStringList& columns, const QStringList& values) {
    window_ = &window;
    columns_ = columns;
    values_ = values;
    items_.clear();
    window.repaintAll();
}

void MergePreview::hide() {
    EditContext* window = window_;
    window_ = nullptr;
    if (window)
        window->repaintAll();
    items_.clear();
}

const MergePreview::ShownItem* MergePreview::current(const itemRec_t& item) const {
    const auto found = items_.find(&item);
    if (found == items_.end() || !item.text || !sameBody(found->second.body, item.body) ||
        found->second.text != *item.text)
        return nullptr;
    return &found->second;
}

const itemRec_t* MergePreview::shown(const ItemList& document, const itemRec_t& item) {
    if (!window_ || &window_->document() != &document || !item.text ||
        (item.body.kind != ikText && item.body.kind != ikBarcode))
        return nullptr;
    // The text being typed shows what is typed: its fields.
    if (window_->openText() == &item) {
        items_.erase(&item);
        return nullptr;
    }
    if (const ShownItem* known = current(item))
        return known->copy.get();
    if (items_.size() >= kMostShownItems)
        items_.clear();
    ShownItem& entry = items_[&item];
    std::memcpy(static_cast<void*>(&entry.body), &item.body, sizeof(ItemBody));
    entry.text = *item.text;
    entry.copy.reset();
    const QString text = QString::fromStdU16String(entry.text);
    if (!hasFields(text))
        return nullptr;
    const MergeRecordView record{columns_, values_};
    entry.copy = std::make_unique<itemRec_t>(item.bytes());
    if (item.body.kind == ikBarcode) {
        entry.copy->text = expandFields(text, record).toStdU16String();
    } else {
        entry.copy->text = expandTextLines(text, QChar(kLineSeparator), record).toStdU16String();
        // The box takes in a longer value, so that a repaint of it leaves nothing of it behind.
        keepTextBoxAroundLines(*entry.copy, document.screen());
        LayoutText(*entry.copy, document.screen());
    }
    return entry.copy.get();
}

const itemRec_t* MergePreview::lastShown(const itemRec_t& item) const {
    // Whatever became of the item since (moved, changed, put into the undo history), this is what the
    // canvas may still show in its place.
    const auto found = items_.find(&item);
    return found != items_.end() ? found->second.copy.get() : nullptr;
}

MergePreview& mergePreview(EditContext& window) {
    return window.state<MergePreview>();
}

void installMergePreview() {
    DisplayHook& hook = displayHook();
    hook.shown = [](const ItemList& document, const itemRec_t& item) -> const itemRec_t* {
        for (MergePreview* preview : previews())
            if (const itemRec_t* copy = preview->shown(document, item))
                return copy;
        return nullptr;
    };
    hook.lastShown = [](const itemRec_t& item) -> const itemRec_t* {
        for (const MergePreview* preview : previews())
            if (const itemRec_t* copy = preview->lastShown(item))
                return copy;
        return nullptr;
    };
}

} // namespace kelmora
