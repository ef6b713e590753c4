#pragma once
// File > Mail Merge: the window of one document's merge. It chooses the data file and shows its
// columns (a double-click types the field at the text caret), lets a picture take its photo from a
// column, pages through the records with a search (the card shown with the record's values), picks
// the records to print and the first card of the first sheet, and writes the vector PDF of every sheet
// or one picture per record. What it chooses the document keeps (MergeSettings); the data file is read
// again when it changes on disk.

#include "merge/MergeData.h"
#include "merge/MergeOutput.h"
#include "merge/MergeSettings.h"

#include <QDialog>
#include <QFileSystemWatcher>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QPrinter;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace kelmora {

class EditContext;
class Workbench;

class MergeWindow : public QDialog {
    Q_OBJECT
public:
    MergeWindow(Workbench& workbench, EditContext& document, QWidget* parent);

    // Reads `path` as the document's data file and keeps it in the document.
    void setDataFile(const QString& path);
    // The document took the data file under this stored path (it was saved elsewhere).
    void dataFileMoved(const QString& stored) { settings_.dataFile = stored; }
    // Shows record `row` (from 0) on the card and in the record bar.
    void showRecord(qsizetype row);
    // The next record from the shown one on (wrapping round) whose values hold `text`; false when none.
    bool findRecord(const QString& text);
    // Whether the document's canvas shows the record's values (else its fields).
    void setShowValues(bool on);
    bool showsValues() const { return showValues_; }
    // Types `${column}` at the caret of the text being typed in the document's window.
    void insertField(const QString& column);

    // Prints the chosen records on `printer`, every sheet, as vectors at its resolution (the print
    // dialog's printer, or a PDF printer: the printer's PDF).
    void printOn(QPrinter& printer);
    // The print dialog, then printOn.
    void printChosen();

    qsizetype currentRecord() const { return current_; }
    const MergeSettings& settings() const { return settings_; }
    const std::optional<MergeTable>& table() const { return table_; }
    // The records the print buttons put out, from 0, in order.
    std::vector<qsizetype> chosenRecords() const;
    // The data folder, where the photos' file names start.
    QString dataFolder() const;
    // What the print buttons put out: the data, the chosen records, from the chosen first card. Null
    // without data.
    std::optional<MergeJob> job() const;
    QString recordText() const;
    QString statusText() const;
    QImage cardPreview() const;

    // The buttons, for the tests.
    QToolButton* firstButton() const { return first_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    QToolButton* lastButton() const { return last_; }
    QLineEdit* searchBox() const { return search_; }
    QPushButton* valuesButton() const { return values_; }
    QListWidget* columnList() const { return columns_; }

protected:
    // The canvas shows the record while the window is open, the fields once it is closed.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    EditContext* document() const;
    QString documentFile() const;
    QString dataPath() const;
    void readData(bool announce);
    void fillColumns();
    void storeSettings();
    void updatePreview();
    void updateCanvas();
    void updatePhotoColumn();
    void printToPdf();
    void exportPictures();
    void report(const QString& text, bool error);
    // The job for an output button: null, with the reason shown, when there is nothing to put out.
    std::optional<MergeJob> jobToPutOut();

    Workbench& workbench_;
    std::int32_t docNumber_;
    MergeSettings settings_;
    std::optional<MergeTable> table_;
    qsizetype current_ = 0;
    bool showValues_ = true;
    QFileSystemWatcher watcher_;

    QLabel* dataLabel_;
    QCheckBox* names_;
    QListWidget* columns_;
    QComboBox* photoColumn_;
    QToolButton *first_, *previous_, *next_, *last_;
    QLabel* recordLabel_;
    QLineEdit* search_;
    QPushButton* values_;
    QLabel* preview_;
    QRadioButton *all_, *range_, *picked_;
    QSpinBox *from_, *to_, *startCard_;
    QListWidget* pickList_;
    QLabel* status_;
};

// Opens (or brings to the front) the Mail Merge window of `document`.
MergeWindow* openMergeWindow(Workbench& workbench, EditContext& document);
// The document's Mail Merge window when it is open, else null.
MergeWindow* findMergeWindow(EditContext& document);

} // namespace kelmora
