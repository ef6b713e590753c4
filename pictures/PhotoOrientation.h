#pragma once
// The orientation a camera records in a photo's EXIF data (values 1 to 8): the sensor's rows are
// stored as they were read out, and the tag says how to turn and mirror them to show the scene upright.
// A new picture takes it as the clip's own turn, mirror and flip, so the stored picture stays the
// file's own bytes and pictures placed before are drawn as they always were.

#include <QString>

#include <cstdint>

namespace kelmora {

// The clip orientation (as `orientPicture` applies it) that shows a picture stored with an EXIF
// orientation upright.
struct PhotoOrientation {
    std::int32_t quarterTurn = 0; // 0, 90, 180, 270
    std::int32_t mirror = 1;      // -1: mirrored left to right
    std::int32_t flip = 1;        // -1: flipped top to bottom
    friend bool operator==(const PhotoOrientation&, const PhotoOrientation&) = default;
};

// The clip orientation for an EXIF orientation value; values outside 1..8 give none at all.
PhotoOrientation orientationForExif(int exifOrientation);

// The EXIF orientation (1..8) of a picture file of the given format code (JPEG and TIFF carry one),
// read by Qt's image readers from the file's header only. 1 for every other format, a file without
// the tag, a damaged tag or one outside 1..8.
int exifOrientationOfFile(const QString& path, std::int32_t format);

} // namespace kelmora
