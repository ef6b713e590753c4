#pragma once
// The small picture that cameras and phones write into a photo's EXIF data (most often 160 x 120),
// read without decoding the photo itself: a window that shows hundreds of photos at a glance has
// them at once, where decoding each photo, even at an eighth, costs tens of milliseconds.

#include <QImage>
#include <QString>

namespace kelmora {

// The photo's embedded thumbnail as it is stored (not yet turned by the photo's EXIF orientation);
// null when the file has none, it does not decode, or it has not the shape of the photo's own stored
// size `stored` (some cameras letterbox a wide photo into a 4:3 thumbnail).
QImage embeddedThumbnail(const QString& path, QSize stored);

} // namespace kelmora
