#pragma once
// What the fine-tune panels show of a selection: every property reduced over the selected items (group
// records aside) to one common value, or to "mixed" as soon as two items differ. The panels rebuild on
// every selection click, so this is one pass over the selection with no allocation per item.

#include "core/ItemList.h"
#include "core/ItemRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelmora {

// Two weights closer than this are the same weight (they went through a unit conversion).
constexpr double kWeightTolerance = 0.0001;

// One property over a selection: nothing seen yet, one common value, or mixed.
template <typename T>
class Common {
public:
    template <typename Equal = std::equal_to<T>>
    void add(const T& value, Equal equal = {}) {
        if (mixed_)
            return;
        if (!value_)
            value_ = value;
        else if (!equal(*value_, value))
            mixed_ = true;
    }
    bool mixed() const { return mixed_; }
    bool seen() const { return value_.has_value(); }
    // The common value; nothing when mixed or when no item had the property.
    std::optional<T> value() const { return mixed_ ? std::nullopt : value_; }

private:
    std::optional<T> value_;
    bool mixed_ = false;
};

struct ShadowValue {
    std::uint8_t elevation = 0;
    std::uint8_t fade = 0;
    std::uint8_t lightness = 0;
    friend bool operator==(const ShadowValue&, const ShadowValue&) = default;
};

struct SelectionSummary {
    // The units "Join items" would join: each group once, each item outside a group once.
    int units = 0;
    bool anyGrouped = false;
    bool hasText = false;
    bool hasLine = false;
    bool hasShape = false;
    bool hasClip = false;

    // The colour a user sees: `textColor` of texts, `lineColor` of everything else.
    Common<std::int32_t> colour;
    // Lines and shapes.
    Common<std::int32_t> fill;
    Common<double> weight;
    Common<double> outline; // lines only
    Common<std::int32_t> pattern;
    Common<double> direction;
    Common<std::int32_t> kind;
    Common<std::int32_t> sides;
    Common<std::int32_t> shapeStyle;
    // Every drawable kind.
    Common<ShadowValue> shadow;
    Common<std::int32_t> surface;
    // Texts.
    Common<std::u16string> fontName;
    Common<std::int32_t> fontSize;
    Common<std::int32_t> charset;
    Common<std::int32_t> fontWeight;
    Common<std::uint8_t> italic;
    Common<std::uint8_t> underline;
    Common<std::uint8_t> strikeOut;
    Common<std::uint8_t> justification;
    Common<std::int32_t> textDirection;
    // Pictures.
    Common<std::int32_t> saturation;
    Common<std::int32_t> contrast;
    Common<std::int32_t> lightness;
    Common<double> frameWidth; // 0 for an unframed clip
    Common<std::int32_t> frameColour;
    Common<double> cornerRadius; // rectangular clips, millimetres
    bool allRoundClips = false;
};

SelectionSummary summariseSelection(const ItemList& document);

} // namespace kelmora
