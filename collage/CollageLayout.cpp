#include "collage/CollageLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

namespace kelmora {

namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();
// Row counts tried on either side of the estimate.
constexpr int kLinesAround = 3;

// The photos' order for a seed: the same on every machine (std::shuffle's is the library's own).
std::vector<int> shuffledOrder(int count, std::uint32_t seed) {
    std::vector<int> order(std::size_t(count), 0);
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(seed);
    for (int i = count - 1; i > 0; --i)
        std::swap(order[std::size_t(i)], order[std::size_t(random() % std::uint32_t(i + 1))]);
    return order;
}

// One arrangement in rows of a width and height (columns are rows of the area turned).
struct Rows {
    std::vector<int> breaks; // the first photo of each row, and the count at the end
    std::vector<CollageRect> frames;
    double crop = 0.0;
    double score = -kInfinite;
};

// Splits the photos, in order, into `lines` rows whose heights at full width come nearest the height
// each would have in an even split.
std::vector<int> splitIntoRows(const std::vector<double>& aspects, int lines, double width, double height,
                               double spacing) {
    const int n = int(aspects.size());
    std::vector<double> sums(std::size_t(n) + 1, 0.0);
    for (int i = 0; i < n; ++i)
        sums[std::size_t(i) + 1] = sums[std::size_t(i)] + aspects[std::size_t(i)];
    const double ideal = (height - (lines - 1) * spacing) / lines;
    // No row needs more than a few times its share; the bound keeps 500 photos quick.
    const int longest = std::min(n, 3 * ((n + lines - 1) / lines) + 2);
    // The cost of a row of the photos start..to-1, for every row of at most `longest` photos, worked out
    // once for all the rows it may become: at cost[to * longest + (to - start - 1)].
    std::vector<double> cost(std::size_t(n + 1) * std::size_t(longest), kInfinite);
    for (int to = 1; to <= n; ++to)
        for (int count = 1; count <= std::min(longest, to); ++count) {
            const double room = width - (count - 1) * spacing;
            if (room <= 0.0)
                break;
            const double natural = room / (sums[std::size_t(to)] - sums[std::size_t(to - count)]);
            // Measured as a ratio, so that a row ten times too thin weighs as much as one ten times
            // too tall: a plain difference caps the cost of a thin row, and the split would then crowd
            // many photos into one sliver of a row.
            const double deviation = std::log(natural / ideal);
            cost[std::size_t(to) * std::size_t(longest) + std::size_t(count - 1)] = deviation * deviation;
        }
    std::vector<std::vector<double>> best(std::size_t(lines) + 1, std::vector<double>(std::size_t(n) + 1, kInfinite));
    std::vector<std::vector<int>> from(std::size_t(lines) + 1, std::vector<int>(std::size_t(n) + 1, -1));
    best[0][0] = 0.0;
    for (int line = 1; line <= lines; ++line) {
        for (int to = line; to <= n - (lines - line); ++to) {
            for (int start = std::max(line - 1, to - longest); start < to; ++start) {
                const double before = best[std::size_t(line) - 1][std::size_t(start)];
                if (before == kInfinite)
                    continue;
                const double total =
                    before + cost[std::size_t(to) * std::size_t(longest) + std::size_t(to - start - 1)];
                if (total < best[std::size_t(line)][std::size_t(to)]) {
                    best[std::size_t(line)][std::size_t(to)] = total;
                    from[std::size_t(line)][std::size_t(to)] = start;
                }
            }
        }
    }
    if (best[std::size_t(lines)][std::size_t(n)] == kInfinite)
        return {};
    std::vector<int> breaks(std::size_t(lines) + 1, n);
    for (int line = lines, to = n; line > 0; --line) {
        to = from[std::size_t(line)][std::size_t(to)];
        breaks[std::size_t(line) - 1] = to;
    }
    return breaks;
}

// The frames of rows split at `breaks` in an area of `width` × `height` from (0, 0): every row's
// natural height (justified to the width) times one factor that fills the height, that factor kept
// within the crop allowed; what is then left over is shared out as a margin around the whole.
Rows placeRows(const std::vector<double>& aspects, std::vector<int> breaks, double width, double height,
               double spacing) {
    Rows rows;
    const int lines = int(breaks.size()) - 1;
    std::vector<double> natural(std::size_t(lines), 0.0);
    double naturalSum = 0.0;
    for (int line = 0; line < lines; ++line) {
        double sum = 0.0;
        for (int i = breaks[std::size_t(line)]; i < breaks[std::size_t(line) + 1]; ++i)
            sum += aspects[std::size_t(i)];
        const int count = breaks[std::size_t(line) + 1] - breaks[std::size_t(line)];
        natural[std::size_t(line)] = (width - (count - 1) * spacing) / sum;
        naturalSum += natural[std::size_t(line)];
    }
    const double room = height - (lines - 1) * spacing;
    if (room <= 0.0 || !(naturalSum > 0.0))
        return rows;
    const double factor = std::clamp(room / naturalSum, 1.0 - kMostCrop, 1.0 / (1.0 - kMostCrop));
    // Rows too high even at the most crop: everything smaller, the spacing as it is.
    const double shrink = std::min(1.0, room / (naturalSum * factor));
    const double top = (room - naturalSum * factor * shrink) / 2;
    double y = top;
    for (int line = 0; line < lines; ++line) {
        const int first = breaks[std::size_t(line)], end = breaks[std::size_t(line) + 1];
        const double rowHeight = natural[std::size_t(line)] * factor * shrink;
        const double rowWidth = (width - (end - first - 1) * spacing) * shrink + (end - first - 1) * spacing;
        double x = (width - rowWidth) / 2;
        for (int i = first; i < end; ++i) {
            const double frameWidth = aspects[std::size_t(i)] * natural[std::size_t(line)] * shrink;
            rows.frames.push_back({x, y, frameWidth, rowHeight});
            x += frameWidth + spacing;
        }
        y += rowHeight + spacing;
    }
    rows.breaks = std::move(breaks);
    rows.crop = 1.0 - std::min(factor, 1.0 / factor);
    return rows;
}

CollageRect turned(const CollageRect& r) {
    return {r.y, r.x, r.height, r.width};
}

CollageRect cropFor(double aspect, const CollageRect& frame) {
    const double frameAspect = frame.width / frame.height;
    if (frameAspect > aspect) {
        const double shown = aspect / frameAspect; // of the height
        return {0.0, (1.0 - shown) / 2, 1.0, shown};
    }
    const double shown = frameAspect / aspect; // of the width
    return {(1.0 - shown) / 2, 0.0, shown, 1.0};
}

struct Candidate {
    bool byColumns = false;
    int lines = 0;
    Rows rows;
};

Candidate arrange(const std::vector<double>& aspects, const CollageRect& area, double spacing, bool byColumns,
                  int lines) {
    Candidate candidate{byColumns, lines, {}};
    std::vector<double> shapes = aspects;
    double width = area.width, height = area.height;
    if (byColumns) {
        for (double& a : shapes)
            a = 1.0 / a;
        std::swap(width, height);
    }
    std::vector<int> breaks = splitIntoRows(shapes, lines, width, height, spacing);
    if (breaks.empty())
        return candidate;
    candidate.rows = placeRows(shapes, std::move(breaks), width, height, spacing);
    if (candidate.rows.frames.empty())
        return candidate;
    if (byColumns)
        for (CollageRect& frame : candidate.rows.frames)
            frame = turned(frame);
    double covered = 0.0;
    for (const CollageRect& frame : candidate.rows.frames)
        covered += frame.width * frame.height;
    // Full cover first, then the least crop: a page a little cropped beats one with a band left white.
    const double whole = area.width * area.height;
    candidate.rows.score = covered / whole - 0.3 * candidate.rows.crop;
    return candidate;
}

} // namespace

double cropLoss(double aspect, double frameAspect) {
    if (!(aspect > 0.0) || !(frameAspect > 0.0))
        return 1.0;
    return 1.0 - std::min(aspect / frameAspect, frameAspect / aspect);
}

CollageLayout arrangeCollage(const CollageRequest& request) {
    CollageLayout layout;
    const int n = int(request.aspects.size());
    const CollageRect& area = request.area;
    const double spacing = std::max(0.0, request.spacing);
    if (n == 0 || !(area.width > 0.0) || !(area.height > 0.0) ||
        std::any_of(request.aspects.begin(), request.aspects.end(),
                    [](double a) { return !(a > 0.0) || !std::isfinite(a); }))
        return layout;
    const std::vector<int> order = shuffledOrder(n, request.seed);
    std::vector<double> aspects;
    aspects.reserve(std::size_t(n));
    for (const int photo : order)
        aspects.push_back(request.aspects[std::size_t(photo)]);

    // How many rows an even arrangement has: rows of height h hold a width of photos W / h each, so
    // the aspects' sum A fills R rows when R² = A · H / W.
    Candidate best;
    for (const bool byColumns : {false, true}) {
        const double across = byColumns ? area.height : area.width;
        const double along = byColumns ? area.width : area.height;
        double shapes = 0.0;
        for (const double a : aspects)
            shapes += byColumns ? 1.0 / a : a;
        const int estimate = int(std::lround(std::sqrt(shapes * along / across)));
        for (int lines = std::max(1, estimate - kLinesAround); lines <= std::min(n, estimate + kLinesAround); ++lines) {
            Candidate candidate = arrange(aspects, area, spacing, byColumns, lines);
            if (candidate.rows.score > best.rows.score)
                best = std::move(candidate);
        }
    }
    if (best.rows.frames.empty())
        return layout;
    if (request.densityShift != 0) {
        const int lines = std::clamp(best.lines + request.densityShift, 1, n);
        Candidate shifted = arrange(aspects, area, spacing, best.byColumns, lines);
        if (!shifted.rows.frames.empty())
            best = std::move(shifted);
    }
    layout.lines = best.lines;
    layout.byColumns = best.byColumns;
    for (int i = 0; i < n; ++i) {
        CollageRect frame = best.rows.frames[std::size_t(i)];
        frame.x += area.x;
        frame.y += area.y;
        layout.placements.push_back({order[std::size_t(i)], frame, cropFor(aspects[std::size_t(i)], frame)});
    }
    return layout;
}

void swapCollagePhotos(CollageLayout& layout, const std::vector<double>& aspects, std::size_t a, std::size_t b) {
    auto& ps = layout.placements;
    if (a >= ps.size() || b >= ps.size() || a == b)
        return;
    std::swap(ps[a].photo, ps[b].photo);
    for (CollagePlacement* p : {&ps[a], &ps[b]})
        p->crop = cropFor(aspects[std::size_t(p->photo)], p->frame);
}

CollageQuality collageQuality(const CollageRequest& request, const CollageLayout& layout) {
    CollageQuality quality;
    if (layout.empty())
        return quality;
    double covered = 0.0, crops = 0.0;
    for (const CollagePlacement& p : layout.placements) {
        covered += p.frame.width * p.frame.height;
        const double crop = cropLoss(request.aspects[std::size_t(p.photo)], p.frame.width / p.frame.height);
        crops += crop;
        quality.largestCrop = std::max(quality.largestCrop, crop);
    }
    quality.meanCrop = crops / double(layout.placements.size());
    // The spacing between the frames is the user's, not a hole: rows (or columns) and the frames within
    // each, one spacing apart.
    const double spacing = std::max(0.0, request.spacing);
    double gaps = 0.0;
    const auto& ps = layout.placements;
    for (std::size_t i = 0; i + 1 < ps.size(); ++i) {
        const CollageRect& a = ps[i].frame;
        const CollageRect& b = ps[i + 1].frame;
        const bool sameLine = layout.byColumns ? std::abs(a.x - b.x) < 1e-9 : std::abs(a.y - b.y) < 1e-9;
        if (sameLine)
            gaps += spacing * (layout.byColumns ? a.width : a.height);
    }
    const double across = layout.byColumns ? request.area.height : request.area.width;
    gaps += (layout.lines - 1) * spacing * across;
    const double whole = request.area.width * request.area.height - gaps;
    quality.coverage = whole > 0.0 ? covered / whole : 0.0;
    // Overlaps: frames sorted by their left edge, each compared with those that start before it ends.
    std::vector<CollageRect> frames;
    for (const CollagePlacement& p : ps)
        frames.push_back(p.frame);
    std::sort(frames.begin(), frames.end(), [](const CollageRect& a, const CollageRect& b) { return a.x < b.x; });
    constexpr double kTouch = 1e-6;
    for (std::size_t i = 0; i < frames.size() && !quality.overlaps; ++i)
        for (std::size_t j = i + 1; j < frames.size() && frames[j].x < frames[i].right() - kTouch; ++j)
            if (frames[j].y < frames[i].bottom() - kTouch && frames[i].y < frames[j].bottom() - kTouch)
                quality.overlaps = true;
    return quality;
}

} // namespace kelmora
