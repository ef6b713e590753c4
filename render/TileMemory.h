#pragma once

#include <QImage>

namespace kelmora {

// A bitmap as large as a canvas tile (up to 1600 x 1600 x 4 bytes), held in memory the system may back
// with large pages. A tile is walked row by row in short runs, one item at a time; with ordinary pages
// nearly every row of such a run is another page, and looking pages up costs more than the pixels.
// Small bitmaps, and systems without large pages, get an ordinary QImage.
QImage allocateTileImage(QSize size, QImage::Format format);

} // namespace kelmora
