/*
 * Keeps a document's records in a doubly linked list it owns, with lazily built indexes over the
 * ordinary (subItem) records. linkLast and unlink splice records and update the header cache, the
 * indexes (only while they are valid) and the maybe-selected set. The setters write one field and
 * then call reindex, which compares the record's stored listKeys with its fields and moves only
 * what changed. Lookups call ensureIndexes, which rebuilds everything from a walk whenever
 * indexesValid_ is false. header_ and the indexes are mutable caches, so const lookups may rebuild
 * them.
 */
#include "core/ItemList.h"

#include "core/ItemRecord.h"

#include <algorithm>
#include <utility>

namespace kelmora {

template <typename Rec> ItemList::Iterator<Rec>& ItemList::Iterator<Rec>::operator++() {
    item_ = item_->next;
    return *this;
}
// The increment is defined here, not in the header, so this explicit instantiation is what lets
// other files iterate an ItemList.
template class ItemList::Iterator<itemRec_t>;

ItemList::~ItemList() {
    freeAll(*this);
}

ItemList::ItemList(ItemList&& other) noexcept {
    *this = std::move(other);
}

ItemList& ItemList::operator=(ItemList&& other) noexcept {
    if (this == &other)
        return *this;
    // Records already held are deleted before the other list's chain is taken over, since the list
    // owns them.
    freeAll(*this);
    first_ = std::exchange(other.first_, nullptr);
    last_ = std::exchange(other.last_, nullptr);
    size_ = std::exchange(other.size_, 0);
    // stepNames_ arrives keyed by the other list's link numbers, so new records are numbered above
    // both counters and never reuse one of those keys.
    linked_ = std::max(linked_, other.linked_);
    screen_ = other.screen_;
    maybeSelected_ = std::move(other.maybeSelected_);
    // Cleared explicitly, since a moved-from container is left valid but unspecified.
    other.maybeSelected_.clear();
    stepNames_ = std::move(other.stepNames_);
    other.stepNames_.clear();
    // Both caches describe records this object no longer holds, so both are rebuilt on next use.
    invalidateCaches();
    other.invalidateCaches();
    return *this;
}

void ItemList::nameStep(const itemRec_t& record, StepKind kind) {
    // Keyed by link number rather than address, so a later record at a freed record's address does
    // not inherit its name; naming a record again replaces the kind.
    stepNames_[record.linkNumber] = kind;
}

std::optional<StepKind> ItemList::stepName(const itemRec_t& record) const {
    const auto found = stepNames_.find(record.linkNumber);
    return found == stepNames_.end() ? std::nullopt : std::optional(found->second);
}

itemRec_t* ItemList::header() const {
    // The walk runs only after the cached answer was invalidated; a list with no ikDocument record
    // caches null.
    if (!headerKnown_) {
        header_ = nullptr;
        for (itemRec_t* r = first_; r; r = r->next) {
            if (r->body.kind == ikDocument) {
                header_ = r;
                break;
            }
        }
        headerKnown_ = true;
    }
    return header_;
}

// ---- Indexes ----

namespace {

bool trackedHistoryState(std::int32_t state) {
    // Only states 0 to 2 have a set in Indexes::history; for other states the history lookups give
    // null or false.
    return state >= 0 && state <= 2;
}

} // namespace

std::int32_t ItemList::largest(const ValueCounts& counts) {
    // Empty counts, or counts whose largest value is negative, give 0: {3, 7} gives 7, {-5, -2}
    // gives 0.
    return std::max<std::int32_t>(0, counts.largest().value_or(0));
}

void ItemList::addToIndexes(itemRec_t& item) const {
    const ItemBody& b = item.body;
    ListIndexKeys& keys = item.listKeys;
    keys.indexed = b.subState == subItem;
    if (!keys.indexed)
        return;
    // Copied into listKeys so that removal later uses the values the record was indexed under,
    // even after its fields were written directly.
    keys.sequence = b.sequence;
    keys.historyState = b.historyState;
    keys.step = b.step;
    keys.stackOrder = b.stackOrder;
    keys.groupId = b.groupId;
    Indexes& ix = *indexes_;
    // A failed insert means another record already holds this sequence; the flag makes later
    // removals rebuild and lets history lookups fall back to a walk.
    if (!ix.bySequence.insert(keys.sequence, &item))
        ix.duplicateSequences = true;
    if (trackedHistoryState(keys.historyState))
        ix.history[keys.historyState].add(keys.sequence);
    ix.sequences.add(keys.sequence);
    ix.steps.add(keys.step);
    ix.stackOrders.add(keys.stackOrder);
    ix.groupIds.add(keys.groupId);
}

void ItemList::removeFromIndexes(itemRec_t& item) const {
    ListIndexKeys& keys = item.listKeys;
    if (!keys.indexed)
        return;
    // Cleared first, so a record is never taken out twice.
    keys.indexed = false;
    Indexes& ix = *indexes_;
    // Another record with the same number may have been shadowed by this one.
    if (ix.bySequence.erase(keys.sequence, &item) && ix.duplicateSequences)
        indexesValid_ = false;
    if (trackedHistoryState(keys.historyState))
        ix.history[keys.historyState].remove(keys.sequence);
    ix.sequences.remove(keys.sequence);
    ix.steps.remove(keys.step);
    ix.stackOrders.remove(keys.stackOrder);
    ix.groupIds.remove(keys.groupId);
}

void ItemList::rebuildIndexes() const {
    // A fresh Indexes also resets duplicateSequences, which the adds then recompute.
    indexes_ = std::make_unique<Indexes>();
    for (itemRec_t* r = first_; r; r = r->next)
        addToIndexes(*r);
    indexesValid_ = true;
}

void ItemList::ensureIndexes() const {
    // indexes_ starts null and indexesValid_ false, so this also builds the indexes the first
    // time.
    if (!indexesValid_)
        rebuildIndexes();
}

void ItemList::invalidateCaches() const {
    headerKnown_ = false;
    indexesValid_ = false;
}

void ItemList::reindex(itemRec_t& item) {
    // A record that became a document record, or the cached header whose kind may have changed,
    // sends header() back to a walk.
    if (item.body.kind == ikDocument || &item == header_)
        headerKnown_ = false;
    if (item.body.selected)
        maybeSelected_.insert(&item);
    // With stale indexes the next lookup rebuilds everything anyway.
    if (!indexesValid_)
        return;
    const ItemBody& b = item.body;
    ListIndexKeys& keys = item.listKeys;
    // A new sequence or indexed status moves the record in bySequence and every set, so it is
    // taken out and put back whole.
    if (!keys.indexed || b.subState != subItem || b.sequence != keys.sequence) {
        removeFromIndexes(item);
        // removeFromIndexes may just have invalidated the indexes because sequences collide.
        if (indexesValid_)
            addToIndexes(item);
        return;
    }
    // Only what changed moves: an undo step touches one history set, not every index.
    Indexes& ix = *indexes_;
    // Example: sequence 42 going from state 1 to 0 leaves history[1] and joins history[0].
    if (b.historyState != keys.historyState) {
        if (trackedHistoryState(keys.historyState))
            ix.history[keys.historyState].remove(keys.sequence);
        keys.historyState = b.historyState;
        if (trackedHistoryState(keys.historyState))
            ix.history[keys.historyState].add(keys.sequence);
    }
    auto update = [](ValueCounts& counts, std::int32_t& key, std::int32_t value) {
        if (value == key)
            return;
        counts.remove(key);
        key = value;
        counts.add(key);
    };
    update(ix.steps, keys.step, b.step);
    update(ix.stackOrders, keys.stackOrder, b.stackOrder);
    update(ix.groupIds, keys.groupId, b.groupId);
}

std::int32_t ItemList::maxSequence() const {
    ensureIndexes();
    return largest(indexes_->sequences);
}

std::int32_t ItemList::maxStep() const {
    ensureIndexes();
    return largest(indexes_->steps);
}

std::int32_t ItemList::maxStackOrder() const {
    ensureIndexes();
    return largest(indexes_->stackOrders);
}

std::int32_t ItemList::maxGroupId() const {
    ensureIndexes();
    return largest(indexes_->groupIds);
}

bool ItemList::groupIdInUse(std::int32_t groupId) const {
    ensureIndexes();
    return indexes_->groupIds.contains(groupId);
}

std::set<std::int32_t> ItemList::groupIdsInUse() const {
    ensureIndexes();
    const std::vector<std::int32_t> ids = indexes_->groupIds.values();
    return {ids.begin(), ids.end()};
}

// The lookups below check what they found against the record itself. A record whose indexed fields
// were changed without telling the list is noticed that way, and the indexes are rebuilt once.

itemRec_t* ItemList::withSequence(std::int32_t sequence) const {
    for (int attempt = 0; attempt < 2; ++attempt) {
        ensureIndexes();
        itemRec_t* found = indexes_->bySequence.find(sequence);
        if (!found)
            return nullptr;
        if (found->body.subState == subItem && found->body.sequence == sequence)
            return found;
        // The hit no longer matches its record, so the second pass rebuilds and searches again; a
        // second mismatch gives null.
        indexesValid_ = false;
    }
    return nullptr;
}

itemRec_t* ItemList::inHistoryState(std::int32_t historyState, bool last) const {
    if (!trackedHistoryState(historyState))
        return nullptr;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ensureIndexes();
        const ValueCounts& set = indexes_->history[historyState];
        const std::optional<std::int32_t> sequence = last ? set.largest() : set.smallest();
        if (!sequence)
            return nullptr;
        itemRec_t* found = indexes_->bySequence.find(*sequence);
        // bySequence holds one record per number, so a hit counts only if it is in the asked-for
        // state and still carries the number.
        if (found && found->body.subState == subItem && found->body.historyState == historyState &&
            found->body.sequence == *sequence)
            return found;
        if (indexes_->duplicateSequences) {
            // Two records share the number (a foreign file): find the one in this state.
            for (itemRec_t* r = first_; r; r = r->next)
                if (r->body.subState == subItem && r->body.sequence == *sequence &&
                    r->body.historyState == historyState)
                    return r;
        }
        indexesValid_ = false;
    }
    return nullptr;
}

itemRec_t* ItemList::lastInHistoryState(std::int32_t historyState) const {
    return inHistoryState(historyState, true);
}

itemRec_t* ItemList::firstInHistoryState(std::int32_t historyState) const {
    return inHistoryState(historyState, false);
}

bool ItemList::anyInHistoryState(std::int32_t historyState) const {
    if (!trackedHistoryState(historyState))
        return false;
    ensureIndexes();
    return !indexes_->history[historyState].empty();
}

// Each setter writes the field first, so reindex can compare it with the key the record was
// indexed under.
void ItemList::setSequence(itemRec_t& item, std::int32_t value) {
    item.body.sequence = value;
    reindex(item);
}

void ItemList::setHistoryState(itemRec_t& item, std::int32_t value) {
    item.body.historyState = value;
    reindex(item);
}

void ItemList::setStep(itemRec_t& item, std::int32_t value) {
    item.body.step = value;
    reindex(item);
}

void ItemList::setStackOrder(itemRec_t& item, std::int32_t value) {
    item.body.stackOrder = value;
    reindex(item);
}

void ItemList::setGroupId(itemRec_t& item, std::int32_t value) {
    item.body.groupId = value;
    reindex(item);
}

void ItemList::setKind(itemRec_t& item, std::int32_t value) {
    item.body.kind = value;
    reindex(item);
}

void ItemList::setSubState(itemRec_t& item, std::int32_t value) {
    item.body.subState = value;
    reindex(item);
}

void ItemList::setSelected(itemRec_t& item, bool selected) {
    // Deselecting leaves the record in maybeSelected_, which may hold records no longer selected;
    // selection is not in Indexes, so no reindex.
    item.body.selected = selected ? 255 : 0;
    if (selected)
        maybeSelected_.insert(&item);
}

void ItemList::deselectAll() {
    // A selected byte set directly and never reported through setSelected, reindex or linkLast is
    // not cleared here.
    for (itemRec_t* item : maybeSelected_)
        item->body.selected = 0;
    maybeSelected_.clear();
}

std::vector<itemRec_t*> ItemList::selectedItems() const {
    std::vector<itemRec_t*> items;
    for (itemRec_t* r : maybeSelected_) {
        const ItemBody& b = r->body;
        if (b.selected && b.subState == subItem && !b.editing && !b.hidden)
            items.push_back(r);
    }
    // Ordered by sequence number, since the set's own order depends on addresses.
    std::sort(items.begin(), items.end(),
              [](const itemRec_t* a, const itemRec_t* b) { return a->body.sequence < b->body.sequence; });
    return items;
}

bool ItemList::indexesConsistent() const {
    // deselectAll and selectedItems look nowhere but maybeSelected_.
    for (itemRec_t* r = first_; r; r = r->next)
        if (r->body.selected && !maybeSelected_.count(r))
            return false;
    if (!indexesValid_)
        return true; // nothing cached to disagree
    // The cached indexes are copied so they can be compared with a rebuild, which then stays in
    // place.
    const Indexes current = *indexes_;
    const bool headerKnown = headerKnown_;
    itemRec_t* const header = header_;
    rebuildIndexes();
    // Makes the header() call below walk the list instead of returning the cached value under
    // test.
    headerKnown_ = false;
    const bool same =
        current.sequences == indexes_->sequences && current.steps == indexes_->steps &&
        current.stackOrders == indexes_->stackOrders && current.groupIds == indexes_->groupIds &&
        current.history[0] == indexes_->history[0] && current.history[1] == indexes_->history[1] &&
        current.history[2] == indexes_->history[2] && current.bySequence == indexes_->bySequence &&
        (!headerKnown || header == this->header());
    return same;
}

// ---- Linking ----

void ItemList::clear() {
    // From the last record back, as records were always freed: the allocator then hands the memory
    // out again in creation order, which keeps the next document's records close together.
    itemRec_t* item = last_;
    // indexes_ is freed below, not just marked stale.
    first_ = last_ = nullptr;
    size_ = 0;
    maybeSelected_.clear();
    lastSelectionTag_ = {};
    invalidateCaches();
    indexes_.reset();
    while (item) {
        itemRec_t* previous = item->prev;
        delete item;
        item = previous;
    }
}

void ItemList::linkLast(itemRec_t* item) {
    item->prev = last_;
    item->next = nullptr;
    if (last_)
        last_->next = item;
    else
        first_ = item;
    last_ = item;
    ++size_;
    // Pre-increment: the first record linked gets 1, and no number is given twice.
    item->linkNumber = ++linked_;
    // A document record appended last is the header only if none was found before; when the header
    // is unknown, header() walks later.
    if (headerKnown_ && !header_ && item->body.kind == ikDocument)
        header_ = item;
    // A record arriving with indexed still set would otherwise be treated as present in these
    // indexes by a later reindex or unlink.
    item->listKeys.indexed = false;
    if (indexesValid_)
        addToIndexes(*item);
    // A record linked already selected must be in maybeSelected_ for deselectAll and selectedItems
    // to see it.
    if (item->body.selected)
        maybeSelected_.insert(item);
}

void ItemList::unlink(itemRec_t* item) {
    if (item->prev)
        item->prev->next = item->next;
    else
        first_ = item->next;
    if (item->next)
        item->next->prev = item->prev;
    else
        last_ = item->prev;
    item->prev = item->next = nullptr;
    --size_;
    if (item == header_)
        headerKnown_ = false;
    if (indexesValid_)
        removeFromIndexes(*item);
    // Cleared even when the indexes were stale, so relinking this record does not remove it from
    // indexes it is not in.
    item->listKeys.indexed = false;
    // Dropped so that deselectAll and selectedItems never reach a record after freeItem deletes
    // it.
    maybeSelected_.erase(item);
}

} // namespace kelmora
