/*
 * Turns a merge job's records into cards on sheets: a vector PDF, pages on a painter, a picture of
 * one sheet, or one picture file per record. Each path builds a MergeCards over the document,
 * which shows one record at a time while drawing, and calls its restore() after drawing. JobSheets
 * maps each sheet and card position to a row, leaving the positions before the start card empty.
 * sheetsFor gives the sheet count from records, cards per sheet and start card; it is used both
 * for the drawing and for the reported number of pages.
 */
#include "merge/MergeOutput.h"

#include "core/SafeFileWriter.h"
#include "merge/MergeCards.h"
#include "merge/MergeFields.h"
#include "output/ExportPicture.h"
#include "output/OutputLayout.h"
#include "output/SaveBitmap.h"
#include "output/VectorPdf.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kelmora {

namespace {

QString message(Str id) {
    return QString::fromUtf8(str(id).data(), qsizetype(str(id).size()));
}

// When job.rows is empty, every record of the table is used, indices 0 to size-1.
std::vector<qsizetype> jobRows(const MergeJob& job) {
    if (!job.rows.empty())
        return job.rows;
    std::vector<qsizetype> all(std::size_t(job.table.size()));
    std::iota(all.begin(), all.end(), qsizetype(0));
    return all;
}

void addFieldWarnings(const MergeCards& cards, MergeOutcome& outcome) {
    if (!cards.missingFields().isEmpty())
        outcome.warnings << message(Str::MergeMissingFields).arg(cards.missingFields().join(QStringLiteral(", ")));
    outcome.warnings << cards.pictureWarnings();
}

} // namespace

// Takes "a", "a-b" or "a-", numbered from 1, and returns 0-based indices clipped to `count`. With
// count 5: "3-7" gives 2,3,4; "4-" gives 3,4; "3" gives 2. "-3" fails, because the text before the
// dash is empty and does not parse.
std::optional<std::vector<qsizetype>> recordRange(const QString& text, qsizetype count, QString* error) {
    const QString t = text.trimmed();
    const qsizetype dash = t.indexOf(u'-');
    bool okA = false, okB = true;
    const qlonglong a = (dash < 0 ? t : t.left(dash)).toLongLong(&okA);
    qlonglong b = a;
    if (dash >= 0)
        b = t.mid(dash + 1).isEmpty() ? qlonglong(count) : t.mid(dash + 1).toLongLong(&okB);
    if (!okA || !okB || a < 1 || b < a) {
        if (error)
            *error = message(Str::MergeBadRange).arg(text);
        return std::nullopt;
    }
    if (a > count) {
        if (error)
            *error = message(Str::MergeRangeEmpty).arg(text).arg(count);
        return std::nullopt;
    }
    std::vector<qsizetype> rows;
    for (qlonglong r = a; r <= std::min<qlonglong>(b, count); ++r)
        rows.push_back(qsizetype(r - 1));
    return rows;
}

// Lays out the document on a 300 dpi page of its paper size, or of 8.27 by 11.69 inches when it
// has none. A layout without cards counts as one card per sheet.
int cardsPerSheet(const ItemList& document) {
    PrinterPage page;
    const QSizeF inches = paperInches(document).value_or(QSizeF(8.27, 11.69));
    page.dpiX = page.dpiY = 300;
    page.physicalWidth = std::max(1, int(inches.width() * 300 + 0.5));
    page.physicalHeight = std::max(1, int(inches.height() * 300 + 0.5));
    const OutputLayout layout = outputLayout(document, OutputMode::Print, document.screen(), page);
    return layout.cards ? std::max(1, layout.rows * layout.columns) : 1;
}

// The start card is clamped into 1..perSheet, and the slots before it count as used. With 10
// records, 4 per sheet and start card 3: skipped is 2, so (10+2+3)/4 gives 3 sheets.
int sheetsFor(qsizetype records, int perSheet, int startCard) {
    if (records <= 0 || perSheet <= 0)
        return 0;
    const qsizetype skipped = std::clamp(startCard, 1, perSheet) - 1;
    return int((records + skipped + perSheet - 1) / perSheet);
}

namespace {

// The job's cards on the vector drawing's sheets: `sheetCount` learns the cards of a sheet, `fillCard`
// shows each card's record, cards before the start card and past the last record stay empty.
struct JobSheets {
    const std::vector<qsizetype>& rows;
    MergeCards& cards;
    int startCard;
    // Draws only the sheet of this number (from 0) of the job, as the first: a preview's one sheet.
    std::optional<int> onlySheet;
    int perSheet = 1;
    qsizetype skipped = 0;

    // The writer calls sheetCount before fillCard, and only that call sets perSheet and skipped,
    // which fillCard and sheets() then depend on. With onlySheet set, exactly one sheet is drawn.
    void into(VectorPdfOptions& options) {
        options.sheetCount = [this](int cardsOnSheet) {
            perSheet = std::max(1, cardsOnSheet);
            skipped = std::clamp(startCard, 1, perSheet) - 1;
            return onlySheet ? 1 : sheetsFor(qsizetype(rows.size()), perSheet, startCard);
        };
        options.fillCard = [this](int sheet, int card) {
            // The card's position among all slots of the job, minus the skipped slots. With 4 per
            // sheet and 2 skipped, sheet 0 card 1 gives -1 and stays empty, while sheet 1 card 0
            // gives 2 and shows rows[2].
            const qsizetype k = qsizetype(sheet + onlySheet.value_or(0)) * perSheet + card - skipped;
            if (k < 0 || k >= qsizetype(rows.size()))
                return false;
            cards.show(rows[std::size_t(k)]);
            return true;
        };
    }
    // perSheet stays 1 unless sheetCount was called.
    int sheets() const { return sheetsFor(qsizetype(rows.size()), perSheet, startCard); }
};

void addDrawingWarnings(const VectorPdfResult& drawn, MergeOutcome& outcome) {
    for (const std::string& warning : drawn.warnings)
        outcome.warnings << QString::fromStdString(warning);
}

} // namespace

MergeOutcome mergeToVectorPdf(ItemList& document, const MergeJob& job, const QString& fileName, int dpi,
                              const OutputProgress* progress) {
    MergeOutcome outcome;
    const std::vector<qsizetype> rows = jobRows(job);
    if (rows.empty()) {
        outcome.error = message(Str::MergeNoRecords);
        return outcome;
    }
    MergeCards cards(document, job.table, job.settings, job.dataFolder);
    JobSheets sheets{rows, cards, job.startCard};
    VectorPdfOptions options;
    options.dpi = dpi;
    // Each record's photo is its own picture; the JPEG files of photos are not kept for the end.
    options.embedJpegs = !cards.hasPictureFields();
    sheets.into(options);
    const VectorPdfResult written = writeVectorPdf(document, fileName, options, progress);
    // The document is restored before the status is looked at, so cancelled and failed writes
    // leave it as it was too, and their warnings are still reported.
    cards.restore();
    addFieldWarnings(cards, outcome);
    addDrawingWarnings(written, outcome);
    if (written.status == VectorPdfStatus::Cancelled) {
        outcome.cancelled = true;
        return outcome;
    }
    if (!written.ok()) {
        outcome.error = message(Str::MergeNotWritten).arg(fileName) +
                        (written.error.empty() ? QString() : QStringLiteral(": ") + QString::fromStdString(written.error));
        return outcome;
    }
    outcome.ok = true;
    // The count comes from the cards per sheet that the writer reported.
    outcome.pages = sheets.sheets();
    return outcome;
}

MergeOutcome mergeToPainter(ItemList& document, const MergeJob& job, QPainter& painter, const OutputLayout& layout,
                            const std::function<bool()>& newPage, const OutputProgress* progress) {
    MergeOutcome outcome;
    const std::vector<qsizetype> rows = jobRows(job);
    if (rows.empty()) {
        outcome.error = message(Str::MergeNoRecords);
        return outcome;
    }
    MergeCards cards(document, job.table, job.settings, job.dataFolder);
    JobSheets sheets{rows, cards, job.startCard};
    VectorPdfOptions options;
    sheets.into(options);
    const VectorPdfResult drawn = drawCardSheetsOn(document, painter, layout, newPage, options, progress);
    cards.restore();
    addFieldWarnings(cards, outcome);
    addDrawingWarnings(drawn, outcome);
    // Cancel, success and page count are all reported from the one result; pages is set even when
    // drawing failed.
    outcome.cancelled = drawn.status == VectorPdfStatus::Cancelled;
    outcome.ok = drawn.ok();
    outcome.pages = sheets.sheets();
    return outcome;
}

int mergeSheetCount(const ItemList& document, const MergeJob& job) {
    return sheetsFor(qsizetype(jobRows(job).size()), cardsPerSheet(document), job.startCard);
}

// Draws one sheet of the job at `ppi` on white paper. An out-of-range sheet, or a job with no
// rows, gives the blank page, and a picture that cannot be allocated gives a null image.
QImage mergeSheetPicture(ItemList& document, const MergeJob& job, int sheet, double ppi) {
    const QSizeF inches = paperInches(document).value_or(QSizeF(8.27, 11.69));
    PrinterPage page;
    page.dpiX = page.dpiY = ppi;
    page.physicalWidth = std::max(1, int(std::lround(inches.width() * ppi)));
    page.physicalHeight = std::max(1, int(std::lround(inches.height() * ppi)));
    const OutputLayout layout = outputLayout(document, OutputMode::Print, document.screen(), page);
    QImage picture(page.physicalWidth, page.physicalHeight, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    const std::vector<qsizetype> rows = jobRows(job);
    if (rows.empty() || sheet < 0 || sheet >= mergeSheetCount(document, job))
        return picture;
    MergeCards cards(document, job.table, job.settings, job.dataFolder);
    // onlySheet makes this sheet the first and only one that is drawn.
    JobSheets sheets{rows, cards, job.startCard, sheet};
    VectorPdfOptions options;
    options.dpi = int(std::lround(ppi));
    sheets.into(options);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawCardSheetsOn(document, painter, layout, [] { return false; }, options);
    painter.end();
    cards.restore();
    return picture;
}

std::optional<QStringList> pictureNames(const MergeJob& job, const QString& pattern, QString* error) {
    const QFileInfo info(pattern);
    const QString folder = info.path();
    const QString namePattern = info.fileName();
    const auto refuse = [&](const QString& why) -> std::optional<QStringList> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Fields may stand only in the file name. A folder made of fields, or an empty file name, is
    // refused.
    if (hasFields(folder) || namePattern.isEmpty())
        return refuse(message(Str::MergeNameOutside).arg(pattern));
    QStringList names;
    QSet<QString> seen;
    for (const qsizetype row : jobRows(job)) {
        const QString name = expandFields(namePattern, {job.table.columns, job.table.rows[std::size_t(row)]});
        // A name that is blank, "." or "..", or that holds a slash, a NUL or a line break, would
        // not be a plain file in `folder` and is refused.
        if (name.trimmed().isEmpty() || name == u"." || name == u".." || name.contains(u'/') ||
            name.contains(QChar(0)) || name.contains(u'\n') || name.contains(u'\r'))
            return refuse(message(Str::MergeNameOutside).arg(QDir(folder).filePath(name)));
        const QString path = QDir(folder).filePath(name);
        // Two records whose names expand to the same path are refused before any picture is drawn.
        if (seen.contains(path))
            return refuse(message(Str::MergeNameTwice).arg(path));
        seen.insert(path);
        names << path;
    }
    return names;
}

MergeOutcome mergeToPictures(ItemList& document, const MergeJob& job, const QString& pattern, int ppi,
                             const OutputProgress* progress) {
    MergeOutcome outcome;
    const std::vector<qsizetype> rows = jobRows(job);
    if (rows.empty()) {
        outcome.error = message(Str::MergeNoRecords);
        return outcome;
    }
    const std::optional<QStringList> names = pictureNames(job, pattern, &outcome.error);
    if (!names)
        return outcome;
    MergeCards cards(document, job.table, job.settings, job.dataFolder);
    // One card or the whole sheet per picture, depending on the document; the ppi is clamped into
    // the export's range.
    const ExportChoice choice{exportsOneCard(document) ? ExportExtent::Card : ExportExtent::Sheet,
                              std::clamp(ppi, kExportMinPpi, kExportMaxPpi)};
    // Every picture is written beside its target first and all replace their targets together at the
    // end: a job that fails half way (a name the file system refuses, a full disk) leaves every file
    // of the folder as it was, the user's own pictures of the same names too.
    SafeFileSet pictures;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Progress is checked before each record, so a cancel stops before that record is drawn.
        if (progress && !progress->step(std::int64_t(k), std::int64_t(rows.size()))) {
            outcome.cancelled = true;
            return outcome;
        }
        cards.show(rows[k]);
        const ExportBitmap bitmap = exportBitmap(document, choice, false);
        // A bitmap that failed to draw is reported as an encoding failure of that record's file.
        const SaveResult saved = bitmap.ok() ? SaveBitmapAs(bitmap.image, (*names)[qsizetype(k)], &pictures)
                                             : SaveResult{SaveStatus::EncodeFailed, SaveFormat::Png, {}};
        if (!saved.ok()) {
            cards.restore();
            outcome.error = message(Str::MergeNotWritten).arg((*names)[qsizetype(k)]) +
                            (saved.error.empty() ? QString() : QStringLiteral(": ") + QString::fromStdString(saved.error));
            return outcome;
        }
    }
    // Only here do the written pictures replace their targets; up to now, every file in the folder
    // is as it was.
    if (!pictures.commit()) {
        cards.restore();
        outcome.error = message(Str::MergeNotWritten).arg(pattern) + QStringLiteral(": ") +
                        QString::fromStdString(pictures.error());
        return outcome;
    }
    cards.restore();
    addFieldWarnings(cards, outcome);
    outcome.ok = true;
    // One file for each record of the job.
    outcome.files = int(rows.size());
    return outcome;
}

} // namespace kelmora
