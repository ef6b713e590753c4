#pragma once
// Colours as documents and settings store them (0x00BBGGRR) and their QColor counterparts.

#include <QColor>

#include <cstdint>

namespace kelmora {

using Colour = std::int32_t;

// The guide pen of previews, drags and selection areas: red dots on yellow gaps.
constexpr Colour kGuideColour = 0x0000FF;
constexpr Colour kGuideGapColour = 0x00FFFF;

inline QColor toQColor(Colour colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline Colour fromQColor(const QColor& colour) {
    return Colour(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

} // namespace kelmora
