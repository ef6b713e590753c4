/*
 * A tool window bound to one document window by its number. The document is looked up through the
 * workbench each time, so once that document closes, the window's actions do nothing. It holds the
 * merge settings, writes each change back into the document's header, reads the data file into
 * table_ and re-reads it when the file changes. It lets the user step through and search the
 * records, and keeps the canvas's record preview and the card picture up to date. From the chosen
 * records it builds the MergeJob that printing, the PDF and the picture export put out, and it
 * shows each job's outcome in the status line.
 */
#include "merge/MergeWindow.h"

#include "core/ItemRecord.h"
#include "merge/MergeCards.h"
#include "merge/MergeOutput.h"
#include "merge/MergePreview.h"
#include "output/ExportPicture.h"
#include "output/OutputLayout.h"
#include "output/PrintEngine.h"
#include "pictures/PictureCodecs.h"
#include "settings/QtText.h"
#include "shell/ScreenFit.h"
#include "shell/EditContext.h"
#include "shell/FileChooser.h"
#include "shell/Workbench.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmora {

namespace {

// The card picture is at least 360 by 240 pixels; updatePreview scales into at least this room
// too.
constexpr int kPreviewWidth = 360;

// What the merge keeps about a document window: its open merge window.
struct MergeWindowState {
    // QPointer becomes null when the window is deleted (it is deleted on close), so
    // findMergeWindow then gives null and openMergeWindow builds a new window.
    QPointer<MergeWindow> window;
};

// The button shows only the style's icon, so the tip is also its accessible name.
QToolButton* barButton(QStyle::StandardPixmap icon, Str tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(uiText(tip));
    button->setAccessibleName(uiText(tip));
    return button;
}

} // namespace

// Starts from the merge stored in the document, or from the defaults (no data file, first row
// names, card 1) when the document has none.
MergeWindow::MergeWindow(Workbench& workbench, EditContext& document, QWidget* parent)
    : QDialog(parent, Qt::Tool), workbench_(workbench), docNumber_(document.docNumber()) {
    setWindowTitle(uiText(Str::MergeWindowTitle));
    settings_ = documentMerge(document.document()).value_or(MergeSettings{});

    // Everything above the buttons is the body, which scrolls on a screen too small for the window.
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* dataRow = new QHBoxLayout;
    dataRow->addWidget(new QLabel(uiText(Str::MergeDataFileLabel), this));
    dataLabel_ = new QLabel(uiText(Str::MergeNoDataFile), this);
    dataLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dataRow->addWidget(dataLabel_, 1);
    auto* choose = new QPushButton(uiText(Str::MergeChooseData), this);
    dataRow->addWidget(choose);
    layout->addLayout(dataRow);
    names_ = new QCheckBox(uiText(Str::MergeFirstRowNames), this);
    names_->setChecked(settings_.firstRowNames);
    layout->addWidget(names_);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(uiText(Str::MergeColumnsLabel), this));
    columns_ = new QListWidget(this);
    left->addWidget(columns_, 1);
    auto* insert = new QPushButton(uiText(Str::MergeInsertField), this);
    left->addWidget(insert);
    left->addWidget(new QLabel(uiText(Str::MergePhotoColumn), this));
    photoColumn_ = new QComboBox(this);
    left->addWidget(photoColumn_);
    middle->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    first_ = barButton(QStyle::SP_MediaSkipBackward, Str::MergeFirst, this);
    previous_ = barButton(QStyle::SP_MediaSeekBackward, Str::MergePrevious, this);
    next_ = barButton(QStyle::SP_MediaSeekForward, Str::MergeNext, this);
    last_ = barButton(QStyle::SP_MediaSkipForward, Str::MergeLast, this);
    recordLabel_ = new QLabel(this);
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(uiText(Str::MergeSearch));
    search_->setClearButtonEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(first_), static_cast<QWidget*>(previous_), static_cast<QWidget*>(recordLabel_),
                       static_cast<QWidget*>(next_), static_cast<QWidget*>(last_)})
        bar->addWidget(w);
    bar->addWidget(search_, 1);
    // The canvas shows the record's values until asked for the fields (the button names the other view).
    values_ = new QPushButton(uiText(Str::MergeShowFields), this);
    bar->addWidget(values_);
    right->addLayout(bar);
    preview_ = new QLabel(this);
    preview_->setMinimumSize(kPreviewWidth, kPreviewWidth * 2 / 3);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    right->addWidget(preview_, 1);
    middle->addLayout(right, 1);
    layout->addLayout(middle, 1);

    auto* records = new QGroupBox(uiText(Str::MergeRecordsToPrint), this);
    auto* recordsLayout = new QGridLayout(records);
    all_ = new QRadioButton(uiText(Str::MergeAllRecords), records);
    range_ = new QRadioButton(uiText(Str::MergeRangeRecords), records);
    picked_ = new QRadioButton(uiText(Str::MergePickedRecords), records);
    // chosenRecords reads these three buttons; with none of the other two checked, every record is
    // put out.
    all_->setChecked(true);
    from_ = new QSpinBox(records);
    to_ = new QSpinBox(records);
    pickList_ = new QListWidget(records);
    pickList_->setMaximumHeight(90);
    startCard_ = new QSpinBox(records);
    startCard_->setRange(1, cardsPerSheet(document.document()));
    // A stored start card past this sheet's cards is clamped; for example, 12 on a 10-card sheet
    // shows 10. The valueChanged connection is made further down, so this does not write into the
    // document.
    startCard_->setValue(std::clamp(settings_.startCard, 1, startCard_->maximum()));
    recordsLayout->addWidget(all_, 0, 0);
    recordsLayout->addWidget(range_, 1, 0);
    recordsLayout->addWidget(from_, 1, 1);
    recordsLayout->addWidget(new QLabel(uiText(Str::MergeRangeTo), records), 1, 2);
    recordsLayout->addWidget(to_, 1, 3);
    recordsLayout->addWidget(picked_, 2, 0);
    recordsLayout->addWidget(pickList_, 2, 1, 1, 3);
    recordsLayout->addWidget(new QLabel(uiText(Str::MergeStartCard), records), 3, 0);
    recordsLayout->addWidget(startCard_, 3, 1);
    layout->addWidget(records);

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(uiText(Str::MergePrint), this);
    auto* pdf = new QPushButton(uiText(Str::MergePrintPdf), this);
    auto* pictures = new QPushButton(uiText(Str::MergeExportPictures), this);
    auto* close = new QPushButton(uiText(Str::MergeClose), this);
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addWidget(pictures);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scrollingBody(body, this), 1);
    // What a job reports stays in sight with the buttons that start it.
    outer->addWidget(status_);
    outer->addLayout(buttons);
    fitOnScreen(*this);
    // Enter belongs to the field it is pressed in (the record search searches): no button of this
    // window is pressed by it, as a dialog's first button otherwise would be.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    connect(choose, &QPushButton::clicked, this, [this] {
        // The chooser opens in the document's folder. An empty path means it was cancelled and
        // changes nothing.
        const QString path = workbench_.fileChooser().fileOfType(this, false, uiText(Str::MergeWindowTitle),
                                                                 QFileInfo(documentFile()).path(),
                                                                 uiText(Str::MergeDataFilter));
        if (!path.isEmpty())
            setDataFile(path);
    });
    // The first row becomes data or column names, so the table is read again, which refills the
    // columns and records.
    connect(names_, &QCheckBox::toggled, this, [this](bool on) {
        settings_.firstRowNames = on;
        storeSettings();
        readData(false);
    });
    connect(columns_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { insertField(item->text()); });
    connect(insert, &QPushButton::clicked, this, [this] {
        if (const QListWidgetItem* item = columns_->currentItem())
            insertField(item->text());
    });
    // activated fires on the user's choice only, so the setCurrentIndex calls in updatePhotoColumn
    // store nothing. Any earlier column for the same picture id is removed first, so each id keeps
    // at most one. Index 0 is the "no photo column" entry that fillColumns adds first, which
    // leaves the picture unbound.
    connect(photoColumn_, &QComboBox::activated, this, [this](int index) {
        EditContext* window = this->document();
        const itemRec_t* clip = window ? selectedPictureClip(window->document()) : nullptr;
        if (!clip)
            return;
        const std::int32_t id = clip->body.pictureId;
        std::erase_if(settings_.pictures, [id](const PictureField& f) { return f.pictureId == id; });
        if (index > 0)
            settings_.pictures.push_back({id, photoColumn_->itemText(index)});
        storeSettings();
        updatePreview();
    });
    connect(first_, &QToolButton::clicked, this, [this] { showRecord(0); });
    // Stepping past either end is clamped by showRecord.
    connect(previous_, &QToolButton::clicked, this, [this] { showRecord(current_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { showRecord(current_ + 1); });
    // With an empty table this asks for -1, which showRecord clamps to 0.
    connect(last_, &QToolButton::clicked, this, [this] { showRecord(table_ ? table_->size() - 1 : 0); });
    connect(values_, &QPushButton::clicked, this, [this] { setShowValues(!showValues_); });
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (!search_->text().isEmpty() && !findRecord(search_->text()))
            report(uiText(Str::MergeNotFound).arg(search_->text()), true);
    });
    connect(startCard_, &QSpinBox::valueChanged, this, [this](int card) {
        settings_.startCard = card;
        storeSettings();
    });
    connect(print, &QPushButton::clicked, this, &MergeWindow::printChosen);
    connect(pdf, &QPushButton::clicked, this, &MergeWindow::printToPdf);
    connect(pictures, &QPushButton::clicked, this, &MergeWindow::exportPictures);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Each change re-reads the file and says so in the status line (announce is true).
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { readData(true); });

    // readData refills the photo column only when there is a table; the call after it covers a
    // window opened without data.
    readData(false);
    updatePhotoColumn();
}

EditContext* MergeWindow::document() const {
    return workbench_.findDocument(docNumber_);
}

// The file path of the document's window, and empty for an unsaved document; the stored and
// resolved data paths both depend on it.
QString MergeWindow::documentFile() const {
    EditContext* window = document();
    QWidget* widget = window ? workbench_.dialogParent(window) : nullptr;
    return widget ? widget->windowFilePath() : QString();
}

// Where the photos' file names start: the data file's folder.
QString MergeWindow::dataFolder() const {
    return QFileInfo(dataPath()).path();
}

QString MergeWindow::dataPath() const {
    return resolvedDataPath(settings_.dataFile, documentFile());
}

void MergeWindow::setDataFile(const QString& path) {
    // settings_ is set before readData, because readData resolves its path from settings_.
    settings_.dataFile = storedDataPath(path, documentFile());
    storeSettings();
    readData(false);
}

void MergeWindow::storeSettings() {
    EditContext* window = document();
    if (!window)
        return;
    // documentEdited is called only when this change turned an unmodified document modified, not
    // on every later change. An empty data file removes the merge from the header.
    const bool wasModified = window->document().header() && window->document().header()->header.modified;
    setDocumentMerge(window->document(), settings_.dataFile.isEmpty() ? std::nullopt : std::optional(settings_));
    if (!wasModified && window->document().header() && window->document().header()->header.modified)
        window->documentEdited();
}

void MergeWindow::readData(bool announce) {
    const QString path = dataPath();
    // Only the current data file stays watched.
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (path.isEmpty()) {
        table_.reset();
        fillColumns();
        updateCanvas();
        return;
    }
    dataLabel_->setText(QFileInfo(path).fileName());
    dataLabel_->setToolTip(path);
    const MergeReadResult read = readMergeFile(path, {settings_.firstRowNames});
    // A missing file cannot be watched, so it is added only when it exists.
    if (QFileInfo::exists(path))
        watcher_.addPath(path); // again: an editor that saves by renaming replaces the file watched
    table_ = read.table;
    fillColumns();
    // A read error shows in red. Otherwise the status is cleared, or says the data was re-read; an
    // empty status is also what lets updatePreview report missing fields.
    if (!read.ok())
        report(read.error, true);
    else
        report(announce ? uiText(Str::MergeDataReread) : QString(), false);
    // The current record is kept when it still exists: if record 10 was shown and the re-read file
    // has 5 records, record 5 is shown.
    showRecord(std::min(current_, table_ ? table_->size() - 1 : 0));
}

void MergeWindow::fillColumns() {
    columns_->clear();
    pickList_->clear();
    photoColumn_->clear();
    photoColumn_->addItem(uiText(Str::MergeNoPhotoColumn));
    const qsizetype count = table_ ? table_->size() : 0;
    // Both ranges start at 1 even without records, and to_ starts at the last record, so the range
    // choice begins by covering them all.
    from_->setRange(1, std::max<qsizetype>(1, count));
    to_->setRange(1, std::max<qsizetype>(1, count));
    to_->setValue(int(std::max<qsizetype>(1, count)));
    if (!table_)
        return;
    columns_->addItems(table_->columns);
    photoColumn_->addItems(table_->columns);
    // The pick list names each record by its first value; a long file lists its first thousand.
    for (qsizetype r = 0; r < std::min<qsizetype>(count, 1000); ++r) {
        auto* item = new QListWidgetItem(QStringLiteral("%1: %2").arg(r + 1).arg(table_->rows[r].value(0)), pickList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    updatePhotoColumn();
}

// The photo column can be chosen only while a picture clip is selected and data is read. It shows
// the column bound to that clip's picture id; a bound column the table no longer has shows entry 0
// (findText's -1 raised to 0).
void MergeWindow::updatePhotoColumn() {
    EditContext* window = document();
    const itemRec_t* clip = window ? selectedPictureClip(window->document()) : nullptr;
    photoColumn_->setEnabled(clip != nullptr && table_.has_value());
    const PictureField* field = clip ? settings_.pictureField(clip->body.pictureId) : nullptr;
    photoColumn_->setCurrentIndex(field ? std::max(0, photoColumn_->findText(field->column)) : 0);
}

// The row is clamped into the table; for example, row 7 of 5 records gives row 4 (shown as "5 of
// 5"). Without records the row is 0 and the label counts 0 of 0.
void MergeWindow::showRecord(qsizetype row) {
    const qsizetype count = table_ ? table_->size() : 0;
    current_ = std::clamp<qsizetype>(row, 0, std::max<qsizetype>(0, count - 1));
    recordLabel_->setText(uiText(Str::MergeRecordOf).arg(count ? current_ + 1 : 0).arg(count));
    first_->setEnabled(current_ > 0);
    previous_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < count);
    last_->setEnabled(current_ + 1 < count);
    updatePreview();
    updateCanvas();
}

// The canvas shows record values only while this window is visible: showing turns them on and
// hiding turns them off.
void MergeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    updateCanvas();
}

void MergeWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (EditContext* window = document())
        mergePreview(*window).hide();
}

// The button names the other view: while values show, it offers the fields.
void MergeWindow::setShowValues(bool on) {
    showValues_ = on;
    values_->setText(uiText(on ? Str::MergeShowFields : Str::MergeShowValues));
    updateCanvas();
}

// The canvas shows the fields when values are turned off, when there is no data or no record, or
// when this window is hidden. Otherwise current_, which showRecord keeps below the record count,
// picks the row.
void MergeWindow::updateCanvas() {
    EditContext* window = document();
    if (!window)
        return;
    MergePreview& preview = mergePreview(*window);
    if (!showValues_ || !table_ || table_->size() == 0 || !isVisible())
        return preview.hide();
    preview.show(*window, table_->columns, table_->rows[std::size_t(current_)]);
}

// The search starts at the record after the current one and wraps round, ending on the current
// one. With 5 records and record 3 (from 0) shown, it checks 4, 0, 1, 2, 3. It finds any value
// holding the text, whatever the letter case.
bool MergeWindow::findRecord(const QString& text) {
    if (!table_ || table_->size() == 0)
        return false;
    for (qsizetype step = 1; step <= table_->size(); ++step) {
        const qsizetype row = (current_ + step) % table_->size();
        for (const QString& value : table_->rows[std::size_t(row)])
            if (value.contains(text, Qt::CaseInsensitive)) {
                showRecord(row);
                return true;
            }
    }
    return false;
}

void MergeWindow::updatePreview() {
    EditContext* window = document();
    if (!window)
        return;
    ItemList& list = window->document();
    // The record's card is drawn and the document given back before anything else can happen.
    ExportBitmap bitmap;
    {
        // MergeCards needs a table even when none is read; an empty one stands in and no record is
        // shown.
        static const MergeTable kNone;
        MergeCards cards(list, table_ ? *table_ : kNone, settings_, dataFolder());
        if (table_)
            cards.show(current_);
        // Fields no column has show empty: say which, once the data is read.
        if (table_ && !cards.missingFields().isEmpty() && status_->text().isEmpty())
            report(uiText(Str::MergeMissingFields).arg(cards.missingFields().join(QStringLiteral(", "))), true);
        // A card design is drawn as its one card, and any other document as its whole sheet.
        const ExportChoice choice{exportsOneCard(list) ? ExportExtent::Card : ExportExtent::Sheet, kExportDefaultPpi};
        bitmap = exportBitmap(list, choice, false);
    }
    if (!bitmap.ok()) {
        preview_->clear();
        return;
    }
    // Scaled to fit the label's room, but never below the minimum size, with the aspect ratio
    // kept.
    const QSize room = preview_->contentsRect().size().expandedTo(QSize(kPreviewWidth, kPreviewWidth * 2 / 3));
    preview_->setPixmap(QPixmap::fromImage(bitmap.image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// The picture, record label and status as they are shown now.
QImage MergeWindow::cardPreview() const {
    return preview_->pixmap().toImage();
}

QString MergeWindow::recordText() const {
    return recordLabel_->text();
}

QString MergeWindow::statusText() const {
    return status_->text();
}

void MergeWindow::insertField(const QString& column) {
    EditContext* window = document();
    if (!window)
        return;
    // The text caret is the canvas's: the field goes in as typed text, as an input method's commit.
    workbench_.activateDocument(*window);
    // Activating the document gives its canvas the focus, so the focus widget is the one that gets
    // the text. For example, the column Name is typed as "${Name}".
    QWidget* canvas = workbench_.dialogParent(window)->focusWidget();
    if (!canvas)
        return;
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("${") + column + QStringLiteral("}"));
    QCoreApplication::sendEvent(canvas, &commit);
}

// Rows counted from 0. A range from 3 to 5 gives rows 2, 3, 4, and a from past to gives none.
// Picked gives the checked items in list order. No table gives none.
std::vector<qsizetype> MergeWindow::chosenRecords() const {
    std::vector<qsizetype> rows;
    if (!table_)
        return rows;
    if (range_->isChecked()) {
        for (qsizetype r = from_->value(); r <= to_->value(); ++r)
            rows.push_back(r - 1);
    } else if (picked_->isChecked()) {
        for (int k = 0; k < pickList_->count(); ++k)
            if (pickList_->item(k)->checkState() == Qt::Checked)
                rows.push_back(k);
    } else {
        for (qsizetype r = 0; r < table_->size(); ++r)
            rows.push_back(r);
    }
    return rows;
}

std::optional<MergeJob> MergeWindow::job() const {
    if (!table_)
        return std::nullopt;
    // The job refers to table_, so it holds only until the data is read again.
    return MergeJob{*table_, settings_, dataFolder(), chosenRecords(), startCard_->value()};
}

// With no document or no data it gives null without saying so; an empty choice of records is
// reported.
std::optional<MergeJob> MergeWindow::jobToPutOut() {
    std::optional<MergeJob> chosen = document() ? job() : std::nullopt;
    if (chosen && chosen->rows.empty()) {
        report(uiText(Str::MergeNoRecordChosen), true);
        return std::nullopt;
    }
    return chosen;
}

void MergeWindow::printToPdf() {
    const std::optional<MergeJob> chosen = jobToPutOut();
    if (!chosen)
        return;
    // The job is checked before the file is asked for, so a job that cannot run never opens the
    // chooser.
    const QString file = workbench_.fileChooser().fileOfType(this, true, uiText(Str::MergePrintPdf),
                                                             QFileInfo(documentFile()).path(), uiText(Str::MergePdfFilter));
    if (file.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MergeOutcome outcome = mergeToVectorPdf(document()->document(), *chosen, file);
    QApplication::restoreOverrideCursor();
    // On success the written line comes first, then each warning on its own line.
    report(outcome.ok ? (QStringList{uiText(Str::MergeWritten).arg(file)} + outcome.warnings).join(u'\n')
                      : outcome.error,
           !outcome.ok);
}

// The print preview's Print also lands here.
void MergeWindow::printChosen() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer);
}

void MergeWindow::printOn(QPrinter& printer) {
    const std::optional<MergeJob> chosen = jobToPutOut();
    if (!chosen)
        return;
    ItemList& list = document()->document();
    // The page size is set to the document's paper size in inches, exactly, when the document has
    // one. fullPage off keeps the printer's margins.
    printer.setFullPage(false);
    if (const std::optional<QSizeF> inches = paperInches(list))
        printer.setPageSize(QPageSize(*inches, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&printer))
        return report(uiText(Str::MergeNotPrinted), true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const OutputLayout layout = outputLayout(list, OutputMode::Print, list.screen(), printerPage(printer));
    const MergeOutcome outcome =
        mergeToPainter(list, *chosen, painter, layout, [&printer] { return printer.newPage(); });
    painter.end();
    QApplication::restoreOverrideCursor();
    report(outcome.ok ? (QStringList{uiText(Str::MergePrinted).arg(outcome.pages)} + outcome.warnings).join(u'\n')
                      : uiText(Str::MergeNotPrinted),
           !outcome.ok);
}

void MergeWindow::exportPictures() {
    const std::optional<MergeJob> chosen = jobToPutOut();
    if (!chosen)
        return;
    // The hint on naming pictures with fields stays in sight while the file is chosen.
    report(uiText(Str::MergePictureNameHint), false);
    const QString pattern = workbench_.fileChooser().fileOfType(this, true, uiText(Str::MergeExportPictures),
                                                                QFileInfo(documentFile()).path(),
                                                                uiText(Str::MergePictureFilter));
    if (pattern.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MergeOutcome outcome =
        mergeToPictures(document()->document(), {chosen->table, chosen->settings, chosen->dataFolder, chosen->rows, 1},
                        pattern);
    QApplication::restoreOverrideCursor();
    report(outcome.ok ? (QStringList{uiText(Str::MergeWritten).arg(pattern)} + outcome.warnings).join(u'\n')
                      : outcome.error,
           !outcome.ok);
}

// Errors show in red and anything else in the default colour; empty text clears the status line.
void MergeWindow::report(const QString& text, bool error) {
    status_->setText(text);
    status_->setStyleSheet(error ? QStringLiteral("color: #b00000") : QString());
}

// Null when this document's merge window was never opened or has been closed.
MergeWindow* findMergeWindow(EditContext& document) {
    return document.state<MergeWindowState>().window;
}

// One merge window per document. Because it is deleted on close, the next call builds a new one
// that reads the settings from the document again. Each call shows it, raises it and activates it.
MergeWindow* openMergeWindow(Workbench& workbench, EditContext& document) {
    MergeWindowState& state = document.state<MergeWindowState>();
    if (!state.window) {
        state.window = new MergeWindow(workbench, document, workbench.dialogParent(nullptr));
        state.window->setAttribute(Qt::WA_DeleteOnClose);
    }
    state.window->show();
    state.window->raise();
    state.window->activateWindow();
    return state.window;
}

} // namespace kelmora
