/*
 * Places a barcode from a mouse drag: a left press stores the start, moves redraw a dotted
 * rectangle, and the release turns the two points into a document box, or into a usual-size box at
 * the press point when the drag is too small, and calls placeNextBarcode. The new item then
 * becomes the only selection and the mode switches to BarcodesSelected. A set start_ marks a drag
 * in progress for every handler.
 */
#include "barcode/BarcodeTool.h"

#include "barcode/BarcodeSetters.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "render/PaintPipeline.h"
#include "shell/EditContext.h"

#include <QPen>

#include <cstdlib>

namespace kelmora {

namespace {

// A drag shorter than this (canvas pixels) is a click.
constexpr int kClickSlop = 4;

// The usual size of a new barcode, in millimetres: square for 2-D symbols, wide for linear ones.
QSizeF usualSizeMm() {
    const std::string& type = nextBarcode().type;
    // Only these type names get the square size; any other name, unknown ones included, gets the
    // wide one.
    const bool square = type == "qr" || type == "datamatrix" || type == "aztec" || type == "maxicode" ||
                        type == "microqr" || type == "hanxin" || type == "gridmatrix" || type == "dotcode";
    return square ? QSizeF(25, 25) : QSizeF(50, 25);
}

} // namespace

bool BarcodeTool::ownsMode(int mode) const {
    return mode == modes::BarcodeTool;
}

void BarcodeTool::enterTool(int) {
    start_.reset();
    context_.setCursor(Qt::CrossCursor);
}

void BarcodeTool::leaveTool() {
    // The overlay is refreshed only when a drag rectangle was showing, to erase it.
    if (start_)
        context_.updateOverlay();
    start_.reset();
}

void BarcodeTool::mousePress(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::LeftButton)
        return;
    start_ = current_ = canvasPixel;
}

void BarcodeTool::mouseMove(QPoint canvasPixel, Qt::MouseButtons, Qt::KeyboardModifiers) {
    if (!start_)
        return;
    current_ = canvasPixel;
    context_.updateOverlay();
}

void BarcodeTool::mouseRelease(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::LeftButton || !start_)
        return;
    const QPoint from = *start_;
    // start_ is cleared before the overlay update, so paintOverlay then draws nothing.
    start_.reset();
    context_.updateOverlay();
    ItemList& document = context_.document();
    // min and max give the same box whichever way the drag went.
    Point topLeft = context_.toDocument(QPoint(std::min(from.x(), canvasPixel.x()), std::min(from.y(), canvasPixel.y())));
    Point bottomRight =
        context_.toDocument(QPoint(std::max(from.x(), canvasPixel.x()), std::max(from.y(), canvasPixel.y())));
    // Under kClickSlop on either axis counts as a click, so a drag 100 pixels wide but 2 tall also
    // places the usual size.
    const bool click = std::abs(canvasPixel.x() - from.x()) < kClickSlop || std::abs(canvasPixel.y() - from.y()) < kClickSlop;
    if (click) {
        const QSizeF mm = usualSizeMm();
        const ScreenResolution& screen = document.screen();
        topLeft = context_.toDocument(from);
        // Millimetres times the screen's pixels per millimetre, rounded half to even: 50 mm at 4
        // per mm adds 200.
        bottomRight = {topLeft.x + roundHalfEven(mm.width() * screen.pxPerMmX()),
                       topLeft.y + roundHalfEven(mm.height() * screen.pxPerMmY())};
    }
    itemRec_t* item = placeNextBarcode(document, topLeft, bottomRight, context_.editHooks());
    selectOnly(document, item);
    context_.documentEdited();
    context_.setMode(modes::BarcodesSelected);
    // The whole view, so the new barcode comes with its markers, ready to be stretched.
    context_.repaintAll();
}

bool BarcodeTool::keyPress(int key, Qt::KeyboardModifiers) {
    // Escape is consumed only mid-drag; otherwise keys pass on.
    if (key == Qt::Key_Escape && start_) {
        leaveTool();
        return true;
    }
    return false;
}

void BarcodeTool::paintOverlay(QPainter& painter, QRect) {
    if (!start_)
        return;
    QPen pen(Qt::red);
    pen.setWidth(context_.view().screenPixels(1)); // one screen pixel at any pixel ratio
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // normalized keeps the rectangle valid when the drag went up or left of the press.
    painter.drawRect(QRect(*start_, current_).normalized());
}

} // namespace kelmora
