/*
 * Arranges photos into a collage on the page or on a selection, with a scaled preview where
 * dragging one frame onto another swaps their photos. Photos are read on a pool thread in two
 * phases: first their sizes, so an arrangement appears at once in grey, then thumbnails in
 * parallel. Each result is queued back to the GUI thread and dropped if the dialog is gone or that
 * reading was cancelled or replaced. arrange() rebuilds the layout from the style controls, the
 * seed, the density shift and the area, reapplies the user's swaps when the lines still match, and
 * refreshes the preview, buttons and status. openCollage runs the dialog and, on Insert, places
 * the photos into the window's document or a new one; installCollage binds it to two commands.
 */
#include "collage/CollageDialog.h"

#include "core/DesignTypeCodes.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "core/ParallelWork.h"
#include "output/ProgressDialog.h"
#include "pagesetup/NewFiles.h"
#include "pictures/InsertPicturePage.h"
#include "render/Colour.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "shell/ScreenFit.h"
#include "shell/CommandHooks.h"
#include "shell/EditContext.h"
#include "shell/Messages.h"
#include "shell/Workbench.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

#include <cmath>
#include <mutex>
#include <random>

namespace kelmora {

// The page with the arrangement on it, scaled to the widget; a photo dragged onto another changes
// places with it.
class CollagePreview : public QWidget {
public:
    // It likes 360 x 480 and makes do with less, so the dialog fits a small screen.
    explicit CollagePreview(CollageDialog& dialog) : QWidget(&dialog), dialog_(dialog) {
        setMinimumSize(240, 320);
    }
    QSize sizeHint() const override { return {360, 480}; }
    // Lengths in page pixels.
    void setPage(QSizeF page, double cornerRadius, double border, QColor borderColour) {
        page_ = page;
        cornerRadius_ = cornerRadius;
        border_ = border;
        borderColour_ = borderColour;
    }
    // Only the pointer is kept: each paint reads the dialog's thumbnails_ vector as it is then, so
    // a thumbnail stored there shows on the next update().
    void setThumbnails(const std::vector<QImage>* thumbnails) { thumbnails_ = thumbnails; }

protected:
    // Fits the page in the widget with 8 pixels to spare on each side, keeping its shape, and
    // centres it. Example: widget 376 x 496, page 1200 x 1600 gives scale min(360/1200, 480/1600)
    // = 0.3, so the page is drawn 360 x 480 at (8, 8). The !(x > 0) tests also catch NaN sizes,
    // which give the identity.
    QTransform pageToWidget() const {
        if (!(page_.width() > 0) || !(page_.height() > 0))
            return {};
        const double scale = std::min((width() - 16) / page_.width(), (height() - 16) / page_.height());
        QTransform t;
        t.translate((width() - page_.width() * scale) / 2, (height() - page_.height() * scale) / 2);
        t.scale(scale, scale);
        return t;
    }
    // Maps the widget point back to page pixels and returns the index of the first placement frame
    // containing it, or -1. These indices are those of layout_.placements, which swapPhotos takes.
    int frameAt(QPoint at) const {
        const QPointF onPage = pageToWidget().inverted().map(QPointF(at));
        const auto& ps = dialog_.layout().placements;
        for (std::size_t i = 0; i < ps.size(); ++i) {
            const CollageRect& f = ps[i].frame;
            if (QRectF(f.x, f.y, f.width, f.height).contains(onPage))
                return int(i);
        }
        return -1;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().dark());
        painter.setTransform(pageToWidget());
        painter.fillRect(QRectF(QPointF(0, 0), page_), Qt::white);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const auto& ps = dialog_.layout().placements;
        for (std::size_t i = 0; i < ps.size(); ++i) {
            const CollagePlacement& p = ps[i];
            const QRectF frame(p.frame.x, p.frame.y, p.frame.width, p.frame.height);
            painter.save();
            // The radius is capped at half the frame's shorter side. Example: radius 30 on a 40 x
            // 100 frame gives 20, a round-ended frame.
            if (cornerRadius_ > 0.0) {
                const double r = std::min({cornerRadius_, frame.width() / 2, frame.height() / 2});
                QPainterPath rounded;
                rounded.addRoundedRect(frame, r, r);
                painter.setClipPath(rounded);
                painter.setRenderHint(QPainter::Antialiasing);
            }
            // A photo index past the thumbnails, or a thumbnail not yet made, draws light grey:
            // this is how the arrangement looks while thumbnails are still being read.
            const QImage* picture =
                thumbnails_ && std::size_t(p.photo) < thumbnails_->size() ? &(*thumbnails_)[std::size_t(p.photo)] : nullptr;
            if (picture && !picture->isNull()) {
                // The crop is in fractions of the photo, so it scales to any thumbnail size.
                // Example: crop x 0.25, width 0.5 on a 400-pixel-wide thumbnail takes source x
                // 100, width 200.
                const QRectF source(p.crop.x * picture->width(), p.crop.y * picture->height(),
                                    p.crop.width * picture->width(), p.crop.height * picture->height());
                painter.drawImage(frame, *picture, source);
            } else {
                painter.fillRect(frame, Qt::lightGray);
            }
            if (int(i) == dragged_)
                painter.fillRect(frame, QColor(0x30, 0x80, 0xD0, 90));
            // Restored before the border so the border is not clipped by the rounded photo path.
            painter.restore();
            if (border_ > 0.0) {
                // The border lies outside the photo, its corners rounded by the photo's and its width.
                const QRectF outside = frame.adjusted(-border_ / 2, -border_ / 2, border_ / 2, border_ / 2);
                const double r = cornerRadius_ > 0.0
                                     ? std::min({cornerRadius_, frame.width() / 2, frame.height() / 2}) + border_ / 2
                                     : 0.0;
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing, r > 0.0);
                painter.setPen(QPen(borderColour_, border_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(outside, r, r);
                painter.restore();
            }
        }
    }
    // Records the frame under the press, or -1 when the press is outside every frame.
    void mousePressEvent(QMouseEvent* event) override {
        dragged_ = frameAt(event->position().toPoint());
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const int target = frameAt(event->position().toPoint());
        // Photos are swapped only when the press and the release fall on two different frames.
        if (dragged_ >= 0 && target >= 0 && target != dragged_)
            dialog_.swapPhotos(std::size_t(dragged_), std::size_t(target));
        dragged_ = -1;
        update();
    }

private:
    CollageDialog& dialog_;
    QSizeF page_;
    double cornerRadius_ = 0.0; // page pixels
    double border_ = 0.0;       // page pixels
    QColor borderColour_;
    const std::vector<QImage>* thumbnails_ = nullptr;
    int dragged_ = -1;
};

// The photos read on a thread of the pool: it hands its results to the dialog, if the dialog is still
// there, and stops between two photos once cancelled.
struct CollageDialog::Reading {
    // Set on the GUI thread; the worker and its progress callback poll it.
    std::atomic<bool> cancelled{false};
    std::mutex done;
    // Set under done once every thumbnail task has returned; waitForPhotos polls it.
    bool finished = false;
};

CollageDialog::CollageDialog(const ItemList& document, QWidget* parent, const std::optional<CollageRect>& selection)
    : QDialog(parent), document_(document), selection_(selection) {
    setWindowTitle(uiText(Str::CollageTitle));
    // The seed is kept to the non-negative 31-bit range.
    seed_ = std::random_device{}() & 0x7FFFFFFF;
    preview_ = new CollagePreview(*this);
    preview_->setThumbnails(&thumbnails_);

    const itemRec_t* header = document.header();
    const std::int32_t unit = header ? header->header.units : 2;
    const double perMm = unitsPerMm(unit);
    const QString suffix = unit == 3 ? QStringLiteral(" in") : unit == 1 ? QStringLiteral(" px") : QStringLiteral(" mm");
    // Takes its default in millimetres and converts it to the document's unit, with a range of 0
    // to 200 mm in that unit. Inches get three decimals and 0.05 steps. Every change rearranges.
    const auto lengthBox = [&](double mm) {
        auto* box = new QDoubleSpinBox(this);
        box->setRange(0.0, 200.0 * perMm);
        box->setDecimals(unit == 3 ? 3 : 1);
        box->setSingleStep(unit == 3 ? 0.05 : 1.0);
        box->setSuffix(suffix);
        box->setValue(mm * perMm);
        connect(box, &QDoubleSpinBox::valueChanged, this, &CollageDialog::arrange);
        return box;
    };
    spacing_ = lengthBox(3.0);
    margin_ = lengthBox(5.0);
    // Unlike the length boxes, the border width stays in millimetres whatever the unit: arrange
    // scales it by pxPerMmX.
    border_ = new QDoubleSpinBox(this);
    border_->setRange(0.0, 10.0);
    border_->setDecimals(1);
    border_->setSingleStep(0.5);
    connect(border_, &QDoubleSpinBox::valueChanged, this, &CollageDialog::arrange);
    rounded_ = new QCheckBox(uiText(Str::CollageRoundCorners), this);
    cornerRadius_ = lengthBox(3.0);
    // Disabled until Round corners is checked; style() then gives a radius of 0.
    cornerRadius_->setEnabled(false);
    connect(rounded_, &QCheckBox::toggled, this, [this](bool on) {
        cornerRadius_->setEnabled(on);
        arrange();
    });

    auto* addFiles = new QPushButton(uiText(Str::CollageAddPhotos), this);
    auto* addFolder = new QPushButton(uiText(Str::CollageAddFolder), this);
    connect(addFiles, &QPushButton::clicked, this, [this] { chooseFiles(false); });
    connect(addFolder, &QPushButton::clicked, this, [this] { chooseFiles(true); });
    shuffle_ = new QPushButton(uiText(Str::CollageShuffle), this);
    more_ = new QPushButton(uiText(Str::CollageMoreRows), this);
    fewer_ = new QPushButton(uiText(Str::CollageFewerRows), this);
    connect(shuffle_, &QPushButton::clicked, this, &CollageDialog::shuffle);
    connect(more_, &QPushButton::clicked, this, [this] { changeDensity(1); });
    connect(fewer_, &QPushButton::clicked, this, [this] { changeDensity(-1); });
    auto* colour = new QPushButton(uiText(Str::CollageBorderColour), this);
    connect(colour, &QPushButton::clicked, this, &CollageDialog::chooseBorderColour);

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->hide();
    cancel_ = new QPushButton(uiText(Str::HostCancel), this);
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, &CollageDialog::cancelReading);
    insert_ = new QPushButton(uiText(Str::CollageInsert), this);
    insert_->setDefault(true);
    auto* close = new QPushButton(uiText(Str::HostCancel), this);
    connect(insert_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    // The fill choice appears only when a selection was passed; area() returns that selection for
    // its second entry.
    if (selection_) {
        fill_ = new QComboBox(this);
        fill_->addItem(uiText(Str::CollageFillPage));
        fill_->addItem(uiText(Str::CollageFillSelection));
        connect(fill_, &QComboBox::currentIndexChanged, this, &CollageDialog::arrange);
        form->addRow(uiText(Str::CollageFill), fill_);
    }
    form->addRow(uiText(Str::CollageSpacing), spacing_);
    form->addRow(uiText(Str::CollageMargin), margin_);
    form->addRow(uiText(Str::CollageBorder), border_);
    form->addRow(rounded_);
    form->addRow(uiText(Str::CollageCornerRadius), cornerRadius_);
    auto* sideBody = new QWidget(this);
    auto* side = new QVBoxLayout(sideBody);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(addFiles);
    side->addWidget(addFolder);
    side->addWidget(status_);
    side->addWidget(progress_);
    side->addWidget(cancel_);
    side->addSpacing(8);
    side->addWidget(shuffle_);
    side->addWidget(more_);
    side->addWidget(fewer_);
    side->addLayout(form);
    side->addWidget(colour);
    side->addStretch(1);
    // The choices scroll on a screen too small for them; Insert and Cancel stay in reach under them.
    auto* sideColumn = new QVBoxLayout;
    sideColumn->addWidget(scrollingBody(sideBody, this), 1);
    sideColumn->addWidget(insert_);
    sideColumn->addWidget(close);
    auto* row = new QHBoxLayout(this);
    row->addWidget(preview_, 1);
    row->addLayout(sideColumn);
    // Arranged once before showing, so Insert starts disabled and the status reflects no photos.
    arrange();
    fitOnScreen(*this);
}

CollageDialog::~CollageDialog() {
    // Marks any running reading cancelled; the worker holds its own shared Reading, and queued
    // steps find no dialog.
    cancelReading();
}

void CollageDialog::addPhotos(const QStringList& filesAndFolders) {
    // Cancelling first makes the old reading's queued steps fail the reading_ == reading test.
    cancelReading();
    // The thumbnails already made stay; only the new photos are read in full.
    QHash<QString, QImage> made;
    QStringList paths;
    for (std::size_t i = 0; i < photos_.size(); ++i) {
        paths << photos_[i].path;
        if (i < thumbnails_.size() && !thumbnails_[i].isNull())
            made.insert(photos_[i].path, thumbnails_[i]);
    }
    paths = collageFiles(paths + filesAndFolders);
    auto reading = std::make_shared<Reading>();
    reading_ = reading;
    progress_->setRange(0, int(paths.size()));
    progress_->setValue(0);
    progress_->show();
    cancel_->show();
    status_->setText(uiText(Str::CollageReading));
    // Insert stays off until the sizes arrive; photosArranged clears readingSizes_.
    insert_->setEnabled(false);
    readingSizes_ = true;
    // Read here on the GUI thread, because the worker must not touch widgets; it sizes the
    // thumbnails.
    const double previewArea = double(preview_->width()) * preview_->height();
    QPointer<CollageDialog> dialog(this);
    // Queues a step to run on the application object's thread. The step runs only while the dialog
    // exists, this reading is still its current one, and it was not cancelled.
    const auto onDialog = [dialog, reading](auto&& step) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [dialog, reading, step = std::forward<decltype(step)>(step)] {
                if (dialog && dialog->reading_ == reading && !reading->cancelled)
                    step(*dialog);
            },
            Qt::QueuedConnection);
    };
    // The worker works on copies and reaches the dialog only through onDialog.
    QThreadPool::globalInstance()->start([reading, paths, made, previewArea, onDialog] {
        // First the sizes from the headers: the arrangement is shown at once, in grey.
        CollagePhotos read = readCollagePhotos(paths, [&](int done, int total) {
            onDialog([done, total](CollageDialog& d) { d.progress_->setValue(std::min(done, total)); });
            return !reading->cancelled;
        });
        // Each photo read keeps its earlier thumbnail, found by path, or a null image.
        std::vector<QImage> kept(read.photos.size());
        for (std::size_t i = 0; i < read.photos.size(); ++i)
            kept[i] = made.value(read.photos[i].path);
        if (!reading->cancelled)
            onDialog([read, kept](CollageDialog& d) { d.photosArranged(read, kept); });
        // Then the thumbnails, on every core, each shown as soon as it is made.
        const int side = collageThumbnailSide(previewArea, read.photos.size());
        std::vector<std::size_t> missing;
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kept[i].isNull())
                missing.push_back(i);
        // Counting starts at the thumbnails already made: 10 photos with 4 kept start the bar at 4
        // of 10.
        std::atomic<int> done{int(kept.size() - missing.size())};
        const int total = int(kept.size());
        forEachInParallel(missing.size(), [&](std::size_t index) {
            const std::size_t i = missing[index];
            // Checked per photo, so a cancel skips every thumbnail not yet begun.
            if (reading->cancelled)
                return;
            QImage thumbnail = collageThumbnail(read.photos[i].path, read.photos[i].upright, side);
            const int now = ++done;
            onDialog([i, thumbnail = std::move(thumbnail), now, total](CollageDialog& d) {
                d.thumbnailMade(i, thumbnail, now, total);
            });
        });
        {
            // Set only after forEachInParallel has returned, so no thumbnail task is still
            // running.
            const std::lock_guard lock(reading->done);
            reading->finished = true;
        }
        // Queued last, so on the GUI thread it runs after every thumbnail step this worker queued.
        onDialog([](CollageDialog& d) { d.readingEnded(); });
    });
}

// Blocks the calling thread, polling every 5 ms until the current reading has finished or there is
// none. Queued steps pile up meanwhile; processEvents then delivers them.
void CollageDialog::waitForPhotos() {
    while (reading_) {
        {
            const std::lock_guard lock(reading_->done);
            if (reading_->finished)
                break;
        }
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
}

void CollageDialog::cancelReading() {
    if (reading_)
        reading_->cancelled = true;
    // Dropping the dialog's reference also makes pending steps fail the identity test. arrange()
    // then uses whatever photos_ already hold.
    reading_.reset();
    readingSizes_ = false;
    progress_->hide();
    cancel_->hide();
    arrange();
}

void CollageDialog::photosArranged(const CollagePhotos& read, const std::vector<QImage>& thumbnails) {
    // Swaps are cleared because their indices refer to the previous arrangement.
    swaps_.clear();
    photos_ = read.photos;
    thumbnails_ = thumbnails;
    unreadable_ = read.unreadable;
    // The photos can be inserted while their thumbnails are still being made.
    readingSizes_ = false;
    arrange();
    // The bar now counts thumbnails, one per photo.
    progress_->setRange(0, int(photos_.size()));
    if (!unreadable_.isEmpty())
        messageAsker().ask(uiText(Str::CollageTitle), uiText(Str::CollageLeftOutNamed).arg(unreadable_.join(QStringLiteral(", "))),
                           QMessageBox::Warning, QMessageBox::Ok);
    emit photosRead();
}

void CollageDialog::thumbnailMade(std::size_t photo, const QImage& thumbnail, int done, int total) {
    // An index past the current thumbnails is ignored. Only the preview repaints, since the layout
    // does not depend on thumbnails.
    if (photo < thumbnails_.size())
        thumbnails_[photo] = thumbnail;
    progress_->setValue(std::min(done, total));
    preview_->update();
}

void CollageDialog::readingEnded() {
    // Resetting reading_ ends any later waitForPhotos at once.
    reading_.reset();
    progress_->hide();
    cancel_->hide();
    arrange();
}

std::optional<CollageRect> CollageDialog::area() const {
    // nullopt means the whole page: no fill choice, or its first entry.
    return fill_ && fill_->currentIndex() == 1 ? selection_ : std::nullopt;
}

CollageStyle CollageDialog::style() const {
    // Order: spacing, margin, border width, border colour, corner radius.
    return {spacing_->value(), margin_->value(), border_->value(), borderColour_,
            rounded_->isChecked() ? cornerRadius_->value() : 0.0};
}

void CollageDialog::arrange() {
    const CollageStyle chosen = style();
    const CollageRequest request = collageRequest(document_, photos_, chosen, seed_, densityShift_, area());
    layout_ = arrangeCollage(request);
    // The photos the user swapped stay swapped while the spacing, margin, border or corners change,
    // whenever the rows (or columns) are those they were swapped in.
    if (!swaps_.empty() && std::tuple(layout_.lines, layout_.byColumns, layout_.placements.size()) == swappedIn_) {
        const std::vector<double> shapes = collageAspects(photos_);
        for (const auto& [a, b] : swaps_)
            swapCollagePhotos(layout_, shapes, a, b);
    }
    const itemRec_t* header = document_.header();
    const double perUnit = unitScale(header ? header->header.units : 2, document_.screen()).x;
    const CollageRect page = pageArea(document_);
    // The corner radius converts from document units to page pixels by unitScale; the border
    // converts from millimetres by the screen's pixels per millimetre.
    preview_->setPage(QSizeF(page.width, page.height), chosen.cornerRadius * perUnit,
                      chosen.borderWidthMm * document_.screen().pxPerMmX(), toQColor(borderColour_));
    const bool columns = layout_.byColumns;
    more_->setText(uiText(columns ? Str::CollageMoreColumns : Str::CollageMoreRows));
    fewer_->setText(uiText(columns ? Str::CollageFewerColumns : Str::CollageFewerRows));
    for (QPushButton* button : {shuffle_, more_, fewer_})
        button->setEnabled(!layout_.empty());
    // Insert needs a non-empty layout and the sizes already read.
    insert_->setEnabled(!layout_.empty() && !readingSizes_);
    // Photos and no arrangement: the margin (or the spacing) leaves no room inside the page or area.
    if (!readingSizes_)
        status_->setText(!photos_.empty() && layout_.empty() ? uiText(Str::CollageNoRoom)
                                                             : uiText(Str::CollagePhotoCount).arg(photos_.size()));
    preview_->update();
}

void CollageDialog::shuffle() {
    // A linear congruential step gives a new seed; density and swaps go back to their defaults for
    // the new arrangement.
    seed_ = seed_ * 1103515245u + 12345u;
    densityShift_ = 0;
    swaps_.clear();
    arrange();
}

void CollageDialog::changeDensity(int by) {
    densityShift_ += by;
    // A different density changes the placements, so earlier swaps no longer apply.
    swaps_.clear();
    arrange();
    // Past one line or one photo a line, the arrangement cannot change further.
    densityShift_ = layout_.empty() ? 0 : densityShift_;
}

void CollageDialog::swapPhotos(std::size_t a, std::size_t b) {
    // Out-of-range indices, possible after a rearrangement, are ignored.
    if (a >= layout_.placements.size() || b >= layout_.placements.size())
        return;
    swapCollagePhotos(layout_, collageAspects(photos_), a, b);
    // The shape of the lines is recorded at the first swap only; arrange compares layouts against
    // it.
    if (swaps_.empty())
        swappedIn_ = {layout_.lines, layout_.byColumns, layout_.placements.size()};
    swaps_.push_back({a, b});
    preview_->update();
}


void CollageDialog::chooseFiles(bool folder) {
    QStringList chosen;
    if (folder) {
        const QString dir = QFileDialog::getExistingDirectory(this, uiText(Str::CollageAddFolder));
        // A folder is passed as one path; addPhotos expands it through collageFiles.
        if (!dir.isEmpty())
            chosen << dir;
    } else {
        chosen = QFileDialog::getOpenFileNames(this, uiText(Str::CollageAddPhotos));
    }
    // A cancelled file dialog leaves any running reading untouched.
    if (!chosen.isEmpty())
        addPhotos(chosen);
}

void CollageDialog::chooseBorderColour() {
    const QColor chosen = QColorDialog::getColor(toQColor(borderColour_), this);
    // An invalid colour means the colour dialog was cancelled.
    if (!chosen.isValid())
        return;
    borderColour_ = fromQColor(chosen);
    // A width of 0 would hide the new colour, so it becomes 1 mm; setValue also rearranges.
    if (border_->value() == 0.0)
        border_->setValue(1.0);
    arrange();
}

void openCollage(Workbench& workbench, EditContext* window) {
    // A new collage is arranged on the page a new document has, and the document is made on Insert.
    ItemList fresh(window ? window->document().screen() : ScreenResolution{});
    // Without a window, the fresh document gets the page a new document would have, from the
    // workbench's settings.
    if (!window)
        createNewDocument(fresh, workbench.params().state, 0);
    CollageDialog dialog(window ? window->document() : fresh, workbench.dialogParent(window),
                         window ? selectionArea(window->document()) : std::nullopt);
    // Cancelling or an empty layout leaves everything as it was; no document is created.
    if (dialog.exec() != QDialog::Accepted || dialog.layout().empty())
        return;
    // newDocument can fail and return null; nothing is inserted then.
    EditContext* target = window ? window : workbench.newDocument();
    if (!target)
        return;
    // Hundreds of camera photos take seconds to prove and place: the bar shows that they are coming.
    QProgressDialog placing(uiText(Str::CollagePlacing), QString(), 0, int(dialog.layout().placements.size()),
                            workbench.dialogParent(target));
    placing.setWindowModality(Qt::WindowModal);
    // The progress dialog appears only if inserting lasts longer than kProgressDelayMs.
    placing.setMinimumDuration(kProgressDelayMs);
    // insertCollage returns the names of photos it could not place and reports each placement
    // done.
    const QStringList failed = insertCollage(target->document(), dialog.photos(), dialog.layout(), dialog.style(),
                                             openDocumentLists(workbench), [&placing](int done, int) {
                                                 placing.setValue(done);
                                             });
    placing.reset();
    if (!failed.isEmpty())
        messageAsker().ask(uiText(Str::CollageTitle),
                           uiText(Str::CollageLeftOutNamed).arg(failed.join(QStringLiteral(", "))),
                           QMessageBox::Warning, QMessageBox::Ok);
    // After inserting: the document is marked edited and repainted, the picture selection mode is
    // set, the overlay is refreshed and the workbench is told.
    target->documentEdited();
    target->repaintAll();
    target->setMode(modes::PicturesSelected);
    target->updateOverlay();
    workbench.selectionEdited();
}

// Both commands capture the workbench by reference, so it must outlive them. The new-collage
// command passes no window and so creates a new document.
void installCollage(Workbench& workbench) {
    MainCommandHooks& commands = workbench.commands();
    commands.newCollage = [&workbench] { openCollage(workbench, nullptr); };
    commands.insertCollage = [&workbench](EditContext& window) { openCollage(workbench, &window); };
}

} // namespace kelmora
