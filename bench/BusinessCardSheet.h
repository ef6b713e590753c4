#pragma once
// The A4 sheet of ten business cards the output benchmarks render: a photo with a bevelled frame,
// texts, shapes with shadows and rounded 3-D surfaces on each card.

#include "core/ItemList.h"

namespace kelmora {

ItemList benchBusinessCardSheet();

} // namespace kelmora
