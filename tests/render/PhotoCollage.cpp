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

itemRec_t& addJpegPicture(ItemList& doc, std::int32_t pictureId, const QByteArray& jpeg) {
    itemRec_t& source = addPictureSource(doc, pictureId, u"photo-" + std::u16string(1, u'a' + pictureId % 26) + u".jpg");
    source.body.clipShape = pfJpeg;
    source.stream = std::make_shared<const std::vector<std::uint8_t>>(jpeg.begin(), jpeg.end());
    return source;
}

ItemList photoCollagePage(int count, QSize photoSize, QSize place) {
    ItemList doc = pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "794"}, {textPaperHeight, "1123"}}});
    const QImage photo = grainyPhoto(photoSize);
    const int columns = 4, rows = std::max(1, (count + columns - 1) / columns);
    const int cellW = 794 / columns, cellH = 1123 / rows;
    for (int k = 0; k < count; ++k) {
        const std::int32_t id = 801 + k;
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
