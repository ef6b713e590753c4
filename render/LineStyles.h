#pragma once
// Line patterns and the geometry of patterned lines: the dash list of a line, the walk that places
// the dashes along it, and the four-corner band that a wide dash is drawn as. Everything here is
// pure geometry, so it is tested without a canvas; LinePainter.cpp draws with it.

#include "core/Geometry.h"
#include "core/ItemList.h"
#include "core/ItemRecord.h"
#include "render/Canvas.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelmora {

// Built-in line patterns, as stored in a line's `linePattern`. Negative values name a pattern
// definition record of the document.
enum LinePatternCode : std::int32_t {
    patternSolid = 0,
    patternDot = 1,
    patternDash = 2,
    patternCenter = 3,
    patternPhantom = 4,
};

constexpr int kMaxDashes = 12;
// Pens and bands are never wider than this many pixels: a wider one already covers any canvas, and
// the limit keeps damaged widths from reaching the rasteriser.
constexpr int kMaxPenPixels = 65536;
constexpr int kSolidDashLength = 2147483647;

// Alternating dash and space lengths in canvas pixels along the line; slots past `count` are 0.
struct DashList {
    int count = 1;
    std::array<int, kMaxDashes> lengths{kSolidDashLength};
    friend bool operator==(const DashList&, const DashList&) = default;
};

// The dash list of a built-in pattern for a line `w` canvas pixels wide; other codes give "Solid".
DashList builtInDashList(std::int32_t pattern, int w);

// The dash list of `line` at `scale` (the zoom, or an output scale). A custom pattern is looked up
// among `document`'s pattern definitions; a pattern that names none draws solid.
DashList buildDashList(const ItemList* document, const itemRec_t& line, double scale,
                       const ScreenResolution& screen);

struct DashSegment {
    QPoint from;
    QPoint to;
    friend bool operator==(const DashSegment&, const DashSegment&) = default;
};

// The dashes of the line p1-p2 heading at `angle` (radians, y up). Every dash end is placed from p1
// with the running length, so no rounding error builds up; the last dash ends on p2. When `visible`
// is given, dashes outside it are left out and the ones crossing its edge are cut short just outside
// it, so a line far longer than the canvas costs no more than the part that shows.
std::vector<DashSegment> walkDashes(QPoint p1, QPoint p2, double angle, const DashList& dashes,
                                    const std::optional<QRect>& visible = std::nullopt);

using Quad = std::array<QPoint, 4>;

// The four corners of a dash a-b drawn as a band `width` pixels wide at `angle`. An even band lies
// half above and half below its centre line; an odd one has the extra pixel on the far side.
Quad bandQuad(QPoint a, QPoint b, int width, double angle);

// The inner outline of a band: for each edge of `band`, the quadrilateral between the edge and the
// same edge moved `outline` pixels inwards.
std::array<Quad, 4> bandOutlineQuads(const Quad& band, double angle, int outline);

// How the bands of a wide line are painted: the pen is always the line colour.
struct BandStyle {
    std::optional<Colour> interior; // none: hollow
    bool outlined = false;          // whether the inner outline quads are drawn
};
// `widthPx` and `outlinePx` are the band and outline widths at the current scale; the millimetre
// widths decide, at scale 1, whether the outline would swallow the band ("plain band").
BandStyle bandStyle(Colour lineColour, std::int32_t fillColour, int widthPx, int outlinePx, double widthMm,
                    double outlineMm, const ScreenResolution& screen);

} // namespace kelmora
