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

ItemList::~ItemList() { freeAll(*this); }

ItemList::ItemList(ItemList&& other) noexcept { *this = std::move(other); }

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

std::int32_t ItemList::maxSequence() const {
    if (!maxSequenceKnown_) {
        std::int32_t best = 0;
        for (const itemRec_t* r = first_; r; r = r->next)
            if (r->body.subState == subItem)
                best = std::max(best, std::int32_t{r->body.sequence}); // a copy: packed fields take no reference
        maxSequence_ = best;
        maxSequenceKnown_ = true;
    }
    return maxSequence_;
}

void ItemList::invalidateCaches() const {
    headerKnown_ = false;
    maxSequenceKnown_ = false;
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
    if (headerKnown_ && !header_ && item->body.kind == ikDocument)
        header_ = item;
    if (maxSequenceKnown_ && item->body.subState == subItem)
        maxSequence_ = std::max(maxSequence_, std::int32_t{item->body.sequence});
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
    noteRemoved(item);
}

void ItemList::noteRemoved(const itemRec_t* item) {
    if (item == header_)
        headerKnown_ = false;
    if (item->body.subState == subItem && item->body.sequence >= maxSequence_)
        maxSequenceKnown_ = false;
}

} // namespace kelmora
