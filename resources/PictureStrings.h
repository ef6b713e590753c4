#pragma once
// The numbers of the string table's texts for the picture file types beyond the first ones, the
// insert-picture frame's side panel (block 3900-3999). They live beside the table's own
// list so that adding one rebuilds only the table, not every file that shows a text.

#include "resources/StringTable.h"

namespace kelmora::picturestr {

constexpr Str DocFilterAllPictures{3900};
constexpr Str DocFilterPng{3901};
constexpr Str DocFilterTiff{3902};
constexpr Str DocFilterWebp{3903};
constexpr Str FrameTabClips{3904};
constexpr Str FrameTabEffects{3905};
constexpr Str FrameEffectFrame{3906};
constexpr Str FrameEffectColour{3907};
constexpr Str FrameEffect3D{3908};
constexpr Str FrameEffectShadow{3909};
constexpr Str MenuInsertNewClip{3914};

} // namespace kelmora::picturestr
