#pragma once
// A document's record list: every record of a document (header, gridlines, picture sources, pattern
// definitions, items and the hidden records of the history) in creation order, doubly linked.
// The list owns its records and frees them with itself.

#include "core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace kelmora {

struct itemRec_t;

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
    // The largest `sequence` among ordinary (sub-state 0) records, 0 when there is none.
    std::int32_t maxSequence() const;

    // The lookups above are cached. Code that rewrites `kind`, `subState` or `sequence` of a record
    // that is already in the list calls this afterwards.
    void invalidateCaches() const;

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

private:
    void noteRemoved(const itemRec_t* item);

    itemRec_t* first_ = nullptr;
    itemRec_t* last_ = nullptr;
    std::size_t size_ = 0;
    ScreenResolution screen_;

    mutable itemRec_t* header_ = nullptr;
    mutable bool headerKnown_ = true; // an empty list has no header
    mutable std::int32_t maxSequence_ = 0;
    mutable bool maxSequenceKnown_ = true;
};

} // namespace kelmora
