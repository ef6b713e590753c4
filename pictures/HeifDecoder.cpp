#include "pictures/HeifDecoder.h"

#include "pictures/ColourProfile.h"

#include <QByteArray>
#include <QColorSpace>
#include <QPointF>

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace kelmora {

namespace {

constexpr int kMaxHeifSide = 8192;

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct NclxFree {
    void operator()(heif_color_profile_nclx* n) const { heif_nclx_color_profile_free(n); }
};

// The colour space of a file's declared primaries: phones write Display P3 so; BT.709 and unknown
// primaries are sRGB already.
QColorSpace nclxSpace(const heif_color_profile_nclx& nclx) {
    if (nclx.color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
        nclx.color_primaries == heif_color_primaries_unspecified)
        return {};
    const QPointF white(nclx.color_primary_white_x, nclx.color_primary_white_y);
    const QPointF red(nclx.color_primary_red_x, nclx.color_primary_red_y);
    const QPointF green(nclx.color_primary_green_x, nclx.color_primary_green_y);
    const QPointF blue(nclx.color_primary_blue_x, nclx.color_primary_blue_y);
    // Other transfer curves (HDR's PQ and HLG, linear light) are beyond what an sRGB picture shows;
    // their primaries are still honoured with the sRGB curve.
    const QColorSpace space(white, red, green, blue, QColorSpace::TransferFunction::SRgb);
    return space.isValid() ? space : QColorSpace();
}

} // namespace

bool looksLikeHeif(ByteSpan bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data() + 4, "ftyp", 4) != 0)
        return false;
    return heif_check_filetype(bytes.data(), int(std::min<std::size_t>(bytes.size(), 64))) !=
           heif_filetype_no;
}

bool decodeHeif(ByteSpan bytes, QImage& decoded) {
    decoded = QImage();
    if (!looksLikeHeif(bytes) || bytes.size() > kMaxPictureFileBytes)
        return false;
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        return false;
    // libheif refuses pictures with a longer side (and grids of tiles adding up to them) before it
    // allocates them. The size the file declares for its picture is no bound: a grid's own box may claim
    // far more, and libheif allocates what the grid claims. 8192 keeps a picture's planes, its RGB and
    // ours within the decoding budget and takes a 50-megapixel phone photo (8160 x 6120).
    heif_context_set_maximum_image_size_limit(context.get(), kMaxHeifSide);
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr).code !=
        heif_error_Ok)
        return false;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok || !rawHandle)
        return false;
    const std::unique_ptr<heif_image_handle, HandleFree> handle(rawHandle);
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (!pictureSizeAllowed(width, height, 4))
        return false;
    // The file, the decoder's planes (at most 16 bits a sample, four of them), its RGB picture and ours.
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    if (bytes.size() + 8 * pixels + 3 * pixels + rgbPictureBytes(width, height) > kMaxDecodeBudgetBytes)
        return false;

    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code !=
            heif_error_Ok ||
        !rawImage)
        return false;
    const std::unique_ptr<heif_image, ImageFree> image(rawImage);
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // The decoded picture may be turned by the file's rotation: its own size is the one to copy.
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || w <= 0 || h <= 0 || stride < 3 * w || !pictureSizeAllowed(w, h, 3))
        return false;
    QImage picture(w, h, QImage::Format_RGB888);
    if (picture.isNull())
        return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(picture.scanLine(y), plane + std::size_t(y) * std::size_t(stride), 3 * std::size_t(w));

    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle.get());
    if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
        const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle.get());
        if (size > 0 && size <= (std::size_t{4} << 20)) {
            QByteArray icc(qsizetype(size), Qt::Uninitialized);
            if (heif_image_handle_get_raw_color_profile(handle.get(), icc.data()).code == heif_error_Ok)
                convertToSrgb(picture, icc);
        }
    } else if (profile == heif_color_profile_type_nclx) {
        heif_color_profile_nclx* rawNclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle.get(), &rawNclx).code == heif_error_Ok && rawNclx) {
            const std::unique_ptr<heif_color_profile_nclx, NclxFree> nclx(rawNclx);
            convertToSrgb(picture, nclxSpace(*nclx));
        }
    }
    decoded = std::move(picture);
    return true;
}

} // namespace kelmora
