#include "render/DecodedPictures.h"

#include "core/Geometry.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureCodecs.h"
#include "render/PicturePainter.h"

#include <atomic>
#include <cmath>
#include <list>
#include <mutex>

namespace kelmora {

namespace {

std::atomic<bool> reducing{true};

// Which sides of a picture its base orientation reverses: a dark corner pixel of a small probe shows
// where the top-left corner ends up.
std::pair<bool, bool> reversedSides(const ItemBody& clip) {
    QImage probe(4, 4, QImage::Format_RGB888);
    probe.fill(Qt::white);
    probe.setPixel(0, 0, qRgb(0, 0, 0));
    const QImage turned = orientPicture(probe, clip.flipX, clip.flipY, clip.quarterTurn);
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x)
            if (qGray(turned.pixel(x, y)) < 128)
                return {x >= turned.width() / 2, y >= turned.height() / 2};
    return {false, false};
}

SharedPicture decodeShared(const itemRec_t& source, const ItemBody& clip, int reduction) {
    SharedPicture shared;
    QImage decoded;
    if (!decodePictureStream(source, decoded, reduction) || decoded.isNull())
        return shared;
    const std::int32_t format = source.body.clipShape;
    const int used = pictureStreamReduction(format, reduction);
    const QSize full = format == pfJpeg ? jpegFullSize(decoded) : decoded.size();
    shared.picture = orientPicture(std::move(decoded), clip.flipX, clip.flipY, clip.quarterTurn);
    if (shared.picture.isNull())
        return {};
    shared.factor = 1 << used;
    shared.fullSize = orientedSize(full, clip.quarterTurn);
    if (shared.factor > 1) {
        // A reversed side starts at the far end of the picture, where the smaller decoding may cover
        // a little more than the full one (its last pixel stands for the last few full-size ones).
        const auto [reversedX, reversedY] = reversedSides(clip);
        shared.offset = QPoint(reversedX ? shared.fullSize.width() - shared.factor * shared.picture.width() : 0,
                               reversedY ? shared.fullSize.height() - shared.factor * shared.picture.height() : 0);
    }
    return shared;
}

// A picture is its stream of bytes with its format code; the stream is held, so that its address
// stays this picture's while the entry lives.
struct Entry {
    DataStream stream;
    std::int32_t format = 0;
    std::int32_t flipX = 1, flipY = 1, quarterTurn = 0;
    int reduction = 0;
    SharedPicture shared; // null when the stream does not decode: that is not tried again either

    bool matches(const itemRec_t& source, const ItemBody& clip, int wanted) const {
        return stream == source.stream && format == source.body.clipShape && flipX == clip.flipX &&
               flipY == clip.flipY && quarterTurn == clip.quarterTurn && reduction == wanted;
    }
};

class DecodedPictures {
public:
    SharedPicture find(const itemRec_t& source, const ItemBody& clip, int reduction) {
        reduction = pictureStreamReduction(source.body.clipShape, reducing ? reduction : 0);
        {
            const std::lock_guard lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->matches(source, clip, reduction)) {
                    entries_.splice(entries_.begin(), entries_, it);
                    return it->shared;
                }
            ++decodes_;
        }
        // Decoded outside the lock: a large picture takes a while.
        const SharedPicture shared = decodeShared(source, clip, reduction);
        if (source.stream)
            add({source.stream, source.body.clipShape, clip.flipX, clip.flipY, clip.quarterTurn, reduction, shared});
        return shared;
    }

    DecodedPicturesState state() {
        const std::lock_guard lock(mutex_);
        return {decodes_, bytes_, std::int64_t(entries_.size())};
    }

    void clear() {
        const std::lock_guard lock(mutex_);
        entries_.clear();
        bytes_ = 0;
    }

private:
    void add(Entry entry) {
        const std::lock_guard lock(mutex_);
        const std::int64_t size = entry.shared.picture.sizeInBytes();
        // A picture larger than the whole budget is decoded for each use rather than pushing out all else.
        if (size > kDecodedPicturesBudget)
            return;
        entries_.push_front(std::move(entry));
        bytes_ += size;
        while (bytes_ > kDecodedPicturesBudget) {
            bytes_ -= entries_.back().shared.picture.sizeInBytes();
            entries_.pop_back();
        }
    }

    std::mutex mutex_;
    std::list<Entry> entries_;
    std::int64_t bytes_ = 0;
    std::int64_t decodes_ = 0;
};

DecodedPictures& decodedPictures() {
    static DecodedPictures pictures;
    return pictures;
}

} // namespace

QRect SharedPicture::area(const QRect& fullArea) const {
    if (factor == 1)
        return fullArea;
    // Pixel i of the picture covers the full-size pixels from factor * i + offset on; its centre is
    // (factor * i + offset + factor / 2), that of full-size pixel j is j + 1/2.
    const auto nearest = [&](double fullCentre, int along) {
        return roundHalfEven((fullCentre - along) / factor - 0.5);
    };
    const int left = nearest(fullArea.left() + 0.5, offset.x());
    const int right = nearest(fullArea.right() + 0.5, offset.x());
    const int top = nearest(fullArea.top() + 0.5, offset.y());
    const int bottom = nearest(fullArea.bottom() + 0.5, offset.y());
    return QRect(QPoint(left, top), QPoint(std::max(left, right), std::max(top, bottom)));
}

int reductionFor(QSize fullArea, QSize target) {
    int reduction = 0;
    while (reduction < 3 && (fullArea.width() >> (reduction + 1)) >= target.width() &&
           (fullArea.height() >> (reduction + 1)) >= target.height())
        ++reduction;
    return reduction;
}

SharedPicture sharedPicture(const itemRec_t& source, const ItemBody& clip, int reduction) {
    return decodedPictures().find(source, clip, reduction);
}

QImage sharedOrientedPicture(const itemRec_t& source, const ItemBody& clip) {
    return decodedPictures().find(source, clip, 0).picture;
}

void setReducedDecoding(bool on) {
    reducing = on;
    releaseDecodedPictures();
}

bool reducedDecoding() {
    return reducing;
}

DecodedPicturesState decodedPicturesState() {
    return decodedPictures().state();
}

void releaseDecodedPictures() {
    decodedPictures().clear();
}

} // namespace kelmora
