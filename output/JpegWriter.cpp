#include "output/JpegWriter.h"

#include <QString>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace kelmora {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return; we jump back to the
// encoder instead of letting the library end the program.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr, int) {}

// The compressed bytes go to the sink a buffer at a time. Once the sink refuses, the rest is dropped
// and the writing reports the failure at its end.
struct SinkDestination {
    jpeg_destination_mgr base;
    const ByteSink* sink;
    JOCTET* buffer;
    std::size_t size;
    bool refused;
};

void initDestination(j_compress_ptr info) {
    auto* dest = reinterpret_cast<SinkDestination*>(info->dest);
    dest->base.next_output_byte = dest->buffer;
    dest->base.free_in_buffer = dest->size;
}

void hand(SinkDestination* dest, std::size_t count) {
    if (!dest->refused && count > 0 && !(*dest->sink)(reinterpret_cast<const char*>(dest->buffer), count))
        dest->refused = true;
}

boolean emptyOutputBuffer(j_compress_ptr info) {
    auto* dest = reinterpret_cast<SinkDestination*>(info->dest);
    hand(dest, dest->size);
    dest->base.next_output_byte = dest->buffer;
    dest->base.free_in_buffer = dest->size;
    return TRUE;
}

void termDestination(j_compress_ptr info) {
    auto* dest = reinterpret_cast<SinkDestination*>(info->dest);
    hand(dest, dest->size - dest->base.free_in_buffer);
}

// One row of `image` as RGB bytes: 24-bit rows as they stand, 32-bit rows converted into `row`.
JSAMPROW rgbRow(const QImage& image, int y, JSAMPLE* row) {
    const uchar* line = image.constScanLine(y);
    if (image.format() == QImage::Format_RGB888)
        return const_cast<JSAMPROW>(line);
    const QRgb* pixels = reinterpret_cast<const QRgb*>(line);
    for (int x = 0; x < image.width(); ++x) {
        row[3 * x] = JSAMPLE(qRed(pixels[x]));
        row[3 * x + 1] = JSAMPLE(qGreen(pixels[x]));
        row[3 * x + 2] = JSAMPLE(qBlue(pixels[x]));
    }
    return row;
}

// Kept free of C++ objects with destructors, since a libjpeg error leaves it by longjmp.
bool compress(const QImage& rgb, int quality, SinkDestination* dest, JSAMPLE* row, char* message) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &dest->base;
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info); // baseline, Huffman tables of the standard
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {rgbRow(rgb, int(info.next_scanline), row)};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool writeJpeg(const QImage& image, int quality, const ByteSink& sink, QString* error) {
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("no picture");
        return false;
    }
    const QImage::Format format = image.format();
    const bool readable =
        format == QImage::Format_RGB888 || format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
    const QImage rows = readable ? image : image.convertToFormat(QImage::Format_RGB32);
    if (rows.isNull()) {
        if (error)
            *error = QStringLiteral("out of memory");
        return false;
    }
    std::vector<JSAMPLE> row(std::size_t(rows.width()) * 3);
    std::vector<JOCTET> buffer(std::size_t(1) << 16);
    SinkDestination dest{};
    dest.base.init_destination = initDestination;
    dest.base.empty_output_buffer = emptyOutputBuffer;
    dest.base.term_destination = termDestination;
    dest.sink = &sink;
    dest.buffer = buffer.data();
    dest.size = buffer.size();
    char message[JMSG_LENGTH_MAX] = {};
    const bool ok = compress(rows, quality, &dest, row.data(), message);
    if (!ok && error)
        *error = QString::fromLocal8Bit(message);
    return ok && !dest.refused;
}

QByteArray encodeJpeg(const QImage& image, int quality, QString* error) {
    QByteArray bytes;
    const bool ok = writeJpeg(
        image, quality,
        [&bytes](const char* data, std::size_t size) {
            bytes.append(data, qsizetype(size));
            return true;
        },
        error);
    return ok ? bytes : QByteArray();
}

} // namespace kelmora
