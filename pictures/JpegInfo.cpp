#include "pictures/JpegInfo.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

namespace kelmora {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void leave(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void quiet(j_common_ptr, int) {}

// libjpeg reports errors by longjmp: nothing in this frame needs a destructor.
bool readHeader(jpeg_decompress_struct& info, ErrorManager& errors, ByteSpan bytes, JpegEmbedding& out) {
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = leave;
    errors.base.emit_message = quiet;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        leave(reinterpret_cast<j_common_ptr>(&info));
    // A viewer takes three components for YCbCr unless an Adobe marker says otherwise; libjpeg guesses
    // RGB from the components' ids too, which a viewer does not.
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1;
    const bool ycc = info.jpeg_color_space == JCS_YCbCr && info.num_components == 3 &&
                     (!info.saw_Adobe_marker || info.Adobe_transform == 1);
    const bool usable = (grey || ycc) && info.data_precision == 8 && !info.arith_code &&
                        pictureSizeAllowed(info.image_width, info.image_height, 3);
    out = {int(info.image_width), int(info.image_height), info.num_components};
    jpeg_destroy_decompress(&info);
    return usable;
}

} // namespace

std::optional<JpegEmbedding> jpegEmbedding(ByteSpan bytes) {
    if (bytes.size() < 4 || bytes.size() > kMaxPictureFileBytes)
        return std::nullopt;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    JpegEmbedding out;
    if (!readHeader(info, errors, bytes, out))
        return std::nullopt;
    return out;
}

} // namespace kelmora
