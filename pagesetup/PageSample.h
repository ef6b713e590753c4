#pragma once
// The sample drawing beside the dimensions panel: the page of the setup being edited on a white tile,
// scaled to fit the area (pictures in pixels at actual size), with the margins of an illustration, the
// cards of a card sheet or the panels of a brochure. The geometry is worked out once per change, from
// the texts as typed; painting then draws only what lies in the part of the tile being painted, so a
// huge picture or a sheet of a billion cards costs no more than what the screen shows.

#include "pagesetup/PageSetupTypes.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>

class QPainter;

namespace kelmora {

// Pictures in pixels are drawn at actual size up to this many pixels a side; larger ones are drawn
// scaled to fit, like paper in millimetres and inches.
constexpr int kSampleActualSizeLimit = 32000;

// How far the sample tile may fill the area: the rest is a border around it.
constexpr double kSampleFill = 0.9;

// Which cells of an axis to draw: every `stride`-th card from card `first` to card `last` (cards, not
// cells: a folded card is two cells). Empty when first > last.
struct CardRange {
    std::int64_t first = 0;
    std::int64_t last = -1;
    std::int64_t stride = 1;
};

// One axis of a sheet of cells: cell i of `count` starts at origin + i × (cell + gap); with a fold two
// cells form one card and the gap comes after every second cell only. Values are tile pixels.
struct SampleAxis {
    double origin = 0.0;
    double cell = 0.0;
    double gap = 0.0;
    bool fold = false;
    std::int64_t count = 1;

    // Cells per card: 2 with a fold, else 1.
    int cellsPerCard() const { return fold ? 2 : 1; }
    std::int64_t cards() const { return fold ? (count + 1) / 2 : count; }
    double start(std::int64_t cellIndex) const;
    // The cards that reach into [from, to]. Cards closer together than a pixel are thinned out to
    // about `limit` (they would cover the same pixels anyway), and cards at one and the same place
    // are drawn once.
    CardRange reaching(double from, double to, std::int64_t limit) const;
};

struct PageSample {
    bool visible = false;
    DesignType type = 0;
    QSize tile;               // the white tile, in pixels
    bool actualSize = false;  // a picture in pixels, drawn one to one
    // Illustrations and brochures: the margins in tile pixels, left, top, right, bottom; each only
    // when its text reads.
    std::array<std::optional<double>, 4> margins;
    // Card sheets: the cells; brochures: the panels (no gaps, no folds).
    SampleAxis columns;
    SampleAxis rows;
};

// The sample of `setup` in its unit in use, for design type `type`, fitted into `area`. Hidden when the
// page size does not read, is not positive, or is less than one unit either way.
PageSample pageSample(const pageset_t& setup, DesignType type, QSize area);

// Paints the tile (its top left at 0, 0) as far as it lies in `exposed`.
void paintPageSample(QPainter& painter, const PageSample& sample, const QRect& exposed);

// The whole tile as a picture (empty when hidden).
QImage renderPageSample(const PageSample& sample);

} // namespace kelmora
