#pragma once
// The document's gridlines as the user edits them: moving, inserting and deleting one gridline through
// its anchor, resetting them to equal distances, adding gridlines when the canvas grows, the items
// that move with a moved gridline, and the anchor strips along the rulers where all this happens.
//
// Every change of the gridlines is one undo step: the visible gridlines record is hidden and a copy
// carrying the change takes its place.

#include "core/EditHooks.h"
#include "core/ItemRecord.h"

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <Qt>

#include <cstdint>
#include <functional>

namespace kelmora {

class EditContext;

// One of the two anchor lists.
enum class GridAxis { X, Y }; // X: vertical gridlines (at x positions); Y: horizontal ones

GridAnchorList& anchorsOf(itemRec_t& gridlines, GridAxis axis);
const GridAnchorList& anchorsOf(const itemRec_t& gridlines, GridAxis axis);

// The anchor sizes of the settings.
AnchorSize anchorSizeOf(std::int32_t anchorSize, std::int32_t stem);

// Hides the visible gridlines record and appends a copy as a new edit step (or, with `joinLastStep`, as
// part of the newest one); returns the copy (null when the document has no gridlines record).
itemRec_t* beginGridStep(ItemList& document, const EditHooks& hooks = {}, bool joinLastStep = false);

// Each an undo step; false (and nothing changed) when the index or the record is missing.
// A move with `joinLastStep` belongs to the newest step (the items that moved with the gridline).
bool moveGridline(ItemList& document, GridAxis axis, std::size_t index, std::int32_t position,
                  const AnchorSize& size = {}, const EditHooks& hooks = {}, bool joinLastStep = false);
bool insertGridline(ItemList& document, GridAxis axis, std::int32_t position, const AnchorSize& size = {},
                    const EditHooks& hooks = {});
bool deleteGridline(ItemList& document, GridAxis axis, std::size_t index, const EditHooks& hooks = {});

// Equal distances at the header's density: count = trunc(page size / density) gridlines at
// round(edge / zoom) + k · round(density · unit scale), k = 1 … count. One undo step per axis.
bool resetGridlines(ItemList& document, GridAxis axis, double zoom, const AnchorSize& size = {},
                    const EditHooks& hooks = {});

// The canvas was made wider (taller) from a ruler end: gridlines at the density's positions beyond the
// last one and before the canvas's right (bottom) edge are added to the visible record.
void extendGridlines(ItemList& document, GridAxis axis, double zoom, const AnchorSize& size = {});
// The canvas's near ruler end moved by `by` pixels: the gridlines of the axis move with the canvas,
// the first of them never to before 0.
void shiftGridlines(ItemList& document, GridAxis axis, std::int32_t by, const AnchorSize& size = {});

// Moves the items snapped to the gridline at `oldPosition` (within 2 units of it) by newPosition −
// oldPosition, as one edit step, keeping the selection as it was. Returns how many items moved.
int moveAttachedItems(ItemList& document, GridAxis axis, std::int32_t oldPosition, std::int32_t newPosition,
                      double zoom, const EditHooks& hooks = {});

// The anchor strips of a document window: hover, drag, Shift-click insert and the Delete key.
// Coordinates are viewport pixels; the x anchors lie in the strip along the top, the y anchors along
// the left, and a point with y < x belongs to the top strip.
class GridAnchorEditor {
public:
    explicit GridAnchorEditor(EditContext& context);

    void mousePress(QPoint viewportPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseMove(QPoint viewportPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void mouseRelease(QPoint viewportPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseLeave();
    // Deletes the picked gridline; false when no anchor is picked (the key goes on to its other uses).
    bool deleteKey();

    // Draws the anchors of the shown grids (the picked or dragged one highlighted) and their stems.
    void paint(QPainter& painter, QRect exposed) const;

    // The picked anchor, if any.
    bool picked() const { return pickedIndex_ >= 0; }
    GridAxis pickedAxis() const { return pickedAxis_; }
    bool dragging() const { return dragging_; }

private:
    AnchorSize anchorSize() const;
    bool stripActive(GridAxis axis) const;
    // The anchor whose mark contains the point, x anchors first; -1 when none.
    int anchorAt(QPoint viewportPixel, GridAxis& axis) const;
    std::int32_t positionAt(QPoint viewportPixel, GridAxis axis) const;
    int anchorLeft(std::int32_t position, GridAxis axis) const;
    void setPicked(int index, GridAxis axis);

    EditContext& context_;
    int pickedIndex_ = -1;
    GridAxis pickedAxis_ = GridAxis::X;
    bool pressed_ = false;
    bool dragging_ = false;
    std::int32_t dragFrom_ = 0;
    QPoint dragAt_;
};

} // namespace kelmora
