/*
 * Builds test documents of JPEG photos. A sample photo gets seeded grain and is encoded at a given
 * quality. It can also get an Exif segment with an orientation and an embedded thumbnail. The
 * bytes are then stored as a picture source's stream. photoCollagePage places count clips in a
 * four-column grid, each referring to its own source from id 801 up.
 */
#include "PhotoCollage.h"

#include "RenderDocuments.h"

#include "pictures/PictureCodecs.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <string>

namespace kelmora::rendertest {

QImage grainyPhoto(QSize size, std::uint32_t seed) {
    QImage photo = samplePhoto(size.width(), size.height());
    for (int y = 0; y < photo.height(); ++y) {
        uchar* line = photo.scanLine(y);
        for (int i = 0; i < 3 * photo.width(); ++i) {
            // A linear congruential step, so the same seed always gives the same grain. Its top
            // byte mod 41 minus 20 shifts each byte by -20..20, clamped to 0..255.
            seed = seed * 1664525u + 1013904223u;
            line[i] = uchar(std::clamp(int(line[i]) + int(seed >> 24) % 41 - 20, 0, 255));
        }
    }
    return photo;
}

QByteArray jpegBytes(const QImage& photo, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setQuality(quality);
    writer.write(photo);
    return bytes;
}

QByteArray withEmbeddedThumbnail(const QByteArray& jpeg, const QImage& thumbnail, int orientation) {
    const QByteArray small = jpegBytes(thumbnail, 85);
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    const auto put16 = [&](std::uint32_t v) { tiff.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    const auto entry = [&](std::uint32_t tag, std::uint32_t type, std::uint32_t value) {
        put16(tag), put16(type), put32(1);
        type == 3 ? (put16(value), put16(0)) : put32(value);
    };
    // The first directory (the photo's): its orientation. The second (the thumbnail's): a JPEG, where
    // it starts and how long it is.
    const std::uint32_t firstEntries = orientation > 0 ? 1 : 0;
    // Offsets count from the TIFF header: 8 bytes, then a 2-byte count, 12 bytes per entry and a
    // 4-byte next offset. With an orientation the second directory starts at 26 and the thumbnail
    // at 68; without one, at 14 and 56.
    const std::uint32_t second = 8 + 2 + 12 * firstEntries + 4;
    const std::uint32_t thumbnailAt = second + 2 + 12 * 3 + 4;
    put16(firstEntries);
    if (orientation > 0)
        entry(0x0112, 3, std::uint32_t(orientation));
    put32(second);
    put16(3);
    entry(0x0103, 3, 6);
    entry(0x0201, 4, thumbnailAt);
    entry(0x0202, 4, std::uint32_t(small.size()));
    put32(0);
    tiff.append(small);
    QByteArray segment("\xFF\xE1\0\0Exif\0\0", 10);
    segment.append(tiff);
    // The length covers itself and everything after it but not the two marker bytes; it is written
    // high byte first.
    const qsizetype length = segment.size() - 2;
    segment[2] = char(length >> 8);
    segment[3] = char(length & 0xFF);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

itemRec_t& addJpegPicture(ItemList& doc, std::int32_t pictureId, const QByteArray& jpeg) {
    // The letter is id mod 26: 801 gives 21, so photo-v.jpg.
    itemRec_t& source = addPictureSource(doc, pictureId, u"photo-" + std::u16string(1, u'a' + pictureId % 26) + u".jpg");
    source.body.clipShape = pfJpeg;
    source.stream = std::make_shared<const std::vector<std::uint8_t>>(jpeg.begin(), jpeg.end());
    return source;
}

ItemList photoCollagePage(int count, QSize photoSize, QSize place) {
    ItemList doc = pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "794"}, {textPaperHeight, "1123"}}});
    const QImage photo = grainyPhoto(photoSize);
    // Rows round up: 10 photos give 3 rows and cells of 198 by 374, and each clip is centred in
    // its cell.
    const int columns = 4, rows = std::max(1, (count + columns - 1) / columns);
    const int cellW = 794 / columns, cellH = 1123 / rows;
    for (int k = 0; k < count; ++k) {
        const std::int32_t id = 801 + k;
        // Quality runs 70 to 94 with k, so neighbouring pictures get different bytes from the same
        // photo.
        addJpegPicture(doc, id, jpegBytes(photo, 70 + k % 25));
        const int x = (k % columns) * cellW + (cellW - place.width()) / 2;
        const int y = (k / columns) * cellH + (cellH - place.height()) / 2;
        itemRec_t& clip = addClip(doc, {x, y}, {x + place.width(), y + place.height()}, 0, 0.0, id);
        clip.body.srcX1 = 0, clip.body.srcY1 = 0;
        clip.body.srcX2 = photoSize.width(), clip.body.srcY2 = photoSize.height();
    }
    return doc;
}

} // namespace kelmora::rendertest
