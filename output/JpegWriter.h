#pragma once
// Exported pictures as JPEG through libjpeg-turbo: 24-bit colour, quality 90, baseline.

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <functional>

namespace kelmora {

constexpr int kExportJpegQuality = 90;

// Receives the compressed bytes piece by piece; false stops the writing.
using ByteSink = std::function<bool(const char* data, std::size_t size)>;

// Compresses `image` (any format; 32-bit and 24-bit RGB rows are read as they are, one at a time, so
// a picture of a gigabyte needs no copy of itself) into `sink`. False when the image is null, the
// compressor fails or the sink refuses; `error` then says why (empty when the sink refused).
bool writeJpeg(const QImage& image, int quality, const ByteSink& sink, QString* error = nullptr);

// The JPEG file of `image` in memory. Empty when the image is null or the compressor fails; `error`
// then says why.
QByteArray encodeJpeg(const QImage& image, int quality, QString* error = nullptr);

} // namespace kelmora
