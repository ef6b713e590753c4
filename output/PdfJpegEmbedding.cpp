/*
 * Lets JPEG data go into a PDF unchanged. While a page is painted, standIn hands out, for each
 * distinct stream, a 1-pixel-wide image whose height encodes its index (4000 minus the index).
 * After the PDF is written, copyWithJpegs reads the cross-reference table and copies every object.
 * It swaps each image object whose dictionary carries one of those heights for a DCTDecode object
 * holding the stream, then writes a new table with the shifted offsets. orientationTransform gives
 * the affine map from raw to oriented picture coordinates as orientPicture applies them.
 */
#include "output/PdfJpegEmbedding.h"

#include "render/PicturePainter.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <string>

namespace kelmora {

namespace {

// Stand-ins are one pixel wide and kStandInTallest - index pixels high: a size no picture or effect
// of a page takes (and the copy checks that none did).
constexpr int kStandInTallest = 4000;
// At most 1000 indices, so heights run from 4000 down to 3001.
constexpr int kMaxStandIns = 1000;

// The inverse of the height rule: width 1 with height 3998 gives index 2; any other size gives -1.
int standInIndex(int width, int height) {
    const int index = kStandInTallest - height;
    return width == 1 && index >= 0 && index < kMaxStandIns ? index : -1;
}

// A whole number written in `text` from `at`, or -1.
long long numberAt(const QByteArray& text, qsizetype at) {
    // -1 when there is no digit at `at` or the value passes 2^40; reading stops at the first
    // non-digit.
    long long value = -1;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = (value < 0 ? 0 : value * 10) + (text[at] - '0');
        if (value > (1LL << 40))
            return -1;
        ++at;
    }
    return value;
}

// Copies [start, end) in 64 KiB chunks and fails on a failed seek, a read that returns nothing or
// an error, or a failed write.
bool copyRange(QIODevice& from, qint64 start, qint64 end, SafeFileWriter& to) {
    if (!from.seek(start))
        return false;
    char buffer[1 << 16];
    for (qint64 left = end - start; left > 0;) {
        const qint64 got = from.read(buffer, std::min<qint64>(left, sizeof buffer));
        if (got <= 0 || !to.write(buffer, std::size_t(got)))
            return false;
        left -= got;
    }
    return true;
}

} // namespace

QTransform orientationTransform(QSize rawSize, std::int32_t flipX, std::int32_t flipY, std::int32_t quarterTurn) {
    // Where orientPicture takes a probe's corner pixel and its two neighbours says which raw side
    // becomes which oriented one, and which way it runs.
    QImage probe(6, 4, QImage::Format_RGB888);
    // A 6 × 4 white probe with red at the corner, green one pixel right and blue one pixel down.
    // After orienting, those pixels show where raw +x and +y point.
    probe.fill(Qt::white);
    probe.setPixel(0, 0, qRgb(255, 0, 0));
    probe.setPixel(1, 0, qRgb(0, 255, 0));
    probe.setPixel(0, 1, qRgb(0, 0, 255));
    const QImage turned = orientPicture(probe, flipX, flipY, quarterTurn);
    QPoint corner, alongX, alongY;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x) {
            const QRgb c = turned.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60)
                corner = QPoint(x, y);
            else if (qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60)
                alongX = QPoint(x, y);
            else if (qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60)
                alongY = QPoint(x, y);
        }
    // ux and uy are the oriented directions of raw x and y; the transform maps (x, y) to x·ux +
    // y·uy + (dx, dy). Example: if raw x runs leftwards, ux.x() is −1 and dx is the oriented
    // width.
    const QPoint ux = alongX - corner, uy = alongY - corner;
    const QSize oriented = orientedSize(rawSize, quarterTurn);
    // A side that runs backwards starts at the far edge of the oriented picture.
    const double dx = (ux.x() < 0 || uy.x() < 0) ? oriented.width() : 0.0;
    const double dy = (ux.y() < 0 || uy.y() < 0) ? oriented.height() : 0.0;
    return QTransform(ux.x(), ux.y(), uy.x(), uy.y(), dx, dy);
}

QImage PdfJpegEmbedder::standIn(const DataStream& stream, const JpegEmbedding& info) {
    // Keyed by the stream's address, so one stream drawn many times keeps a single image and
    // index.
    if (const auto it = byStream_.find(stream.get()); it != byStream_.end())
        return streams_[it->second].standIn;
    // Past 1000 streams a null image is returned.
    if (streams_.size() >= std::size_t(kMaxStandIns))
        return {};
    // The height is 4000 minus the current count, so the index equals the entry's position in
    // streams_.
    QImage image(1, kStandInTallest - int(streams_.size()), QImage::Format_RGB32);
    image.fill(qRgb(200, 120, 40));
    byStream_[stream.get()] = streams_.size();
    streams_.push_back({stream, info, image});
    return image;
}

bool PdfJpegEmbedder::copyWithJpegs(QIODevice& from, SafeFileWriter& to) const {
    // Fails if any other picture drawn had the size of an image handed out here, since its object
    // would otherwise be replaced.
    for (const auto& [width, height] : otherSizes_)
        if (standInIndex(width, height) >= 0 && std::size_t(standInIndex(width, height)) < streams_.size())
            return false;
    // The cross-reference table: where each object starts.
    const qint64 size = from.size();
    // startxref is looked for in the last 1024 bytes only.
    if (!from.seek(std::max<qint64>(0, size - 1024)))
        return false;
    const QByteArray tail = from.read(1024);
    const qsizetype start = tail.lastIndexOf("startxref");
    if (start < 0)
        return false;
    // Skips the 9 letters of "startxref" and the whitespace before the offset.
    qsizetype digits = start + 9;
    while (digits < tail.size() && (tail[digits] == '\n' || tail[digits] == '\r' || tail[digits] == ' '))
        ++digits;
    const long long xref = numberAt(tail, digits);
    if (xref <= 0 || xref >= size || !from.seek(xref))
        return false;
    const QByteArray table = from.read(size - xref);
    // Only a classic table with one subsection starting at object 0 and a "\n" line end is
    // accepted; anything else returns false.
    if (!table.startsWith("xref\n0 "))
        return false;
    const long long count = numberAt(table, 7);
    const qsizetype entries = table.indexOf('\n', 7) + 1;
    const qsizetype trailer = table.indexOf("trailer", entries);
    const qsizetype trailerEnd = table.indexOf("startxref", trailer);
    // Entries are exactly 20 bytes each, so the span up to "trailer" must be 20 × count.
    if (count <= 0 || entries <= 0 || trailer < 0 || trailerEnd < 0 || trailer - entries != 20 * count)
        return false;
    struct Object {
        qint64 offset;
        long long number;
    };
    std::vector<Object> objects;
    for (long long k = 0; k < count; ++k) {
        const QByteArray line = table.mid(entries + 20 * k, 20);
        // Only in-use entries ('n' at byte 17) are kept; the offset comes from the leading digits,
        // and k is the object number.
        if (line.size() == 20 && line[17] == 'n')
            objects.push_back({numberAt(line, 0), k});
    }
    // Sorted by offset, so each object runs until the next one starts and the last one until the
    // table.
    std::sort(objects.begin(), objects.end(), [](const Object& a, const Object& b) { return a.offset < b.offset; });
    if (objects.empty() || objects.front().offset <= 0)
        return false;

    std::vector<qint64> newOffsets(std::size_t(count), 0);
    qint64 written = objects.front().offset;
    // Everything before the first object is copied as it is.
    if (!copyRange(from, 0, written, to))
        return false;
    std::vector<int> found(streams_.size(), 0);
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const qint64 begin = objects[k].offset;
        const qint64 end = k + 1 < objects.size() ? objects[k + 1].offset : xref;
        if (end <= begin || !from.seek(begin))
            return false;
        // Records where the object now starts in the output, by object number.
        newOffsets[std::size_t(objects[k].number)] = written;
        const QByteArray head = from.read(std::min<qint64>(end - begin, 160));
        const QByteArray expected = QByteArray::number(objects[k].number) +
                                    " 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n/Width 1\n/Height ";
        // A matching dictionary with one of this embedder's heights gives its index; everything
        // else is copied unchanged.
        const int index = head.startsWith(expected) ? standInIndex(1, int(numberAt(head, expected.size()))) : -1;
        if (index < 0 || std::size_t(index) >= streams_.size()) {
            if (!copyRange(from, begin, end, to))
                return false;
            written += end - begin;
            continue;
        }
        ++found[std::size_t(index)];
        const Embedded& jpeg = streams_[std::size_t(index)];
        // Keeps the object number so references stay valid, and gives the real size, 8 bits, grey
        // for one component and RGB otherwise, and the stream's length. DCTDecode lets the reader
        // decode the JPEG bytes as they are.
        const QByteArray dictionary = QByteArray::number(objects[k].number) + " 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n/Width " +
                                      QByteArray::number(jpeg.info.width) + "\n/Height " +
                                      QByteArray::number(jpeg.info.height) + "\n/BitsPerComponent 8\n/ColorSpace " +
                                      (jpeg.info.components == 1 ? "/DeviceGray" : "/DeviceRGB") + "\n/Length " +
                                      QByteArray::number(qsizetype(jpeg.stream->size())) +
                                      "\n/Filter /DCTDecode\n>>\nstream\n";
        const QByteArray close = "\nendstream\nendobj\n";
        if (!to.write(dictionary.data(), std::size_t(dictionary.size())) ||
            !to.write(jpeg.stream->data(), jpeg.stream->size()) || !to.write(close.data(), std::size_t(close.size())))
            return false;
        // written tracks the output position, which becomes the next object's offset and finally
        // the table's.
        written += dictionary.size() + qint64(jpeg.stream->size()) + close.size();
    }
    // Each image handed out must be found exactly once; a missing or repeated one fails the copy.
    if (std::any_of(found.begin(), found.end(), [](int n) { return n != 1; }))
        return false;

    QByteArray out = "xref\n0 " + QByteArray::number(count) + "\n";
    for (long long k = 0; k < count; ++k) {
        const QByteArray line = table.mid(entries + 20 * k, 20);
        // Free entries are copied verbatim; in-use ones get a 10-digit new offset, generation
        // 00000 and "n \n", exactly 20 bytes.
        if (line[17] != 'n') {
            out += line;
            continue;
        }
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(newOffsets[std::size_t(k)]));
        out += QByteArray(entry, 20);
    }
    // The trailer is copied unchanged, and startxref points where the new table begins.
    out += table.mid(trailer, trailerEnd - trailer);
    out += "startxref\n" + QByteArray::number(written) + "\n%%EOF\n";
    return to.write(out.data(), std::size_t(out.size()));
}

} // namespace kelmora
