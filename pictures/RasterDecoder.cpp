#include "pictures/RasterDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

namespace kelmora {

namespace {

// Reads the first image of `bytes` with Qt's reader for `format`, refusing any declared size beyond
// the limits before the reader allocates the picture.
bool readGuarded(ByteSpan bytes, const char* format, QImage& image, std::uint64_t reservedBytes) {
    if (bytes.empty() || bytes.size() > kMaxPictureFileBytes)
        return false;
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(int(kMaxAllocationBytes >> 20));
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    // 4 bytes a pixel: the readers decode to 32-bit formats at most.
    if (!size.isValid() || !pictureSizeAllowed(size.width(), size.height(), 4))
        return false;
    // The file, the reader's picture and its 24-bit copy are held at once.
    const std::uint64_t pixels = std::uint64_t(size.width()) * std::uint64_t(size.height());
    if (reservedBytes + bytes.size() + 4 * pixels + rgbPictureBytes(size.width(), size.height()) >
        kMaxDecodeBudgetBytes)
        return false;
    if (!reader.read(&image) || image.isNull())
        return false;
    return image.size() == size;
}

// Draws `image` onto a white 24-bit picture of its size, so that transparent parts come out white.
QImage onWhite(const QImage& image) {
    QImage canvas(image.size(), QImage::Format_RGB888);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    painter.end();
    return canvas;
}

} // namespace

bool decodeBitmap(ByteSpan bytes, QImage& decoded, std::uint64_t reservedBytes) {
    decoded = QImage();
    QImage image;
    if (!readGuarded(bytes, "bmp", image, reservedBytes))
        return false;
    decoded = image.hasAlphaChannel() ? onWhite(image) : image.convertToFormat(QImage::Format_RGB888);
    return !decoded.isNull();
}

bool decodeIcon(ByteSpan bytes, QImage& decoded) {
    decoded = QImage();
    QImage image;
    if (!readGuarded(bytes, "ico", image, 0))
        return false;
    decoded = onWhite(image);
    return !decoded.isNull();
}

} // namespace kelmora
