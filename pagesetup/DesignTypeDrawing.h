#pragma once
// The small symbolic drawing of a design type that the design type menu shows beside a hovered row: a
// sheet with its cards, folds, CD circles, case panels, brochure folds, or an e-mail picture.

#include "pagesetup/PageSetupTypes.h"

#include <QImage>
#include <QSize>

namespace kelmora {

constexpr QSize kDesignTypeDrawingSize{180, 260};

// The drawing of `type` on a white 180 x 260 tile; a type outside 1..11 gives the white tile.
QImage designTypeDrawing(DesignType type);

} // namespace kelmora
