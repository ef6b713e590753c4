#pragma once
// How a document window's canvas is painted: the canvas tile, the page background with its outlines,
// the items in drawing order (each with its shadow and 3-D surface when the speed options allow), the
// partial repaint of a rectangle that grows over overlapping items, the full repaint, and the quick
// first pass after opening or zooming followed by an item-by-item pass that the window drives.
//
// Shadows and pictures are drawn by painters that plug in through `PaintHooks`; a hook that is not
// set is simply not drawn (pictures then show their quick outline).

#include "core/Geometry.h"
#include "core/ItemRecord.h"
#include "render/Canvas.h"
#include "render/RenderView.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

namespace kelmora {

// The canvas bitmap is never larger than this on either side, whatever the zoom and the page, in
// logical screen pixels: a screen with a device pixel ratio holds ceil(1600 × ratio) canvas pixels.
constexpr int kTileLimit = 1600;
int tileLimitFor(double pixelRatio);

// The part of the document canvas that a window holds as a bitmap: at most 1600 × 1600 pixels, its
// origin a multiple of 1600 in canvas pixels at the current zoom.
struct CanvasTile {
    QImage image; // 32-bit RGB
    QPoint origin;

    int width() const { return image.width(); }
    int height() const { return image.height(); }
};

// The whole document canvas in pixels at `zoom`: the header's page size times its unit scales. Without
// a header the canvas just holds the items' boxes. At least 1 × 1.
QSize documentCanvasExtent(const ItemList& document, double zoom);
// The size of the canvas tile: the extent with each side limited to 1600 (times the pixel ratio).
QSize documentCanvasSize(const ItemList& document, double zoom, double pixelRatio = 1.0);
// The origin of the tile that shows the canvas pixel `at` (each coordinate rounded down to 1600).
QPoint tileOriginFor(QPoint at);
// A tile of the document at `zoom` with the given origin: the canvas size, each side limited to 1600,
// filled with `background`.
// `zoom` is the canvas's own (the header's times `pixelRatio`).
CanvasTile makeCanvasTile(const ItemList& document, double zoom, QPoint origin, Colour background = 0xFFFFFF,
                          double pixelRatio = 1.0);
// The zoom the document asks for: its header's, or 1.0 without a usable one.
double documentZoom(const ItemList& document);

// Effect painters that arrive later. Each may be left empty.
struct PaintHooks {
    // An item's shadow, drawn before the item.
    std::function<void(Canvas&, const RenderView&, const itemRec_t&)> shadow;
    // The shadow of one line of a text (its number from 1 and its text), drawn before that line (canvas
    // start and end of its baseline).
    std::function<void(Canvas&, const RenderView&, const itemRec_t&, int line, const QString& text, QPoint start,
                       QPoint end)>
        textLineShadow;
    // A picture item with its frame; `show3D` allows a 3-D frame.
    std::function<void(Canvas&, const RenderView&, const itemRec_t&, bool show3D)> picture;
    // A barcode item (the barcode subsystem's painter).
    std::function<void(Canvas&, const RenderView&, const itemRec_t&)> barcode;
    // Releases the per-item bitmaps that depend on the zoom and the tile (after a full repaint).
    std::function<void(const ItemList&)> releaseViewCaches;
};

enum class RepaintMode {
    All = 0,
    // Leaves out the copies the editing engine has lifted (selected records).
    SkipLifted = 4,
};

// The colours of the outlines the pipeline draws itself.
constexpr Colour kPageOutlineColour = 0xC0C0C0;
constexpr Colour kGridlineColour = 0xFFCCAA; // RGB AA CC FF
constexpr Colour kQuickOutlineColour = 0xC0C0C0;
constexpr Colour kEditingOutlineColour = 0x0000FF; // red
constexpr Colour kHiddenPictureColour = 0x000000;
constexpr Colour kOutlineGapColour = 0x00FFFF; // yellow

// Guides drawn on the screen over the page background and its outlines, never in any output: the
// label shapes of a product's sheet. `pagePoint` turns page units into canvas pixels. The page setup
// installs the painter; without one nothing is drawn.
using PageGuidePainter = std::function<void(Canvas& canvas, const RenderView& view,
                                            const std::function<QPoint(double x, double y)>& pagePoint)>;
void setPageGuidePainter(PageGuidePainter painter);

// Whether the pipeline paints `item` at all: an ordinary drawable record that is neither hidden for an
// edit nor being extended; with `mode` SkipLifted, not a lifted copy either.
bool passesSkipping(const itemRec_t& item, RepaintMode mode = RepaintMode::All);

// The box a partial repaint tests an item against, in document units: the item's bounding box grown
// by its line width when that is more than one pixel (texts: their text box).
Rect repaintBox(const itemRec_t& item, const ScreenResolution& screen);

class PaintPipeline {
public:
    // The view takes the tile's origin; the tile must outlive the pipeline.
    PaintPipeline(CanvasTile& tile, const RenderView& view, PaintHooks hooks = {});

    CanvasTile& tile() { return tile_; }
    // Shows another part of a large canvas (the window scrolled past a tile boundary); repaint after.
    void moveTile(QPoint origin) {
        tile_.origin = origin;
        view_.origin = origin;
    }
    RenderView& view() { return view_; }
    const RenderView& view() const { return view_; }
    PaintHooks& hooks() { return hooks_; }

    // Draws one item. `editing` is set for the copies the editing engine has lifted: they paint
    // without shadows and 3-D surfaces, and pictures as their editing outline.
    void PaintItem(const itemRec_t& item, bool editing = false);
    void PaintItem(Canvas& canvas, const itemRec_t& item, bool editing = false);

    // Fills `rect` (canvas pixels, clamped to the 1600-pixel tile) with the background and draws the page,
    // card, margin and fold outlines of the document's design type over it.
    void PaintPageBackground(QRect rect);
    void PaintPageBackground(Canvas& canvas, QRect rect);

    // Draws the shown gridlines over `rect` (canvas pixels) only: a partial repaint that cleared part of
    // the background puts them back there, so they do not vanish around edited items.
    void PaintGridlines(QRect rect);

    // Paints, in drawing order (`stackOrder`, bottom first), every item whose repaint box meets `rect` (document units); each painted
    // item's box joins the rectangle, so later items overlapping it are painted too. Returns the
    // grown rectangle.
    Rect RepaintRect(const Rect& rect, RepaintMode mode = RepaintMode::All);
    Rect RepaintRect(Canvas& canvas, Rect rect, RepaintMode mode = RepaintMode::All);

    // Background, gridlines (when `withGridlines` and the header shows them), then every item on the
    // tile. The gridline anchors and the selection markers are the window's.
    void RepaintAll(bool withGridlines);

    // The item-by-item second pass of a progressive repaint: paints over the existing canvas, one
    // drawable item per `step`. Any edit of the document's list invalidates a pass in progress; the
    // window starts a new repaint instead of stepping it further.
    class ProgressivePass {
    public:
        explicit ProgressivePass(PaintPipeline& pipeline);
        // Paints the next item; false once every item has been painted.
        bool step();
        bool done() const { return next_ >= items_.size(); }

    private:
        PaintPipeline& pipeline_;
        std::vector<const itemRec_t*> items_; // in drawing order
        std::size_t next_ = 0;
    };

    // The quick first pass after opening, zooming or resizing: a full repaint without shadows, 3-D
    // surfaces and pictures (their quick outlines instead). Returns the second pass to be stepped
    // once the window has shown the first.
    ProgressivePass ProgressiveRepaint(bool withGridlines);

private:
    void paintTextItem(Canvas& canvas, const itemRec_t& item, int depth, bool skipShadow);
    void paintClipItem(Canvas& canvas, const itemRec_t& item, bool editing, bool skipShadow, bool effects3D);
    void paintGridlines(Canvas& canvas);
    QPoint pagePoint(double x, double y) const;

    CanvasTile& tile_;
    RenderView view_;
    PaintHooks hooks_;
};

// The outlines a picture shows instead of itself.
enum class PictureOutline { Quick, Editing, Hidden };
void drawPictureOutline(Canvas& canvas, const RenderView& view, const itemRec_t& clip,
                        PictureOutline outline);

} // namespace kelmora
