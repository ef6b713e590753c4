#pragma once
// The insert-picture frame without its widgets: the picture at its zoom, turned, mirrored and
// flipped as shown; the clips outlined on it, in pixels of the full-size picture as shown, with their
// own undo and redo; and "Insert", which places the whole picture or every clip as picture items of a
// document, all drawn from one picture source.

#include "core/Geometry.h"
#include "core/ItemList.h"
#include "pictures/PictureCodecs.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelmora {

// The longest side of the picture the frame shows. A larger zoom is lowered to it, and the zoom
// shown is the one really used, so that view pixels always convert to picture pixels exactly.
constexpr int kFrameViewLimit = 1600;

enum class FrameMode { newPicture, editClip, newClip };

// Insert modes: the shape of what "Insert" makes when no clip is outlined, and of the outline tool.
enum FrameInsertMode : std::int32_t { insertWhole = 0, insertRectangular = 1, insertRound = 2 };

// Tools of the frame.
enum FrameTool : std::int32_t {
    toolSelect = 0,
    toolOutline = 500,
    toolOutlineRound = 508,
    toolDragClip = 501,
    toolDragRoundClip = 509,
};

// A clip outlined in the frame. Rectangular: p1 the smaller corner, p2 the larger. Round: p1 the
// centre, p2 a point on the circle. Both in pixels of the full-size picture after the turn, mirror
// and flip, so a new zoom never moves them.
struct FrameClip {
    bool round = false;
    Point p1;
    Point p2;
    friend bool operator==(const FrameClip&, const FrameClip&) = default;
};

// The radius of a round clip.
std::int32_t clipRadius(const FrameClip& clip);
// The picture-pixel rectangle a clip covers (a round clip's square around its circle).
Rect clipBox(const FrameClip& clip);
// Whether "Insert" would make an item of it: positive width and height, or a radius of at least 1.
bool clipUsable(const FrameClip& clip);

// The zoom buttons' steps, from the current zoom in whole percent (rounded); results in percent.
double zoomOutStep(int percent);
double zoomInStep(int percent);

// The frame's clips and their history: every change is one step that undo takes back whole.
class ClipHistory {
public:
    const std::vector<FrameClip>& clips() const { return clips_; }
    void change(std::vector<FrameClip> clips);
    bool canUndo() const { return !past_.empty(); }
    bool canRedo() const { return !future_.empty(); }
    void undo();
    void redo();

private:
    std::vector<FrameClip> clips_;
    std::vector<std::vector<FrameClip>> past_;
    std::vector<std::vector<FrameClip>> future_;
};

// What "Insert" gives the new items besides the picture: the frame and shadow settings.
struct ClipEffects {
    bool framed = false;
    double frameWidthMm = 0.0;
    std::int32_t frameColour = 0;
    std::uint8_t shadowElevation = 0;
    std::uint8_t shadowFade = 0;
    std::uint8_t shadowLightness = 0;
    std::uint8_t surface = 0;
};

enum class InsertOutcome {
    inserted,
    nothingToInsert,   // no picture decoded
    pictureNotStored,  // the file cannot be read or decoded any more
    clipGone,          // edit or new clip: the clip or its picture source is no longer there
};

class PictureFrame {
public:
    // New picture: the first decoding (at the reduction that suits a view of `viewSize`), zoom as it
    // gives, no turn, mirror or flip, no clips. On failure the frame is empty.
    // `keepFileBytes`: Insert stores the bytes decoded now, as they were shown, and needs neither the
    // file nor a decoding again (the collage places hundreds of photos so); without it, Insert reads
    // the file again and inserts nothing when it no longer decodes.
    PictureStatus openFile(const QString& path, QSize viewSize, QSize scrollBars, bool keepFileBytes = false);
    // Edit clip and new clip: the picture of `clip` decoded from its source, with the clip's zoom,
    // turn, mirror and flip. Edit clip also outlines the clip itself (a whole picture gets no
    // outline). False, with the frame empty, when `clip` is no picture item or its source is missing
    // or does not decode.
    bool openClip(const ItemList& document, const itemRec_t& clip, FrameMode mode);

    bool empty() const { return decoded_.isNull(); }
    FrameMode mode() const { return mode_; }
    const QString& path() const { return path_; }
    std::int32_t format() const { return format_; }
    // References to other files or the network that a drawing opened by openFile had and that were
    // left out of it (nothing outside a picture's own bytes is ever read).
    int referencesLeftOut() const { return referencesLeftOut_; }
    double zoom() const { return zoom_; }
    int zoomPercent() const; // truncated, for the label
    int reduction() const { return reduction_; }
    std::int32_t rotation() const { return rotation_; }
    std::int32_t mirrorSign() const { return mirror_; }
    std::int32_t flipSign() const { return flip_; }
    std::int32_t insertMode() const { return insertMode_; }
    void setInsertMode(std::int32_t mode) { insertMode_ = mode; }
    // The size of the full picture as the clips see it (after the turn), and the shown picture.
    QSize fullSize() const;
    QSize orientedFullSize() const;
    // The shown picture: its logical size is the zoomed picture's; on a screen with a device pixel
    // ratio it holds that many times the pixels (its devicePixelRatio says so), so it is drawn sharp.
    const QImage& display() const { return display_; }
    QSize displaySize() const { return display_.deviceIndependentSize().toSize(); }
    double pixelRatio() const { return pixelRatio_; }
    void setPixelRatio(double ratio);

    // Applies a zoom (1.0 = 100 %): a JPEG may be decoded again at a finer reduction; the zoom is
    // lowered so that the shown picture's longer side is at most kFrameViewLimit.
    void setZoom(double zoom);

    // Mirror, flip and the two quarter turns: the picture and every clip with it.
    void mirror();
    void flip();
    void rotateLeft();  // rotation - 90
    void rotateRight(); // rotation + 90

    // View pixel (on the shown picture) <-> picture pixel.
    Point toPicture(QPoint view) const;
    QPoint toView(Point picture) const;

    ClipHistory& history() { return history_; }
    const std::vector<FrameClip>& clips() const { return history_.clips(); }
    // Adds a clip from two picture points (ordered corners; round: centre and circle point).
    void addClip(bool round, Point start, Point end);

    // New picture: reads and proves the file as the picture source will keep it, ahead of `insert`
    // and on any thread (the collage makes many frames ready at once). False when it does not decode.
    bool prepareStoredPicture();

    // "Insert" into `document`. New picture: a new picture source with id `pictureId`; edit clip and
    // new clip: the source of the clip the frame was opened on, which must still be there. Every item
    // made or changed is one undo step and ends up selected.
    InsertOutcome insert(ItemList& document, std::int32_t pictureId, const ClipEffects& effects,
                         std::vector<itemRec_t*>* placed = nullptr);
    // The clip the frame edits (edit clip and new clip), by its sequence number.
    std::int32_t clipSequence() const { return clipSequence_; }
    std::int32_t pictureId() const { return pictureId_; }

private:
    void rebuildDisplay();
    void transformClips(const std::function<Point(Point)>& map);
    void placeItem(itemRec_t& item, const FrameClip* clip, Point topLeft, const itemRec_t* replaced,
                   const ScreenResolution& screen) const;

    FrameMode mode_ = FrameMode::newPicture;
    QString path_;
    std::int32_t format_ = 0;
    QImage decoded_;
    QSize full_;
    int reduction_ = 0;
    int referencesLeftOut_ = 0;
    double zoom_ = 1.0;
    std::int32_t rotation_ = 0;
    std::int32_t mirror_ = 1;
    std::int32_t flip_ = 1;
    std::int32_t insertMode_ = insertWhole;
    QImage display_;
    double pixelRatio_ = 1.0;
    ClipHistory history_;
    std::int32_t clipSequence_ = 0;
    std::int32_t pictureId_ = 0;
    std::optional<std::vector<std::uint8_t>> prepared_;
};

// A placed picture larger than `area` (document pixels) made smaller to fit it, keeping its shape and
// its top-left corner (a round clip its centre) with every size its turns rely on, then moved the least
// that puts it inside. False when it fitted already.
bool fitPictureInto(itemRec_t& clip, const Rect& area, const ScreenResolution& screen);
// How far a new picture lands from the corner of what is shown and from the last one: screen pixels,
// so document pixels at 100 %.
constexpr std::int32_t kNewPictureStep = 20;

// Where newly inserted pictures go in `area` (document pixels: the part of the page the user sees):
// fitted into it when larger, then `step` in from its top-left corner, or `step` below and right of
// the newest picture already in sight so that they never hide it, back at the corner when that step
// would take them out of `area`. Several placed together keep their places to one another.
void placeNewPictures(const ItemList& document, const std::vector<itemRec_t*>& placed, const Rect& area,
                      std::int32_t step);
// Moves a placed picture so that the middle of its box is `at`.
void centrePictureOn(itemRec_t& clip, Point at, const ScreenResolution& screen);

} // namespace kelmora
