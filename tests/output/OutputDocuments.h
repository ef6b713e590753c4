#pragma once
// Pages for the output tests, built in code, and helpers that read an output bitmap back.

#include "RenderDocuments.h"
#include "support/GuiApplication.h"

#include <QImage>

#include <initializer_list>
#include <utility>

namespace kelmora::outputtest {

using rendertest::PageSpec;

constexpr Colour kInk = 0x802000; // RGB 00 20 80

// A page set up in pixels with the given dimension texts.
inline ItemList pixelPage(DesignType type, std::vector<std::pair<int, const char*>> texts,
                          bool rowFold = false, bool columnFold = false) {
    testdocs::ensureGuiApplication();
    PageSpec spec;
    spec.designType = type;
    spec.unit = unitPixels;
    spec.texts = std::move(texts);
    spec.rowFold = rowFold;
    spec.columnFold = columnFold;
    return rendertest::pageDocument(spec);
}

// A solid rectangle from (left, top) to (right, bottom) in document pixels.
inline itemRec_t& addBlock(ItemList& doc, std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom, Colour colour = kInk) {
    return rendertest::addShape(doc, ikRectangle,
                                {{left, top}, {right, top}, {right, bottom}, {left, bottom}}, colour,
                                kFillSolid, 0);
}

inline bool isWhite(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
}

// Whether every pixel of the rectangle is white.
inline bool allWhite(const QImage& image, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (!isWhite(image, x, y))
                return false;
    return true;
}

} // namespace kelmora::outputtest
