#pragma once
// The label and card products people buy, read from the installed template library (plain XML, one
// <Template> per product, equivalent part numbers as <Template equiv="...">) and from the user's own
// templates. A product that cannot be offered exactly is skipped with its reason; the rest of the
// library always loads. Lengths are kept in points (1/72 inch), as the files give them.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace kelmora {

enum class LabelShape { Rectangle, Round, Ellipse, Cd };

// One regular grid of labels on the sheet: nx columns, ny rows, the first at (x0, y0), the next ones
// dx and dy further (points).
struct LabelGrid {
    int nx = 1;
    int ny = 1;
    double x0 = 0.0;
    double y0 = 0.0;
    double dx = 0.0;
    double dy = 0.0;
};

struct LabelProduct {
    QString brand;
    QString part;
    QString description;
    QString equivalentOf; // the part number of the sheet this one equals; empty for the sheet itself
    QString paperId;      // "A4", "US-Letter", "Other"
    QString paperName;    // "A4", "US Letter", "185 x 115 mm"
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    LabelShape shape = LabelShape::Rectangle;
    double width = 0.0; // a round or CD label: its diameter
    double height = 0.0;
    double cornerRadius = 0.0; // rectangles with rounded corners
    double holeRadius = 0.0;   // CD/DVD labels
    double safeMargin = 0.0;   // the template's safe margin inside the label, 0 without one
    LabelGrid grid;
    QStringList categories;
    std::int32_t unit = 2; // the template's own unit: 2 millimetres, 3 inches
    QString sourceFile;

    QString name() const { return brand + QLatin1Char(' ') + part; }
    int countPerSheet() const { return grid.nx * grid.ny; }
};

enum class SkipReason {
    FileUnreadable,     // the file or the folder could not be read
    FileTooLarge,       // larger than kLargestTemplateFile
    NotXml,             // not well-formed XML (or not a template file)
    EntityDeclarations, // a DTD that declares entities: refused before anything expands
    MissingAttribute,
    BadLength,       // a length that is not a number, zero or negative, or absurdly large
    UnknownUnit,     // a length in a unit other than pt, in, mm, cm, pc
    BadCount,        // nx or ny outside 1..kLargestLabelCount
    SeveralGrids,    // labels in more than one regular grid that one page setup cannot hold
    LabelsOverlap,   // the grid's step is smaller than the label
    OutsidePaper,    // a label that does not fit on its paper
    UnknownPaper,    // a paper size name the library does not know
    UnknownEquivalent, // an equivalent of a part the library does not hold
    NoLabel,         // a template without a label shape
    Duplicate,       // a brand and part that an earlier file already offers
    TooManyLabels,   // more labels on one sheet than kLargestLabelsPerSheet
    NotAFile,        // a pipe, a device or a socket where a file was expected: never opened for reading
};
constexpr int kSkipReasonCount = int(SkipReason::NotAFile) + 1;

constexpr qint64 kLargestTemplateFile = 8 * 1024 * 1024;
constexpr int kLargestLabelCount = 1000; // per row or column
// The sheets sold hold a few hundred labels at most; a template with more, in one grid or in many, is
// no product, and its labels are counted before any work is done on them.
constexpr int kLargestLabelsPerSheet = 10000;

struct SkippedProduct {
    SkipReason reason;
    QString file;
    QString product; // brand and part, empty when the whole file was skipped
    QString detail;  // the attribute or value at fault
};

struct PaperSize {
    QString id;
    QString name;
    double width = 0.0; // points
    double height = 0.0;
};

struct ProductLibrary {
    std::vector<LabelProduct> products; // sheets and equivalents, in library order
    std::vector<SkippedProduct> skipped;
    int sheetCount = 0;
    int equivalentCount = 0;
    int fileCount = 0;

    int skippedFor(SkipReason reason) const;
    // One line per skipped product or file: "FILE: BRAND PART: reason (detail)".
    QStringList logLines() const;
};

// The text of a reason, from the string table.
QString skipReasonText(SkipReason reason);

// A length as the files write it ("2.5in", "63.5mm", "5", "0 pt"): points, or nothing.
struct LengthResult {
    bool ok = false;
    SkipReason error = SkipReason::BadLength;
    double points = 0.0;
    std::int32_t unit = 2; // the unit it was written in: 3 inches, otherwise millimetres
};
LengthResult parseTemplateLength(const QString& text);

// The paper sizes of a paper-sizes file; the built-in A4 and US Letter when it cannot be read.
std::vector<PaperSize> readPaperSizes(const QByteArray& bytes);
std::vector<PaperSize> builtinPaperSizes();

// Reads one template file into `library` (sheets and equivalents not yet joined to their sheets:
// call finishLibrary once every file is read).
void readTemplateFile(const QByteArray& bytes, const QString& fileName, const std::vector<PaperSize>& papers,
                      ProductLibrary& library);
// Joins the equivalents to their sheets and drops duplicates, each with its reason.
void finishLibrary(ProductLibrary& library);

// The folders read: every XDG data folder's libglabels-3.0/templates, then the user's
// ~/.config/libglabels/templates. KELMORA_LABEL_TEMPLATES (folders separated by ":") replaces them.
QStringList templateFolders();

// Reads every template file of `folders` (*.xml and *.template, the paper sizes from paper-sizes.xml).
ProductLibrary loadProductLibrary(const QStringList& folders);

} // namespace kelmora
