// The bevelled 3-D frames of pictures: four mitred strips around a rectangular picture, a ring around a
// round clip. Each is filled across its width from a surface profile whose rows are shifted a quarter
// of the width towards the light, so the frame looks like a rounded rod lit from the document's light.

#include "render/Shadow.h"
#include "render/Surface3D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelmora {

namespace {

// The angle the frame's light comes from, before the picture's rotation is taken off. Not shadingAngle:
// the frames swap the top-left and bottom-right angles (shadingAngle mirrored on the diagonal through
// top right and bottom left), so each keeps its own table.
double frameLightAngle(int lightDirection) {
    switch (normalisedLightDirection(lightDirection)) {
    case lightTopRight:
        return 7 * kPi / 4;
    case lightBottomLeft:
        return 3 * kPi / 4;
    case lightBottomRight:
        return 5 * kPi / 4;
    default:
        return kPi / 4;
    }
}

double usableRotation(const itemRec_t& item) {
    return std::isfinite(item.body.rotation) ? item.body.rotation : 0.0;
}

// The cyclic shift of the profile on a strip whose inward normal points at `inward` (radians, y up):
// positive on strips that face the light, which moves their brightest row outwards.
int stripShift(double light, double inward, int width) {
    return roundHalfEven(std::sin(light - inward) * (width / 4));
}

int wrap(int row, int n) {
    row %= n;
    return row < 0 ? row + n : row;
}

} // namespace

void Draw3DFrame(QImage& framedPicture, int frameWidth, const itemRec_t& item, int lightDirection) {
    if (framedPicture.isNull() || frameWidth < 1)
        return;
    if (framedPicture.format() != QImage::Format_RGB888)
        framedPicture = framedPicture.convertToFormat(QImage::Format_RGB888);
    const int t = frameWidth;
    const std::vector<Colour> profile = SurfaceProfile(t, item.body.surface, item.body.lineColor);
    const double light = frameLightAngle(lightDirection) - usableRotation(item);
    // Inward normals: the left strip's points along +x, the top's down, the right's along −x, the
    // bottom's up.
    enum Strip { Left, Top, Right, Bottom };
    const int shifts[4] = {stripShift(light, 0.0, t), stripShift(light, -kPi / 2, t),
                           stripShift(light, kPi, t), stripShift(light, kPi / 2, t)};
    const int width = framedPicture.width(), height = framedPicture.height();
    for (int y = 0; y < height; ++y) {
        uchar* line = framedPicture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The nearest outer edge owns the pixel, so the strips meet on the corners' diagonals.
            const int distances[4] = {x, y, width - 1 - x, height - 1 - y};
            const int strip = int(std::min_element(distances, distances + 4) - distances);
            const int depth = distances[strip];
            if (depth >= t) {
                x = std::max(x, width - 1 - t); // the picture inside stays as it is
                continue;
            }
            const Colour c = profile[std::size_t(wrap(depth + shifts[strip], t))];
            uchar* pixel = line + 3 * x;
            pixel[0] = uchar(c & 0xFF);
            pixel[1] = uchar((c >> 8) & 0xFF);
            pixel[2] = uchar((c >> 16) & 0xFF);
        }
    }
}

void Draw3DRoundFrame(Canvas& canvas, QRect targetSquare, int frameWidth, const itemRec_t& item,
                      int lightDirection) {
    const QRect square = targetSquare.normalized();
    if (frameWidth < 1 || square.isEmpty())
        return;
    const int t = frameWidth;
    const double radius = std::min(square.width(), square.height()) / 2.0;
    const double cx = square.left() + square.width() / 2.0;
    const double cy = square.top() + square.height() / 2.0;
    const double outer = radius + t;
    const std::vector<Colour> profile = SurfaceProfile(t, item.body.surface, item.body.lineColor);
    const double light = frameLightAngle(lightDirection) - usableRotation(item);

    QImage& image = canvas.image();
    const QRect ring = QRect(QPoint(int(std::floor(cx - outer)), int(std::floor(cy - outer))),
                             QPoint(int(std::ceil(cx + outer)), int(std::ceil(cy + outer)))) &
                       image.rect();
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = ring.left(); x <= ring.right(); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::hypot(dx, dy);
            if (r < radius || r >= outer)
                continue;
            const int depth = std::clamp(int(outer - r), 0, t - 1);
            const double inward = std::atan2(dy, -dx); // towards the centre, y up
            const Colour c = profile[std::size_t(wrap(depth + stripShift(light, inward, t), t))];
            line[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
}

} // namespace kelmora
