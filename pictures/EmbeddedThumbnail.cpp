#include "pictures/EmbeddedThumbnail.h"

#include <QFile>

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>

#include <cmath>

namespace kelmora {

namespace {

// EXIF data lives in one JPEG segment of at most 64 KB; its thumbnail cannot be larger.
constexpr unsigned kMostThumbnailBytes = 65536;
// How far the thumbnail's shape may differ from the photo's: the rounding of a 160-pixel side.
constexpr double kShapeTolerance = 0.02;

} // namespace

QImage embeddedThumbnail(const QString& path, QSize stored) {
    if (stored.isEmpty())
        return {};
    // The loader reads the file only up to the end of its EXIF segment.
    ExifLoader* loader = exif_loader_new();
    if (!loader)
        return {};
    exif_loader_write_file(loader, QFile::encodeName(path).constData());
    ExifData* data = exif_loader_get_data(loader);
    exif_loader_unref(loader);
    if (!data)
        return {};
    QImage thumbnail;
    if (data->data && data->size > 0 && data->size <= kMostThumbnailBytes)
        thumbnail = QImage::fromData(data->data, int(data->size), "JPEG");
    exif_data_unref(data);
    if (thumbnail.isNull())
        return {};
    const double photoShape = double(stored.width()) / stored.height();
    const double thumbnailShape = double(thumbnail.width()) / thumbnail.height();
    if (std::abs(thumbnailShape / photoShape - 1.0) > kShapeTolerance)
        return {};
    return thumbnail;
}

} // namespace kelmora
