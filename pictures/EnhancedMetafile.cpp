// Enhanced metafiles: the records are checked before libemf2svg sees them (it trusts every size and
// index it reads), then the SVG it writes is drawn by Qt.
#include "pictures/MetafileDecoder.h"

#include <emf2svg.h>
#include <uemf_safe.h>

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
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


constexpr std::uint32_t kEmrSelectObject = 37;
constexpr std::uint32_t kEmrDeleteObject = 40;
constexpr std::uint32_t kStockObject = 0x80000000;

// Records that make an object in the handle table at the index they carry.
bool createsObject(std::uint32_t type) {
    switch (type) {
    case 38: // pen
    case 39: // brush
    case 49: // palette
    case 82: // font
    case 93: // mono brush
    case 94: // pattern brush
    case 95: // extended pen
    case 99: // colour space
    case 122:
        return true;
    default:
        return false;
    }
}

// Record types that draw nothing here and that libuemf cannot check (it complains on stderr): left
// out of what libemf2svg sees.
bool droppedRecord(std::uint32_t type) {
    switch (type) {
    case 69:
    case 96:
    case 97:
    case 102:
    case 103:
    case 105:
    case 106:
    case 107:
    case 109:
    case 110:
    case 111:
    case 112:
    case 113:
    case 117:
    case 119:
    case 120:
    case 121:
        return true;
    default:
        return type < 2 || type > 122;
    }
}

// The records up to and with the end-of-file record, as libemf2svg may see them: every record at
// least 8 bytes, a multiple of 4 and within the file, its fields within the record (libuemf's own
// checks), object indexes within the handle table the header declares. libemf2svg trusts all of
// this, so anything else refuses the file. In the copy the header's description is dropped (it is
// never drawn, and libemf2svg reads it without bounds) and its totals describe the copy.
std::optional<std::vector<char>> checkedRecords(ByteSpan bytes) {
    if (bytes.size() < kEmfHeaderMinimum)
        return std::nullopt;
    const std::uint32_t headerSize = valueAt<std::uint32_t>(bytes, 4);
    if (valueAt<std::uint32_t>(bytes, 0) != kEmrHeader || headerSize < kEmfHeaderMinimum || headerSize % 4 != 0 ||
        headerSize > bytes.size())
        return std::nullopt;
    const std::uint32_t handles = std::uint32_t(bytes[56]) | std::uint32_t(bytes[57]) << 8;
    std::vector<char> copy(bytes.begin(), bytes.begin() + headerSize);
    std::uint32_t records = 1;
    std::size_t offset = headerSize;
    while (offset + 8 <= bytes.size()) {
        const std::uint32_t type = valueAt<std::uint32_t>(bytes, offset);
        const std::uint32_t size = valueAt<std::uint32_t>(bytes, offset + 4);
        if (size < 8 || size % 4 != 0 || size > bytes.size() - offset || type == kEmrHeader)
            return std::nullopt;
        const ByteSpan record = bytes.subspan(offset, size);
        offset += size;
        if (type != kEmrEof && droppedRecord(type))
            continue;
        if (!U_emf_record_safe(reinterpret_cast<const char*>(record.data())))
            return std::nullopt;
        if (createsObject(type) || type == kEmrSelectObject || type == kEmrDeleteObject) {
            if (size < 12)
                return std::nullopt;
            const std::uint32_t index = valueAt<std::uint32_t>(record, 8);
            const bool stock = (index & kStockObject) != 0 && !createsObject(type);
            if (!stock && (index == 0 || index >= handles))
                return std::nullopt;
        }
        copy.insert(copy.end(), record.begin(), record.end());
        ++records;
        if (type == kEmrEof) {
            const auto put = [&copy](std::size_t at, std::uint32_t value) { std::memcpy(copy.data() + at, &value, 4); };
            put(48, std::uint32_t(copy.size())); // bytes
            put(52, records);
            put(60, 0); // description: length and offset
            put(64, 0);
            return copy;
        }
    }
    return std::nullopt;
}

// The picture size in pixels at 96 dpi: from the frame (hundredths of a millimetre), or from the
// bounds (device pixels) when the frame is empty; made smaller when it is beyond kMaxMetafilePixels.
bool pictureSize(ByteSpan bytes, std::int64_t& width, std::int64_t& height) {
    const std::int64_t frameWidth = std::int64_t(valueAt<std::int32_t>(bytes, 32)) - valueAt<std::int32_t>(bytes, 24);
    const std::int64_t frameHeight = std::int64_t(valueAt<std::int32_t>(bytes, 36)) - valueAt<std::int32_t>(bytes, 28);
    if (frameWidth > 0 && frameHeight > 0) {
        width = std::llround(double(frameWidth) * 96.0 / 2540.0);
        height = std::llround(double(frameHeight) * 96.0 / 2540.0);
    } else {
        width = std::int64_t(valueAt<std::int32_t>(bytes, 16)) - valueAt<std::int32_t>(bytes, 8) + 1;
        height = std::int64_t(valueAt<std::int32_t>(bytes, 20)) - valueAt<std::int32_t>(bytes, 12) + 1;
    }
    if (!pictureSizeAllowed(width, height, 3))
        return false;
    fitMetafileSize(width, height);
    return true;
}

} // namespace

bool isEnhancedMetafile(ByteSpan bytes) {
    return bytes.size() >= kEmfHeaderMinimum && valueAt<std::uint32_t>(bytes, 0) == kEmrHeader && valueAt<std::uint32_t>(bytes, 40) == kEmfSignature;
}

bool decodeEnhancedMetafile(ByteSpan bytes, QImage& decoded) {
    decoded = QImage();
    if (!isEnhancedMetafile(bytes) || bytes.size() > kMaxPictureFileBytes)
        return false;
    std::int64_t width = 0, height = 0;
    if (!pictureSize(bytes, width, height))
        return false;
    // The file, libemf2svg's copy of it, the SVG, the 32-bit canvas and its 24-bit copy are held at once.
    if (2 * std::uint64_t(bytes.size()) + kMaxSvgBytes + 4 * std::uint64_t(width) * std::uint64_t(height) +
            rgbPictureBytes(width, height) >
        kMaxDecodeBudgetBytes)
        return false;

    // libemf2svg takes a mutable buffer; it gets its own, checked copy.
    std::optional<std::vector<char>> contents = checkedRecords(bytes);
    if (!contents)
        return false;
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
    const int ok = emf2svg(contents->data(), contents->size(), &svg, &svgLength, &options);
    const QByteArray svgText = (ok && svg != nullptr && svgLength <= kMaxSvgBytes)
                                   ? QByteArray(svg, qsizetype(svgLength))
                                   : QByteArray();
    std::free(svg);
    if (svgText.isEmpty())
        return false;

    QSvgRenderer renderer;
    if (!renderer.load(svgText) || !renderer.isValid())
        return false;
    // Qt paints fastest on 32-bit pictures; the 24-bit copy is made at the end.
    QImage canvas(int(width), int(height), QImage::Format_RGB32);
    if (canvas.isNull())
        return false;
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    renderer.render(&painter, QRectF(0, 0, double(width), double(height)));
    painter.end();
    decoded = canvas.convertToFormat(QImage::Format_RGB888);
    return !decoded.isNull();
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
