#pragma once
// A document's record list: every record of a document (header, gridlines, picture sources, pattern
// definitions, items and the hidden records of the undo history) in creation order, doubly linked.
// The list owns its records and frees them with itself.
//
// The list also keeps indexes over its ordinary (sub-state 0) records, so that finding a record by
// sequence number, the newest undoable record or the largest step never walks the whole list:
// a document of 100,000 items edits as quickly as one of 1,000. The indexed fields are `subState`,
// `sequence`, `historyState`, `step`, `stackOrder`, `groupId` and `selected` (and `kind` for the
// header). Change them through the setters below, or call `reindex(item)` after changing one record
// directly, or `invalidateCaches()` after changing many. Selecting in particular goes through
// `setSelected`, so that "deselect everything" touches only the records that may be selected.

#include "core/Geometry.h"
#include "core/StepKind.h"
#include "core/ValueIndex.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kelmora {

struct itemRec_t;

// The values a record was indexed under, kept with the record so that it can be taken out of the
// indexes even after its fields changed.
struct ListIndexKeys {
    bool indexed = false;
    std::int32_t sequence = 0;
    std::int32_t historyState = 0;
    std::int32_t step = 0;
    std::int32_t stackOrder = 0;
    std::int32_t groupId = 0;
};

class ItemList {
public:
    ItemList() = default;
    explicit ItemList(const ScreenResolution& screen) : screen_(screen) {}
    ~ItemList();
    ItemList(ItemList&& other) noexcept;
    ItemList& operator=(ItemList&& other) noexcept;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    itemRec_t* first() const { return first_; }
    itemRec_t* last() const { return last_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The screen the document is shown on; item coordinates are scaled by its resolution.
    const ScreenResolution& screen() const { return screen_; }
    void setScreen(const ScreenResolution& screen) { screen_ = screen; }

    // The document header: the first record whose kind is ikDocument, or null.
    itemRec_t* header() const;

    // Indexed lookups over ordinary (sub-state 0) records; each is 0 when there is none.
    std::int32_t maxSequence() const;
    std::int32_t maxStep() const;
    std::int32_t maxStackOrder() const;
    std::int32_t maxGroupId() const;
    // The first ordinary record (in list order) with this sequence number, or null.
    itemRec_t* withSequence(std::int32_t sequence) const;
    // The ordinary record with the largest sequence among those in `historyState` 0, 1 or 2.
    itemRec_t* lastInHistoryState(std::int32_t historyState) const;
    // The ordinary record with the smallest sequence in `historyState` 0, 1 or 2.
    itemRec_t* firstInHistoryState(std::int32_t historyState) const;
    bool anyInHistoryState(std::int32_t historyState) const;
    // Whether any ordinary record carries this group id.
    bool groupIdInUse(std::int32_t groupId) const;
    // The group ids in use by ordinary records, ascending (0 included when ungrouped items exist).
    std::set<std::int32_t> groupIdsInUse() const;

    // Setters of the indexed fields.
    void setSequence(itemRec_t& item, std::int32_t value);
    void setHistoryState(itemRec_t& item, std::int32_t value);
    void setStep(itemRec_t& item, std::int32_t value);
    void setStackOrder(itemRec_t& item, std::int32_t value);
    void setGroupId(itemRec_t& item, std::int32_t value);
    void setKind(itemRec_t& item, std::int32_t value);
    void setSubState(itemRec_t& item, std::int32_t value);
    void setSelected(itemRec_t& item, bool selected);
    // Clears `selected` on every record.
    void deselectAll();
    // The selected items (ordinary records that are selected, not hidden and not being edited) in
    // creation order, found without walking the list.
    std::vector<itemRec_t*> selectedItems() const;

    // The tag given to the selection last and the sequences of the items it went to: while the
    // selection stays the same, tagging it again gives the same tag (see tagSelection).
    struct SelectionTag {
        bool given = false;
        std::int32_t tag = 0;
        std::vector<std::int32_t> sequences;
    };
    SelectionTag& lastSelectionTag() { return lastSelectionTag_; }

    // After a direct change of indexed fields of one record, or of many.
    void reindex(itemRec_t& item);
    void invalidateCaches() const;

    // For tests: whether the indexes agree with a fresh walk of the list.
    bool indexesConsistent() const;

    // Frees every record (freeAll): one pass, without keeping the indexes up to date record by record.
    void clear();

    // Low-level linking, used by the record operations (createItem, copyItem, freeItem, the reader).
    void linkLast(itemRec_t* item);
    void unlink(itemRec_t* item);

    template <typename Rec> class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Rec;
        using difference_type = std::ptrdiff_t;
        using pointer = Rec*;
        using reference = Rec&;
        Iterator() = default;
        explicit Iterator(Rec* item) : item_(item) {}
        Rec& operator*() const { return *item_; }
        Rec* operator->() const { return item_; }
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        Rec* item_ = nullptr;
    };
    using iterator = Iterator<itemRec_t>;
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(); }

    // The name an edit gave the step of `record` as it made it (see core/StepNames.h), for this
    // session only: never written to a file.
    void nameStep(const itemRec_t& record, StepKind kind);
    std::optional<StepKind> stepName(const itemRec_t& record) const;

private:
    struct Indexes {
        SequenceMap bySequence;
        bool duplicateSequences = false;
        ValueCounts history[3]; // sequences in historyState 0, 1 and 2
        ValueCounts sequences, steps, stackOrders, groupIds;
    };
    itemRec_t* inHistoryState(std::int32_t historyState, bool last) const;

    void ensureIndexes() const;
    void addToIndexes(itemRec_t& item) const;
    void removeFromIndexes(itemRec_t& item) const;
    void rebuildIndexes() const;
    static std::int32_t largest(const ValueCounts& counts);

    itemRec_t* first_ = nullptr;
    itemRec_t* last_ = nullptr;
    std::size_t size_ = 0;
    std::uint64_t linked_ = 0; // records linked so far; see itemRec_t::linkNumber
    ScreenResolution screen_;

    mutable itemRec_t* header_ = nullptr;
    mutable bool headerKnown_ = true; // an empty list has no header
    // Built on first use: most lists (a clip's private cache list, say) never need them.
    mutable std::unique_ptr<Indexes> indexes_;
    mutable bool indexesValid_ = false;
    // Every record whose `selected` may be non-zero (a superset: deselected records may linger).
    std::unordered_set<itemRec_t*> maybeSelected_;
    SelectionTag lastSelectionTag_;
    // By the records' link numbers, which no other record of the list ever takes.
    std::unordered_map<std::uint64_t, StepKind> stepNames_;
};

} // namespace kelmora
