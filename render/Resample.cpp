#include "render/Resample.h"

#include "core/Geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define KELMORA_RESAMPLE_AVX2 1
#endif

namespace kelmora {
namespace {

// ---------------------------------------------------------------------------------------------------
// Kernels. Evaluated in single precision, so the integer weights come out the same on every machine.

float sinc(float x) {
    if (x == 0.0f)
        return 1.0f;
    const float px = std::numbers::pi_v<float> * x;
    return std::sin(px) / px;
}

float kernel(ResampleFilter filter, float x) {
    const float a = std::fabs(x);
    switch (filter) {
    case ResampleFilter::Box:
        return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f;
    case ResampleFilter::Triangle:
        return a < 1.0f ? 1.0f - a : 0.0f;
    case ResampleFilter::Hermite:
        return a < 1.0f ? (2.0f * a - 3.0f) * a * a + 1.0f : 0.0f;
    case ResampleFilter::Bell:
        if (a < 0.5f)
            return 0.75f - a * a;
        if (a < 1.5f) {
            const float t = a - 1.5f;
            return t * t / 2.0f;
        }
        return 0.0f;
    case ResampleFilter::BSpline:
        if (a < 1.0f)
            return a * a * a / 2.0f - a * a + 2.0f / 3.0f;
        if (a < 2.0f) {
            const float t = 2.0f - a;
            return t * t * t / 6.0f;
        }
        return 0.0f;
    case ResampleFilter::Lanczos3:
        return a < 3.0f ? sinc(x) * sinc(x / 3.0f) : 0.0f;
    case ResampleFilter::Mitchell:
        if (a < 1.0f)
            return (7.0f * a * a * a - 12.0f * a * a + 16.0f / 3.0f) / 6.0f;
        if (a < 2.0f)
            return (-(7.0f / 3.0f) * a * a * a + 12.0f * a * a - 20.0f * a + 32.0f / 3.0f) / 6.0f;
        return 0.0f;
    }
    return 0.0f;
}

double support(ResampleFilter filter) {
    switch (filter) {
    case ResampleFilter::Box:
        return 0.5;
    case ResampleFilter::Triangle:
    case ResampleFilter::Hermite:
        return 1.0;
    case ResampleFilter::Bell:
        return 1.5;
    case ResampleFilter::BSpline:
    case ResampleFilter::Mitchell:
        return 2.0;
    case ResampleFilter::Lanczos3:
        return 3.0;
    }
    return 1.0;
}

// Source indices outside the picture are mirrored at its edges. With a tiny source and a wide kernel
// the mirrored index can still fall outside; it is then held at the nearest edge rather than read
// out of bounds.
int mirrored(long j, int n) {
    if (j < 0)
        j = -j;
    else if (j >= n)
        j = 2L * n - 1 - j;
    return int(std::clamp<long>(j, 0, n - 1));
}

// ---------------------------------------------------------------------------------------------------
// Weight tables: for every target position the source positions that contribute, with integer
// weights (x256), and the divisor of the weighted sum.

struct Contribution {
    int first = 0; // into WeightTable::index / weight
    int count = 0;
    int divisor = 256;
    // The unmirrored source range of the non-zero weights; when it lies inside the source the taps
    // are the contiguous run lowest..highest (zero weights in between included).
    long lowest = 0;
    long highest = -1;
};

struct WeightTable {
    std::vector<int> index;
    std::vector<int> weight;
    std::vector<Contribution> positions;
};

// Scale factors come from (size - 1) so that the first and the last pixel of the target sit exactly on
// the first and the last pixel of the source. Only the target positions from..from+count-1 are listed
// (all of them when count is negative).
// Source indices are stored less `sourceOrigin`, for a source held only from there on.
// With `step` > 0 target position i reads source position first + i * step instead, the filter widened
// by step when it is above 1 (a source decoded at a fraction of the size the positions were worked
// out for).
void buildTable(int sourceSize, int targetSize, ResampleFilter filter, WeightTable& table, int from = 0,
                int count = -1, int sourceOrigin = 0, double first = 0.0, double step = 0.0) {
    if (count < 0)
        count = targetSize - from;
    const double scale = step > 0.0          ? 1.0 / step
                         : sourceSize == 1 ? double(targetSize) / sourceSize
                                           : double(targetSize - 1) / double(sourceSize - 1);
    const double r = support(filter);
    const bool shrinking = scale < 1.0;
    const double reach = shrinking ? r / scale : r;
    table.index.clear();
    table.weight.clear();
    table.positions.assign(std::size_t(count), {});
    for (int i = from; i < from + count; ++i) {
        const double c = step > 0.0 ? first + i * step : i / scale;
        const long lo = long(std::floor(c - reach));
        const long hi = long(std::ceil(c + reach));
        Contribution& p = table.positions[std::size_t(i - from)];
        p.first = int(table.index.size());
        int sum = 0;
        for (long j = lo; j <= hi; ++j) {
            const double d = c - double(j);
            const int w = shrinking ? roundHalfEven(double(kernel(filter, float(d * scale))) * scale * 256.0)
                                    : roundHalfEven(double(kernel(filter, float(d))) * 256.0);
            if (w == 0)
                continue;
            if (p.count == 0)
                p.lowest = j - sourceOrigin;
            p.highest = j - sourceOrigin;
            table.index.push_back(mirrored(j, sourceSize) - sourceOrigin);
            table.weight.push_back(w);
            sum += w;
            ++p.count;
        }
        p.divisor = sum != 0 ? sum : 256;
    }
}

// The first source index any position of the table reads, and how many follow up to the last one.
std::pair<int, int> rowsUsed(const WeightTable& table) {
    int lowest = INT_MAX, highest = -1;
    for (const Contribution& p : table.positions)
        for (int k = p.first; k < p.first + p.count; ++k) {
            lowest = std::min(lowest, table.index[std::size_t(k)]);
            highest = std::max(highest, table.index[std::size_t(k)]);
        }
    if (highest < 0)
        return {0, 1};
    return {lowest, highest - lowest + 1};
}

void shiftIndices(WeightTable& table, int by) {
    for (int& i : table.index)
        i += by;
}

std::uint8_t clampByte(long v) {
    return std::uint8_t(std::clamp<long>(v, 0, 255));
}

// The arithmetic of one output value: the weighted sum divided by the divisor, truncating toward zero.
std::uint8_t weighted(long sum, int divisor) {
    return clampByte(sum / divisor);
}

// ---------------------------------------------------------------------------------------------------
// Plain passes: one pixel, one channel at a time.

void horizontalRowPlain(const std::uint8_t* src, std::uint8_t* dst, const WeightTable& t, int from, int to,
                        int channels) {
    if (channels == 1) {
        for (int i = from; i < to; ++i) {
            const Contribution& p = t.positions[std::size_t(i)];
            long sum = 0;
            for (int k = p.first; k < p.first + p.count; ++k)
                sum += long(t.weight[std::size_t(k)]) * src[t.index[std::size_t(k)]];
            dst[i] = weighted(sum, p.divisor);
        }
        return;
    }
    for (int i = from; i < to; ++i) {
        const Contribution& p = t.positions[std::size_t(i)];
        long b = 0, g = 0, r = 0;
        for (int k = p.first; k < p.first + p.count; ++k) {
            const std::uint8_t* px = src + 3 * t.index[std::size_t(k)];
            const long w = t.weight[std::size_t(k)];
            b += w * px[0];
            g += w * px[1];
            r += w * px[2];
        }
        dst[3 * i] = weighted(b, p.divisor);
        dst[3 * i + 1] = weighted(g, p.divisor);
        dst[3 * i + 2] = weighted(r, p.divisor);
    }
}

void verticalRowPlain(const std::uint8_t* temp, std::size_t tempStride, const Contribution& p,
                      const WeightTable& t, std::uint8_t* dst, int from, int to) {
    for (int x = from; x < to; ++x) {
        long sum = 0;
        for (int k = p.first; k < p.first + p.count; ++k)
            sum +=
                long(t.weight[std::size_t(k)]) * temp[std::size_t(t.index[std::size_t(k)]) * tempStride + x];
        dst[x] = weighted(sum, p.divisor);
    }
}

// Bytes per pixel of the formats Resample works on: 3 for colour pictures, 1 for shadow masks. 0 for any
// other format, and when source and target differ.
int channelsOf(const QImage& source, const QImage& target) {
    if (source.format() != target.format())
        return 0;
    if (source.format() == QImage::Format_RGB888)
        return 3;
    return source.format() == QImage::Format_Grayscale8 ? 1 : 0;
}

bool usable(const QImage& source, const QImage& target) {
    return channelsOf(source, target) != 0 && source.width() > 1 && source.height() > 1 &&
           target.width() > 1 && target.height() > 1;
}

// The intermediate bitmap (target width x source height) lives on with the thread, so that repeated
// scalings neither allocate nor touch fresh pages again.
std::vector<std::uint8_t>& temporaryBitmap(std::size_t bytes) {
    thread_local std::vector<std::uint8_t> temp;
    if (temp.size() < bytes)
        temp.resize(bytes);
    return temp;
}

struct Tables {
    WeightTable horizontal;
    WeightTable vertical;
};

Tables& reusableTables() {
    thread_local Tables tables;
    return tables;
}

#if defined(KELMORA_RESAMPLE_AVX2)

// ---------------------------------------------------------------------------------------------------
// AVX2 passes. They do the same integer arithmetic as the plain ones: 16-bit weights times bytes summed
// in 32 bits, then a division that truncates. The division runs in single precision, which is exact
// here: both operands are integers below 2^24, so the rounded quotient never crosses an integer.

// Per target column of the horizontal pass: where its run of taps starts and its weights in groups, as
// the vector loop reads them.
struct HorizontalPlan {
    std::vector<std::uint8_t> fast; // 1: the column takes the vector path
    std::vector<int> start;         // first source pixel of the run
    std::vector<int> groups;
    std::vector<int> weightOffset; // into weights, in units of 16 int16
    std::vector<float> divisor;
    std::vector<std::int16_t, std::allocator<std::int16_t>> weights;
};

// The largest sum of |weight| x 255 the single-precision division handles exactly.
bool exactInFloat(const WeightTable& t, const Contribution& p) {
    long total = 0;
    for (int k = p.first; k < p.first + p.count; ++k)
        total += std::abs(t.weight[std::size_t(k)]);
    return total * 255 < (1L << 24) && std::abs(p.divisor) < (1 << 24);
}

// For three bytes a pixel the taps go in groups of four pixels, laid out for one shuffle and one
// multiply-add per group; for one byte a pixel in groups of sixteen, one widening load and one
// multiply-add per group.
void buildHorizontalPlan(const WeightTable& t, int sourceWidth, int channels, HorizontalPlan& plan) {
    const int pixelsPerGroup = channels == 3 ? 4 : 16;
    const std::size_t n = t.positions.size();
    plan.fast.assign(n, 0);
    plan.start.assign(n, 0);
    plan.groups.assign(n, 0);
    plan.weightOffset.assign(n, 0);
    plan.divisor.assign(n, 256.0f);
    plan.weights.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Contribution& p = t.positions[i];
        plan.divisor[i] = float(p.divisor);
        if (p.count == 0 || p.lowest < 0 || p.highest >= sourceWidth || !exactInFloat(t, p))
            continue;
        const int run = int(p.highest - p.lowest + 1);
        const int groups = (run + pixelsPerGroup - 1) / pixelsPerGroup;
        // Each group loads 16 bytes from its first pixel; the last load must stay inside the row.
        if (channels * (p.lowest + long(pixelsPerGroup) * (groups - 1)) + 16 > long(channels) * sourceWidth)
            continue;
        std::vector<std::int16_t> dense(std::size_t(groups) * std::size_t(pixelsPerGroup), 0);
        for (int k = p.first; k < p.first + p.count; ++k)
            dense[std::size_t(t.index[std::size_t(k)] - p.lowest)] = std::int16_t(t.weight[std::size_t(k)]);
        plan.fast[i] = 1;
        plan.start[i] = int(p.lowest);
        plan.groups[i] = groups;
        plan.weightOffset[i] = int(plan.weights.size() / 16);
        if (channels != 3) {
            plan.weights.insert(plan.weights.end(), dense.begin(), dense.end());
            continue;
        }
        for (int g = 0; g < groups; ++g) {
            const auto w = [&](int k) { return dense[std::size_t(4 * g + k)]; };
            const std::int16_t lane[16] = {w(0), w(1), w(0), w(1), w(0), w(1), 0, 0,
                                           w(2), w(3), w(2), w(3), w(2), w(3), 0, 0};
            plan.weights.insert(plan.weights.end(), lane, lane + 16);
        }
    }
}

// Channels 3: pixels 0 and 1 of the 16 loaded bytes go into the low lane, pixels 2 and 3 into the high
// lane, each channel of the two pixels side by side as 16-bit values: b0 b1 g0 g1 r0 r1 0 0.
// Channels 1: the 16 loaded pixels widened to 16 bits.
template <int Channels>
__attribute__((target("avx2"))) void horizontalPassAvx2(const QImage& source, int firstRow, int rowCount,
                                                        std::uint8_t* temp, std::size_t tempStride,
                                                        const WeightTable& t, const HorizontalPlan& plan) {
    const __m256i shuffle = _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1, //
                                             6, -1, 9, -1, 7, -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1);
    const int width = int(t.positions.size());
    const std::int16_t* weights = plan.weights.data();
    for (int y = 0; y < rowCount; ++y) {
        const std::uint8_t* src = source.constScanLine(firstRow + y);
        std::uint8_t* dst = temp + std::size_t(y) * tempStride;
        for (int i = 0; i < width; ++i) {
            if (!plan.fast[std::size_t(i)]) {
                horizontalRowPlain(src, dst, t, i, i + 1, Channels);
                continue;
            }
            const std::uint8_t* run = src + Channels * plan.start[std::size_t(i)];
            const __m256i* w = reinterpret_cast<const __m256i*>(
                weights + 16 * std::size_t(plan.weightOffset[std::size_t(i)]));
            __m256i acc = _mm256_setzero_si256();
            const int groups = plan.groups[std::size_t(i)];
            for (int g = 0; g < groups; ++g) {
                if constexpr (Channels == 3) {
                    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + 12 * g));
                    const __m256i pixels = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(raw), shuffle);
                    acc = _mm256_add_epi32(acc, _mm256_madd_epi16(pixels, _mm256_loadu_si256(w + g)));
                } else {
                    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + 16 * g));
                    acc = _mm256_add_epi32(
                        acc, _mm256_madd_epi16(_mm256_cvtepu8_epi16(raw), _mm256_loadu_si256(w + g)));
                }
            }
            __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
            if constexpr (Channels == 3) {
                const __m128 q = _mm_div_ps(_mm_cvtepi32_ps(sum), _mm_set1_ps(plan.divisor[std::size_t(i)]));
                const __m128i q32 = _mm_cvttps_epi32(q);
                const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q32, q32), q32);
                const std::uint32_t px = std::uint32_t(_mm_cvtsi128_si32(bytes));
                std::memcpy(dst + 3 * i, &px, 3);
            } else {
                sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4E));
                sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1));
                const float q = float(_mm_cvtsi128_si32(sum)) / plan.divisor[std::size_t(i)];
                dst[i] = clampByte(long(q)); // truncates toward zero, as the plain pass
            }
        }
    }
}

// Sixteen bytes of one target row: the sum over every pair of source rows, divided and clamped.
__attribute__((target("avx2"))) inline void verticalChunkAvx2(const std::uint8_t* const* rowsA,
                                                              const std::uint8_t* const* rowsB,
                                                              const std::uint32_t* pairWeights,
                                                              std::size_t pairs, float divisorValue, int x,
                                                              std::uint8_t* dst) {
    __m256i lo = _mm256_setzero_si256();
    __m256i hi = _mm256_setzero_si256();
    for (std::size_t k = 0; k < pairs; ++k) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowsA[k] + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowsB[k] + x));
        const __m256i w = _mm256_set1_epi32(int(pairWeights[k]));
        lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_cvtepu8_epi16(_mm_unpacklo_epi8(a, b)), w));
        hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_cvtepu8_epi16(_mm_unpackhi_epi8(a, b)), w));
    }
    const __m256 divisor = _mm256_set1_ps(divisorValue);
    const __m256i qlo = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(lo), divisor));
    const __m256i qhi = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(hi), divisor));
    // packs works within 128-bit lanes: restore the order 0-3, 4-7, 8-11, 12-15.
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(qlo, qhi), 0xD8);
    const __m128i out = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
}

__attribute__((target("avx2"))) void verticalPassAvx2(const std::uint8_t* temp, std::size_t tempStride,
                                                      const WeightTable& t, QImage& target, int channels) {
    const int bytes = target.width() * channels;
    std::vector<std::uint32_t> pairWeights;
    std::vector<const std::uint8_t*> rowsA, rowsB;
    for (int y = 0; y < target.height(); ++y) {
        const Contribution& p = t.positions[std::size_t(y)];
        std::uint8_t* dst = target.scanLine(y);
        if (bytes < 16 || !exactInFloat(t, p)) {
            verticalRowPlain(temp, tempStride, p, t, dst, 0, bytes);
            continue;
        }
        // Taps in pairs: two source rows interleaved byte by byte meet one (wa, wb) multiply-add.
        pairWeights.clear();
        rowsA.clear();
        rowsB.clear();
        for (int k = 0; k < p.count; k += 2) {
            const std::size_t a = std::size_t(p.first + k);
            const bool single = k + 1 >= p.count;
            const std::size_t b = single ? a : a + 1;
            const std::uint16_t wa = std::uint16_t(std::int16_t(t.weight[a]));
            const std::uint16_t wb = single ? 0 : std::uint16_t(std::int16_t(t.weight[b]));
            pairWeights.push_back(std::uint32_t(wa) | (std::uint32_t(wb) << 16));
            rowsA.push_back(temp + std::size_t(t.index[a]) * tempStride);
            rowsB.push_back(temp + std::size_t(t.index[b]) * tempStride);
        }
        const float divisor = float(p.divisor);
        int x = 0;
        for (; x + 16 <= bytes; x += 16)
            verticalChunkAvx2(rowsA.data(), rowsB.data(), pairWeights.data(), pairWeights.size(), divisor, x,
                              dst);
        if (x < bytes) // overlaps the previous chunk with the same values
            verticalChunkAvx2(rowsA.data(), rowsB.data(), pairWeights.data(), pairWeights.size(), divisor,
                              bytes - 16, dst);
    }
}

bool haveAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

#endif

} // namespace

void ResampleReference(const QImage& source, QImage& target, ResampleFilter filter) {
    if (!usable(source, target))
        return;
    WeightTable horizontal, vertical;
    buildTable(source.width(), target.width(), filter, horizontal);
    buildTable(source.height(), target.height(), filter, vertical);
    const int channels = channelsOf(source, target);
    const std::size_t stride = std::size_t(target.width()) * std::size_t(channels);
    std::vector<std::uint8_t> temp(stride * std::size_t(source.height()));
    for (int y = 0; y < source.height(); ++y)
        horizontalRowPlain(source.constScanLine(y), temp.data() + std::size_t(y) * stride, horizontal, 0,
                           target.width(), channels);
    for (int y = 0; y < target.height(); ++y)
        verticalRowPlain(temp.data(), stride, vertical.positions[std::size_t(y)], vertical,
                         target.scanLine(y), 0, int(stride));
}

void Resample(const QImage& source, QImage& target, ResampleFilter filter) {
    ResampleRegion(source, target, target.size(), QPoint(0, 0), filter);
}

void ResampleRegion(const QImage& source, QImage& target, QSize fullSize, QPoint regionOrigin,
                    ResampleFilter filter) {
    ResampleWindow(source, source.size(), QPoint(0, 0), target, fullSize, regionOrigin, filter);
}

QRect resampleSourceWindow(QSize sourceSize, QSize targetSize, QRect region, ResampleFilter filter) {
    if (sourceSize.width() <= 1 || sourceSize.height() <= 1 || targetSize.width() <= 1 ||
        targetSize.height() <= 1 || region.isEmpty())
        return {};
    WeightTable horizontal, vertical;
    buildTable(sourceSize.width(), targetSize.width(), filter, horizontal, region.left(), region.width());
    buildTable(sourceSize.height(), targetSize.height(), filter, vertical, region.top(), region.height());
    const auto [left, width] = rowsUsed(horizontal);
    const auto [top, height] = rowsUsed(vertical);
    return QRect(left, top, width, height);
}

namespace {

bool indicesInside(const WeightTable& table, int size) {
    return std::all_of(table.index.begin(), table.index.end(), [size](int i) { return i >= 0 && i < size; });
}

} // namespace

namespace {

// The two passes over tables already built.
void resampleWithTables(const QImage& source, QImage& target, int channels, Tables& tables) {
    // The source must hold every pixel the region's taps reach.
    if (!indicesInside(tables.horizontal, source.width()) || !indicesInside(tables.vertical, source.height()))
        return;
    // Only the source rows the region's taps reach go through the horizontal pass.
    const auto [firstRow, rowCount] = rowsUsed(tables.vertical);
    shiftIndices(tables.vertical, -firstRow);
#if defined(KELMORA_RESAMPLE_AVX2)
    if (haveAvx2()) {
        thread_local HorizontalPlan plan;
        // Rows padded to 32 bytes keep the vector loads of the vertical pass on fewer cache lines.
        const std::size_t stride =
            (std::size_t(target.width()) * std::size_t(channels) + 31) & ~std::size_t(31);
        std::vector<std::uint8_t>& temp = temporaryBitmap(stride * std::size_t(rowCount));
        buildHorizontalPlan(tables.horizontal, source.width(), channels, plan);
        if (channels == 3)
            horizontalPassAvx2<3>(source, firstRow, rowCount, temp.data(), stride, tables.horizontal, plan);
        else
            horizontalPassAvx2<1>(source, firstRow, rowCount, temp.data(), stride, tables.horizontal, plan);
        verticalPassAvx2(temp.data(), stride, tables.vertical, target, channels);
        return;
    }
#endif
    const std::size_t stride = std::size_t(target.width()) * std::size_t(channels);
    std::vector<std::uint8_t>& temp = temporaryBitmap(stride * std::size_t(rowCount));
    for (int y = 0; y < rowCount; ++y)
        horizontalRowPlain(source.constScanLine(firstRow + y), temp.data() + std::size_t(y) * stride,
                           tables.horizontal, 0, target.width(), channels);
    for (int y = 0; y < target.height(); ++y)
        verticalRowPlain(temp.data(), stride, tables.vertical.positions[std::size_t(y)], tables.vertical,
                         target.scanLine(y), 0, int(stride));
}

} // namespace

void ResampleWindow(const QImage& source, QSize sourceFull, QPoint sourceOrigin, QImage& target, QSize fullSize,
                    QPoint regionOrigin, ResampleFilter filter) {
    const int channels = channelsOf(source, target);
    if (channels == 0 || sourceFull.width() <= 1 || sourceFull.height() <= 1 || fullSize.width() <= 1 ||
        fullSize.height() <= 1 || target.isNull() || source.isNull() ||
        !QRect(QPoint(0, 0), fullSize).contains(QRect(regionOrigin, target.size())))
        return;
    Tables& tables = reusableTables();
    buildTable(sourceFull.width(), fullSize.width(), filter, tables.horizontal, regionOrigin.x(), target.width(),
               sourceOrigin.x());
    buildTable(sourceFull.height(), fullSize.height(), filter, tables.vertical, regionOrigin.y(),
               target.height(), sourceOrigin.y());
    resampleWithTables(source, target, channels, tables);
}

void ResampleMapped(const QImage& source, QImage& target, QPointF first, QSizeF step, ResampleFilter filter) {
    const int channels = channelsOf(source, target);
    if (channels == 0 || source.width() <= 1 || source.height() <= 1 || target.width() <= 1 ||
        target.height() <= 1 || !(step.width() > 0.0) || !(step.height() > 0.0) || !std::isfinite(first.x()) ||
        !std::isfinite(first.y()) || !std::isfinite(step.width()) || !std::isfinite(step.height()))
        return;
    Tables& tables = reusableTables();
    buildTable(source.width(), target.width(), filter, tables.horizontal, 0, target.width(), 0, first.x(),
               step.width());
    buildTable(source.height(), target.height(), filter, tables.vertical, 0, target.height(), 0, first.y(),
               step.height());
    resampleWithTables(source, target, channels, tables);
}

} // namespace kelmora
