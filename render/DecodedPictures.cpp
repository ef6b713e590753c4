#include "render/DecodedPictures.h"

#include "render/PicturePainter.h"

#include <list>
#include <mutex>

namespace kelmora {

namespace {

// A picture is its stream of bytes with its format code; the stream is held, so that its address
// stays this picture's while the entry lives.
struct Entry {
    DataStream stream;
    std::int32_t format = 0;
    std::int32_t flipX = 1, flipY = 1, quarterTurn = 0;
    QImage picture; // null when the stream does not decode: that is not tried again either

    bool matches(const itemRec_t& source, const ItemBody& clip) const {
        return stream == source.stream && format == source.body.clipShape && flipX == clip.flipX &&
               flipY == clip.flipY && quarterTurn == clip.quarterTurn;
    }
};

class DecodedPictures {
public:
    QImage find(const itemRec_t& source, const ItemBody& clip) {
        {
            const std::lock_guard lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->matches(source, clip)) {
                    entries_.splice(entries_.begin(), entries_, it);
                    return it->picture;
                }
            ++decodes_;
        }
        // Decoded outside the lock: a large picture takes a while.
        const QImage picture = orientedPicture(source, clip);
        if (source.stream)
            add({source.stream, source.body.clipShape, clip.flipX, clip.flipY, clip.quarterTurn, picture});
        return picture;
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
        const std::int64_t size = entry.picture.sizeInBytes();
        // A picture larger than the whole budget is decoded for each use rather than pushing out all else.
        if (size > kDecodedPicturesBudget)
            return;
        entries_.push_front(std::move(entry));
        bytes_ += size;
        while (bytes_ > kDecodedPicturesBudget) {
            bytes_ -= entries_.back().picture.sizeInBytes();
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

QImage sharedOrientedPicture(const itemRec_t& source, const ItemBody& clip) {
    return decodedPictures().find(source, clip);
}

DecodedPicturesState decodedPicturesState() {
    return decodedPictures().state();
}

void releaseDecodedPictures() {
    decodedPictures().clear();
}

} // namespace kelmora
