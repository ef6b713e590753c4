#include "output/SaveBitmap.h"

#include "core/SafeFileWriter.h"
#include "output/IconWriter.h"
#include "output/JpegWriter.h"
#include "pictures/PictureCodecs.h"
#include "resources/StringTable.h"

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

QByteArray encode(const QImage& bitmap, SaveFormat format, std::string& error) {
    switch (format) {
    case SaveFormat::Bmp:
        // A 24-bit image is written as a 24-bit BMP.
        return encodeWithQt(bitmap.convertToFormat(QImage::Format_RGB888), "bmp", error);
    case SaveFormat::Png:
        return encodeWithQt(bitmap.convertToFormat(QImage::Format_RGB888), "png", error);
    case SaveFormat::Icon:
        return encodeIcon(bitmap);
    case SaveFormat::Jpeg: {
        QString message;
        QByteArray bytes = encodeJpeg(bitmap, kExportJpegQuality, &message);
        error = message.toStdString();
        return bytes;
    }
    }
    return {};
}

} // namespace

SaveFormat saveFormatFor(const QString& fileName) {
    const QString extension = pictureExtension(fileName);
    if (extension == QLatin1String("bmp"))
        return SaveFormat::Bmp;
    if (extension == QLatin1String("ico"))
        return SaveFormat::Icon;
    if (extension == QLatin1String("png"))
        return SaveFormat::Png;
    return SaveFormat::Jpeg;
}

SaveResult SaveBitmapAs(const QImage& bitmap, const QString& fileName) {
    SaveResult result;
    result.format = saveFormatFor(fileName);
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

std::string saveFailureMessage(const SaveResult& result) {
    if (result.ok())
        return {};
    std::string message(str(Str::CannotWriteFile));
    if (!result.error.empty())
        message += " (" + result.error + ")";
    return message;
}

} // namespace kelmora
