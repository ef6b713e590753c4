#include "pictures/PhotoOrientation.h"

#include "pictures/PictureCodecs.h"

#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>

namespace kelmora {

PhotoOrientation orientationForExif(int exifOrientation) {
    switch (exifOrientation) {
    case 2: // stored mirrored
        return {0, -1, 1};
    case 3: // stored upside down
        return {180, 1, 1};
    case 4: // stored flipped
        return {0, 1, -1};
    case 5: // stored transposed
        return {90, -1, 1};
    case 6: // camera turned a quarter to the right: turn the rows back clockwise
        return {270, 1, 1};
    case 7: // stored transposed the other way
        return {270, -1, 1};
    case 8: // camera turned a quarter to the left
        return {90, 1, 1};
    default:
        return {};
    }
}

namespace {

// Qt's readers report the tag as the transformation it asks for; these are the tag's own values.
int exifValueOf(QImageIOHandler::Transformations transformation) {
    switch (int(transformation)) {
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    default:
        return 1;
    }
}

} // namespace

int exifOrientationOfFile(const QString& path, std::int32_t format) {
    const char* readerFormat = format == pfJpeg ? "jpeg" : format == pfTiff ? "tiff" : nullptr;
    // Only a regular file: a pipe that nobody writes would keep the reader waiting.
    if (!readerFormat || !QFileInfo(path).isFile())
        return 1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QImageReader reader(&file, readerFormat);
    reader.setDecideFormatFromContent(false);
    if (!reader.supportsOption(QImageIOHandler::ImageTransformation))
        return 1;
    return exifValueOf(reader.transformation());
}

} // namespace kelmora
