/*
 * Shows a preview of a document window's page, or of one sheet out of several when a sheet
 * provider is registered, and offers to print or export it. The constructor builds the hint column
 * and the scroll area, then starts a single-shot timer that calls render(). render() looks up the
 * window by its number, draws the picture, works out the label guides and enables the controls,
 * then fits the picture to the panel. showScaled() scales the stored picture and draws the guides
 * on each new size. The event filter redraws the background and refits on viewport resizes, and it
 * swaps the button icons while the pointer hovers over them.
 */
#include "output/PrintPreviewPage.h"

#include "output/ExportCommand.h"
#include "output/PrintAreaSelection.h"
#include "settings/Params.h"
#include "shell/Workbench.h"

#include "shell/EditContext.h"
#include "output/ExportPicture.h"
#include "output/OutputCommands.h"
#include "output/PageTexts.h"
#include "output/PrintEngine.h"
#include "output/ProgressDialog.h"
#include "output/OutputLayout.h"
#include "output/RenderToBitmap.h"
#include "render/Resample.h"
#include "settings/QtText.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kelmora {

namespace {

constexpr QSize kActionIconSize(32, 32);

// Draws the guides over the picture shown, `scale` picture pixels per unit of the page setup.
void paintGuides(QImage& shown, const std::vector<GuideOutline>& guides, QSizeF scale) {
    if (guides.empty())
        return;
    // QImage is implicitly shared, so painting here detaches `shown` and leaves picture_ without
    // guides; showScaled relies on this to draw the guides afresh at every scale.
    shown = shown.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is packed with red in its lowest byte, green in the next and blue in the third.
    const QColor colour(int(kLabelGuideColour & 0xFF), int((kLabelGuideColour >> 8) & 0xFF),
                        int((kLabelGuideColour >> 16) & 0xFF));
    for (const GuideOutline& outline : guides) {
        painter.setPen(QPen(colour, 1.0, outline.dotted ? Qt::DotLine : Qt::SolidLine));
        QPolygonF polygon;
        polygon.reserve(qsizetype(outline.points.size()));
        // Guide points are in page setup units; `scale` turns them into pixels of the picture as
        // shown.
        for (const QPointF& p : outline.points)
            polygon << QPointF(p.x() * scale.width(), p.y() * scale.height());
        painter.drawPolyline(polygon);
    }
}

} // namespace

// A single provider for the whole program; render() uses it only when both count and picture are
// set, and confirm() only when print is set.
PreviewSheets& previewSheets() {
    static PreviewSheets sheets;
    return sheets;
}

// There is no printer page here, hence {}; a failed or empty render gives a null image, which
// render() reports as too large.
QImage previewPicture(const ItemList& document, const std::string& selection, const OutputProgress* progress) {
    const OutputBitmap render = RenderToBitmap(document, OutputMode::Preview, selection, {}, progress);
    if (!render.ok() || render.image.isNull())
        return {};
    return reduceToExportSize(render.image, document);
}

QImage previewBackgroundTile() {
    QImage tile(kPreviewTileSize, kPreviewTileSize, QImage::Format_RGB888);
    for (int y = 0; y < kPreviewTileSize; ++y) {
        for (int x = 0; x < kPreviewTileSize; ++x) {
            // From a light grey in the top-left corner to a darker one in the bottom-right.
            const int shade = 0xB8 - (x + y) * 0x28 / (2 * (kPreviewTileSize - 1));
            // The shade runs from 0xB8 (184) at (0,0) to 0xB8 − 0x28 = 144 at the far corner,
            // because (x+y) reaches 2·(size−1) there; blue sits 6 above, giving a faint blue cast.
            tile.setPixelColor(x, y, QColor(shade, shade, shade + 6));
        }
    }
    return tile;
}

QImage previewBackground(QSize size) {
    // A viewport under 2 pixels gets no background, and the caller then leaves the palette
    // unchanged.
    if (size.width() < 2 || size.height() < 2)
        return {};
    QImage stretched(size, QImage::Format_RGB888);
    if (stretched.isNull())
        return {};
    // The small tile is stretched over the whole viewport, so the gradient spans the panel at any
    // size.
    Resample(previewBackgroundTile(), stretched, ResampleFilter::BSpline);
    return stretched;
}

// Both icons are stored on the button as properties, so highlight() can swap them without
// redrawing; the event filter and mouse tracking deliver Enter and MouseMove events to
// eventFilter.
QPushButton* TPreview::actionButton(Str caption, const QString& iconFile) {
    const QIcon icon(iconFile);
    // The highlighted image: the icon under a warm glaze, on its own pixels only.
    QPixmap glazed = icon.pixmap(kActionIconSize);
    {
        QPainter painter(&glazed);
        // With SourceAtop, the fill lands only on pixels the icon already covers, and their alpha
        // is kept.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(glazed.rect(), QColor(255, 190, 0, 120));
    }
    auto* button = new QPushButton(icon, uiText(caption), this);
    button->setProperty("plainIcon", QVariant::fromValue(icon));
    button->setProperty("highlightedIcon", QVariant::fromValue(QIcon(glazed)));
    button->setIconSize(kActionIconSize);
    button->setMouseTracking(true);
    button->installEventFilter(this);
    return button;
}

// Only the page is built here; rendering waits for the timer, so the page and its "preparing" hint
// appear first.
TPreview::TPreview(Workbench& workbench, std::int32_t docNumber, QWidget* parent)
    : HostPage(parent), workbench_(workbench), docNumber_(docNumber) {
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
    printButton_ = actionButton(Str::PreviewPrintButton, QStringLiteral(":/icons/print.svg"));
    connect(printButton_, &QPushButton::clicked, this, [this] { confirm(); });
    hints->addWidget(printButton_);
    exportButton_ = actionButton(Str::PreviewExportButton, QStringLiteral(":/icons/export.svg"));
    connect(exportButton_, &QPushButton::clicked, this, &TPreview::exportShown);
    hints->addWidget(exportButton_);
    hints->addStretch(1);
    // Export stays off until render() has a picture to export.
    exportButton_->setEnabled(false);
    exportLink_->setEnabled(false);
    auto* left = new QWidget(this);
    left->setLayout(hints);
    left->setFixedWidth(240);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Viewport resizes reach eventFilter, which redraws the background and refits.
    scroll_->viewport()->installEventFilter(this);
    // The label has no parent, and setWidget hands it to the scroll area.
    page_ = new QLabel;
    page_->setContentsMargins(kPreviewMargin, kPreviewMargin, kPreviewMargin, kPreviewMargin);
    scroll_->setWidget(page_);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(scaleBar());
    right->addWidget(scroll_, 1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(left);
    row->addLayout(right, 1);

    renderTimer_.setSingleShot(true);
    renderTimer_.setInterval(kPreviewRenderDelayMs);
    connect(&renderTimer_, &QTimer::timeout, this, &TPreview::render);
    renderTimer_.start();

    // Mouse tracking on the page and the left column lets moves off a button reach mouseMoveEvent,
    // since QWidget passes unhandled moves up to its parent.
    setMouseTracking(true);
    left->setMouseTracking(true);
    hoverTimer_.setSingleShot(true);
    hoverTimer_.setInterval(kPreviewHoverMs);
    // The highlight lapses this long after it was set, even if no Leave arrives. Repeated moves
    // over the same button do not restart it, because highlight() returns early, but the next move
    // after the lapse sets it again.
    connect(&hoverTimer_, &QTimer::timeout, this, [this] { highlight(nullptr); });
}

void TPreview::highlight(QPushButton* action) {
    if (action == highlighted_)
        return;
    for (QPushButton* button : {printButton_, exportButton_}) {
        const char* which = button == action ? "highlightedIcon" : "plainIcon";
        button->setIcon(button->property(which).value<QIcon>());
    }
    highlighted_ = action;
    if (action)
        hoverTimer_.start();
    else
        hoverTimer_.stop();
}

bool TPreview::eventFilter(QObject* watched, QEvent* event) {
    // scroll_ is tested because the buttons' filters are installed before the scroll area exists.
    if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        // The background is redone for every size, so the tile never shows its pixels.
        const QImage background = previewBackground(scroll_->viewport()->size());
        if (!background.isNull()) {
            QPalette palette = scroll_->palette();
            palette.setBrush(QPalette::Dark, QBrush(background));
            scroll_->setPalette(palette);
        }
        // Only a fitted picture follows the panel; a scale the user picked stays as it is.
        if (fitted_ && !picture_.isNull())
            showScaled();
    } else if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (watched && (watched == printButton_ || watched == exportButton_))
            highlight(static_cast<QPushButton*>(watched));
    } else if (event->type() == QEvent::Leave && watched == highlighted_) {
        highlight(nullptr);
    }
    // No event is consumed; each one continues to its target.
    return HostPage::eventFilter(watched, event);
}

void TPreview::mouseMoveEvent(QMouseEvent* event) {
    highlight(nullptr);
    HostPage::mouseMoveEvent(event);
}

void TPreview::render() {
    // Stopped so that a direct call, as from showSheet, is not followed by a second render from
    // the timer.
    renderTimer_.stop();
    EditContext* window = workbench_.findDocument(docNumber_);
    if (!window) {
        state_ = PreviewState::DocumentClosed;
        emit hideHostRequested();
        return;
    }
    const ItemList& document = window->document();
    const bool crossesApply = isMultiCard(document);
    // A null pointer after the render means the page was destroyed meanwhile, so no member may be
    // touched after that point.
    QPointer<TPreview> alive(this);
    bool cancelled = false;
    const PreviewSheets& sheets = previewSheets();
    // A negative count counts as 0. sheet_ is clamped into [0, count−1], so with 3 sheets a stored
    // 5 becomes 2, and with none it becomes 0.
    sheetCount_ = sheets.count && sheets.picture ? std::max(0, sheets.count(*window)) : 0;
    sheet_ = std::clamp(sheet_, 0, std::max(0, sheetCount_ - 1));
    if (sheetCount_ > 0) {
        // One sheet of many, drawn at the screen's resolution: the sheet at its real size.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A sheet is drawn at the screen's vertical resolution, with no progress dialog, so it
        // cannot be cancelled.
        picture_ = sheets.picture(*window, sheet_, document.screen().dpiY);
        QApplication::restoreOverrideCursor();
    } else {
        OutputProgressDialog progress(this, Str::ProgressRendering);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Crossed-out cards apply only to multi-card designs; other documents are previewed with
        // an empty selection, which prints every card.
        picture_ = previewPicture(document, crossesApply ? printAreaSelection(*window) : std::string(),
                                  &progress.progress());
        QApplication::restoreOverrideCursor();
        cancelled = progress.cancelled();
    }
    if (!alive)
        return;
    if (cancelled) {
        // Nothing to show, print from or export: the page goes, as after its own cancel.
        state_ = PreviewState::Cancelled;
        emit hideHostRequested();
        return;
    }
    if (picture_.isNull()) {
        state_ = PreviewState::TooLarge;
        status_->setText(uiText(Str::PreviewTooLarge));
        return;
    }
    guides_.clear();
    // Guides are drawn only on the document's own sheet, not on a fallback sheet. For example, a
    // picture 1000 pixels wide on a sheet 8.5 units wide gives about 117.6 pixels per unit.
    if (const itemRec_t* header = document.header(); header && !PreviewSize(document).fallbackSheet) {
        const SheetSize sheet = sheetSize(header->header);
        if (sheet.width > 0.0 && sheet.height > 0.0) {
            guides_ = documentLabelGuides(*header, true);
            guidePixelsPerUnit_ = QSizeF(picture_.width() / sheet.width, picture_.height() / sheet.height);
        }
    }
    state_ = PreviewState::Shown;
    status_->hide();
    for (QWidget* paging : {static_cast<QWidget*>(previousSheet_), static_cast<QWidget*>(nextSheet_),
                            static_cast<QWidget*>(sheetLabel_)})
        paging->setVisible(sheetCount_ > 0);
    // The label counts sheets from 1, as in "2 of 3" for sheet_ 1.
    sheetLabel_->setText(uiText(Str::PreviewSheetOf).arg(sheet_ + 1).arg(sheetCount_));
    previousSheet_->setEnabled(sheet_ > 0);
    nextSheet_->setEnabled(sheet_ + 1 < sheetCount_);
    exportButton_->setEnabled(true);
    exportLink_->setEnabled(true);
    for (QPushButton* button : {fitButton_, actualSizeButton_, zoomOutButton_, zoomInButton_})
        button->setEnabled(true);
    // Every successful render refits, and showSheet puts back a scale the user chose afterwards.
    fitToPanel();
}

QWidget* TPreview::scaleBar() {
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 4, 6, 4);
    const auto button = [this, bar, layout](Str caption, auto action) {
        auto* made = new QPushButton(uiText(caption), bar);
        // Every scale and paging button starts disabled, and render() enables them once a picture
        // is shown.
        made->setEnabled(false);
        connect(made, &QPushButton::clicked, this, action);
        layout->addWidget(made);
        return made;
    };
    fitButton_ = button(Str::PreviewFit, [this] { fitToPanel(); });
    fitButton_->setCheckable(true);
    actualSizeButton_ = button(Str::PreviewActualSize, [this] { showAtScale(1.0); });
    zoomOutButton_ = button(Str::PreviewZoomOut, [this] { zoomOut(); });
    zoomInButton_ = button(Str::PreviewZoomIn, [this] { zoomIn(); });
    scaleLabel_ = new QLabel(bar);
    layout->addWidget(scaleLabel_);
    layout->addStretch(1);
    // Paging through the sheets of a document that prints many.
    previousSheet_ = button(Str::PreviewPreviousSheet, [this] { showSheet(sheet_ - 1); });
    sheetLabel_ = new QLabel(bar);
    layout->addWidget(sheetLabel_);
    nextSheet_ = button(Str::PreviewNextSheet, [this] { showSheet(sheet_ + 1); });
    for (QWidget* paging : {static_cast<QWidget*>(previousSheet_), static_cast<QWidget*>(nextSheet_),
                            static_cast<QWidget*>(sheetLabel_)})
        paging->hide();
    return bar;
}

void TPreview::showSheet(int sheet) {
    // Out-of-range pages and the current page are ignored, so the first and last sheets do not
    // re-render.
    if (sheetCount_ <= 0 || sheet < 0 || sheet >= sheetCount_ || sheet == sheet_)
        return;
    sheet_ = sheet;
    // Saved first, because render() ends in fitToPanel, which overwrites fitted_ and scale_.
    const bool wasFitted = fitted_;
    const double wasScale = scale_;
    render();
    // Paging keeps the scale the user chose.
    if (!wasFitted && state_ == PreviewState::Shown)
        showAtScale(wasScale);
}

double TPreview::fittingScale() const {
    if (picture_.isNull())
        return 1.0;
    // The room is the viewport less the margin on both sides, and max(1) keeps it positive. For a
    // 2000×1000 picture in a 780×580 room, across is 0.39 and down is 0.58, so the fit is 0.39.
    const QSize room = scroll_->viewport()->size() - QSize(2 * kPreviewMargin, 2 * kPreviewMargin);
    const double across = double(std::max(1, room.width())) / picture_.width();
    const double down = double(std::max(1, room.height())) / picture_.height();
    // A sheet smaller than the panel is shown at its size: enlarging it would only blur it.
    return std::min({across, down, 1.0});
}

void TPreview::fitToPanel() {
    fitted_ = true;
    showScaled();
}

void TPreview::showAtScale(double scale) {
    fitted_ = false;
    // kPreviewScales is read as ascending, here and in both zoom steps: the first entry is the
    // smallest.
    scale_ = std::clamp(scale, kPreviewScales[0], kPreviewScales[std::size(kPreviewScales) - 1]);
    showScaled();
}

// The 1e-9 tolerance makes a scale that equals a step move to its neighbour. If the steps were
// 0.25, 0.5, 1 and 2, a fitted 0.39 would zoom out to 0.25 and in to 0.5, and at 0.25 zooming out
// stays at 0.25.
void TPreview::zoomOut() {
    // The next lower step below what is shown now (a fitted scale lies between steps).
    double next = kPreviewScales[0];
    for (const double step : kPreviewScales)
        if (step < scale_ - 1e-9)
            next = step;
    showAtScale(next);
}

void TPreview::zoomIn() {
    double next = kPreviewScales[std::size(kPreviewScales) - 1];
    // The walk runs from the top down, so the last assignment is the smallest step above the
    // current scale.
    for (auto it = std::rbegin(kPreviewScales); it != std::rend(kPreviewScales); ++it)
        if (*it > scale_ + 1e-9)
            next = *it;
    showAtScale(next);
}

void TPreview::showScaled() {
    if (picture_.isNull())
        return;
    if (fitted_)
        scale_ = fittingScale();
    // Rounded and at least 1 pixel each way, so a 2000-pixel width at 0.39 shows 780 pixels.
    const QSize size(std::max(1, int(std::lround(picture_.width() * scale_))),
                     std::max(1, int(std::lround(picture_.height() * scale_))));
    // At 100% the picture is shown as it is, without resampling.
    QImage shown =
        size == picture_.size() ? picture_ : picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The guide scale combines pixels per unit of the picture with the display scale.
    paintGuides(shown, guides_, guidePixelsPerUnit_ * scale_);
    page_->setPixmap(QPixmap::fromImage(shown));
    // Resizing the label lets the scroll area update its scroll bars for the new size.
    page_->adjustSize();
    fitButton_->setChecked(fitted_);
    // The label shows a rounded percentage, so a scale of 0.39 reads as 39.
    scaleLabel_->setText(QString::number(std::lround(scale_ * 100)) + uiText(Str::ZoomPercentSign));
}

void TPreview::exportShown() {
    if (state_ != PreviewState::Shown)
        return;
    const EditContext* window = workbench_.findDocument(docNumber_);
    // The export is the picture as rendered, at its stored size rather than the zoom; a closed
    // window gives an empty file name to start from.
    exportShownPicture(this, picture_, workbench_.params().state, workbench_.fileChooser(),
                       window ? workbench_.documentFile(*window) : QString());
}

bool TPreview::confirm() {
    EditContext* window = pageDocument(workbench_, docNumber_, uiText(Str::PreviewTitle));
    // The page hides before printing, and confirm returns true whether or not the window was
    // found.
    emit hideHostRequested();
    if (!window)
        return true;
    // A document of many sheets prints them all, as the preview showed them.
    const PreviewSheets& sheets = previewSheets();
    // Sheets print through the provider only when the preview showed sheets; otherwise the
    // window's usual print command runs.
    if (sheetCount_ > 0 && sheets.print)
        sheets.print(*window);
    else
        PrintDocument(workbench_, *window);
    return true;
}

} // namespace kelmora
