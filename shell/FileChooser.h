#pragma once
// The Open, Save As, insert and export file dialogs of the program, behind one interface so that the
// tests can answer them, and the filters those dialogs show.

#include "resources/StringTable.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kelmora {

// What the Export dialog offers beside the file, and what the user chose there.
struct ExportDialogChoices {
    bool offerCard = false;       // a card design: "Whole sheet" or "One card"
    bool offerResolution = false; // a page that can be exported at a resolution
    bool oneCard = false;
    int ppi = 96;
};

// The Open and Save As dialogs. The default shows QFileDialog; tests put in their own.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The file to open, or empty when cancelled. `folder` may be empty; `preset` fills the name field.
    virtual QString openFileName(QWidget* parent, const QString& folder, const QString& preset) = 0;
    // The file to save to, or empty when cancelled. `preset` is the name without its folder.
    virtual QString saveFileName(QWidget* parent, const QString& folder, const QString& preset) = 0;
    // The picture or design file to insert, or empty. `filterIndex` 1..kPictureTypeCount picks the
    // filter entry of that type (and its extension as the default); any other leaves "All pictures".
    virtual QString pictureOrDesignFileName(QWidget* parent, const QString& folder, const QString& preset,
                                            int& filterIndex);
    // The file to export a picture to, or empty. `folder` is where the dialog starts, or a file's path
    // whose name it offers in its folder. `filterIndex` 1 (JPEG) or 2 (bitmaps) picks the filter
    // entry; the entry chosen comes back in it. `choices`, when given, adds what it offers to the
    // dialog and takes back what was chosen.
    virtual QString exportFileName(QWidget* parent, const QString& folder, int& filterIndex,
                                   ExportDialogChoices* choices);
    // A file to open (`save` false) or to write, of the types `filter` lists (a mail merge's data file,
    // its PDF and its pictures); empty when cancelled.
    virtual QString fileOfType(QWidget* parent, bool save, const QString& title, const QString& folder,
                               const QString& filter);
};

// QFileDialog with the title, filter, default extension and selected filter of the program.
class QtFileChooser : public FileChooser {
public:
    QString openFileName(QWidget* parent, const QString& folder, const QString& preset) override;
    QString saveFileName(QWidget* parent, const QString& folder, const QString& preset) override;
};

// The folder a file dialog opens in: `folder` itself, or its nearest parent that exists. A file
// dialog given a folder that does not exist (a fresh account without "Documents") would put the
// folder's name into the file name field, and Enter would then write a file of that name.
QString dialogFolder(const QString& folder);

// The filter of the Open and Save As dialogs, and the entry selected in it.
QString documentFileFilter();
QString documentSelectedFilter();
// The file types of the insert picture or design file dialog, by the index the settings remember:
// 1..7 jpg, gif, bmp, ico, emf, wmf, klmr, then 8..10 png, tif, webp (numbered after the design files
// so that an index saved before them keeps its meaning).
constexpr int kPictureTypeCount = 10;
// The filter of that dialog: "All pictures" with every picture extension first, then one entry per
// type in the order a user reads them (the picture types, then design files).
QStringList pictureOrDesignFilters();
// The position in pictureOrDesignFilters() of the entry of type `typeIndex` (1..kPictureTypeCount).
int pictureFilterPosition(int typeIndex);
// A file type's caption as a file dialog's filter entry. The JPEG captions list their patterns with a
// comma, which a file dialog would take as part of one pattern; a blank separates them.
QString fileDialogFilter(Str caption);
// The type index (1..kPictureTypeCount) of a file's extension, or 0 (jpeg counts as jpg, tiff as tif).
int pictureFilterIndexOf(const QString& path);

} // namespace kelmora
