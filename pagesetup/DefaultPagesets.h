#pragma once
// The page setups a fresh installation starts New Files with.

#include "pagesetup/PageSetupTypes.h"

namespace kelmora {

// The setup of design type `type` (1..11): Portrait in `applicationUnit`, 350 x 250 pixels, and in
// millimetres and inches the type's usual Quick select entry. "Digital Images" is set up in pixels,
// in Landscape, whatever the application's unit.
pageset_t defaultPageset(DesignType type, std::int32_t applicationUnit = unitInches);

} // namespace kelmora
