#pragma once
// Small indexes for the record list, built for the values documents actually hold: sequence numbers,
// steps and stacking positions are dense non-negative integers, so they live in plain vectors indexed
// by value (constant time and cache friendly even with 100,000 records). Values outside the dense
// range, as a damaged or foreign file may hold, go to an ordered map.

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kelmora {

struct itemRec_t;

// Values below this are kept densely.
constexpr std::int32_t kDenseValueLimit = 1 << 20;

// How many times each value occurs, with the smallest and largest at hand.
class ValueCounts {
public:
    void add(std::int32_t value);
    void remove(std::int32_t value);
    bool contains(std::int32_t value) const;
    bool empty() const { return total_ == 0; }
    std::optional<std::int32_t> smallest() const;
    std::optional<std::int32_t> largest() const;
    // Every value that occurs, ascending.
    std::vector<std::int32_t> values() const;
    friend bool operator==(const ValueCounts& a, const ValueCounts& b);

private:
    static bool isDense(std::int32_t value) { return value >= 0 && value < kDenseValueLimit; }
    void tightenDenseBounds();

    std::vector<std::int32_t> dense_; // count of value i at dense_[i]
    std::int32_t denseLow_ = 0;       // every dense count below this is zero
    std::int32_t denseHigh_ = -1;     // every dense count above this is zero
    std::map<std::int32_t, std::int32_t> sparse_;
    std::int64_t total_ = 0;
};

// Sequence number -> record.
class SequenceMap {
public:
    itemRec_t* find(std::int32_t sequence) const;
    // False when the number is taken already (the first record keeps it).
    bool insert(std::int32_t sequence, itemRec_t* item);
    // Removes the entry only when it names `item`; true when it did.
    bool erase(std::int32_t sequence, const itemRec_t* item);
    friend bool operator==(const SequenceMap& a, const SequenceMap& b);

private:
    static bool isDense(std::int32_t value) { return value >= 0 && value < kDenseValueLimit; }
    std::vector<itemRec_t*> dense_;
    std::unordered_map<std::int32_t, itemRec_t*> sparse_;
};

} // namespace kelmora
