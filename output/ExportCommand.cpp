#include "output/ExportCommand.h"

#include "shell/EditContext.h"
#include "shell/FileChooser.h"
#include "output/ExportPicture.h"
#include "output/ProgressDialog.h"
#include "output/SaveBitmap.h"
#include "output/VectorPdf.h"
#include "output/Screenshot.h"
#include "settings/FileNames.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "shell/Messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>

namespace kelmora {

namespace {

// The stored file type: 1 JPEG, 2 bitmaps; anything else counts as JPEG.
int exportFilterIndex(std::int32_t stored) {
    return stored == 2 ? 2 : 1;
}

void showFailure(const QString& fileName, const QString& why) {
    messageAsker().ask(uiText(Str::AppTitle), QFileInfo(fileName).fileName() + QStringLiteral(": ") + why,
                       QMessageBox::Critical, QMessageBox::Ok);
}

// The Export dialog's filter: JPEG pictures, then bitmaps, then PNG pictures and PDF documents, which
// Linux users expect. Only the first two are remembered as the last file type.
QStringList exportFilters() {
    return {fileDialogFilter(Str::ExportFilterJpeg), fileDialogFilter(Str::ExportFilterBitmaps),
            fileDialogFilter(Str::ExportFilterPng), fileDialogFilter(Str::ExportFilterPdf)};
}

// "Replace the existing file?" when `full` exists; true when the file may be written.
bool mayWrite(const QString& full) {
    if (nameMayStandForAnother(full)) {
        showFailure(full, uiText(Str::FileNameNotText));
        return false;
    }
    return !QFileInfo::exists(full) ||
           messageAsker().ask(uiText(Str::AppTitle), uiText(Str::ReplaceExistingFile), QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Writes the picture in the format of the file's extension; a failure is shown. True when written.
bool savePicture(const QImage& image, const QString& full) {
    const SaveResult saved = SaveBitmapAs(image, full);
    if (!saved.ok())
        showFailure(full, QString::fromStdString(saveFailureMessage(saved)));
    return saved.ok();
}

// The document as a vector PDF: every card, texts as text, pictures at their own resolution. Pictures
// that could not be decoded are left out and said so after the file is written.
ExportOutcome exportVectorPdf(EditContext& window, QWidget* parent, const QString& full) {
    VectorPdfResult result;
    {
        OutputProgressDialog progress(parent, Str::ProgressRendering);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = writeVectorPdf(window.document(), full, {}, &progress.progress());
        QApplication::restoreOverrideCursor();
    }
    if (result.status == VectorPdfStatus::Cancelled)
        return ExportOutcome::Cancelled;
    if (!result.ok()) {
        QString why = uiText(Str::PdfNotWritten);
        if (!result.error.empty())
            why += QStringLiteral(" (") + QString::fromStdString(result.error) + QStringLiteral(")");
        showFailure(full, why);
        return ExportOutcome::Failed;
    }
    for (const std::string& warning : result.warnings)
        messageAsker().ask(uiText(Str::AppTitle), QFileInfo(full).fileName() + QStringLiteral(": ") +
                                                      QString::fromStdString(warning),
                           QMessageBox::Warning, QMessageBox::Ok);
    return ExportOutcome::Saved;
}

// The Export dialog's row of choices: "Whole sheet" or "One card" for a card design, and the
// resolution in pixels per inch.
class ExportChoicesRow : public QWidget {
public:
    ExportChoicesRow(const ExportDialogChoices& offered, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("exportChoices"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (offered.offerCard) {
            layout->addWidget(new QLabel(uiText(Str::ExportWhat), this));
            sheet_ = new QRadioButton(uiText(Str::ExportWholeSheet), this);
            card_ = new QRadioButton(uiText(Str::ExportOneCard), this);
            sheet_->setObjectName(QStringLiteral("exportWholeSheet"));
            card_->setObjectName(QStringLiteral("exportOneCard"));
            (offered.oneCard ? card_ : sheet_)->setChecked(true);
            layout->addWidget(sheet_);
            layout->addWidget(card_);
            layout->addSpacing(24);
        }
        if (offered.offerResolution) {
            auto* label = new QLabel(uiText(Str::ExportResolution), this);
            ppi_ = new QSpinBox(this);
            ppi_->setObjectName(QStringLiteral("exportResolution"));
            ppi_->setRange(kExportMinPpi, kExportMaxPpi);
            ppi_->setSuffix(uiText(Str::ExportPpiSuffix));
            ppi_->setValue(offered.ppi);
            label->setBuddy(ppi_);
            layout->addWidget(label);
            layout->addWidget(ppi_);
        }
        layout->addStretch(1);
    }
    void takeChoices(ExportDialogChoices& choices) const {
        if (card_)
            choices.oneCard = card_->isChecked();
        if (ppi_)
            choices.ppi = ppi_->value();
    }

private:
    QRadioButton* sheet_ = nullptr;
    QRadioButton* card_ = nullptr;
    QSpinBox* ppi_ = nullptr;
};

} // namespace

QString FileChooser::exportFileName(QWidget* parent, const QString& folder, int& filterIndex,
                                    ExportDialogChoices* choices) {
    const QStringList filters = exportFilters();
    // A file's path offers its name in its folder; a folder (or a file in no folder) starts there.
    const QFileInfo start(folder);
    const bool offersName = !folder.isEmpty() && !start.isDir() && start.absoluteDir().exists();
    QFileDialog dialog(parent, uiText(Str::ExportDialogTitle), offersName ? start.absoluteFilePath() : dialogFolder(folder));
    dialog.setObjectName(QStringLiteral("exportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    ExportChoicesRow* row = nullptr;
    if (choices && (choices->offerCard || choices->offerResolution)) {
        // The choices sit under the file type, so the dialog must be Qt's own.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        row = new ExportChoicesRow(*choices, &dialog);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
        else
            dialog.layout()->addWidget(row);
        // The vector PDF has no resolution and shows every card.
        const auto follow = [row, filters](const QString& filter) {
            row->setEnabled(filters.indexOf(filter) != 3);
        };
        QObject::connect(&dialog, &QFileDialog::filterSelected, row, follow);
        follow(filters[exportFilterIndex(filterIndex) - 1]);
    }
    // The program asks "Replace the existing file?" itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    // A name typed without an extension gets the one of the file type chosen.
    static const char* const kSuffixes[] = {"jpg", "bmp", "png", "pdf"};
    const auto suffixFor = [filters](const QString& filter) {
        const qsizetype index = filters.indexOf(filter);
        return QString::fromLatin1(kSuffixes[index >= 0 && index < 4 ? index : 0]);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixFor](const QString& filter) { dialog.setDefaultSuffix(suffixFor(filter)); });
    dialog.selectNameFilter(filters[exportFilterIndex(filterIndex) - 1]);
    dialog.setDefaultSuffix(suffixFor(filters[exportFilterIndex(filterIndex) - 1]));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (row)
        row->takeChoices(*choices);
    return dialog.selectedFiles().first();
}

namespace {

// The Export dialog, then the replace question. Empty when the user cancelled either. It starts with
// the document's own folder and name, which is where a user looks for what a document gave; an
// untitled document has neither, and starts in the folder remembered. The file type is remembered.
// `choices`, when given, are offered and remembered too.
QString chooseExportFile(QWidget* parent, currentState_t& state, FileChooser& chooser, const QString& documentFile,
                         ExportDialogChoices* choices = nullptr) {
    int filterIndex = exportFilterIndex(state.expndx);
    if (choices) {
        choices->oneCard = choices->offerCard && state.expcard == 1;
        choices->ppi = std::clamp<int>(state.expppi, kExportMinPpi, kExportMaxPpi);
    }
    const QFileInfo document(documentFile);
    const QString start = documentFile.isEmpty() ? state.expdir
                                                 : document.absoluteDir().filePath(document.completeBaseName());
    const QString chosen = chooser.exportFileName(parent, start, filterIndex, choices);
    if (choices && !chosen.trimmed().isEmpty()) {
        if (choices->offerCard)
            state.expcard = choices->oneCard ? 1 : 0;
        if (choices->offerResolution)
            state.expppi = std::clamp(choices->ppi, kExportMinPpi, kExportMaxPpi);
    }
    if (chosen.trimmed().isEmpty())
        return {};
    const QString full = QFileInfo(chosen.trimmed()).absoluteFilePath();
    state.expdir = QFileInfo(full).absolutePath();
    if (filterIndex == 1 || filterIndex == 2)
        state.expndx = filterIndex;
    return mayWrite(full) ? full : QString();
}

} // namespace

ExportOutcome exportShownPicture(QWidget* parent, const QImage& picture, currentState_t& state,
                                 FileChooser& chooser, const QString& documentFile) {
    const QString full = chooseExportFile(parent, state, chooser, documentFile);
    if (full.isEmpty())
        return ExportOutcome::Cancelled;
    return savePicture(picture.convertToFormat(QImage::Format_RGB888), full) ? ExportOutcome::Saved
                                                                             : ExportOutcome::Failed;
}

ExportOutcome exportPicture(EditContext& window, QWidget* parent, bool smooth, currentState_t& state,
                            FileChooser& chooser, const QString& documentFile) {
    ExportDialogChoices choices;
    choices.offerCard = exportsOneCard(window.document());
    choices.offerResolution = exportsAtResolution(window.document());
    const QString full = chooseExportFile(parent, state, chooser, documentFile, &choices);
    if (full.isEmpty())
        return ExportOutcome::Cancelled;
    if (saveFormatFor(full) == SaveFormat::Pdf)
        return exportVectorPdf(window, parent, full);

    ExportChoice choice;
    choice.extent = choices.offerCard && choices.oneCard ? ExportExtent::Card : ExportExtent::Sheet;
    choice.ppi = choices.ppi;
    ExportBitmap bitmap;
    {
        OutputProgressDialog progress(parent, Str::ProgressRendering);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        bitmap = exportBitmap(window.document(), choice, smooth, &progress.progress());
        QApplication::restoreOverrideCursor();
    }
    // Cancelled while rendering: nothing has been written, and an earlier file is left as it was.
    if (bitmap.status == RenderStatus::Cancelled)
        return ExportOutcome::Cancelled;
    if (!bitmap.ok()) {
        showFailure(full, uiText(Str::OutputTooLarge));
        return ExportOutcome::Failed;
    }
    return savePicture(bitmap.image, full) ? ExportOutcome::Saved : ExportOutcome::Failed;
}

QImage captureWithBorder(QWidget& window) {
    constexpr int kBorder = 4;
    const QRect area(window.mapToGlobal(QPoint(0, 0)) - QPoint(kBorder, kBorder),
                     window.size() + QSize(2 * kBorder, 2 * kBorder));
    // The screen holds the window's frame around the client area; without a screen to read (the
    // offscreen platform) the window's own picture is centred on a border of the window colour.
    if (QScreen* screen = window.screen()) {
        const QImage grabbed =
            screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        if (!grabbed.isNull() && grabbed.size() == area.size())
            return grabbed.convertToFormat(QImage::Format_RGB32);
    }
    QImage capture(area.size(), QImage::Format_RGB32);
    capture.fill(window.palette().color(QPalette::Window));
    QPainter painter(&capture);
    painter.drawPixmap(kBorder, kBorder, window.grab());
    return capture;
}

ExportOutcome exportScreenshot(QWidget& window, currentState_t& state, FileChooser& chooser) {
    int filterIndex = 1;
    const QString chosen = chooser.exportFileName(&window, state.expdir, filterIndex, nullptr);
    if (chosen.trimmed().isEmpty())
        return ExportOutcome::Cancelled;
    const QString full = QFileInfo(chosen.trimmed()).absoluteFilePath();
    state.expdir = QFileInfo(full).absolutePath();
    const QImage capture = captureWithBorder(window);
    const ScreenshotFiles files = screenshotFileNames(full);
    bool written = false;
    if (mayWrite(files.thumbnail)) {
        if (!savePicture(screenshotThumbnail(capture), files.thumbnail))
            return ExportOutcome::Failed;
        written = true;
    }
    if (mayWrite(files.fourByThree)) {
        if (!savePicture(screenshotFourByThree(capture), files.fourByThree))
            return ExportOutcome::Failed;
        written = true;
    }
    return written ? ExportOutcome::Saved : ExportOutcome::Cancelled;
}

} // namespace kelmora
