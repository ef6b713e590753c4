#pragma once
// SVG pictures: a logo or drawing kept as the file's own bytes and drawn by QtSvg at whatever size it
// is shown, so it stays sharp at any zoom, in export and print, and stays vectors in the vector PDF.
//
// An SVG file is untrusted text. Before QtSvg sees it, it is read once here: a file that nests too
// deeply, has too many elements or whose <use> references would multiply into too many is refused,
// and QtSvg is given a copy without any reference to another file or the network, so nothing but the
// file itself is ever read. The stored bytes stay as they were.

#include "pictures/DecodeLimits.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

namespace kelmora {

// Beyond these an SVG file is refused: more elements, deeper nesting, or more elements once every
// <use> is expanded (references among <use> elements multiply). Entities expand to at most
// kSvgMaxEntityExpansion characters.
constexpr int kSvgMaxElements = 100000;
constexpr int kSvgMaxDepth = 200;
constexpr std::int64_t kSvgMaxExpandedElements = 1000000;
constexpr int kSvgMaxEntityExpansion = 65536;

enum class SvgCheck {
    ok,
    notSvg,     // not well-formed XML, or no <svg> root
    tooComplex, // beyond the limits above, or <use> references that go round in a circle
};

// A drawing QtSvg may be given: the file's content without external references (`href` values other
// than "#..." and "data:..." are dropped). Null, with the reason in `check`, when the file is refused.
std::optional<QByteArray> safeSvg(ByteSpan bytes, SvgCheck* check = nullptr);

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
