#pragma once
// The limits every picture decoder checks against the sizes a file declares, before it allocates
// anything: a crafted file of a few bytes must not make us reserve gigabytes or decode for minutes.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kelmora {

using ByteSpan = std::span<const std::uint8_t>;

// The value of type T stored at `offset` (files keep them little-endian, as this machine does); the
// caller has checked that it lies inside `bytes`.
template <typename T> T valueAt(ByteSpan bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 28;
constexpr std::uint64_t kMaxAllocationBytes = std::uint64_t{256} << 20;
// Everything one decoding holds at its peak (file bytes, decoder state, decoded picture) stays below
// this, so that no input takes more than 512 MiB.
constexpr std::uint64_t kMaxDecodeBudgetBytes = std::uint64_t{480} << 20;
// Picture files larger than this are not read at all.
constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{128} << 20;

// Whether a picture of this size, at this many bytes a pixel, may be allocated: both sides positive,
// at most kMaxPicturePixels pixels and kMaxAllocationBytes bytes (rows padded to 4 bytes, as QImage
// lays them out).
constexpr bool pictureSizeAllowed(std::int64_t width, std::int64_t height, std::int64_t bytesPerPixel) {
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return false;
    if (width > (std::int64_t{1} << 28) || height > (std::int64_t{1} << 28))
        return false;
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    if (pixels > kMaxPicturePixels)
        return false;
    const std::uint64_t rowBytes = (std::uint64_t(width) * std::uint64_t(bytesPerPixel) + 3) & ~std::uint64_t{3};
    return rowBytes * std::uint64_t(height) <= kMaxAllocationBytes;
}

// Metafiles are drawings: one that declares a larger picture than this is played smaller, in
// proportion. Qt's painting time grows with the rows a shape spans, so a metafile of a few hundred
// bytes declaring a picture a million rows tall would otherwise take a minute, and show nothing more.
constexpr std::uint64_t kMaxMetafilePixels = std::uint64_t{1} << 22;
constexpr std::int64_t kMaxMetafileSide = 4096;

// Shrinks a metafile's size in proportion until it has at most kMaxMetafilePixels and neither side
// is longer than kMaxMetafileSide (each side stays at least one pixel).
inline void fitMetafileSize(std::int64_t& width, std::int64_t& height) {
    if (width <= 0 || height <= 0)
        return;
    const double w = double(width), h = double(height);
    const double factor = std::min({1.0, std::sqrt(double(kMaxMetafilePixels) / (w * h)),
                                    double(kMaxMetafileSide) / w, double(kMaxMetafileSide) / h});
    if (factor >= 1.0)
        return;
    width = std::clamp<std::int64_t>(std::int64_t(w * factor), 1, kMaxMetafileSide);
    height = std::clamp<std::int64_t>(std::int64_t(h * factor), 1, kMaxMetafileSide);
}

// The bytes of a 24-bit picture (rows padded to 4 bytes).
constexpr std::uint64_t rgbPictureBytes(std::int64_t width, std::int64_t height) {
    return ((std::uint64_t(width) * 3 + 3) & ~std::uint64_t{3}) * std::uint64_t(height);
}

} // namespace kelmora
