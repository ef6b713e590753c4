#pragma once
// Selecting with the pointer tool: a click on or near an item, Shift-click to add or remove, Ctrl-drag
// for the items inside an area and Shift-Ctrl-drag for the items it touches; groups are selected whole
// by a click. After a selection the main window takes the tool mode of the selected kind.

#include "core/ItemRecord.h"
#include "core/Modes.h"

#include <QRect>

#include <cstdint>
#include <unordered_set>

namespace kelmora {

struct RenderView;

struct ClickResult {
    itemRec_t* selected = nullptr; // the item the click selected
    bool deselected = false;       // a Shift-click took an item out of the selection
};

// Click selection at a document point. Without Shift the hit item (if any) becomes the only selection;
// with Shift the hit item's selection is toggled. A group member brings its whole group along.
ClickResult clickSelect(ItemList& document, Point click, bool shift, const RenderView& view,
                        int markerWidth = 8);

// Area selection: selects the live texts, lines, shapes and pictures whose box lies inside `area`
// (document coordinates, inclusive), and with `touching` also those whose outline an edge of the area
// crosses; deselects the others and every group record. Returns the number of items inside.
int areaSelect(ItemList& document, const Rect& area, bool touching);

// The tool mode after a click selection (`result` of clickSelect) and after an area selection; null
// result means the mode stays as it is (a group record decided).
int modeAfterClick(const ItemList& document, const ClickResult& result, int currentMode);
int modeAfterArea(const ItemList& document);
// The mode of one item kind: 301 text, 99 line, 200… shapes, 401 picture; `shapeStyle` 2 gives the
// solid and oblong modes when `distinguishFilled`.
int modeOfKind(const itemRec_t& item, bool distinguishFilled);

// The selection of a document window: the area in progress and the last area's rectangle.
class Selection {
public:
    explicit Selection(ItemList& document) : document_(document) {}

    ClickResult click(Point click, bool shift, const RenderView& view, int markerWidth = 8) {
        return clickSelect(document_, click, shift, view, markerWidth);
    }

    // Ctrl-press: without Shift everything is deselected.
    void beginArea(QPoint canvasPress, bool shift);
    // Selects for the rectangle between the press and `canvasMouse`; returns the items inside.
    int updateArea(QPoint canvasMouse, bool touching, const RenderView& view);
    // Ends the area and remembers its rectangle.
    void endArea();
    bool areaActive() const { return areaActive_; }
    // The canvas rectangle of the area in progress (normalised), and of the last one.
    QRect areaRect() const { return area_; }
    QRect lastAreaRect() const { return lastArea_; }
    // The last area has been used (copied to the clipboard as a picture).
    void clearLastArea() { lastArea_ = QRect(); }
    int insideCount() const { return insideCount_; }

private:
    ItemList& document_;
    bool areaActive_ = false;
    QPoint pressAt_;
    QRect area_;
    QRect lastArea_;
    int insideCount_ = 0;
    // The items this area selected: only they are deselected again when the area leaves them, so an
    // area started with Shift keeps the selection it began with.
    std::unordered_set<const itemRec_t*> taken_;
};

} // namespace kelmora
