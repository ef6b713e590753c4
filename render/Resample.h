#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

namespace kelmora {

// Reconstruction filters for Resample. Pictures use Mitchell, output and
// preview scaling Triangle, background tiles BSpline.
enum class ResampleFilter { Box, Triangle, Hermite, Bell, BSpline, Lanczos3, Mitchell };

// Separable two-pass resampling with integer weights (x256): scales `source`
// into `target`, which must already have the wanted size. Both images are
// QImage::Format_RGB888, or both QImage::Format_Grayscale8 (shadow masks).
// Nothing happens unless all four sizes are > 1 (or an image has another
// format).
void Resample(const QImage& source, QImage& target, ResampleFilter filter);

// Only part of such a scaling: the pixels that Resample into a target of `fullSize` would put at
// `regionOrigin` and onwards, made into `target`, which has the size of that region. For pictures far
// larger than the canvas that shows them. Nothing happens unless the region lies inside `fullSize`.
void ResampleRegion(const QImage& source, QImage& target, QSize fullSize, QPoint regionOrigin,
                    ResampleFilter filter);

// The most general form: `source` holds only the part of a source of `sourceFull` that starts at
// `sourceOrigin`, and `target` the part of a target of `fullSize` that starts at `regionOrigin`. The
// pixels come out as Resample of the whole source into the whole target would make them; nothing
// happens unless the source part holds every pixel the target part reads (resampleSourceWindow).
void ResampleWindow(const QImage& source, QSize sourceFull, QPoint sourceOrigin, QImage& target, QSize fullSize,
                    QPoint regionOrigin, ResampleFilter filter);
// Resampling whose source positions are given: on each axis target pixel i is made around source
// position first + i * step (pixel centres; positions past the edges read the pixels mirrored there),
// the filter widened by the step when it is above 1. For a picture decoded at a fraction of its size,
// so that it lands where the full-size picture would. Nothing happens unless all four sizes are > 1
// and both steps are positive.
void ResampleMapped(const QImage& source, QImage& target, QPointF first, QSizeF step, ResampleFilter filter);
// The part of a source of `sourceSize` that the part `region` of a target of `targetSize` reads.
QRect resampleSourceWindow(QSize sourceSize, QSize targetSize, QRect region, ResampleFilter filter);

// The same scaling done pixel by pixel and channel by channel, without the vector paths. Resample must
// give exactly its result; tests compare the two.
void ResampleReference(const QImage& source, QImage& target, ResampleFilter filter);

}  // namespace kelmora
