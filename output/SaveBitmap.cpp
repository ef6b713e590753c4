/*
 * Saves a rendered picture as a file whose format comes from the file name's extension, with any
 * other extension written as JPEG. SaveBitmapAs opens a SafeFileWriter and has encodeInto write
 * the encoded bytes straight into it: Qt's image writer for BMP and PNG, a PDF page the size of
 * the picture, the icon encoder, or the JPEG writer. It then sorts the outcome into a write
 * failure, an encoder failure, or a commit (or staging into `together`). saveFailureMessage turns
 * a failed result into the user's message.
 */
#include "output/SaveBitmap.h"

#include "core/SafeFileWriter.h"
#include "output/IconWriter.h"
#include "output/JpegWriter.h"
#include "output/WriterDevice.h"
#include "pictures/PictureCodecs.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QImageWriter>

namespace kelmora {

namespace {

// The 24-bit formats Qt's writers take as they are: 32-bit RGB rows are written as 24-bit pixels row by
// row, so they are not converted whole first.
QImage opaqueRows(const QImage& bitmap) {
    const QImage::Format format = bitmap.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_RGB888)
        return bitmap;
    // Any other format, ARGB32 among them, is converted whole to RGB888, which drops alpha.
    return bitmap.convertToFormat(QImage::Format_RGB888);
}

bool writeWithQt(const QImage& image, const char* format, SafeFileWriter& writer, std::string& error) {
    WriterDevice device(writer);
    QImageWriter qtWriter(&device, format);
    if (qtWriter.write(image))
        return true;
    // An error already set is kept; Qt's message fills it only when it is empty.
    if (error.empty())
        error = qtWriter.errorString().toStdString();
    return false;
}

// Encodes straight into the opened writer. False when the encoder failed; a failed write of the
// writer is its own to report.
bool encodeInto(const QImage& bitmap, SaveFormat format, SafeFileWriter& writer, std::string& error) {
    switch (format) {
    case SaveFormat::Bmp:
        return writeWithQt(opaqueRows(bitmap), "bmp", writer, error);
    case SaveFormat::Png:
        return writeWithQt(opaqueRows(bitmap), "png", writer, error);
    case SaveFormat::Pdf: {
        WriterDevice device(writer);
        QPdfWriter pdf(&device);
        // At 96 pixels per inch a 960 × 480 picture makes a 10 × 5 inch page with no margins, one
        // picture pixel per PDF unit.
        constexpr double kPictureDpi = 96.0;
        pdf.setResolution(int(kPictureDpi));
        pdf.setPageSize(QPageSize(QSizeF(bitmap.width() / kPictureDpi, bitmap.height() / kPictureDpi),
                                  QPageSize::Inch, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter painter;
        if (!painter.begin(&pdf))
            return false;
        painter.drawImage(QPoint(0, 0), opaqueRows(bitmap));
        return painter.end();
    }
    case SaveFormat::Icon: {
        const QByteArray bytes = encodeIcon(bitmap);
        // An empty encoding is a failure before anything reaches the writer.
        return !bytes.isEmpty() && writer.write(bytes.constData(), std::size_t(bytes.size()));
    }
    case SaveFormat::Jpeg: {
        QString message;
        const bool ok = writeJpeg(
            bitmap, kExportJpegQuality,
            [&writer](const char* data, std::size_t size) { return writer.write(data, size); }, &message);
        // Unlike the Qt path, this replaces `error` with the JPEG writer's message, even an empty
        // one.
        error = message.toStdString();
        return ok;
    }
    }
    // Only reached for a value outside the listed formats, and counts as an encoder failure.
    return false;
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
    if (extension == QLatin1String("pdf"))
        return SaveFormat::Pdf;
    return SaveFormat::Jpeg;
}

SaveResult SaveBitmapAs(const QImage& bitmap, const QString& fileName, SafeFileSet* together) {
    SaveResult result;
    result.format = saveFormatFor(fileName);
    // A null picture fails before the file is opened, so nothing is written.
    if (bitmap.isNull()) {
        result.status = SaveStatus::EncodeFailed;
        return result;
    }
    // The picture is encoded straight into the file: a picture of a gigabyte is never held twice.
    SafeFileWriter writer(QFile::encodeName(fileName).toStdString());
    if (!writer.open()) {
        result.status = SaveStatus::WriteFailed;
        result.error = writer.error();
        return result;
    }
    std::string encoderError;
    const bool encoded = encodeInto(bitmap, result.format, writer, encoderError);
    // The writer's error is checked first, so a failed write is reported as such even when the
    // encoder failed too.
    if (!writer.error().empty()) {
        result.status = SaveStatus::WriteFailed;
        result.error = writer.error();
    } else if (!encoded) {
        result.status = SaveStatus::EncodeFailed;
        result.error = encoderError;
    } else if (!(together ? writer.stageInto(*together) : writer.commit())) {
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
