#pragma once
// How near a click is to an item's outline, per kind, in document units; and the item a click hits.

#include "core/ItemRecord.h"

#include <optional>

namespace kelmora {

struct RenderView;

// The distance from `click` (document coordinates) to the item's outline as the click selection
// measures it, with the pen adjustments applied; none when the item cannot be hit there (every foot
// off its segments, no defining points, a group record).
std::optional<double> hitDistance(const itemRec_t& item, Point click, const RenderView& view);

// The live item nearest to `click` within `tolerance`, the one on top among equally near ones; null
// when none is that near. Items below `lowestStack` are left out.
itemRec_t* itemAt(const ItemList& document, Point click, double tolerance, const RenderView& view,
                  std::int32_t lowestStack = 0);

// Whether the item paints an area over `at`: a picture within its frame (a round clip within its
// circle) or a filled shape. Lines, texts and unfilled shapes are outlines and cover nothing.
bool coversPoint(const itemRec_t& item, Point at, const RenderView& view);

// The item a click at `click` picks: the topmost live item that covers the point, unless an outline
// at or above it is within `tolerance` (the nearest of those then, as `itemAt`). What lies hidden
// beneath a picture or a filled shape is not picked through it. Null when nothing is there.
itemRec_t* visibleItemAt(const ItemList& document, Point click, double tolerance, const RenderView& view);

// Whether a segment crosses or touches another (both in document coordinates).
bool segmentsIntersect(PointF a1, PointF a2, PointF b1, PointF b2);

} // namespace kelmora
