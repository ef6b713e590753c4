#include "output/PrintPreviewPage.h"

#include "edit/EditContext.h"
#include "output/ExportPicture.h"
#include "output/OutputCommands.h"
#include "output/PageTexts.h"
#include "output/PrintEngine.h"
#include "output/RenderToBitmap.h"
#include "settings/QtText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelmora {

QImage previewPicture(const ItemList& document, const std::string& selection) {
    const OutputBitmap render = RenderToBitmap(document, OutputMode::Preview, selection);
    if (!render.ok() || render.image.isNull())
        return {};
    return reduceToExportSize(render.image, document);
}

TPreview::TPreview(std::int32_t docNumber, bool exportMode, QWidget* parent)
    : HostPage(parent), docNumber_(docNumber), exportMode_(exportMode) {
    auto* hints = new QVBoxLayout;
    hints->addWidget(pageTitleStrip(uiText(Str::PreviewTitle), this));
    status_ = hintText(uiText(Str::PreviewPreparing), this);
    hints->addWidget(status_);
    hints->addWidget(hintText(uiText(Str::PreviewScaled), this));
    hints->addWidget(hintText(uiText(Str::PreviewSharper), this));
    hints->addWidget(hintText(uiText(Str::PreviewMargins), this));
    exportLink_ = linkText(uiText(Str::PreviewExportHint), uiText(Str::PreviewExportLink), this);
    connect(exportLink_, &QLabel::linkActivated, this, &TPreview::exportShown);
    hints->addWidget(exportLink_);
    exportButton_ = new QPushButton(uiText(Str::PreviewExportButton), this);
    connect(exportButton_, &QPushButton::clicked, this, &TPreview::exportShown);
    hints->addWidget(exportButton_);
    hints->addStretch(1);
    exportButton_->setEnabled(false);
    exportLink_->setEnabled(false);
    auto* left = new QWidget(this);
    left->setLayout(hints);
    left->setFixedWidth(240);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    page_ = new QLabel;
    page_->setContentsMargins(10, 10, 10, 10);
    scroll_->setWidget(page_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(left);
    row->addWidget(scroll_, 1);

    renderTimer_.setSingleShot(true);
    renderTimer_.setInterval(kPreviewRenderDelayMs);
    connect(&renderTimer_, &QTimer::timeout, this, &TPreview::render);
    renderTimer_.start();
}

void TPreview::render() {
    renderTimer_.stop();
    const OutputServices& services = outputServices();
    EditContext* window = services.findDocument ? services.findDocument(docNumber_) : nullptr;
    if (!window) {
        state_ = PreviewState::DocumentClosed;
        emit hideHostRequested();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The export of the preview saves every card: a print selection only concerns the printer.
    const ItemList& document = window->document();
    const bool crossesApply = !exportMode_ && isMultiCard(document);
    picture_ = previewPicture(document, crossesApply ? window->printAreaSelection() : std::string());
    QApplication::restoreOverrideCursor();
    if (picture_.isNull()) {
        state_ = PreviewState::TooLarge;
        status_->setText(uiText(Str::PreviewTooLarge));
        return;
    }
    state_ = PreviewState::Shown;
    status_->hide();
    page_->setPixmap(QPixmap::fromImage(picture_));
    page_->adjustSize();
    exportButton_->setEnabled(true);
    exportLink_->setEnabled(true);
    if (exportMode_)
        exportShown();
}

void TPreview::exportShown() {
    if (state_ != PreviewState::Shown)
        return;
    if (outputServices().exportPicture)
        outputServices().exportPicture(this, picture_);
}

bool TPreview::confirm() {
    const OutputServices& services = outputServices();
    EditContext* window = services.findDocument ? services.findDocument(docNumber_) : nullptr;
    emit hideHostRequested();
    if (window)
        PrintDocument(*window);
    return true;
}

} // namespace kelmora
