#pragma once
// JPEG pictures in the vector PDF as the file's own bytes (a DCTDecode image), once per document: a
// print shop gets the photo it was given, not a second JPEG made from it. Qt's PDF writer has no way
// to take encoded bytes, so the page is drawn with a small stand-in image where each JPEG goes (drawn
// over the JPEG's own pixel rectangle, so the PDF's clip and transform place it), and the finished
// file is copied with each stand-in's image object replaced by the JPEG.

#include "core/ItemRecord.h"
#include "core/SafeFileWriter.h"
#include "pictures/JpegInfo.h"

#include <QIODevice>
#include <QImage>
#include <QTransform>

#include <map>
#include <set>
#include <vector>

namespace kelmora {

// Where the pixels of a picture of `rawSize` land once given a clip's base orientation (quarter turn,
// mirror, flip) as orientPicture gives it: raw pixel edges to oriented ones.
QTransform orientationTransform(QSize rawSize, std::int32_t flipX, std::int32_t flipY, std::int32_t quarterTurn);

class PdfJpegEmbedder {
public:
    // The stand-in to draw over the rectangle (0, 0, width, height) of the JPEG `stream`: the same
    // image for every use of one stream. Null when no more stand-ins are left (the picture is then
    // drawn from its pixels).
    QImage standIn(const DataStream& stream, const JpegEmbedding& info);
    bool empty() const { return streams_.empty(); }
    std::size_t count() const { return streams_.size(); }

    // Every other image drawn into the PDF: one the size of a stand-in makes the copy refuse, so it can
    // never be taken for one.
    void noteOtherImage(QSize size) { otherSizes_.insert({size.width(), size.height()}); }

    // Copies the PDF in `from` (as Qt's writer wrote it, with its cross-reference table) to `to`,
    // every stand-in's image object replaced by its JPEG. False when the file is not laid out as
    // expected or a stand-in is not found exactly once; `to` then holds a partial copy.
    bool copyWithJpegs(QIODevice& from, SafeFileWriter& to) const;

private:
    struct Embedded {
        DataStream stream;
        JpegEmbedding info;
        QImage standIn;
    };
    std::vector<Embedded> streams_;
    std::map<const void*, std::size_t> byStream_;
    std::set<std::pair<int, int>> otherSizes_;
};

} // namespace kelmora
