#pragma once
// A mail merge's output: one card per record, sheet after sheet, to the vector PDF (starting at any
// card of the first sheet, so a partly used sheet of labels can be used up), or one picture file per
// record named from a pattern with fields. Nothing is half written: a refused job writes no file, and
// the document is given back as it was.

#include "core/ItemList.h"
#include "merge/MergeData.h"
#include "merge/MergeSettings.h"
#include "output/OutputProgress.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace kelmora {

struct OutputLayout;

struct MergeJob {
    const MergeTable& table;
    MergeSettings settings;
    QString dataFolder;             // where the photos' file names start
    std::vector<qsizetype> rows;    // the records (from 0) to put out, in order; empty: every record
    int startCard = 1;              // the first card of the first sheet to fill (from 1)
};

struct MergeOutcome {
    bool ok = false;
    bool cancelled = false;
    QString error;       // why nothing was written
    QStringList warnings; // missing columns (one line listing them), photos not shown, pictures not decoded
    int pages = 0;       // sheets written to the PDF
    int files = 0;       // pictures written
};

// "A-B", "A-" (to the last) or "A": records A to B counted from 1, checked against `count`. Null with
// `error` set when the text is none of these or the range holds no record.
std::optional<std::vector<qsizetype>> recordRange(const QString& text, qsizetype count, QString* error);

// The cards a sheet of the document holds (1 for a page without cards).
int cardsPerSheet(const ItemList& document);
// The sheets `records` cards take from card `startCard` of the first sheet on.
int sheetsFor(qsizetype records, int perSheet, int startCard);

// The sheets the job fills: what print, the PDF and the print preview page through.
int mergeSheetCount(const ItemList& document, const MergeJob& job);
// Sheet `sheet` (from 0) of the job as the printer gets it, drawn at `ppi` pixels per inch on white
// (a sheet past the job's last is blank); null when the picture cannot be made.
QImage mergeSheetPicture(ItemList& document, const MergeJob& job, int sheet, double ppi);

// The vector PDF of the whole job, one page per sheet.
MergeOutcome mergeToVectorPdf(ItemList& document, const MergeJob& job, const QString& fileName, int dpi = 300,
                              const OutputProgress* progress = nullptr);

// The whole job drawn with `painter` on a paged device (a printer) laid out by `layout`, one sheet
// after the other; `newPage` starts the next sheet and returns false when the device failed.
MergeOutcome mergeToPainter(ItemList& document, const MergeJob& job, QPainter& painter, const OutputLayout& layout,
                            const std::function<bool()>& newPage, const OutputProgress* progress = nullptr);

// One picture per record, named by `pattern` (a path whose file name may hold fields, such as
// "badges/badge-${Name}.png"; the format by its extension), the card of a card design or the page,
// at `ppi` pixels per inch. Refused before anything is written when a name would leave the pattern's
// folder, is empty, or is the name of another record too. The pictures replace files of their names
// only once every one is written, all together: a job that fails or is cancelled leaves the folder as
// it was.
MergeOutcome mergeToPictures(ItemList& document, const MergeJob& job, const QString& pattern, int ppi = 300,
                             const OutputProgress* progress = nullptr);

// The file names mergeToPictures writes, or the reason it refuses the pattern.
std::optional<QStringList> pictureNames(const MergeJob& job, const QString& pattern, QString* error);

} // namespace kelmora
