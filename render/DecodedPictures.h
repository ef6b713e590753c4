#pragma once
// Decoded pictures by source, kept under a byte budget and shared by every clip that shows them. A
// collage cuts many clips from one photo; decoding that photo once per clip made a page of 300 clips
// of one large picture take minutes to export, print or show. The screen, export, print and the
// vector PDF all take their pictures from here.
//
// A JPEG is decoded no larger than its drawing needs: libjpeg's scaled decoding gives 1/2, 1/4 or 1/8
// of its size for little more than the cost of reading the file, where a 12-megapixel photo drawn on
// a collage page at a few hundred pixels across would otherwise be decoded whole and then thrown
// away by the resampler. The clips keep their corners in the full-size picture's pixels; a
// `SharedPicture` says where those land in the smaller one.

#include "core/ItemRecord.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>

namespace kelmora {

// The pixels the kept pictures may take, together.
constexpr std::int64_t kDecodedPicturesBudget = std::int64_t(256) << 20;

// A decoded, oriented picture, perhaps at a fraction of its full size.
struct SharedPicture {
    QImage picture;     // null when the source cannot be drawn
    int factor = 1;     // full-size pixels per pixel of `picture` along each side: 1, 2, 4 or 8
    QSize fullSize;     // the size of the oriented picture at full size
    QPoint offset;      // full-size edge coordinate = factor * coordinate in `picture` + offset

    // The pixels of `picture` that cover `fullArea` (full-size pixels), chosen so that the first and
    // the last pixel of each side sit as near as they can to the centres of the first and the last
    // full-size pixel (the resampler puts the target's corner pixels on them). Not cut to the picture.
    QRect area(const QRect& fullArea) const;
};

// The reduction (0 = 1/1, 1 = 1/2, 2 = 1/4, 3 = 1/8) whose picture still has at least `target`
// pixels for a part of `fullArea` full-size pixels: the smallest decoding that loses nothing the
// drawing shows.
int reductionFor(QSize fullArea, QSize target);

// The stored picture `source` decoded at `reduction` (JPEG only; other formats at full size) and
// given the base orientation (quarter turn, mirror, flip) of `clip`, as orientedPicture does; a
// picture already decoded for that orientation and reduction is not decoded again. The image shares
// the kept pixels: writing to it makes a copy.
SharedPicture sharedPicture(const itemRec_t& source, const ItemBody& clip, int reduction);
// The same at full size; null when it cannot be drawn.
QImage sharedOrientedPicture(const itemRec_t& source, const ItemBody& clip);

// Whether output and the screen decode JPEGs at the reduction their drawing needs (on unless a test
// or a benchmark compares with the full decoding). Switching it lets go of every kept picture.
void setReducedDecoding(bool on);
bool reducedDecoding();

struct DecodedPicturesState {
    std::int64_t decodes = 0;   // pictures decoded since the program started
    std::int64_t bytesHeld = 0; // pixels kept now
    std::int64_t pictures = 0;  // pictures kept now
};
DecodedPicturesState decodedPicturesState();

// Lets go of every kept picture (a test's fresh start; a low-memory moment).
void releaseDecodedPictures();

} // namespace kelmora
