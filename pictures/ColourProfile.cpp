#include "pictures/ColourProfile.h"

#include "core/ParallelWork.h"

#include <QColorSpace>

#include <csetjmp>
#include <cstring>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace kelmora {

namespace {

struct ProfileErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Profiles are small; one that claims more is no profile we take.
constexpr unsigned kMaxProfileBytes = 4u << 20;

} // namespace

QByteArray jpegIccProfile(ByteSpan bytes) {
    if (bytes.size() < 4 || bytes.size() > kMaxPictureFileBytes)
        return {};
    jpeg_decompress_struct info{};
    ProfileErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<ProfileErrors*>(common->err)->jump, 1);
    };
    errors.manager.output_message = [](j_common_ptr) {};
    JOCTET* profile = nullptr;
    unsigned length = 0;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        std::free(profile);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    // Only the header is read: the markers before the first scan are all there is to the profile.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !jpeg_read_icc_profile(&info, &profile, &length)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    QByteArray icc;
    if (profile && length > 0 && length <= kMaxProfileBytes)
        icc = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(length));
    std::free(profile);
    jpeg_destroy_decompress(&info);
    return icc;
}

bool convertToSrgb(QImage& picture, const QColorSpace& space) {
    if (picture.isNull() || !space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return false;
    const QColorTransform transform = space.transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
    if (transform.isIdentity())
        return false;
    if (picture.hasAlphaChannel()) {
        // Transparent pictures (PNG, WebP) keep their alpha for the white they are later put on.
        picture.convertTo(QImage::Format_ARGB32);
        picture.applyColorTransform(transform);
        picture.setColorSpace(QColorSpace());
        return !picture.isNull();
    }
    if (picture.format() != QImage::Format_RGB888)
        picture = picture.convertToFormat(QImage::Format_RGB888);
    if (picture.isNull())
        return false;
    // Qt applies a transform to 32-bit pixels. Each band of rows is taken to them, transformed and put
    // back by one of the machine's cores, so the whole picture is never held twice.
    constexpr int kBand = 64;
    const std::size_t bands = std::size_t((picture.height() + kBand - 1) / kBand);
    uchar* const bits = picture.bits();
    const int width = picture.width(), height = picture.height();
    const qsizetype stride = picture.bytesPerLine();
    forEachInParallel(bands, [=, &transform](std::size_t index) {
        const int top = int(index) * kBand;
        const int rows = std::min(kBand, height - top);
        QImage band = QImage(bits + top * stride, width, rows, stride, QImage::Format_RGB888)
                          .convertToFormat(QImage::Format_RGB32);
        band.applyColorTransform(transform);
        band.convertTo(QImage::Format_RGB888);
        for (int y = 0; y < rows; ++y)
            std::memcpy(bits + (top + y) * stride, band.constScanLine(y), 3 * std::size_t(width));
    });
    picture.setColorSpace(QColorSpace());
    return !picture.isNull();
}

bool convertToSrgb(QImage& picture, const QByteArray& icc) {
    if (icc.isEmpty())
        return false;
    const QColorSpace space = QColorSpace::fromIccProfile(icc);
    return space.isValid() && convertToSrgb(picture, space);
}

} // namespace kelmora
