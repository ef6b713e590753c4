#pragma once
// Exported pictures as JPEG through libjpeg-turbo: 24-bit colour, quality 90, baseline.

#include <QByteArray>
#include <QImage>

namespace kelmora {

constexpr int kExportJpegQuality = 90;

// The JPEG file of `image` (any format; converted to 24-bit RGB). Empty when the image is null or the
// compressor fails; `error` then says why.
QByteArray encodeJpeg(const QImage& image, int quality, QString* error = nullptr);

} // namespace kelmora
