#pragma once
// Saving an output bitmap as a picture file, the format chosen by the file's extension.

#include <QImage>
#include <QString>

#include <string>

namespace kelmora {

class SafeFileSet;

enum class SaveFormat { Jpeg, Bmp, Icon, Png, Pdf };

// The extension of the trimmed file name, lower-cased, picks the format: ".bmp" BMP, ".ico" icon,
// ".png" PNG, ".pdf" a PDF page holding the picture, anything else (".jpg", ".jpeg", none at all) JPEG.
SaveFormat saveFormatFor(const QString& fileName);

enum class SaveStatus {
    Saved,
    // The picture could not be encoded (a null bitmap, or one too large for the format).
    EncodeFailed,
    // The file system refused: no such folder, no permission, disk full. An existing file of that name
    // is left as it was.
    WriteFailed,
};

struct SaveResult {
    SaveStatus status = SaveStatus::Saved;
    SaveFormat format = SaveFormat::Jpeg;
    std::string error; // what the encoder or the file system said, when it said something
    bool ok() const { return status == SaveStatus::Saved; }
};

// Writes `bitmap` to `fileName` in the format of its extension: BMP 24-bit, JPEG 24-bit at quality 90
// (baseline), an icon with pure white transparent, PNG, or a PDF page of the picture's size at 96
// pixels per inch (the picture shown by the print preview; File > Export writes documents as vectors). The file is written beside the target and
// renamed over it only when complete, so a failure never leaves a damaged or half-written file.
// With `together`, the finished file waits in that set beside its target, to replace it when the set
// is committed with the other files of a job.
SaveResult SaveBitmapAs(const QImage& bitmap, const QString& fileName, SafeFileSet* together = nullptr);

// What went wrong, for the user: that the file could not be written, with what the encoder or the file
// system said. Empty for a saved file.
std::string saveFailureMessage(const SaveResult& result);

} // namespace kelmora
