#pragma once
// The collage page of camera photos that the large-photo tests and benchmarks share, made in code so
// that no large file is kept with the sources.

#include "core/ItemList.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <vector>

namespace kelmora::rendertest {

// A photo-like picture of `size`: the sample landscape with a camera's grain (a fixed pseudo-random
// ±20 per channel from `seed`), which a JPEG encoder cannot flatten away.
QImage grainyPhoto(QSize size, std::uint32_t seed = 12345);

// `photo` as the JPEG bytes a camera would give (Qt's encoder at `quality`, 4:2:0).
QByteArray jpegBytes(const QImage& photo, int quality);

// `jpeg` with an EXIF segment right after its start marker, as cameras and phones write one: the
// `orientation` tag (1 to 8; 0 writes none) and `thumbnail` embedded as a small JPEG of its own.
QByteArray withEmbeddedThumbnail(const QByteArray& jpeg, const QImage& thumbnail, int orientation = 0);

// An A4 page in pixels (794 x 1123) with `count` photos of `photoSize` in four columns, each a JPEG
// picture source of its own (the same scene at a different quality, so the bytes differ) drawn whole
// into a frame of `place` pixels.
ItemList photoCollagePage(int count, QSize photoSize = QSize(4000, 3000), QSize place = QSize(181, 136));

// The picture source of `pictureId` holding `jpeg`.
itemRec_t& addJpegPicture(ItemList& doc, std::int32_t pictureId, const QByteArray& jpeg);

} // namespace kelmora::rendertest
