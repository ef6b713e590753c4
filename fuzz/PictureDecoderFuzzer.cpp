// Any bytes given to a picture decoder must end in a picture or a refusal: never a crash, a leak, a
// hang or more memory than the decoding limits allow. One source, built once for each decoder path;
// KELMORA_FUZZ_DECODER names the path (see CMakeLists.txt). JPEG takes its reduction from the first
// byte, so one corpus explores all four; the same bytes go through the header reading of the vector
// PDF's JPEGs.

#include "pictures/GifDecoder.h"
#include "pictures/HeifDecoder.h"
#include "pictures/JpegDecoder.h"
#include "pictures/JpegInfo.h"
#include "pictures/MetafileDecoder.h"
#include "pictures/RasterDecoder.h"
#include "pictures/SvgPicture.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

#define KELMORA_DECODER_jpeg 1
#define KELMORA_DECODER_gif 2
#define KELMORA_DECODER_bmp 3
#define KELMORA_DECODER_ico 4
#define KELMORA_DECODER_emf 5
#define KELMORA_DECODER_wmf 6
#define KELMORA_DECODER_png 7
#define KELMORA_DECODER_svg 8
#define KELMORA_DECODER_heif 9
#define KELMORA_CONCAT(a, b) a##b
#define KELMORA_DECODER(name) KELMORA_CONCAT(KELMORA_DECODER_, name)

// fontconfig keeps its font database for the life of the process and never frees it; that is no
// leak of ours, but LeakSanitizer reports it when the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Metafiles draw text, which needs the font database of a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    // Qt's readers warn about every oddity they meet; millions of inputs later that is all the log holds.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelmora;
    ByteSpan bytes(data, size);
    QImage picture;
    bool ok = false;
#if KELMORA_DECODER(KELMORA_FUZZ_DECODER) == KELMORA_DECODER_jpeg
    if (size == 0)
        return 0;
    ok = decodeJpeg(bytes.subspan(1), data[0] & 3, picture);
    // The header reading of the vector PDF's JPEGs: a size within the limits, or nothing.
    if (const std::optional<JpegEmbedding> header = jpegEmbedding(bytes.subspan(1)))
        if (!pictureSizeAllowed(header->width, header->height, 3) || (header->components != 1 && header->components != 3))
            __builtin_trap();
#elif KELMORA_DECODER(KELMORA_FUZZ_DECODER) == KELMORA_DECODER_gif
    ok = decodeGif(bytes, picture);
#elif KELMORA_DECODER(KELMORA_FUZZ_DECODER) == KELMORA_DECODER_bmp
    ok = decodeBitmap(bytes, picture);
#elif KELMORA_DECODER(KELMORA_FUZZ_DECODER) == KELMORA_DECODER_ico
    ok = decodeIcon(bytes, picture);
#elif KELMORA_DECODER(KELMORA_FUZZ_DECODER) == KELMORA_DECODER_emf
    ok = decodeEnhancedMetafile(bytes, picture);
#elif KELMORA_DECODER(KELMORA_FUZZ_DECODER) == KELMORA_DECODER_wmf
    ok = decodeWindowsMetafile(bytes, picture);
#elif KELMORA_DECODER(KELMORA_FUZZ_DECODER) == KELMORA_DECODER_png
    ok = decodePng(bytes, picture);
#elif KELMORA_DECODER(KELMORA_FUZZ_DECODER) == KELMORA_DECODER_svg
    ok = decodeSvg(bytes, picture);
#elif KELMORA_DECODER(KELMORA_FUZZ_DECODER) == KELMORA_DECODER_heif
    ok = decodeHeif(bytes, picture);
#else
#error "KELMORA_FUZZ_DECODER names no decoder"
#endif
    // The decoders' promise to their callers: a 24-bit picture within the limits, or none at all.
    if (ok != !picture.isNull())
        __builtin_trap();
    if (ok && (picture.format() != QImage::Format_RGB888 ||
               !pictureSizeAllowed(picture.width(), picture.height(), 3)))
        __builtin_trap();
    return 0;
}
