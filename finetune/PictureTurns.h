#pragma once
// Mirror, flip and quarter turns of a picture item: the picture is turned in its clip, not the clip on
// the page. The mirror and flip signs and the quarter turn say how the source picture is oriented; the
// source corners of the clip follow the picture so that the same part of it stays cut out.

#include "core/Geometry.h"
#include "core/ItemRecord.h"
#include "shell/EditContext.h"

namespace kelmora {

// Acts on an ikClip with a finite positive insert scale (a damaged file may hold 0, a negative or a
// non-finite scale, which would reach a division); false when the picture was left as it was.
bool turnPicture(itemRec_t& clip, SelectionTransform transform, const ScreenResolution& screen);

} // namespace kelmora
