/*
 * Turns a window capture into the two promotional pictures and makes their file names. Each
 * function stands alone and shares no state. A null capture gives a null image, and so does a
 * picture that cannot be allocated.
 */
#include "output/Screenshot.h"

#include "core/Geometry.h"
#include "render/Resample.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace kelmora {

namespace {

constexpr int kThumbnailWidth = 400;
constexpr QRgb kFourByThreeBackground = 0xFF233F40;

} // namespace

QImage screenshotThumbnail(const QImage& capture) {
    if (capture.isNull())
        return {};
    // The height keeps the capture's aspect ratio and is never below 1. For example, a 1000×500
    // capture gives 400 × 500 / 1000 = 200 rows.
    const int height =
        std::max(1, roundHalfEven(double(kThumbnailWidth) * capture.height() / capture.width()));
    const QImage source = capture.convertToFormat(QImage::Format_RGB888);
    QImage thumbnail(kThumbnailWidth, height, QImage::Format_RGB888);
    if (thumbnail.isNull())
        return {};
    // Resample leaves sides of one pixel alone; such slivers are scaled by Qt instead.
    if (source.width() < 2 || source.height() < 2 || height < 2)
        return source.scaled(thumbnail.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Resample(source, thumbnail, ResampleFilter::Mitchell);
    return thumbnail;
}

QImage screenshotFourByThree(const QImage& capture) {
    if (capture.isNull())
        return {};
    const int width = capture.width();
    // A capture 800 wide gets a sheet 600 high. The offset below is negative for a taller capture,
    // which is cut equally at the top and bottom.
    const int height = std::max(1, roundHalfEven(0.75 * width));
    QImage sheet(width, height, QImage::Format_RGB888);
    if (sheet.isNull())
        return {};
    sheet.fill(QColor::fromRgb(kFourByThreeBackground));
    QPainter painter(&sheet);
    painter.drawImage(0, (height - capture.height()) / 2, capture);
    return sheet;
}

ScreenshotFiles screenshotFileNames(const QString& chosen) {
    const QFileInfo info(chosen);
    const QString suffix = info.suffix();
    // Without a suffix the whole name is the stem; otherwise the suffix and its dot are cut off,
    // so "shot.png" gives "shot_400w.jpg".
    const QString stem = suffix.isEmpty() ? chosen : chosen.left(chosen.size() - suffix.size() - 1);
    return {stem + QStringLiteral("_400w.jpg"), stem + QStringLiteral("_4wx3h.jpg")};
}

} // namespace kelmora
