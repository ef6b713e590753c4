#include "output/SaveBitmap.h"

#include "core/SafeFileWriter.h"
#include "output/IconWriter.h"
#include "output/JpegWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

namespace kelmora {

namespace {

QByteArray encodeWithQt(const QImage& image, const char* format, std::string& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        error = writer.errorString().toStdString();
        return {};
    }
    return bytes;
}

QByteArray encode(const QImage& bitmap, PictureFormat format, std::string& error) {
    switch (format) {
    case PictureFormat::Bmp:
        // A 24-bit image is written as a 24-bit BMP.
        return encodeWithQt(bitmap.convertToFormat(QImage::Format_RGB888), "bmp", error);
    case PictureFormat::Png:
        return encodeWithQt(bitmap.convertToFormat(QImage::Format_RGB888), "png", error);
    case PictureFormat::Icon:
        return encodeIcon(bitmap);
    case PictureFormat::Jpeg: {
        QString message;
        QByteArray bytes = encodeJpeg(bitmap, kExportJpegQuality, &message);
        error = message.toStdString();
        return bytes;
    }
    }
    return {};
}

} // namespace

PictureFormat pictureFormatFor(const QString& fileName) {
    const QString name = fileName.trimmed();
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return PictureFormat::Jpeg;
    const QString extension = name.mid(dot).toLower();
    if (extension == QLatin1String(".bmp"))
        return PictureFormat::Bmp;
    if (extension == QLatin1String(".ico"))
        return PictureFormat::Icon;
    if (extension == QLatin1String(".png"))
        return PictureFormat::Png;
    return PictureFormat::Jpeg;
}

SaveResult SaveBitmapAs(const QImage& bitmap, const QString& fileName) {
    SaveResult result;
    result.format = pictureFormatFor(fileName);
    if (bitmap.isNull()) {
        result.status = SaveStatus::EncodeFailed;
        return result;
    }
    const QByteArray bytes = encode(bitmap, result.format, result.error);
    if (bytes.isEmpty()) {
        result.status = SaveStatus::EncodeFailed;
        return result;
    }
    SafeFileWriter writer(QFile::encodeName(fileName).toStdString());
    if (!writer.open() || !writer.write(bytes.constData(), std::size_t(bytes.size())) || !writer.commit()) {
        result.status = SaveStatus::WriteFailed;
        result.error = writer.error();
    }
    return result;
}

} // namespace kelmora
