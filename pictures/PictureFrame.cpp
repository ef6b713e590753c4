/*
 * Holds one picture while the user outlines clips on it: openFile decodes a picture file that is
 * to become a new picture source, openClip decodes the stored stream of an existing clip's source,
 * and both first reset every field. decoded_ holds the working pixels (for a new JPEG possibly a
 * reduced decoding), full_ the picture's full size, and the zoom, pixel ratio, turn, mirror and
 * flip all feed rebuildDisplay, which makes display_. Clips live in ClipHistory in the coordinates
 * of the turned full-size picture, so each turn or mirror maps them as well. insert writes the
 * picture source and one clip item per usable clip into the document, and the free functions at
 * the end fit and place such items in a visible area.
 */
#include "pictures/PictureFrame.h"

#include "core/History.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PhotoOrientation.h"
#include "pictures/SvgPicture.h"
#include "render/PicturePainter.h"
#include "render/Resample.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

// setZoom clamps every zoom to 1 % .. 300 %; 300 is also the highest step zoomInStep gives.
constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 3.0;
// Where "Insert" puts the first new item, and how far each further clip moves down and right.
constexpr std::int32_t kFirstItemAt = 20;
constexpr std::int32_t kCascade = 10;
// A replaced item's new corner or centre never comes closer to the page's corner than this.
constexpr std::int32_t kMinPlace = 10;

// A picture length at a zoom, rounded to a whole pixel: zoom 0.25 of 4000 gives 1000.
std::int32_t scaled(double zoom, double length) {
    return std::int32_t(roundHalfEven(zoom * length));
}

// Only a rectangle is reordered into top-left and bottom-right. A round clip's p1 is its centre
// and p2 a point on its rim, so swapping their coordinates would move the circle.
FrameClip ordered(FrameClip clip) {
    if (!clip.round) {
        const Point a = clip.p1, b = clip.p2;
        clip.p1 = {std::min(a.x, b.x), std::min(a.y, b.y)};
        clip.p2 = {std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    return clip;
}

// The whole picture's source corner: its size, less 1 when even.
std::int32_t wholeSourceSide(int side) {
    // A side of 4000 gives 3999; a side of 3001 stays 3001.
    return side % 2 == 0 ? side - 1 : side;
}

} // namespace

// The distance from the centre p1 to the rim point p2, as a whole number.
std::int32_t clipRadius(const FrameClip& clip) {
    return roundHalfEven(distance(clip.p1, clip.p2));
}

Rect clipBox(const FrameClip& clip) {
    if (!clip.round)
        return {clip.p1.x, clip.p1.y, clip.p2.x, clip.p2.y};
    // A round clip's box is the square around its circle: centre (50,50) with rim (53,54) gives r
    // 5 and the box 45,45 .. 55,55.
    const std::int32_t r = clipRadius(clip);
    return {clip.p1.x - r, clip.p1.y - r, clip.p1.x + r, clip.p1.y + r};
}

// A rectangle needs positive width and height, which holds only for ordered corners; a clip that
// fails this test is left out at insert.
bool clipUsable(const FrameClip& clip) {
    if (clip.round)
        return clipRadius(clip) >= 1;
    return clip.p2.x > clip.p1.x && clip.p2.y > clip.p1.y;
}

// The next zoom percent below p: 150 gives 125, 50 gives 25, and anything at 25 or below gives
// 12.5.
double zoomOutStep(int p) {
    if (p > 200)
        return 200;
    if (p > 175)
        return 175;
    if (p > 150)
        return 150;
    if (p > 125)
        return 125;
    if (p > 100)
        return 100;
    if (p > 50)
        return 50;
    if (p > 25)
        return 25;
    return 12.5;
}

// The next zoom percent above p: 100 gives 125, 250 gives 300, and anything below 25 gives 25.
double zoomInStep(int p) {
    if (p >= 200)
        return 300;
    if (p >= 175)
        return 200;
    if (p >= 150)
        return 175;
    if (p >= 125)
        return 150;
    if (p >= 100)
        return 125;
    if (p >= 50)
        return 100;
    if (p >= 25)
        return 50;
    return 25;
}

// Each change is one undo step: the whole current list moves to past_, and any redo is dropped.
void ClipHistory::change(std::vector<FrameClip> clips) {
    past_.push_back(std::move(clips_));
    clips_ = std::move(clips);
    future_.clear();
}

// Undo and redo move whole lists between the stacks, so one step always restores a clip list as a
// unit; on an empty stack nothing happens.
void ClipHistory::undo() {
    if (past_.empty())
        return;
    future_.push_back(std::move(clips_));
    clips_ = std::move(past_.back());
    past_.pop_back();
}

void ClipHistory::redo() {
    if (future_.empty())
        return;
    past_.push_back(std::move(clips_));
    clips_ = std::move(future_.back());
    future_.pop_back();
}

PictureStatus PictureFrame::openFile(const QString& path, QSize viewSize, QSize scrollBars, bool keepFileBytes) {
    *this = PictureFrame();
    // The path is kept even when decoding fails.
    path_ = path;
    double zoom = 1.0;
    std::vector<std::uint8_t> bytes;
    // decodeNewPicture fills reduction_, decoded_ and format_ directly, and the first zoom into
    // the local variable.
    const PictureStatus status = decodeNewPicture(path, viewSize, scrollBars, reduction_, decoded_, format_, zoom, &bytes);
    if (status != PictureStatus::decoded) {
        decoded_ = QImage();
        return status;
    }
    // The references an SVG left out are found in the same bytes that were decoded.
    if (format_ == pfSvg)
        referencesLeftOut_ = svgReferencesLeftOut(bytes);
    // The bytes just decoded are the picture source's own when the format is kept as it is (a JPEG
    // decoded at an eighth has had every byte read, as the proof at Insert would).
    if (keepFileBytes && format_ >= pfGif && format_ <= kLastStoredFormat)
        prepared_ = std::move(bytes);
    // A new JPEG may have been decoded at a reduction, so its full size comes from jpegFullSize;
    // every other format decodes at full size.
    full_ = format_ == pfJpeg ? jpegFullSize(decoded_) : decoded_.size();
    // A photo shows as the camera meant it; the turn becomes the clip's own, the file stays as it is.
    const PhotoOrientation upright = orientationForExif(exifOrientationOfFile(path, format_));
    // The EXIF turn and mirrors become the frame's own, so clips and placeItem record them on the
    // item.
    rotation_ = upright.quarterTurn;
    mirror_ = upright.mirror;
    flip_ = upright.flip;
    zoom_ = 0.0; // whatever the first zoom is, it is new
    // setZoom clamps the zoom, may decode the JPEG again and builds the first display.
    setZoom(zoom);
    return status;
}

bool PictureFrame::openClip(const ItemList& document, const itemRec_t& clip, FrameMode mode) {
    *this = PictureFrame();
    const ItemBody& b = clip.body;
    // Hidden clips, items of other kinds and clips without a picture id are refused, as is a
    // missing source or a stream that does not decode; the frame then stays in its reset state.
    if (b.kind != ikClip || b.hidden || b.pictureId < 1)
        return false;
    const itemRec_t* source = findPicture(document, b.pictureId);
    if (!source || !decodePictureStream(*source, decoded_) || decoded_.isNull())
        return false;
    mode_ = mode;
    format_ = source->body.clipShape;
    path_ = QString::fromStdU16String(getText(*source));
    // The stream is decoded at reduction 0, so the decoded size is the full size.
    full_ = decoded_.size();
    clipSequence_ = b.sequence;
    pictureId_ = b.pictureId;
    // Any negative stored value counts as mirrored or flipped.
    mirror_ = b.flipX < 0 ? -1 : 1;
    flip_ = b.flipY < 0 ? -1 : 1;
    const std::int32_t turn = b.quarterTurn;
    // A turn other than 90, 180 or 270 reads as none.
    rotation_ = turn == 90 || turn == 180 || turn == 270 ? turn : 0;
    // The clip's horizontal scale becomes the zoom, with 1.0 when it is zero.
    const double zoom = std::abs(b.scaleX) > 0 ? std::abs(b.scaleX) : 1.0;
    zoom_ = 0.0;
    setZoom(zoom);
    // Only editClip brings back the clip's outline, as the first clip; the other modes start from
    // the whole picture with no clips.
    if (mode == FrameMode::editClip && b.clipShape != clipWhole) {
        insertMode_ = b.clipShape == clipRound ? insertRound : insertRectangular;
        addClip(b.clipShape == clipRound, {b.srcX1, b.srcY1}, {b.srcX2, b.srcY2});
    }
    return true;
}

int PictureFrame::zoomPercent() const {
    // Truncated to whole percent; the 1e-9 keeps a zoom such as 0.29 (28.999… × 100 in doubles) at
    // 29 and not 28.
    return int(zoom_ * 100.0 + 1e-9);
}

QSize PictureFrame::fullSize() const {
    return full_;
}

// The size after the current turn: the space in which clips and item sizes are measured.
QSize PictureFrame::orientedFullSize() const {
    return orientedSize(full_, rotation_);
}

void PictureFrame::setZoom(double zoom) {
    // With no picture or a non-finite zoom nothing changes.
    if (decoded_.isNull() || !std::isfinite(zoom))
        return;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Either side beyond the limit lowers the zoom: a panorama at 300 % would otherwise need a
    // picture of gigabytes, and a zoom that is not the shown scale puts clips off what was outlined.
    const int longest = std::max(full_.width(), full_.height());
    // Example: a panorama 20000 wide at 300 % would want 60000 pixels, so its zoom drops to
    // kFrameViewLimit / 20000.
    if (longest * zoom > kFrameViewLimit)
        zoom = double(kFrameViewLimit) / longest;
    // Compared after clamping, so a zoom that clamps to the current one neither decodes nor
    // rebuilds; the openers set zoom_ to 0 to force the first one.
    if (zoom == zoom_)
        return;
    // Only a new picture's JPEG is decoded again from its file, with the screen's pixel ratio
    // counted: zoom 0.3 on a ratio-2 screen asks at 60 %, reduction 1. redecodeJpegForZoom only
    // ever moves to a finer reduction.
    if (format_ == pfJpeg && mode_ == FrameMode::newPicture)
        redecodeJpegForZoom(path_, int(zoom * pixelRatio_ * 100.0 + 1e-9), reduction_, decoded_);
    zoom_ = zoom;
    rebuildDisplay();
}

void PictureFrame::setPixelRatio(double ratio) {
    // A ratio that is not positive or not finite becomes 1.0; larger ones are capped at 8.
    ratio = ratio > 0.0 && std::isfinite(ratio) ? std::min(ratio, 8.0) : 1.0;
    if (ratio == pixelRatio_)
        return;
    pixelRatio_ = ratio;
    // The ratio is kept even with no picture open; there is just nothing to draw yet.
    if (decoded_.isNull())
        return;
    // A JPEG decoded at a reduction for the zoom may need a finer one for the screen's pixels.
    if (format_ == pfJpeg && mode_ == FrameMode::newPicture && zoom_ > 0.0)
        redecodeJpegForZoom(path_, int(zoom_ * pixelRatio_ * 100.0 + 1e-9), reduction_, decoded_);
    rebuildDisplay();
}

void PictureFrame::rebuildDisplay() {
    // Example: full 4000×3000 at zoom 0.25 on a ratio-2 screen gives logical 1000×750 and target
    // 2000×1500, whatever reduction decoded_ came from.
    const QSize logical(std::max(1, scaled(zoom_, full_.width())), std::max(1, scaled(zoom_, full_.height())));
    const QSize target = pixelRatio_ == 1.0 ? logical
                                            : QSize(std::max(1, roundHalfEven(logical.width() * pixelRatio_)),
                                                    std::max(1, roundHalfEven(logical.height() * pixelRatio_)));
    QImage zoomed;
    // Resampling happens only when decoded_ is not already the target size; it is converted to
    // RGB888 first when it is in another format.
    if (target == decoded_.size()) {
        zoomed = decoded_;
    } else {
        zoomed = QImage(target, QImage::Format_RGB888);
        // When the target image cannot be allocated, the previous display_ stays.
        if (zoomed.isNull())
            return;
        Resample(decoded_.format() == QImage::Format_RGB888 ? decoded_
                                                            : decoded_.convertToFormat(QImage::Format_RGB888),
                 zoomed, ResampleFilter::Mitchell);
    }
    // The turn and mirrors are applied after resampling, so the target is computed in the unturned
    // size.
    display_ = orientPicture(std::move(zoomed), mirror_, flip_, rotation_);
    // The device pixel ratio makes Qt paint the image at its logical size.
    display_.setDevicePixelRatio(pixelRatio_);
}

void PictureFrame::transformClips(const std::function<Point(Point)>& map) {
    std::vector<FrameClip> clips = history_.clips();
    // With no clips nothing is mapped and no history step is added.
    if (clips.empty())
        return;
    for (FrameClip& clip : clips) {
        clip.p1 = map(clip.p1);
        clip.p2 = map(clip.p2);
        // After a turn the first corner may be the larger one: keep them ordered, or "Insert" would
        // take the clip for empty.
        clip = ordered(clip);
    }
    // The mapped list is stored as a new history step, so an undo gives back the clips as they
    // were before the mapping.
    history_.change(std::move(clips));
}

void PictureFrame::mirror() {
    if (empty())
        return;
    (rotation_ == 90 || rotation_ == 270 ? flip_ : mirror_) *= -1;
    const std::int32_t w = orientedFullSize().width();
    // Mirrored within the turned width: with w 4000, x 100 becomes 3900.
    transformClips([w](Point p) { return Point{w - p.x, p.y}; });
    rebuildDisplay();
}

void PictureFrame::flip() {
    if (empty())
        return;
    (rotation_ == 90 || rotation_ == 270 ? mirror_ : flip_) *= -1;
    // Flipped within the turned height: with h 3000, y 200 becomes 2800.
    const std::int32_t h = orientedFullSize().height();
    transformClips([h](Point p) { return Point{p.x, h - p.y}; });
    rebuildDisplay();
}

void PictureFrame::rotateLeft() {
    if (empty())
        return;
    // The height is read before rotation_ changes: the map needs the size the clips were measured
    // in. With h 3000, (100,200) becomes (2800,100); 0 wraps to 270.
    const std::int32_t h = orientedFullSize().height();
    rotation_ = rotation_ - 90 < 0 ? rotation_ + 270 : rotation_ - 90;
    transformClips([h](Point p) { return Point{h - p.y, p.x}; });
    rebuildDisplay();
}

void PictureFrame::rotateRight() {
    if (empty())
        return;
    // The width is read before the turn: with w 4000, (100,200) becomes (200,3900); 270 wraps to
    // 0.
    const std::int32_t w = orientedFullSize().width();
    rotation_ = rotation_ + 90 >= 360 ? rotation_ - 270 : rotation_ + 90;
    transformClips([w](Point p) { return Point{p.y, w - p.x}; });
    rebuildDisplay();
}

Point PictureFrame::toPicture(QPoint view) const {
    // A view point over the zoom: at zoom 0.25, view (10,7) becomes picture (40,28).
    return {roundHalfEven(view.x() / zoom_), roundHalfEven(view.y() / zoom_)};
}

QPoint PictureFrame::toView(Point picture) const {
    return {scaled(zoom_, picture.x), scaled(zoom_, picture.y)};
}

void PictureFrame::addClip(bool round, Point start, Point end) {
    // Corners are ordered before storing, and each added clip is its own undo step.
    std::vector<FrameClip> clips = history_.clips();
    clips.push_back(ordered(FrameClip{round, start, end}));
    history_.change(std::move(clips));
}

void PictureFrame::placeItem(itemRec_t& item, const FrameClip* clip, Point at, const itemRec_t* replaced,
                             const ScreenResolution& screen) const {
    ItemBody& b = item.body;
    const QSize full = orientedFullSize();
    // The whole picture's shown size, in turned coordinates.
    const std::int32_t shownW = scaled(zoom_, full.width()), shownH = scaled(zoom_, full.height());
    // A replaced item's place: its top-left corner, or its centre for a round one.
    const bool wasRound = replaced && replaced->body.clipShape == clipRound;
    Point oldCorner{}, oldCentre{};
    if (replaced) {
        const ItemBody& o = replaced->body;
        oldCorner = {o.boxLeft, o.boxTop};
        // A replaced rectangle's centre is its box centre, held at least kMinPlace from the page's
        // corner; it is used when the new shape is round.
        oldCentre = wasRound ? Point{o.x1, o.y1}
                             : Point{std::max(kMinPlace, o.boxLeft + o.boxWidth / 2),
                                     std::max(kMinPlace, o.boxTop + o.boxHeight / 2)};
    }
    // Where a box of w×h starts: at `at` for a new item, the old corner for a replaced rectangle,
    // or centred on a replaced round item. Centre (300,200) with 400×300 gives (100,50); centre
    // (100,100) with 400 wide gives 10.
    const auto corner = [&](std::int32_t w, std::int32_t h) {
        if (!replaced)
            return at;
        if (wasRound)
            return Point{std::max(kMinPlace, oldCentre.x - w / 2), std::max(kMinPlace, oldCentre.y - h / 2)};
        return oldCorner;
    };
    if (!clip) {
        const Point tl = corner(shownW, shownH);
        b.clipShape = clipWhole;
        b.srcX1 = b.srcY1 = 0;
        // The whole picture's source box runs from 0 to wholeSourceSide of each turned side.
        b.srcX2 = wholeSourceSide(full.width());
        b.srcY2 = wholeSourceSide(full.height());
        setDefiningPoints(item, tl, {tl.x + shownW, tl.y + shownH}, screen);
    } else if (!clip->round) {
        // The item is the clip's size at the zoom.
        const std::int32_t w = scaled(zoom_, clip->p2.x - clip->p1.x), h = scaled(zoom_, clip->p2.y - clip->p1.y);
        const Point tl = corner(w, h);
        b.clipShape = clipRectangular;
        setDefiningPoints(item, tl, {tl.x + w, tl.y + h}, screen);
    } else {
        const std::int32_t r = scaled(zoom_, clipRadius(*clip));
        // A new round item's circle starts its box at `at`; a replaced item keeps its old centre.
        const Point centre = replaced ? oldCentre : Point{at.x + r, at.y + r};
        b.clipShape = clipRound;
        // The rim point keeps the drag's direction from the centre, scaled by the zoom.
        const Point circle{centre.x + scaled(zoom_, clip->p2.x - clip->p1.x),
                           centre.y + scaled(zoom_, clip->p2.y - clip->p1.y)};
        setDefiningPoints(item, centre, circle, screen);
    }
    if (clip) {
        // Source coordinates are the clip's own, in the turned full-size picture.
        b.srcX1 = clip->p1.x;
        b.srcY1 = clip->p1.y;
        b.srcX2 = clip->p2.x;
        b.srcY2 = clip->p2.y;
    }
    b.scaleX = b.scaleY = zoom_;
    b.flipX = mirror_;
    b.flipY = flip_;
    b.quarterTurn = rotation_;
    b.insertScale = zoom_;
    // pictureWidth and pictureHeight together with insertScale let fitPictureInto recover the
    // source size later.
    b.pictureWidth = shownW;
    b.pictureHeight = shownH;
    b.rotation = 0.0;
}

bool PictureFrame::prepareStoredPicture() {
    // Only a new picture has a source to store.
    if (mode_ != FrameMode::newPicture || empty())
        return false;
    // Bytes kept at open are reused; otherwise the file is read, proved and, for TIFF, WebP or
    // HEIF, encoded again. The result is cached, so calling this before insert leaves insert no
    // file work.
    if (!prepared_)
        prepared_ = storedPictureBytes(format_, path_);
    return prepared_.has_value();
}

InsertOutcome PictureFrame::insert(ItemList& document, std::int32_t pictureId, const ClipEffects& effects,
                                   std::vector<itemRec_t*>* placed) {
    if (empty())
        return InsertOutcome::nothingToInsert;
    // The clip being edited: found again by its number, as the frame does not hold the document.
    itemRec_t* edited = nullptr;
    if (mode_ != FrameMode::newPicture) {
        // The last visible clip with the frame's sequence and picture id is the one edited.
        for (itemRec_t& r : document)
            if (r.body.kind == ikClip && !r.body.hidden && r.body.sequence == clipSequence_ &&
                r.body.pictureId == pictureId_)
                edited = &r;
        // When the clip or its source is gone the document is untouched.
        if (!edited || !findPicture(document, pictureId_))
            return InsertOutcome::clipGone;
        // Editing keeps the clip's own picture id whatever the caller passes.
        pictureId = pictureId_;
    }

    const QSize full = orientedFullSize();
    if (mode_ == FrameMode::newPicture) {
        // The source record is made first and freed again when the bytes cannot be had, before
        // anything else in the document changes.
        itemRec_t* source = createItem(document, ikPicture);
        const PictureSourceInfo info{pictureId, scaled(zoom_, full.width()), scaled(zoom_, full.height()), zoom_};
        if (!prepareStoredPicture()) {
            freeItem(document, source);
            return InsertOutcome::pictureNotStored;
        }
        attachStoredPicture(document, *source, format_, path_, std::move(*prepared_), info);
        // The bytes were moved into the record; a further insert would read the file again.
        prepared_.reset();
    }

    // Everything this insert makes shares one step taken after the redo is dropped, so a single
    // undo removes it.
    deselectAll(document);
    discardRedo(document);
    const std::int32_t step = nextStep(document);
    std::vector<const FrameClip*> usable;
    for (const FrameClip& clip : history_.clips())
        if (clipUsable(clip))
            usable.push_back(&clip);

    std::vector<itemRec_t*> made;
    const auto makeItem = [&](const FrameClip* clip, int index) {
        itemRec_t* item = nullptr;
        const itemRec_t* replaced = nullptr;
        // In editClip the first clip replaces the edited item through a copy under the same step;
        // it keeps its own frame and shadow.
        if (index == 0 && mode_ == FrameMode::editClip) {
            item = copyItem(document, edited);
            replaceWithCopy(document, *edited, *item, step, false);
            replaced = edited;
        } else {
            item = createItem(document, ikClip);
            item->body.step = step;
            item->body.stackOrder = document.maxStackOrder() + 1;
            ItemBody& b = item->body;
            // Only new items take the frame and shadow effects.
            b.framed = effects.framed ? 1 : 0;
            b.lineWidth = effects.frameWidthMm;
            b.lineColor = effects.frameColour;
            b.shadowElevation = effects.shadowElevation;
            b.shadowFade = effects.shadowFade;
            b.shadowLightness = effects.shadowLightness;
            b.surface = effects.surface;
        }
        item->body.pictureId = pictureId;
        // New items step down and right from 20: index 2 sits at 40. In editClip index 0 is the
        // replacement, so index 1 starts at 20.
        const std::int32_t cascade = kFirstItemAt + kCascade * (mode_ == FrameMode::editClip ? index - 1 : index);
        placeItem(*item, clip, {cascade, cascade}, replaced, document.screen());
        // The item is indexed again once its geometry is set.
        document.reindex(*item);
        document.setSelected(*item, true);
        made.push_back(item);
    };
    if (usable.empty()) {
        makeItem(nullptr, 0);
    } else {
        for (std::size_t i = 0; i < usable.size(); ++i)
            makeItem(usable[i], int(i));
    }
    if (placed)
        *placed = made;
    return InsertOutcome::inserted;
}

namespace {

// The shift along one axis that brings [low, high] inside [from, to], the near edge first.
std::int32_t shiftInside(std::int32_t low, std::int32_t high, std::int32_t from, std::int32_t to) {
    // Examples in [10,100]: [5,50] moves by 5, [80,130] by -30, and [0,200], wider than the range,
    // by 10 so its near edge lines up.
    if (low < from || high - low > to - from)
        return from - low;
    return high > to ? to - high : 0;
}

} // namespace

Rect pictureExtent(const itemRec_t& clip) {
    const ItemBody& b = clip.body;
    if (b.clipShape != clipRound)
        return {b.boxLeft, b.boxTop, b.boxRight, b.boxBottom};
    // The radius is rounded up so the extent covers the whole circle: centre (0,0) with rim (3,4)
    // gives 5.
    const auto r = std::int32_t(std::ceil(distance({b.x1, b.y1}, {b.x2, b.y2})));
    return {b.x1 - r, b.y1 - r, b.x1 + r, b.y1 + r};
}

bool fitPictureInto(itemRec_t& clip, const Rect& area, const ScreenResolution& screen) {
    ItemBody& b = clip.body;
    const std::int32_t areaW = area.right - area.left, areaH = area.bottom - area.top;
    const bool round = b.clipShape == clipRound;
    // A round clip's extent is its circle, whatever its box says.
    const double radius = distance({b.x1, b.y1}, {b.x2, b.y2});
    const double w = round ? 2 * radius : b.boxRight - b.boxLeft;
    const double h = round ? 2 * radius : b.boxBottom - b.boxTop;
    // Non-clips, an empty area, an empty clip or a scale that is not positive change nothing and
    // give false.
    if (b.kind != ikClip || areaW <= 0 || areaH <= 0 || !(w > 0) || !(h > 0) || !(b.insertScale > 0))
        return false;
    bool changed = false;
    if (w > areaW || h > areaH) {
        // The one factor that fits both sides: 2000×1000 in 1000×800 gives 0.5.
        const double s = std::min(areaW / w, areaH / h);
        // Truncated, so the shrunk size never goes beyond the area.
        const auto scaled = [s](double v) { return std::int32_t(std::trunc(v * s)); };
        if (round) {
            const Point centre{b.x1, b.y1};
            setDefiningPoints(clip, centre, {centre.x + scaled(b.x2 - b.x1), centre.y + scaled(b.y2 - b.y1)}, screen);
        } else {
            const Point tl{std::min(b.x1, b.x2), std::min(b.y1, b.y2)};
            setDefiningPoints(clip, tl, {tl.x + std::max(1, scaled(w)), tl.y + std::max(1, scaled(h))}, screen);
        }
        // The turns find the source size as the picture's shown size over its scale.
        const double sourceW = std::round(b.pictureWidth / b.insertScale);
        const double sourceH = std::round(b.pictureHeight / b.insertScale);
        b.insertScale *= s;
        b.scaleX *= s;
        b.scaleY *= s;
        b.pictureWidth = std::int32_t(std::lround(sourceW * b.insertScale));
        b.pictureHeight = std::int32_t(std::lround(sourceH * b.insertScale));
        changed = true;
    }
    // The shift is taken from the extent after shrinking, so a round clip is kept inside by its
    // circle.
    const Rect extent = pictureExtent(clip);
    const Point by{shiftInside(extent.left, extent.right, area.left, area.right),
                   shiftInside(extent.top, extent.bottom, area.top, area.bottom)};
    if (by.x != 0 || by.y != 0) {
        shiftItem(clip, by, screen);
        changed = true;
    }
    return changed;
}

void placeNewPictures(const ItemList& document, const std::vector<itemRec_t*>& placed, const Rect& area,
                      std::int32_t step) {
    // An empty list or an empty area places nothing.
    if (placed.empty() || area.right <= area.left || area.bottom <= area.top)
        return;
    const ScreenResolution& screen = document.screen();
    for (itemRec_t* item : placed)
        fitPictureInto(*item, area, screen);
    // The union of every placed extent, so the group moves as one and keeps its layout.
    Rect group = pictureExtent(*placed.front());
    for (const itemRec_t* item : placed) {
        const Rect e = pictureExtent(*item);
        group = {std::min(group.left, e.left), std::min(group.top, e.top), std::max(group.right, e.right),
                 std::max(group.bottom, e.bottom)};
    }
    // The newest picture already on the page, by creation: the one the user just put there.
    const itemRec_t* last = nullptr;
    for (const itemRec_t& r : document)
        if (r.body.kind == ikClip && isLive(r) && std::find(placed.begin(), placed.end(), &r) == placed.end() &&
            (!last || r.body.sequence > last->body.sequence))
            last = &r;
    // A step in from the corner of what is shown, or a step on from the last picture while that one
    // is in sight and the step leaves the new ones in sight too; otherwise back to the corner.
    Point at{area.left + step, area.top + step};
    if (last) {
        const Rect l = pictureExtent(*last);
        const Point next{l.left + step, l.top + step};
        // The last picture counts as in sight when its top-left corner is inside the area.
        const bool lastShown = l.left >= area.left && l.top >= area.top && l.left < area.right && l.top < area.bottom;
        // Example: area 0,0 .. 1000,800, step 20, last at (100,100) and a group 300×200: next is
        // (120,120), and 420 and 320 stay within, so the group goes there.
        if (lastShown && next.x + (group.right - group.left) <= area.right &&
            next.y + (group.bottom - group.top) <= area.bottom)
            at = next;
    }
    for (itemRec_t* item : placed) {
        shiftItem(*item, {at.x - group.left, at.y - group.top}, screen);
        // Fitted again, as the group's shift can push a picture past the area's far edge.
        fitPictureInto(*item, area, screen);
    }
}

void centrePictureOn(itemRec_t& clip, Point at, const ScreenResolution& screen) {
    const ItemBody& b = clip.body;
    // The box centre uses integer halves: a box from 10 to 31 centres on 20, and a round clip is
    // centred by its box too.
    shiftItem(clip, {at.x - (b.boxLeft + b.boxRight) / 2, at.y - (b.boxTop + b.boxBottom) / 2}, screen);
}

} // namespace kelmora
