/*
 * Builds the program's file dialogs and their filters. dialogFolder turns a remembered folder into
 * one that exists, so that every dialog starts in a real directory. The picture dialog's filter
 * list and its type-index lookups both come from one table of suffixes and captions, kept in
 * type-index order, plus a separate order for showing them. Each dialog is made and run modally
 * inside its call, and the call returns the first selected file, or an empty string when
 * cancelled.
 */
#include "shell/FileChooser.h"

#include "pictures/PictureCodecs.h"
#include "resources/PictureStrings.h"
#include "settings/QtText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace kelmora {

QString dialogFolder(const QString& folder) {
    // A blank or whitespace-only folder gives an empty string, so the dialog picks its own
    // starting directory.
    if (folder.trimmed().isEmpty())
        return {};
    QString path = QFileInfo(folder.trimmed()).absoluteFilePath();
    // Climbs one parent at a time until a directory exists. For example, a missing
    // /home/u/Documents/Work becomes /home/u/Documents, or /home/u if Documents is missing too.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        // At a root, path() gives back the same string, so nothing along the way existed and the
        // home folder is used.
        if (parent == path)
            return QDir::homePath();
        path = parent;
    }
    return QDir(path).absolutePath();
}

QString documentFileFilter() {
    return uiText(Str::DocFilterAllFiles) + QStringLiteral(";;") + uiText(Str::DocFilterKelmoraFiles);
}

QString documentSelectedFilter() {
    return uiText(Str::DocFilterKelmoraFiles);
}

QString fileDialogFilter(Str caption) {
    // For example, a caption listing "*.jpg,*.jpeg" becomes "*.jpg *.jpeg".
    return uiText(caption).replace(QLatin1Char(','), QLatin1Char(' '));
}

namespace {

// Type index - 1 -> the extension the dialog adds by default and the entry's caption.
struct PictureType {
    const char* suffix;
    Str caption;
};
// Entry i is type index i + 1, the number the settings keep, so the order of these rows must not
// change.
constexpr std::array<PictureType, kPictureTypeCount> kPictureTypes{{
    {"jpg", Str::DocFilterJpeg},  {"gif", Str::DocFilterGif},   {"bmp", Str::DocFilterBitmaps},
    {"ico", Str::DocFilterIcons}, {"emf", Str::DocFilterEmf},   {"wmf", Str::DocFilterWmf},
    {"klmr", Str::DocFilterKelmora}, {"png", picturestr::DocFilterPng}, {"tif", picturestr::DocFilterTiff},
    {"webp", picturestr::DocFilterWebp},
}};
// The order of the entries after "All pictures": the design files come last.
constexpr std::array<int, kPictureTypeCount> kShownOrder{1, 2, 3, 4, 5, 6, 8, 9, 10, 7};

} // namespace

QStringList pictureOrDesignFilters() {
    QStringList patterns;
    for (const QString& extension : pictureFileExtensions())
        patterns << QStringLiteral("*.") + extension;
    // The first entry, at position 0, joins every picture extension's pattern with blanks.
    QStringList filters{uiText(picturestr::DocFilterAllPictures) + QStringLiteral(" (") + patterns.join(u' ') +
                        QStringLiteral(")")};
    for (const int type : kShownOrder)
        filters << fileDialogFilter(kPictureTypes[std::size_t(type - 1)].caption);
    return filters;
}

int pictureFilterPosition(int typeIndex) {
    const auto found = std::find(kShownOrder.begin(), kShownOrder.end(), typeIndex);
    // The +1 skips "All pictures" at position 0. For example, index 7 (klmr) is the last of
    // kShownOrder's ten entries, at offset 9, so it has position 10. An index that is not in the
    // list gives 0.
    return found == kShownOrder.end() ? 0 : int(found - kShownOrder.begin()) + 1;
}

int pictureFilterIndexOf(const QString& path) {
    QString extension = pictureExtension(path);
    // The aliases are folded into the suffixes the table holds, so both spellings map to one
    // index.
    if (extension == QStringLiteral("jpeg"))
        extension = QStringLiteral("jpg");
    else if (extension == QStringLiteral("tiff"))
        extension = QStringLiteral("tif");
    // For example, "png" matches row 7 and gives index 8.
    for (std::size_t i = 0; i < kPictureTypes.size(); ++i)
        if (extension == QLatin1String(kPictureTypes[i].suffix))
            return int(i) + 1;
    return 0;
}

QString FileChooser::fileOfType(QWidget* parent, bool save, const QString& title, const QString& folder,
                               const QString& filter) {
    // The starting folder goes through dialogFolder, so a folder that is gone never lands in the
    // name field.
    QFileDialog dialog(parent, title, dialogFolder(folder));
    dialog.setNameFilter(filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Cancelling, or accepting with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString FileChooser::pictureOrDesignFileName(QWidget* parent, const QString& folder, const QString& preset,
                                             int& filterIndex) {
    const QStringList filters = pictureOrDesignFilters();
    QFileDialog dialog(parent, uiText(Str::DocDialogOpen), dialogFolder(folder));
    dialog.setNameFilters(filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A position of 0 means filterIndex is outside 1..kPictureTypeCount. Only a nonzero position
    // lets filterIndex - 1 index kPictureTypes below. Otherwise "All pictures" stays selected.
    if (const int position = pictureFilterPosition(filterIndex)) {
        // This suffix is added when the user types a name without an extension.
        dialog.setDefaultSuffix(QLatin1String(kPictureTypes[std::size_t(filterIndex - 1)].suffix));
        dialog.selectNameFilter(filters[position]);
    }
    if (!preset.isEmpty())
        dialog.selectFile(preset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // filterIndex is read here but not written back.
    return dialog.selectedFiles().first();
}

QString QtFileChooser::openFileName(QWidget* parent, const QString& folder, const QString& preset) {
    QFileDialog dialog(parent, uiText(Str::DocDialogOpen), dialogFolder(folder), documentFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A typed name without an extension gets .klmr.
    dialog.setDefaultSuffix(QStringLiteral("klmr"));
    dialog.selectNameFilter(documentSelectedFilter());
    if (!preset.isEmpty())
        dialog.selectFile(preset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString QtFileChooser::saveFileName(QWidget* parent, const QString& folder, const QString& preset) {
    QFileDialog dialog(parent, uiText(Str::DocDialogSaveAs), dialogFolder(folder), documentFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks "Replace the existing file?" itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QStringLiteral("klmr"));
    dialog.selectNameFilter(documentSelectedFilter());
    // The preset is given even when empty, unlike the Open dialog.
    dialog.selectFile(preset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace kelmora
