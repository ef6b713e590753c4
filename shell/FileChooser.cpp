#include "shell/FileChooser.h"

#include "pictures/PictureCodecs.h"
#include "settings/QtText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace kelmora {

QString dialogFolder(const QString& folder) {
    if (folder.trimmed().isEmpty())
        return {};
    QString path = QFileInfo(folder.trimmed()).absoluteFilePath();
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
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
    return uiText(caption).replace(QLatin1Char(','), QLatin1Char(' '));
}

QStringList pictureOrDesignFilters() {
    return {fileDialogFilter(Str::DocFilterJpeg), uiText(Str::DocFilterGif), uiText(Str::DocFilterBitmaps),
            uiText(Str::DocFilterIcons),          uiText(Str::DocFilterEmf), uiText(Str::DocFilterWmf),
            uiText(Str::DocFilterKelmora)};
}

int pictureFilterIndexOf(const QString& path) {
    static const std::array<QString, 7> extensions{
        QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("ico"),
        QStringLiteral("emf"), QStringLiteral("wmf"), QStringLiteral("klmr")};
    QString extension = pictureExtension(path);
    if (extension == QStringLiteral("jpeg"))
        extension = QStringLiteral("jpg");
    const auto found = std::find(extensions.begin(), extensions.end(), extension);
    return found == extensions.end() ? 0 : int(found - extensions.begin()) + 1;
}

QString FileChooser::pictureOrDesignFileName(QWidget* parent, const QString& folder, const QString& preset,
                                             int& filterIndex) {
    static const std::array<const char*, 7> suffixes{"jpg", "gif", "bmp", "ico", "emf", "wmf", "klmr"};
    const QStringList filters = pictureOrDesignFilters();
    QFileDialog dialog(parent, uiText(Str::DocDialogOpen), dialogFolder(folder));
    dialog.setNameFilters(filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (filterIndex >= 1 && filterIndex <= 7) {
        dialog.setDefaultSuffix(QLatin1String(suffixes[std::size_t(filterIndex - 1)]));
        dialog.selectNameFilter(filters[filterIndex - 1]);
    }
    if (!preset.isEmpty())
        dialog.selectFile(preset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString QtFileChooser::openFileName(QWidget* parent, const QString& folder, const QString& preset) {
    QFileDialog dialog(parent, uiText(Str::DocDialogOpen), dialogFolder(folder), documentFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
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
    dialog.selectFile(preset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace kelmora
