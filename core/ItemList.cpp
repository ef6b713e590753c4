#include "core/ItemList.h"

#include "core/ItemRecord.h"

#include <algorithm>
#include <utility>

namespace kelmora {

template <typename Rec> ItemList::Iterator<Rec>& ItemList::Iterator<Rec>::operator++() {
    item_ = item_->next;
    return *this;
}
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
    freeAll(*this);
    first_ = std::exchange(other.first_, nullptr);
    last_ = std::exchange(other.last_, nullptr);
    size_ = std::exchange(other.size_, 0);
    screen_ = other.screen_;
    invalidateCaches();
    other.invalidateCaches();
    return *this;
}

itemRec_t* ItemList::header() const {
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

void addCount(std::map<std::int32_t, std::int32_t>& counts, std::int32_t value) {
    ++counts[value];
}

void removeCount(std::map<std::int32_t, std::int32_t>& counts, std::int32_t value) {
    auto it = counts.find(value);
    if (it != counts.end() && --it->second == 0)
        counts.erase(it);
}

bool trackedHistoryState(std::int32_t state) {
    return state >= 0 && state <= 2;
}

} // namespace

std::int32_t ItemList::largest(const Counts& counts) {
    return counts.empty() ? 0 : std::max<std::int32_t>(0, counts.rbegin()->first);
}

void ItemList::addToIndexes(itemRec_t& item) const {
    const ItemBody& b = item.body;
    ListIndexKeys& keys = item.listKeys;
    keys.indexed = b.subState == subItem;
    if (!keys.indexed)
        return;
    keys.sequence = b.sequence;
    keys.historyState = b.historyState;
    keys.step = b.step;
    keys.stackOrder = b.stackOrder;
    keys.groupId = b.groupId;
    Indexes& ix = indexes_;
    if (!ix.bySequence.emplace(keys.sequence, &item).second)
        ix.duplicateSequences = true;
    if (trackedHistoryState(keys.historyState))
        ix.history[keys.historyState].emplace(keys.sequence, &item);
    addCount(ix.sequences, keys.sequence);
    addCount(ix.steps, keys.step);
    addCount(ix.stackOrders, keys.stackOrder);
    addCount(ix.groupIds, keys.groupId);
}

void ItemList::removeFromIndexes(itemRec_t& item) const {
    ListIndexKeys& keys = item.listKeys;
    if (!keys.indexed)
        return;
    keys.indexed = false;
    Indexes& ix = indexes_;
    auto it = ix.bySequence.find(keys.sequence);
    if (it != ix.bySequence.end() && it->second == &item) {
        ix.bySequence.erase(it);
        // Another record with the same number may have been shadowed by this one.
        if (ix.duplicateSequences)
            indexesValid_ = false;
    }
    if (trackedHistoryState(keys.historyState))
        ix.history[keys.historyState].erase({keys.sequence, &item});
    removeCount(ix.sequences, keys.sequence);
    removeCount(ix.steps, keys.step);
    removeCount(ix.stackOrders, keys.stackOrder);
    removeCount(ix.groupIds, keys.groupId);
}

void ItemList::rebuildIndexes() const {
    indexes_ = Indexes{};
    for (itemRec_t* r = first_; r; r = r->next)
        addToIndexes(*r);
    indexesValid_ = true;
}

void ItemList::ensureIndexes() const {
    if (!indexesValid_)
        rebuildIndexes();
}

void ItemList::invalidateCaches() const {
    headerKnown_ = false;
    indexesValid_ = false;
}

void ItemList::reindex(itemRec_t& item) {
    if (item.body.kind == ikDocument || &item == header_)
        headerKnown_ = false;
    if (!indexesValid_)
        return;
    removeFromIndexes(item);
    if (indexesValid_)
        addToIndexes(item);
}

std::int32_t ItemList::maxSequence() const {
    ensureIndexes();
    return largest(indexes_.sequences);
}

std::int32_t ItemList::maxStep() const {
    ensureIndexes();
    return largest(indexes_.steps);
}

std::int32_t ItemList::maxStackOrder() const {
    ensureIndexes();
    return largest(indexes_.stackOrders);
}

std::int32_t ItemList::maxGroupId() const {
    ensureIndexes();
    return largest(indexes_.groupIds);
}

bool ItemList::groupIdInUse(std::int32_t groupId) const {
    ensureIndexes();
    return indexes_.groupIds.count(groupId) > 0;
}

std::set<std::int32_t> ItemList::groupIdsInUse() const {
    ensureIndexes();
    std::set<std::int32_t> ids;
    for (const auto& [id, count] : indexes_.groupIds)
        ids.insert(id);
    return ids;
}

// The lookups below check what they found against the record itself. A record whose indexed fields
// were changed without telling the list is noticed that way, and the indexes are rebuilt once.

itemRec_t* ItemList::withSequence(std::int32_t sequence) const {
    for (int attempt = 0; attempt < 2; ++attempt) {
        ensureIndexes();
        auto it = indexes_.bySequence.find(sequence);
        if (it == indexes_.bySequence.end())
            return nullptr;
        const ItemBody& b = it->second->body;
        if (b.subState == subItem && b.sequence == sequence)
            return it->second;
        indexesValid_ = false;
    }
    return nullptr;
}

itemRec_t* ItemList::lastInHistoryState(std::int32_t historyState) const {
    if (!trackedHistoryState(historyState))
        return nullptr;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ensureIndexes();
        const BySequence& set = indexes_.history[historyState];
        if (set.empty())
            return nullptr;
        const auto& [sequence, item] = *set.rbegin();
        if (item->body.subState == subItem && item->body.historyState == historyState &&
            item->body.sequence == sequence)
            return item;
        indexesValid_ = false;
    }
    return nullptr;
}

itemRec_t* ItemList::firstInHistoryState(std::int32_t historyState) const {
    if (!trackedHistoryState(historyState))
        return nullptr;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ensureIndexes();
        const BySequence& set = indexes_.history[historyState];
        if (set.empty())
            return nullptr;
        const auto& [sequence, item] = *set.begin();
        if (item->body.subState == subItem && item->body.historyState == historyState &&
            item->body.sequence == sequence)
            return item;
        indexesValid_ = false;
    }
    return nullptr;
}

bool ItemList::anyInHistoryState(std::int32_t historyState) const {
    return firstInHistoryState(historyState) != nullptr;
}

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

bool ItemList::indexesConsistent() const {
    if (!indexesValid_)
        return true; // nothing cached to disagree
    const Indexes current = indexes_;
    const bool headerKnown = headerKnown_;
    itemRec_t* const header = header_;
    rebuildIndexes();
    headerKnown_ = false;
    const bool same = current.sequences == indexes_.sequences && current.steps == indexes_.steps &&
                      current.stackOrders == indexes_.stackOrders && current.groupIds == indexes_.groupIds &&
                      current.history[0] == indexes_.history[0] &&
                      current.history[1] == indexes_.history[1] &&
                      current.history[2] == indexes_.history[2] &&
                      current.bySequence == indexes_.bySequence && (!headerKnown || header == this->header());
    return same;
}

// ---- Linking ----

void ItemList::linkLast(itemRec_t* item) {
    item->prev = last_;
    item->next = nullptr;
    if (last_)
        last_->next = item;
    else
        first_ = item;
    last_ = item;
    ++size_;
    if (headerKnown_ && !header_ && item->body.kind == ikDocument)
        header_ = item;
    item->listKeys.indexed = false;
    if (indexesValid_)
        addToIndexes(*item);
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
    item->listKeys.indexed = false;
}

} // namespace kelmora
