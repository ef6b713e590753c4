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

// Postcards 150 × 100 pixels, two rows and two columns, margins 20 and 30, column gap 40, row gap 20.
inline ItemList postcardSheet() {
    return pixelPage(designPostcards, {{textPaperWidth, "400"},
                                       {textPaperHeight, "300"},
                                       {textCardWidth, "150"},
                                       {textCardHeight, "100"},
                                       {textLeftMargin, "20"},
                                       {textTopMargin, "30"},
                                       {textRows, "2"},
                                       {textColumns, "2"},
                                       {textRowGap, "20"},
                                       {textColumnGap, "40"}});
}

// Labels 150 × 150 pixels, two rows of three, each with a block in its middle.
inline ItemList labelSheet() {
    ItemList doc = pixelPage(designLabels, {{textPaperWidth, "600"},
                                            {textPaperHeight, "400"},
                                            {textCardWidth, "150"},
                                            {textCardHeight, "150"},
                                            {textLeftMargin, "30"},
                                            {textTopMargin, "30"},
                                            {textRows, "2"},
                                            {textColumns, "3"},
                                            {textRowGap, "40"},
                                            {textColumnGap, "30"}});
    addBlock(doc, 25, 25, 125, 125);
    return doc;
}

// Postcards of 148 × 105 mm, two rows of two on an A4 sheet lying down (297 × 210 mm, no margins),
// with a block at the card's top left and another in its bottom right corner.
inline ItemList postcardA4Millimetres() {
    testdocs::ensureGuiApplication();
    ItemList doc = rendertest::pageDocument({designPostcards,
                                             unitMillimeters,
                                             {{textPaperWidth, "297"},
                                              {textPaperHeight, "210"},
                                              {textCardWidth, "148"},
                                              {textCardHeight, "105"},
                                              {textLeftMargin, "0"},
                                              {textTopMargin, "0"},
                                              {textRows, "2"},
                                              {textColumns, "2"},
                                              {textRowGap, "0"},
                                              {textColumnGap, "0"}}});
    // At 96 pixels per inch the card is 559 × 397 document pixels.
    addBlock(doc, 0, 0, 100, 50);
    addBlock(doc, 500, 350, 559, 396);
    return doc;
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
