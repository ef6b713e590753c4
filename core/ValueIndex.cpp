/*
 * Counts and lookups keyed by 32-bit values: values from 0 up to below kDenseValueLimit index a
 * vector, and all others go to a map. ValueCounts also keeps a total and the narrowest bounds
 * around the dense values present, so smallest and largest read a bound or an end of the map.
 * SequenceMap holds one record per number; the first insert keeps it, and erase checks that it
 * names the record.
 */
#include "core/ValueIndex.h"

#include <algorithm>

namespace kelmora {

void ValueCounts::add(std::int32_t value) {
    ++total_;
    if (!isDense(value)) {
        ++sparse_[value];
        return;
    }
    // The vector grows to at least double its size, so a run of rising adds stays cheap: 16 slots
    // and value 20 give max(21, 32) = 32 slots.
    if (std::size_t(value) >= dense_.size())
        dense_.resize(std::max<std::size_t>(std::size_t(value) + 1, dense_.size() * 2), 0);
    // High below low, as with the initial 0 and -1, marks that no dense value is present.
    if (denseHigh_ < denseLow_) { // no dense value yet
        denseLow_ = denseHigh_ = value;
    } else {
        denseLow_ = std::min(denseLow_, value);
        denseHigh_ = std::max(denseHigh_, value);
    }
    ++dense_[std::size_t(value)];
}

void ValueCounts::remove(std::int32_t value) {
    // Absent values are ignored, so counts never go negative and the map lookup below always finds
    // its entry.
    if (!contains(value))
        return;
    --total_;
    if (!isDense(value)) {
        auto it = sparse_.find(value);
        // A value whose count reaches zero leaves the map, so sparse_ holds only present values,
        // as smallest and largest assume.
        if (--it->second == 0)
            sparse_.erase(it);
        return;
    }
    --dense_[std::size_t(value)];
    tightenDenseBounds();
}

// The bounds move inwards past zero counts; each step is paid for by an earlier add.
void ValueCounts::tightenDenseBounds() {
    // With counts at 3 and 7, removing 3 moves low from 3 to 7; once the bounds cross, they reset
    // to the empty marker that add() tests.
    while (denseLow_ <= denseHigh_ && dense_[std::size_t(denseLow_)] == 0)
        ++denseLow_;
    while (denseHigh_ >= denseLow_ && dense_[std::size_t(denseHigh_)] == 0)
        --denseHigh_;
    if (denseHigh_ < denseLow_) {
        denseLow_ = 0;
        denseHigh_ = -1;
    }
}

bool ValueCounts::contains(std::int32_t value) const {
    if (!isDense(value))
        return sparse_.count(value) > 0;
    return std::size_t(value) < dense_.size() && dense_[std::size_t(value)] > 0;
}

std::optional<std::int32_t> ValueCounts::smallest() const {
    // Map keys are either negative or at least the limit, so a negative first key lies below every
    // dense value; otherwise any map key lies above them.
    if (!sparse_.empty() && sparse_.begin()->first < 0)
        return sparse_.begin()->first;
    if (denseHigh_ >= denseLow_)
        return denseLow_;
    if (!sparse_.empty())
        return sparse_.begin()->first;
    return std::nullopt;
}

std::optional<std::int32_t> ValueCounts::largest() const {
    if (!sparse_.empty() && sparse_.rbegin()->first >= kDenseValueLimit)
        return sparse_.rbegin()->first;
    if (denseHigh_ >= denseLow_)
        return denseHigh_;
    if (!sparse_.empty())
        return sparse_.rbegin()->first;
    return std::nullopt;
}

std::vector<std::int32_t> ValueCounts::values() const {
    std::vector<std::int32_t> result;
    // Negative keys, then dense values, then large keys: the three passes give ascending order.
    for (const auto& [value, count] : sparse_)
        if (value < 0)
            result.push_back(value);
    for (std::int32_t v = denseLow_; v <= denseHigh_; ++v)
        if (dense_[std::size_t(v)] > 0)
            result.push_back(v);
    for (const auto& [value, count] : sparse_)
        if (value >= kDenseValueLimit)
            result.push_back(value);
    return result;
}

bool operator==(const ValueCounts& a, const ValueCounts& b) {
    if (a.total_ != b.total_ || a.sparse_ != b.sparse_ || a.values() != b.values())
        return false;
    for (std::int32_t v : a.values())
        if (ValueCounts::isDense(v) && a.dense_[std::size_t(v)] != b.dense_[std::size_t(v)])
            return false;
    return true;
}

itemRec_t* SequenceMap::find(std::int32_t sequence) const {
    if (isDense(sequence))
        return std::size_t(sequence) < dense_.size() ? dense_[std::size_t(sequence)] : nullptr;
    auto it = sparse_.find(sequence);
    return it == sparse_.end() ? nullptr : it->second;
}

bool SequenceMap::insert(std::int32_t sequence, itemRec_t* item) {
    if (!isDense(sequence))
        return sparse_.emplace(sequence, item).second;
    if (std::size_t(sequence) >= dense_.size())
        dense_.resize(std::max<std::size_t>(std::size_t(sequence) + 1, dense_.size() * 2), nullptr);
    itemRec_t*& slot = dense_[std::size_t(sequence)];
    // A taken number keeps its first record, just as emplace leaves an existing map key untouched.
    if (slot)
        return false;
    slot = item;
    return true;
}

bool SequenceMap::erase(std::int32_t sequence, const itemRec_t* item) {
    if (!isDense(sequence)) {
        auto it = sparse_.find(sequence);
        // Only the record holding the number can remove it.
        if (it == sparse_.end() || it->second != item)
            return false;
        sparse_.erase(it);
        return true;
    }
    if (std::size_t(sequence) >= dense_.size() || dense_[std::size_t(sequence)] != item)
        return false;
    dense_[std::size_t(sequence)] = nullptr;
    return true;
}

bool operator==(const SequenceMap& a, const SequenceMap& b) {
    if (a.sparse_ != b.sparse_)
        return false;
    // Slots past the end of the shorter vector count as null, so spare capacity alone does not
    // make two maps differ.
    const std::size_t n = std::max(a.dense_.size(), b.dense_.size());
    for (std::size_t i = 0; i < n; ++i) {
        itemRec_t* x = i < a.dense_.size() ? a.dense_[i] : nullptr;
        itemRec_t* y = i < b.dense_.size() ? b.dense_[i] : nullptr;
        if (x != y)
            return false;
    }
    return true;
}

} // namespace kelmora
