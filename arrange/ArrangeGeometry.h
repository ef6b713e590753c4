#pragma once
// The arithmetic of Align and Distribute on plain rectangles: given the boxes of the things to
// arrange, how far each one moves. No records and no widgets here, so the commands, the position
// fields and the tests share one answer.

#include "core/Geometry.h"

#include <vector>

namespace kelmora {

enum class AlignEdge { Left, Centre, Right, Top, Middle, Bottom };
// What the selection lines up with: the box around all of it, the first selected item (or group), or
// the page (the card of a card design).
enum class AlignReference { Selection, FirstSelected, Page };
// Equal gaps between neighbours, or equal distances between their centres, across or down the page.
enum class DistributeBy { GapsAcross, GapsDown, CentresAcross, CentresDown };

// The box around all of them (an empty rectangle for none).
Rect boundsOfAll(const std::vector<Rect>& boxes);

// How far each box moves so that its chosen edge (or centre) meets that of `reference`. Centres that
// fall between two pixels round half to even.
std::vector<Point> alignShifts(const std::vector<Rect>& boxes, AlignEdge edge, const Rect& reference);

// How far each box moves so that, in the order they stand along the axis, the gaps between
// neighbours (or their centre distances) are equal. The first and the last stay where they are; with
// fewer than three boxes nothing moves. Each place is worked out from the first one, so rounding
// never adds up along a long row.
std::vector<Point> distributeShifts(const std::vector<Rect>& boxes, DistributeBy how);

} // namespace kelmora
