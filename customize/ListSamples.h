#pragma once
// The small pictures the custom lists and the Customize pages show beside an entry's name: a colour
// swatch, a line of a weight, a line in a pattern, and an object with its shadow under the light.

#include "core/Geometry.h"
#include "render/Colour.h"
#include "render/LineStyles.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

namespace kelmora {

QPixmap colourSwatch(Colour colour, QSize size);
// A horizontal line `pixels` wide (at least one, and no wider than the picture).
QPixmap weightSample(int pixels, Colour colour, QSize size);
// A one-pixel line walked with `dashes`, as the line renderer places them.
QPixmap patternSample(const DashList& dashes, Colour colour, QSize size);
// The dash list of a user's pattern from its pixel lengths: `count` leading lengths, or the first two
// when fewer lead (so that "4, 2, 0, 3" still shows its dash and space).
DashList customDashList(const std::array<std::int32_t, 12>& lengthsPx, std::int32_t count);
// A round object with the shadow that the shadow renderer casts for these values under `lightDirection`.
QImage shadowSample(QSize size, int elevation, int fade, int lightness, int lightDirection,
                    const ScreenResolution& screen);

} // namespace kelmora
