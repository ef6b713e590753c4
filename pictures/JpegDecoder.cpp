#include "pictures/JpegDecoder.h"

#include <QStringList>

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace kelmora {

namespace {

// libjpeg's own limit on what it may allocate for one decoding.
constexpr long kJpegMemoryLimit = 256L * 1000 * 1000;
// Each scan of a progressive file walks the whole picture again; a few kilobytes of scan headers
// must not buy minutes of work. Real encoders write about ten.
constexpr int kMaxScans = 200;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

struct ProgressMonitor {
    jpeg_progress_mgr base;
    ErrorManager* errors;
};

[[noreturn]] void leave(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
    // Warnings (level -1) that mean the picture's data is incomplete end the decoding; the rest
    // (extraneous bytes and the like) are tolerated, as every viewer does. Nothing is printed.
    if (level < 0) {
        const int code = info->err->msg_code;
        if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)
            leave(info);
        ++info->err->num_warnings;
    }
}

void onOutputMessage(j_common_ptr) {}

void onProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans)
        leave(info);
}

std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) {
    return (a + b - 1) / b;
}

// What libjpeg will hold while decoding: the whole picture's DCT coefficients when the file has
// several scans (progressive files), a few rows of blocks otherwise.
std::uint64_t decoderMemory(const jpeg_decompress_struct& info) {
    std::uint64_t total = 0;
    const bool wholeImage = jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info));
    const std::uint64_t maxH = std::max(1, info.max_h_samp_factor);
    const std::uint64_t maxV = std::max(1, info.max_v_samp_factor);
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& comp = info.comp_info[c];
        const std::uint64_t blocksWide =
            ceilDiv(ceilDiv(std::uint64_t(info.image_width) * comp.h_samp_factor, maxH), DCTSIZE) +
            comp.h_samp_factor;
        const std::uint64_t blocksHigh =
            ceilDiv(ceilDiv(std::uint64_t(info.image_height) * comp.v_samp_factor, maxV), DCTSIZE) +
            comp.v_samp_factor;
        const std::uint64_t rows = wholeImage ? blocksHigh : std::uint64_t(comp.v_samp_factor) * 3;
        total += blocksWide * rows * sizeof(JBLOCK);
        // Sample rows of the upsampler and colour converter.
        total += blocksWide * DCTSIZE * std::uint64_t(comp.v_samp_factor) * DCTSIZE * 4;
    }
    return total;
}

struct Job {
    jpeg_decompress_struct info;
    ErrorManager errors;
    ProgressMonitor progress;
    const std::uint8_t* data;
    unsigned long size;
    int reduction;
    QImage* out;
};

// libjpeg reports errors by longjmp, so nothing in the frames it jumps over may need a destructor:
// the picture lives in the caller.
bool run(Job& job) {
    jpeg_decompress_struct& info = job.info;
    info.err = jpeg_std_error(&job.errors.base);
    job.errors.base.error_exit = leave;
    job.errors.base.emit_message = onMessage;
    job.errors.base.output_message = onOutputMessage;
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    job.progress.base.progress_monitor = onProgress;
    job.progress.errors = &job.errors;
    info.progress = &job.progress.base;
    info.mem->max_memory_to_use = kJpegMemoryLimit;
    jpeg_mem_src(&info, job.data, job.size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        leave(reinterpret_cast<j_common_ptr>(&info));

    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool adobeInverted = cmyk && info.saw_Adobe_marker;
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = 1u << job.reduction;
    jpeg_calc_output_dimensions(&info);

    const std::int64_t width = info.output_width;
    const std::int64_t height = info.output_height;
    if (!pictureSizeAllowed(width, height, 3) ||
        !pictureSizeAllowed(info.image_width, info.image_height, 1))
        leave(reinterpret_cast<j_common_ptr>(&info));
    const std::uint64_t pictureBytes = rgbPictureBytes(width, height);
    const std::uint64_t needed = decoderMemory(info);
    const std::uint64_t spent = pictureBytes + job.size;
    if (spent >= kMaxDecodeBudgetBytes || needed > std::uint64_t(kJpegMemoryLimit) ||
        needed > kMaxDecodeBudgetBytes - spent)
        leave(reinterpret_cast<j_common_ptr>(&info));
    info.mem->max_memory_to_use =
        long(std::min<std::uint64_t>(std::uint64_t(kJpegMemoryLimit), kMaxDecodeBudgetBytes - spent));

    *job.out = QImage(int(width), int(height), QImage::Format_RGB888);
    if (job.out->isNull())
        leave(reinterpret_cast<j_common_ptr>(&info));
    // A reduced decoding cannot tell its full size exactly (the reduction rounds up), and the frame
    // converts clip corners to full-size pixels with it.
    job.out->setText(QString::fromLatin1(kJpegFullSizeKey),
                     QString::number(info.image_width) + u'x' + QString::number(info.image_height));

    jpeg_start_decompress(&info);
    if (std::int64_t(info.output_width) != width || std::int64_t(info.output_height) != height)
        leave(reinterpret_cast<j_common_ptr>(&info));
    const int components = info.output_components;
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               JDIMENSION(width) * JDIMENSION(components), 1);
    while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            leave(reinterpret_cast<j_common_ptr>(&info));
        std::uint8_t* target = job.out->scanLine(int(y));
        const JSAMPLE* source = row[0];
        if (components == 3) {
            std::memcpy(target, source, std::size_t(width) * 3);
        } else if (components == 1) {
            for (std::int64_t x = 0; x < width; ++x) {
                target[3 * x] = target[3 * x + 1] = target[3 * x + 2] = source[x];
            }
        } else {
            // CMYK: Adobe's files store the inks inverted (255 = no ink), others store them plainly.
            for (std::int64_t x = 0; x < width; ++x) {
                unsigned c = source[4 * x], m = source[4 * x + 1], yel = source[4 * x + 2], k = source[4 * x + 3];
                if (!adobeInverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yel = 255 - yel;
                    k = 255 - k;
                }
                target[3 * x] = std::uint8_t((c * k + 127) / 255);
                target[3 * x + 1] = std::uint8_t((m * k + 127) / 255);
                target[3 * x + 2] = std::uint8_t((yel * k + 127) / 255);
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QSize jpegFullSize(const QImage& decoded) {
    const QStringList sides = decoded.text(QString::fromLatin1(kJpegFullSizeKey)).split(u'x');
    if (sides.size() != 2)
        return decoded.size();
    bool wide = false, high = false;
    const int width = sides[0].toInt(&wide), height = sides[1].toInt(&high);
    return wide && high && width > 0 && height > 0 ? QSize(width, height) : decoded.size();
}

bool decodeJpeg(ByteSpan bytes, int reduction, QImage& decoded) {
    decoded = QImage();
    if (bytes.size() < 4 || bytes.size() > kMaxPictureFileBytes || reduction < 0 || reduction > 3)
        return false;
    Job job{};
    job.data = bytes.data();
    job.size = static_cast<unsigned long>(bytes.size());
    job.reduction = reduction;
    job.out = &decoded;
    if (!run(job)) {
        decoded = QImage();
        return false;
    }
    return true;
}

} // namespace kelmora
