// Writes the seed corpora of the picture decoder fuzzers: small valid files of each format, in the
// variants the decoders treat differently, and a damaged copy or two of each.
//   make_picture_corpus FUZZ_CORPUS_FOLDER   (writes FOLDER/jpeg, FOLDER/gif, ...)

#include "SamplePictures.h"
#include "support/GuiApplication.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace kelmora;
using samples::Bytes;

namespace {

// Set by any write that fails; main then returns 1.
bool failed = false;

// Creates the folder if needed and overwrites any earlier file with the same name.
void save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed write is reported, and the other files are still written.
    if (!out) {
        std::fprintf(stderr, "make_picture_corpus: cannot write %s\n", (folder / name).c_str());
        failed = true;
    }
}

// The file, its first half, and a copy with bytes in its middle overwritten.
void saveWithDamage(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    save(folder, name, bytes);
    // The first half, rounded down; for example, 1001 bytes give 500.
    save(folder, name + "-truncated", Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2)));
    Bytes damaged = bytes;
    // Flips up to 8 bytes starting a third of the way in. For a 10-byte file these are bytes 3 to
    // 9, which is seven bytes.
    for (std::size_t i = damaged.size() / 3; i < damaged.size() / 3 + 8 && i < damaged.size(); ++i)
        damaged[i] ^= 0x5A;
    save(folder, name + "-damaged", damaged);
}

// JPEG seeds carry the reduction to decode at in their first byte.
Bytes withReduction(int reduction, const Bytes& jpeg) {
    // For example, reduction 2 and a 500-byte JPEG give 501 bytes, with 2 as the first byte.
    Bytes out(jpeg.size() + 1);
    out[0] = std::uint8_t(reduction);
    std::copy(jpeg.begin(), jpeg.end(), out.begin() + 1);
    return out;
}

} // namespace

// Exits with 2 on wrong usage, 1 if any file could not be written, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_corpus FUZZ_CORPUS_FOLDER\n");
        return 2;
    }
    testdocs::ensureGuiApplication();
    const std::filesystem::path root = argv[1];
    const QImage picture = samples::quarters(20, 14);

    using samples::JpegColours;
    // The reduction cycles through 0 to 3, so baseline gets 0, grey 1, cmyk 2, progressive 3 and
    // grey-progressive 0 again.
    int reduction = 0;
    for (const auto& [name, options] : {std::pair{"baseline", samples::JpegOptions{}},
                                        {"grey", {JpegColours::grey, false, 90}},
                                        {"cmyk", {JpegColours::cmykAdobe, false, 90}},
                                        {"progressive", {JpegColours::rgb, true, 80}},
                                        {"grey-progressive", {JpegColours::grey, true, 80}}}) {
        saveWithDamage(root / "jpeg", name, withReduction(reduction, samples::jpeg(picture, options)));
        reduction = (reduction + 1) % 4;
    }
    // A JPEG claiming a 65500 by 65500 size, at the largest reduction, saved without damaged
    // copies.
    save(root / "jpeg", "huge-claim", withReduction(3, samples::jpegClaimingSize(65500, 65500)));

    const std::vector<QRgb> palette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
    // 12 by 9 palette indexes in runs of three along each row, shifted by one per row: i = 0 gives
    // 0, i = 3 gives 1, and i = 12, the start of the second row, gives (4 + 1) % 4 = 1.
    std::vector<std::uint8_t> indexes(12 * 9);
    for (std::size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = std::uint8_t((i / 3 + i / 12) % 4);
    saveWithDamage(root / "gif", "plain", samples::gif(indexes, 12, palette));
    saveWithDamage(root / "gif", "transparent-interlaced", samples::gif(indexes, 12, palette, {2, true}));
    save(root / "gif", "offset-frame", samples::gif(indexes, 12, palette, {-1, false, 10, 8, 4, 3}));
    save(root / "gif", "huge-frame", samples::gifHugeFrame());

    saveWithDamage(root / "bmp", "rgb24", samples::bmp(picture));
    saveWithDamage(root / "bmp", "indexed8", samples::bmp(picture.convertToFormat(QImage::Format_Indexed8)));
    save(root / "bmp", "mono", samples::bmp(picture.convertToFormat(QImage::Format_Mono)));
    save(root / "bmp", "argb32", samples::bmp(picture.convertToFormat(QImage::Format_ARGB32)));

    // One fully transparent pixel, so the alpha channel holds more than one value.
    QImage translucent = picture.convertToFormat(QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(0, 0, 0, 0));
    // An icon scaled to 16 by 16, the translucent variant.
    saveWithDamage(root / "ico", "argb16", samples::ico(translucent.scaled(16, 16)));
    save(root / "ico", "rgb32", samples::ico(samples::quarters(32, 32)));

    saveWithDamage(root / "emf", "shapes", samples::emf(40, 30));
    save(root / "emf", "small", samples::emf(3, 2));

    saveWithDamage(root / "wmf", "placeable", samples::wmf(40, 30, true));
    saveWithDamage(root / "wmf", "plain", samples::wmf(30, 20, false));
    saveWithDamage(root / "png", "translucent", samples::png(translucent));
    saveWithDamage(root / "png", "indexed", samples::png(picture.convertToFormat(QImage::Format_Indexed8)));
    save(root / "png", "grey16", samples::png(picture.convertToFormat(QImage::Format_Grayscale16)));
    save(root / "png", "mono", samples::png(picture.convertToFormat(QImage::Format_Mono)));
    save(root / "png", "huge-claim", samples::pngClaimingSize(65535, 65535));
    // Files that failed were already reported; the exit status only says whether any did.
    return failed ? 1 : 0;
}
