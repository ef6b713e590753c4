#pragma once
// A small document and a white canvas to draw line and shape items on, with helpers that read the
// pixels back.

#include "core/ItemRecord.h"
#include "render/Canvas.h"
#include "render/ItemPainters.h"
#include "render/RenderView.h"
#include "support/TestDocuments.h"

#include <QImage>

#include <utility>
#include <vector>

namespace kelmora::rendertest {

constexpr Colour kInk = 0x000000;

struct Drawing {
    ItemList doc;
    QImage image{240, 140, QImage::Format_RGB32};
    RenderView view;

    explicit Drawing(double zoom = 1.0) {
        testdocs::addHeader(doc);
        image.fill(Qt::white);
        view.zoom = zoom;
        view.document = &doc;
    }

    itemRec_t& line(Point p1, Point p2, double widthMm, std::int32_t pattern = 0) {
        itemRec_t& item = *createItem(doc, ikLine);
        item.body.x1 = p1.x;
        item.body.y1 = p1.y;
        item.body.x2 = p2.x;
        item.body.y2 = p2.y;
        updateBoxFromCorners(item); // sets the angle too
        item.body.lineWidth = widthMm;
        item.body.penWidth = std::max(1, penWidthPixels(1, widthMm, view.screen));
        item.body.linePattern = pattern;
        item.body.lineColor = kInk;
        return item;
    }

    itemRec_t& shape(std::int32_t kind, std::vector<Point> points, std::int32_t fill = kFillSolid) {
        itemRec_t& item = *createItem(doc, kind);
        for (Point p : points)
            appendPoint(item.points).vertex = p;
        item.body.fillColor = fill;
        item.body.lineColor = kInk;
        return item;
    }

    void paintLine(const itemRec_t& item, int depth = 0) {
        Canvas canvas(image);
        kelmora::paintLine(canvas, view, item, depth);
    }
    void paintShape(const itemRec_t& item, int depth = 0) {
        Canvas canvas(image);
        kelmora::paintShape(canvas, view, item, depth);
    }

    bool painted(int x, int y) const { return image.pixel(x, y) != 0xFFFFFFFFu; }
    bool blank() const {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (painted(x, y))
                    return false;
        return true;
    }
    // The painted rows of column x.
    std::pair<int, int> paintedRows(int x) const {
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y)
            if (painted(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
            }
        return {first, last};
    }
    // Alternating painted and unpainted run lengths along row y from x, starting with a painted run.
    std::vector<int> runs(int y, int x, int count) const {
        std::vector<int> lengths;
        bool state = true;
        int length = 0;
        for (; x < image.width() && int(lengths.size()) < count; ++x) {
            if (painted(x, y) == state) {
                ++length;
                continue;
            }
            lengths.push_back(length);
            state = !state;
            length = 1;
        }
        return lengths;
    }
};

// A width in millimetres that comes to `px` pixels at 96 pixels per inch.
inline double mmForPixels(int px) {
    return px * kMmPerInch / 96.0;
}

} // namespace kelmora::rendertest
