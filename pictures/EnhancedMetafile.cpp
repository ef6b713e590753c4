// Enhanced metafiles: the records are checked to lie within the file and to end with an end-of-file
// record before libemf2svg sees them, then the SVG it writes is drawn by Qt.
#include "pictures/MetafileDecoder.h"

#include <emf2svg.h>

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kelmora {

namespace {

constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr std::size_t kEmfHeaderMinimum = 88;
// The SVG that libemf2svg writes for a file stays within this (its text is several times the size
// of the records).
constexpr std::size_t kMaxSvgBytes = std::size_t{64} << 20;

std::uint32_t u32(ByteSpan bytes, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}
std::int32_t i32(ByteSpan bytes, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Every record of the file: a size of at least 8 bytes, a multiple of 4, within the file, and an
// end-of-file record at the end.
bool recordsWellFormed(ByteSpan bytes) {
    std::size_t offset = 0;
    while (offset + 8 <= bytes.size()) {
        const std::uint32_t type = u32(bytes, offset);
        const std::uint32_t size = u32(bytes, offset + 4);
        if (size < 8 || size % 4 != 0 || size > bytes.size() - offset)
            return false;
        if (offset == 0 && (type != kEmrHeader || size < kEmfHeaderMinimum))
            return false;
        if (offset != 0 && type == kEmrHeader)
            return false;
        if (type == kEmrEof)
            return true;
        offset += size;
    }
    return false;
}

// The picture size in pixels at 96 dpi: from the frame (hundredths of a millimetre), or from the
// bounds (device pixels) when the frame is empty.
bool pictureSize(ByteSpan bytes, std::int64_t& width, std::int64_t& height) {
    const std::int64_t frameWidth = std::int64_t(i32(bytes, 32)) - i32(bytes, 24);
    const std::int64_t frameHeight = std::int64_t(i32(bytes, 36)) - i32(bytes, 28);
    if (frameWidth > 0 && frameHeight > 0) {
        width = std::llround(double(frameWidth) * 96.0 / 2540.0);
        height = std::llround(double(frameHeight) * 96.0 / 2540.0);
    } else {
        width = std::int64_t(i32(bytes, 16)) - i32(bytes, 8) + 1;
        height = std::int64_t(i32(bytes, 20)) - i32(bytes, 12) + 1;
    }
    return pictureSizeAllowed(width, height, 3);
}

} // namespace

bool isEnhancedMetafile(ByteSpan bytes) {
    return bytes.size() >= kEmfHeaderMinimum && u32(bytes, 0) == kEmrHeader && u32(bytes, 40) == kEmfSignature;
}

bool decodeEnhancedMetafile(ByteSpan bytes, QImage& decoded) {
    decoded = QImage();
    if (!isEnhancedMetafile(bytes) || bytes.size() > kMaxPictureFileBytes || !recordsWellFormed(bytes))
        return false;
    std::int64_t width = 0, height = 0;
    if (!pictureSize(bytes, width, height))
        return false;
    // The file, libemf2svg's copy of it, the SVG and the picture are held at once.
    if (2 * std::uint64_t(bytes.size()) + kMaxSvgBytes + rgbPictureBytes(width, height) > kMaxDecodeBudgetBytes)
        return false;

    // libemf2svg takes a mutable buffer; it gets its own copy.
    std::vector<char> contents(bytes.begin(), bytes.end());
    char nameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.verbose = false;
    options.emfplus = false; // dual files carry plain records for every EMF+ drawing
    options.svgDelimiter = true;
    options.imgWidth = double(width);
    options.imgHeight = double(height);
    char* svg = nullptr;
    std::size_t svgLength = 0;
    const int ok = emf2svg(contents.data(), contents.size(), &svg, &svgLength, &options);
    const QByteArray svgText = (ok && svg != nullptr && svgLength <= kMaxSvgBytes)
                                   ? QByteArray(svg, qsizetype(svgLength))
                                   : QByteArray();
    std::free(svg);
    if (svgText.isEmpty())
        return false;

    QSvgRenderer renderer;
    if (!renderer.load(svgText) || !renderer.isValid())
        return false;
    QImage canvas(int(width), int(height), QImage::Format_RGB888);
    if (canvas.isNull())
        return false;
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    renderer.render(&painter, QRectF(0, 0, double(width), double(height)));
    painter.end();
    decoded = std::move(canvas);
    return true;
}

bool decodeMetafile(ByteSpan bytes, QImage& decoded) {
    if (isEnhancedMetafile(bytes))
        return decodeEnhancedMetafile(bytes, decoded);
    if (isWindowsMetafile(bytes))
        return decodeWindowsMetafile(bytes, decoded);
    decoded = QImage();
    return false;
}

} // namespace kelmora
