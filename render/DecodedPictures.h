#pragma once
// Decoded pictures by source, kept under a byte budget and shared by every clip that shows them. A
// collage cuts many clips from one photo; decoding that photo once per clip made a page of 300 clips
// of one large picture take minutes to export, print or show. The screen, export, print and the
// vector PDF all take their pictures from here.

#include "core/ItemRecord.h"

#include <QImage>

#include <cstdint>

namespace kelmora {

// The pixels the kept pictures may take, together.
constexpr std::int64_t kDecodedPicturesBudget = std::int64_t(256) << 20;

// The stored picture `source` decoded and given the base orientation (quarter turn, mirror, flip) of
// `clip`, as orientedPicture does; a picture already decoded for that orientation is not decoded again.
// Null when it cannot be drawn. The image shares the kept pixels: writing to it makes a copy.
QImage sharedOrientedPicture(const itemRec_t& source, const ItemBody& clip);

struct DecodedPicturesState {
    std::int64_t decodes = 0;   // pictures decoded since the program started
    std::int64_t bytesHeld = 0; // pixels kept now
    std::int64_t pictures = 0;  // pictures kept now
};
DecodedPicturesState decodedPicturesState();

// Lets go of every kept picture (a test's fresh start; a low-memory moment).
void releaseDecodedPictures();

} // namespace kelmora
