#pragma once
// SVG pictures: a logo or drawing kept as the file's own bytes and drawn by QtSvg at whatever size it
// is shown, so it stays sharp at any zoom, in export and print, and stays vectors in the vector PDF.
//
// An SVG file is untrusted text. Before QtSvg sees it, it is read once here: a file that nests too
// deeply, has too many elements, whose <use> references would multiply into too many, whose entities
// would expand to too much text or whose gradients would cost QtSvg time growing with the square of
// what the file holds is refused, and QtSvg is given a copy without any reference to another file or
// the network, so nothing but the file itself is ever read. A drawing inside a data: URI is such a
// file too, and is given to QtSvg the same way, at every level of nesting. The stored bytes stay as
// they were.

#include "pictures/DecodeLimits.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

namespace kelmora {

// Beyond these an SVG file is refused: more elements, deeper nesting, or more elements once every
// <use> is expanded (references among <use> elements multiply). One entity expands to at most
// kSvgMaxEntityExpansion characters, all of them together to at most kSvgMaxEntityText.
constexpr int kSvgMaxElements = 100000;
constexpr int kSvgMaxDepth = 200;
constexpr std::int64_t kSvgMaxExpandedElements = 1000000;
constexpr int kSvgMaxEntityExpansion = 65536;
constexpr std::int64_t kSvgMaxEntityText = std::int64_t{8} << 20;
// QtSvg adds a gradient's stops one by one into a sorted list, and follows a gradient's link to the
// one it inherits from again for every gradient of the chain: both grow with the square of what the
// file holds. No drawing program writes gradients anywhere near these.
constexpr int kSvgMaxGradientStops = 1000;
constexpr int kSvgMaxGradientLinks = 32;
// Drawings inside data: URIs inside drawings, at most this deep.
constexpr int kSvgMaxNestedDrawings = 4;

enum class SvgCheck {
    ok,
    notSvg,     // not well-formed XML, or no <svg> root
    tooComplex, // beyond the limits above, or <use> references that go round in a circle
};

// A drawing QtSvg may be given: the file's content without external references. `href` values other
// than "#..." are dropped, but for data: URIs of pictures; a data: URI that holds a drawing is made
// safe in turn, and one that holds nothing QtSvg can draw is dropped. Null, with the reason in `check`,
// when the file is refused. `leftOut`, when given, counts the references dropped.
std::optional<QByteArray> safeSvg(ByteSpan bytes, SvgCheck* check = nullptr, int* leftOut = nullptr);

// How many references to other files, the network or undrawable data safeSvg leaves out of the
// drawing (0 for a file it refuses).
int svgReferencesLeftOut(ByteSpan bytes);

// Whether the bytes look like an SVG file at all (an <svg root after the XML prologue).
bool looksLikeSvg(ByteSpan bytes);

// The size an SVG is shown at, in pixels: its own width and height, or its viewBox's, made smaller in
// proportion as a metafile would be (fitMetafileSize); 300 x 150 when it gives none.
QSize svgPictureSize(const QByteArray& safe);

// Draws the drawing so that its full picture (svgPictureSize) fills `target` in the painter's
// coordinates. False when it cannot be drawn.
bool drawSvg(QPainter& painter, const QByteArray& safe, const QRectF& target);

// The drawing on a white 24-bit picture of svgPictureSize; false, with `decoded` null, when refused
// or not drawable. `check`, when given, says why a file was refused.
bool decodeSvg(ByteSpan bytes, QImage& decoded, SvgCheck* check = nullptr);

} // namespace kelmora
