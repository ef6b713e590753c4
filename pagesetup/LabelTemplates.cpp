/*
 * Builds the product library from template XML files. loadProductLibrary takes the paper sizes
 * from the first folder whose paper-sizes.xml can be read, falling back to the built-in A4 and US
 * Letter. It then reads each *.xml or *.template file of each folder in name order and hands its
 * bytes to one TemplateFileReader. That reader turns each <Template> into a draft, checks it, and
 * adds the file's products and skip reasons to the shared ProductLibrary only when the whole file
 * parses. finishLibrary must run after the last file: it drops duplicates and turns each
 * equivalent into a copy of its sheet.
 */
#include "pagesetup/LabelTemplates.h"

#include "core/RegularFile.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace kelmora {

namespace {

// Lengths are converted to points here: 63.5 mm times 72/25.4 gives 180 pt, and 2.5 in gives 180
// pt as well.
constexpr double kPointsPerInch = 72.0;
constexpr double kPointsPerMm = 72.0 / 25.4;
// Nothing on a sheet is larger than this (about 35 m): a bigger value is a typing error in a file.
constexpr double kLargestLength = 100000.0;
// Positions closer than this (points, about 0.004 mm) are the same position.
constexpr double kSamePosition = 0.01;

// A missing attribute and an empty one both come back as an empty string, so callers treat the two
// the same way.
QString attribute(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(QLatin1String(name)).toString();
}

// A template's own label shape and grids while its file is read.
struct TemplateDraft {
    // Filled in while the template is read, and moved into the file's list only if no check
    // skipped it.
    LabelProduct product;
    std::vector<LabelGrid> grids;
    // A running total across every Layout, so the per-sheet limit also holds when the labels are
    // spread over several grids.
    qint64 labels = 0; // in all its grids
    bool hasShape = false;
    // Set by the first skip; later faults in the same template are not recorded.
    bool skipped = false;
};

// One reader per file. Products and skips are collected in read_ and skipped_, and reach the
// library only at the end of a successful read(). A file with an XML error or an entity
// declaration therefore adds just its one file-level entry.
class TemplateFileReader {
public:
    TemplateFileReader(const QByteArray& bytes, const QString& fileName, const std::vector<PaperSize>& papers,
                       ProductLibrary& library)
        : xml_(bytes), fileName_(fileName), papers_(papers), library_(library) {}

    void read();

private:
    void readTemplate();
    void readShape(TemplateDraft& draft);
    void readMarkupAndGrids(TemplateDraft& draft);
    void finishDraft(TemplateDraft& draft);
    // A required length attribute; false after recording the skip.
    bool length(TemplateDraft& draft, const char* name, double& points, bool required = true,
                std::int32_t* unit = nullptr);
    void skip(TemplateDraft& draft, SkipReason reason, const QString& detail);
    void skipFile(SkipReason reason, const QString& detail);

    QXmlStreamReader xml_;
    QString fileName_;
    // Held by reference, so the paper list must outlive the reader; readTemplateFile keeps the
    // reader as a temporary for exactly this reason.
    const std::vector<PaperSize>& papers_;
    ProductLibrary& library_;
    std::vector<LabelProduct> read_; // kept only when the whole file reads
    std::vector<SkippedProduct> skipped_;
};

// Records one entry per template, under its brand and part. When the brand or part is missing,
// that name is incomplete.
void TemplateFileReader::skip(TemplateDraft& draft, SkipReason reason, const QString& detail) {
    if (draft.skipped)
        return;
    draft.skipped = true;
    skipped_.push_back({reason, fileName_, draft.product.name(), detail});
}

// Recorded directly in the library with an empty product name, so logLines prints only the file
// and the reason.
void TemplateFileReader::skipFile(SkipReason reason, const QString& detail) {
    library_.skipped.push_back({reason, fileName_, QString(), detail});
}

// If an optional attribute is absent, this returns true and leaves `points` as it was. Zero is
// accepted here; finishDraft rejects zero sizes later. A negative value is BadLength. A parse
// failure keeps its own error (BadLength or UnknownUnit), and the detail shows at most 40
// characters of the value. `unit` is written only on success.
bool TemplateFileReader::length(TemplateDraft& draft, const char* name, double& points, bool required,
                                std::int32_t* unit) {
    const QString text = attribute(xml_, name);
    if (text.isEmpty()) {
        if (required)
            skip(draft, SkipReason::MissingAttribute, QLatin1String(name));
        return !required;
    }
    const LengthResult parsed = parseTemplateLength(text);
    if (!parsed.ok || parsed.points < 0.0) {
        skip(draft, parsed.ok ? SkipReason::BadLength : parsed.error,
             QLatin1String(name) + QLatin1String("=\"") + text.left(40) + QLatin1Char('"'));
        return false;
    }
    points = parsed.points;
    if (unit)
        *unit = parsed.unit;
    return true;
}

// Element names other than the template and the root are skipped whole. A Template inside any
// other element is therefore never read.
void TemplateFileReader::read() {
    while (!xml_.atEnd()) {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        if (token == QXmlStreamReader::DTD && !xml_.entityDeclarations().isEmpty()) {
            // Refused before any reference is expanded: an entity can grow a small file without bound.
            skipFile(SkipReason::EntityDeclarations, QString());
            return;
        }
        if (token == QXmlStreamReader::StartElement) {
            if (xml_.name() == QLatin1String("Template"))
                readTemplate();
            else if (xml_.name() != QLatin1String("Glabels-templates"))
                xml_.skipCurrentElement();
        }
    }
    // Returning here discards read_ and skipped_, so nothing from a malformed file reaches the
    // library except the line and message of the error.
    if (xml_.hasError()) {
        skipFile(SkipReason::NotXml, QStringLiteral("line %1: %2").arg(xml_.lineNumber()).arg(xml_.errorString()));
        return;
    }
    // Only sheets are counted here; finishLibrary counts the equivalents once they have been
    // joined to a sheet.
    for (LabelProduct& product : read_) {
        if (product.equivalentOf.isEmpty())
            ++library_.sheetCount;
        library_.products.push_back(std::move(product));
    }
    library_.skipped.insert(library_.skipped.end(), skipped_.begin(), skipped_.end());
}

void TemplateFileReader::readTemplate() {
    TemplateDraft draft;
    LabelProduct& p = draft.product;
    p.sourceFile = fileName_;
    p.brand = attribute(xml_, "brand").trimmed();
    p.part = attribute(xml_, "part").trimmed();
    // The underscored attribute is preferred; the plain one is used only when the first is empty.
    p.description = attribute(xml_, "_description");
    if (p.description.isEmpty())
        p.description = attribute(xml_, "description");
    p.equivalentOf = attribute(xml_, "equiv").trimmed();
    if (p.brand.isEmpty() || p.part.isEmpty()) {
        // Reported as brand when both are missing.
        skip(draft, SkipReason::MissingAttribute, p.brand.isEmpty() ? QStringLiteral("brand") : QStringLiteral("part"));
        xml_.skipCurrentElement();
        return;
    }
    // An equivalent is stored without its shape, paper or grid; finishLibrary copies all three
    // from its sheet.
    if (!p.equivalentOf.isEmpty()) {
        // An equivalent names its sheet; the sheet's shape and grid are joined once every file is read.
        xml_.skipCurrentElement();
        read_.push_back(std::move(p));
        return;
    }
    p.paperId = attribute(xml_, "size").trimmed();
    if (p.paperId.isEmpty()) {
        skip(draft, SkipReason::MissingAttribute, QStringLiteral("size"));
    } else if (p.paperId == QLatin1String("Other")) {
        if (length(draft, "width", p.paperWidth) && length(draft, "height", p.paperHeight))
            p.paperName = QStringLiteral("%1 x %2 mm")
                              .arg(std::round(p.paperWidth / kPointsPerMm * 10) / 10)
                              .arg(std::round(p.paperHeight / kPointsPerMm * 10) / 10);
    } else {
        const auto paper = std::find_if(papers_.begin(), papers_.end(),
                                        [&p](const PaperSize& known) { return known.id == p.paperId; });
        if (paper == papers_.end()) {
            skip(draft, SkipReason::UnknownPaper, p.paperId);
        } else {
            p.paperName = paper->name;
            p.paperWidth = paper->width;
            p.paperHeight = paper->height;
        }
    }
    // The children are still walked after a skip, so the stream ends up just past this Template's
    // end tag and the next template is read from the right place.
    while (xml_.readNextStartElement()) {
        const auto name = xml_.name();
        if (name == QLatin1String("Meta")) {
            const QString category = attribute(xml_, "category");
            if (!category.isEmpty())
                p.categories.push_back(category);
            xml_.skipCurrentElement();
        } else if (name.startsWith(QLatin1String("Label-"))) {
            // The extra shape is still read, so its elements are consumed; the template is dropped
            // anyway.
            if (draft.hasShape) // a second label shape: this page holds one shape only
                skip(draft, SkipReason::SeveralGrids, name.toString());
            draft.hasShape = true;
            readShape(draft);
        } else {
            xml_.skipCurrentElement();
        }
    }
    if (!draft.hasShape)
        skip(draft, SkipReason::NoLabel, QString());
    finishDraft(draft);
    if (!draft.skipped)
        read_.push_back(std::move(p));
}

// Each shape records the unit of its first length (width or radius). For a rectangle, height is
// read only after width succeeds, and the corner radius is optional.
void TemplateFileReader::readShape(TemplateDraft& draft) {
    LabelProduct& p = draft.product;
    const auto name = xml_.name();
    if (name == QLatin1String("Label-rectangle")) {
        p.shape = LabelShape::Rectangle;
        if (length(draft, "width", p.width, true, &p.unit) && length(draft, "height", p.height))
            length(draft, "round", p.cornerRadius, false);
    } else if (name == QLatin1String("Label-round") || name == QLatin1String("Label-cd")) {
        // A CD label must have a hole, so a missing hole attribute skips the template.
        const bool cd = name == QLatin1String("Label-cd");
        p.shape = cd ? LabelShape::Cd : LabelShape::Round;
        double radius = 0.0;
        if (length(draft, "radius", radius, true, &p.unit)) {
            p.width = p.height = 2.0 * radius;
            if (cd && length(draft, "hole", p.holeRadius)) {
                // A CD label clipped to a card keeps the card's size.
                double clipped = 0.0;
                // A clip of zero or an absent clip keeps the diameter: for example, radius 58.5 mm
                // with width 117 mm clipped gives a card 117 mm wide.
                if (length(draft, "width", clipped, false) && clipped > 0.0)
                    p.width = clipped;
                clipped = 0.0;
                if (length(draft, "height", clipped, false) && clipped > 0.0)
                    p.height = clipped;
            }
        }
    } else if (name == QLatin1String("Label-ellipse")) {
        p.shape = LabelShape::Ellipse;
        if (length(draft, "width", p.width, true, &p.unit))
            length(draft, "height", p.height);
    } else {
        // An unknown Label-* element is still walked by readMarkupAndGrids, so its children are
        // consumed.
        skip(draft, SkipReason::NoLabel, name.toString());
    }
    readMarkupAndGrids(draft);
}

void TemplateFileReader::readMarkupAndGrids(TemplateDraft& draft) {
    while (xml_.readNextStartElement()) {
        const auto name = xml_.name();
        if (name == QLatin1String("Markup-margin")) {
            // Required: a margin element without a size skips the whole template.
            length(draft, "size", draft.product.safeMargin);
        } else if (name == QLatin1String("Layout")) {
            LabelGrid grid;
            bool countsRead = true;
            // nx and ny must be whole numbers from 1 to 1000. Text such as "2.5" or "0" gives
            // BadCount.
            for (auto [attr, count] : {std::pair{"nx", &grid.nx}, std::pair{"ny", &grid.ny}}) {
                const QString text = attribute(xml_, attr);
                bool ok = false;
                const qlonglong value = text.trimmed().toLongLong(&ok);
                if (text.isEmpty()) {
                    skip(draft, SkipReason::MissingAttribute, QLatin1String(attr));
                    countsRead = false;
                } else if (!ok || value < 1 || value > kLargestLabelCount) {
                    skip(draft, SkipReason::BadCount, QLatin1String(attr) + QLatin1String("=") + text.left(20));
                    countsRead = false;
                } else {
                    *count = int(value);
                }
            }
            // The four offsets are optional and default to 0. A failing one stops the chain, so
            // later offsets are not read.
            const bool lengthsRead = length(draft, "x0", grid.x0, false) && length(draft, "y0", grid.y0, false) &&
                                     length(draft, "dx", grid.dx, false) && length(draft, "dy", grid.dy, false);
            if (countsRead && lengthsRead && !draft.skipped) {
                // Done in 64 bits because two counts of 1000 already make 1,000,000. Two grids of
                // 100 by 100 reach exactly 10000 and pass; one more label skips the template.
                draft.labels += qint64(grid.nx) * grid.ny;
                if (draft.labels > kLargestLabelsPerSheet)
                    skip(draft, SkipReason::TooManyLabels, QStringLiteral("> %1").arg(kLargestLabelsPerSheet));
                else
                    draft.grids.push_back(grid);
            }
        }
        // Every child is left at its start tag by readNextStartElement, so skipping it here
        // consumes its nested elements and keeps the loop in step.
        xml_.skipCurrentElement();
    }
}

// Several grids that together are one regular grid (two half sheets side by side, say) become that
// grid; anything else the page setup cannot hold exactly. The grids hold at most
// kLargestLabelsPerSheet labels together: the reader skipped the template otherwise.
bool joinGrids(const std::vector<LabelGrid>& grids, LabelGrid& joined) {
    // Example: two 2-by-3 grids with dx 100, one at x0 0 and one at x0 200, give columns 0, 100,
    // 200 and 300. The step is a regular 100, and 12 cells fill 4 by 3, so the result is one
    // 4-by-3 grid. With the second grid at x0 250, the steps are 100, 150 and 100, and the grids
    // are not joined.
    std::vector<double> xs, ys;
    std::set<std::pair<long long, long long>> cells;
    // Cells are compared as positions rounded to 0.01 pt, so nearly equal positions from different
    // grids count as the same cell.
    auto key = [](double v) { return std::llround(v / kSamePosition); };
    std::size_t total = 0;
    for (const LabelGrid& grid : grids) {
        for (int i = 0; i < grid.nx; ++i)
            xs.push_back(grid.x0 + i * grid.dx);
        for (int j = 0; j < grid.ny; ++j)
            ys.push_back(grid.y0 + j * grid.dy);
        for (int i = 0; i < grid.nx; ++i)
            for (int j = 0; j < grid.ny; ++j)
                cells.insert({key(grid.x0 + i * grid.dx), key(grid.y0 + j * grid.dy)});
        total += std::size_t(grid.nx) * std::size_t(grid.ny);
    }
    auto distinct = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end(), [](double a, double b) { return std::abs(a - b) < kSamePosition; }),
                v.end());
    };
    distinct(xs);
    distinct(ys);
    auto regularStep = [](const std::vector<double>& v, double& step) {
        // A single column gives step 0. The positions are sorted first, so the step is never
        // negative.
        step = v.size() > 1 ? v[1] - v[0] : 0.0;
        for (std::size_t i = 2; i < v.size(); ++i)
            if (std::abs(v[i] - v[i - 1] - step) > kSamePosition)
                return false;
        return true;
    };
    double dx = 0.0, dy = 0.0;
    // Three checks: two grids that share a cell make the set smaller than the total, and a hole in
    // the grid makes the total smaller than the columns times the rows.
    if (!regularStep(xs, dx) || !regularStep(ys, dy) || cells.size() != total || total != xs.size() * ys.size())
        return false;
    // The grids list is never empty here, and each grid has at least one label, so front() has a
    // value.
    joined = {int(xs.size()), int(ys.size()), xs.front(), ys.front(), dx, dy};
    return true;
}

void TemplateFileReader::finishDraft(TemplateDraft& draft) {
    if (draft.skipped)
        return;
    LabelProduct& p = draft.product;
    // This is where a zero width, height or paper size is rejected, since length() lets zero
    // through.
    if (p.width <= 0.0 || p.height <= 0.0 || p.paperWidth <= 0.0 || p.paperHeight <= 0.0) {
        skip(draft, SkipReason::BadLength, p.width <= 0.0 || p.height <= 0.0 ? QStringLiteral("label size")
                                                                             : QStringLiteral("paper size"));
        return;
    }
    if (draft.grids.empty()) {
        skip(draft, SkipReason::MissingAttribute, QStringLiteral("Layout"));
        return;
    }
    if (draft.grids.size() == 1) {
        p.grid = draft.grids.front();
    } else if (!joinGrids(draft.grids, p.grid)) {
        skip(draft, SkipReason::SeveralGrids, QString::number(draft.grids.size()));
        return;
    }
    const LabelGrid& g = p.grid;
    // Overlap counts only along a direction with more than one label. A label 180 pt wide allows
    // dx 179.995 but not 179.9.
    if ((g.nx > 1 && g.dx < p.width - kSamePosition) || (g.ny > 1 && g.dy < p.height - kSamePosition)) {
        skip(draft, SkipReason::LabelsOverlap, QString());
        return;
    }
    // Half a millimetre of slack: sheets are measured to that.
    const double slack = 0.5 * kPointsPerMm;
    // Example on A4 (595.28 pt wide): three columns at x0 20, dx 190, width 180 reach 580 pt and
    // fit. The 0.5 mm slack is about 1.42 pt.
    const double right = g.x0 + (g.nx - 1) * g.dx + p.width;
    const double bottom = g.y0 + (g.ny - 1) * g.dy + p.height;
    if (right > p.paperWidth + slack || bottom > p.paperHeight + slack)
        skip(draft, SkipReason::OutsidePaper, QString());
}

void readPaperElements(QXmlStreamReader& xml, std::vector<PaperSize>& papers) {
    while (!xml.atEnd()) {
        // Stops reading when entities are declared, without setting an error. The list is then
        // still empty, so readPaperSizes falls back to the built-in sizes.
        if (xml.readNext() == QXmlStreamReader::DTD && !xml.entityDeclarations().isEmpty())
            return;
        if (!xml.isStartElement() || xml.name() != QLatin1String("Paper-size"))
            continue;
        PaperSize paper;
        paper.id = attribute(xml, "id");
        paper.name = attribute(xml, "_name");
        if (paper.name.isEmpty())
            paper.name = attribute(xml, "name");
        const LengthResult w = parseTemplateLength(attribute(xml, "width"));
        const LengthResult h = parseTemplateLength(attribute(xml, "height"));
        // A paper without an id, or without a positive width and height, is dropped silently.
        if (!paper.id.isEmpty() && w.ok && h.ok && w.points > 0 && h.points > 0) {
            paper.width = w.points;
            paper.height = h.points;
            papers.push_back(paper);
        }
    }
}

} // namespace

int ProductLibrary::skippedFor(SkipReason reason) const {
    return int(std::count_if(skipped.begin(), skipped.end(),
                             [reason](const SkippedProduct& s) { return s.reason == reason; }));
}

QStringList ProductLibrary::logLines() const {
    QStringList lines;
    for (const SkippedProduct& s : skipped) {
        // Only the file's name is shown, not its folder.
        QString line = QFileInfo(s.file).fileName() + QLatin1String(": ");
        if (!s.product.isEmpty())
            line += s.product + QLatin1String(": ");
        line += skipReasonText(s.reason);
        if (!s.detail.isEmpty())
            line += QLatin1String(" (") + s.detail + QLatin1Char(')');
        lines.push_back(line);
    }
    return lines;
}

QString skipReasonText(SkipReason reason) {
    // The string table must list its reason texts in the same order as SkipReason, starting at the
    // FileUnreadable entry.
    return QString::fromUtf8(str(Str(int(Str::LabelSkipFileUnreadable) + int(reason))));
}

// The unit is the run of letters at the end, matched case-sensitively. "5 mm" gives 5 mm, "MM"
// gives UnknownUnit, and "mm" alone or an empty text has no number and gives BadLength. Negative
// numbers parse here; callers reject them.
LengthResult parseTemplateLength(const QString& text) {
    LengthResult result;
    QString number = text.trimmed();
    double scale = 1.0; // a bare number is in points
    static const std::pair<const char*, double> kUnits[] = {
        {"pt", 1.0}, {"in", kPointsPerInch}, {"mm", kPointsPerMm}, {"cm", 10 * kPointsPerMm}, {"pc", 12.0}};
    int letters = 0;
    while (letters < number.size() && number.at(number.size() - 1 - letters).isLetter())
        ++letters;
    if (letters == number.size())
        return result; // no number at all
    if (letters > 0) {
        const QString suffix = number.right(letters);
        const auto unit = std::find_if(std::begin(kUnits), std::end(kUnits),
                                       [&suffix](const auto& u) { return suffix == QLatin1String(u.first); });
        if (unit == std::end(kUnits)) {
            result.error = SkipReason::UnknownUnit;
            return result;
        }
        scale = unit->second;
        if (suffix == QLatin1String("in"))
            result.unit = 3;
        number.chop(letters);
    }
    bool ok = false;
    const double value = number.trimmed().toDouble(&ok);
    // The limit applies after conversion, so "2000in" (144000 pt) is refused while "2000pt" is
    // accepted.
    if (!ok || !std::isfinite(value) || std::abs(value * scale) > kLargestLength)
        return result;
    result.ok = true;
    result.points = value * scale;
    return result;
}

std::vector<PaperSize> builtinPaperSizes() {
    // The built-in sizes in points: A4 is about 595.3 by 841.9, and US Letter is 612 by 792.
    return {{QStringLiteral("A4"), QStringLiteral("A4"), 210 * kPointsPerMm, 297 * kPointsPerMm},
            {QStringLiteral("US-Letter"), QStringLiteral("US Letter"), 8.5 * kPointsPerInch, 11 * kPointsPerInch}};
}

std::vector<PaperSize> readPaperSizes(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    std::vector<PaperSize> papers;
    readPaperElements(xml, papers);
    if (xml.hasError() || papers.empty())
        return builtinPaperSizes();
    return papers;
}

void readTemplateFile(const QByteArray& bytes, const QString& fileName, const std::vector<PaperSize>& papers,
                      ProductLibrary& library) {
    // Counted before parsing, so files that are later refused as a whole are counted too.
    ++library.fileCount;
    TemplateFileReader(bytes, fileName, papers, library).read();
}

void finishLibrary(ProductLibrary& library) {
    std::vector<LabelProduct> kept;
    kept.reserve(library.products.size());
    std::set<std::pair<QString, QString>> names;
    // Sheets first, so an equivalent finds its sheet wherever the two stand.
    for (LabelProduct& p : library.products) {
        if (!p.equivalentOf.isEmpty())
            continue;
        if (!names.insert({p.brand.toLower(), p.part.toLower()}).second) {
            library.skipped.push_back({SkipReason::Duplicate, p.sourceFile, p.name(), QString()});
            --library.sheetCount;
            continue;
        }
        kept.push_back(std::move(p));
    }
    // The sheets by brand and part, so that a file of many equivalents costs no more than its length.
    std::map<std::pair<QString, QString>, std::size_t> sheets;
    for (std::size_t k = 0; k < kept.size(); ++k)
        sheets.emplace(std::pair{kept[k].brand.toLower(), kept[k].part.toLower()}, k);
    for (LabelProduct& p : library.products) {
        if (p.equivalentOf.isEmpty())
            continue;
        // The sheet must have the same brand. An equivalent of an equivalent finds nothing, since
        // only sheets are in this map.
        const auto sheet = sheets.find({p.brand.toLower(), p.equivalentOf.toLower()});
        if (sheet == sheets.end()) {
            library.skipped.push_back({SkipReason::UnknownEquivalent, p.sourceFile, p.name(), p.equivalentOf});
            continue;
        }
        if (!names.insert({p.brand.toLower(), p.part.toLower()}).second) {
            library.skipped.push_back({SkipReason::Duplicate, p.sourceFile, p.name(), QString()});
            continue;
        }
        // The copy takes the sheet's description, categories, paper, shape and grid. Only the
        // part, the sheet it equals and the source file come from the equivalent.
        LabelProduct equivalent = kept[sheet->second];
        equivalent.part = p.part;
        equivalent.equivalentOf = kept[sheet->second].part;
        equivalent.sourceFile = p.sourceFile;
        kept.push_back(std::move(equivalent));
        ++library.equivalentCount;
    }
    library.products = std::move(kept);
}

QStringList templateFolders() {
    // A set variable replaces the defaults even when empty: an empty value splits into no folders,
    // so no templates are read.
    const QByteArray overridden = qgetenv("KELMORA_LABEL_TEMPLATES");
    if (!overridden.isNull())
        return QString::fromLocal8Bit(overridden).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList folders;
    QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (!dataDirs.contains(QLatin1String("/usr/share")) && !dataDirs.contains(QLatin1String("/usr/share/")))
        dataDirs.push_back(QStringLiteral("/usr/share"));
    for (const QString& dir : dataDirs) {
        const QString folder = QDir(dir).filePath(QStringLiteral("libglabels-3.0/templates"));
        // Canonical paths stop a folder reached through a symlink from being read twice.
        if (QFileInfo(folder).isDir() && !folders.contains(QFileInfo(folder).canonicalFilePath()))
            folders.push_back(QFileInfo(folder).canonicalFilePath());
    }
    // Always added, even when it does not exist; loadProductLibrary passes over missing folders
    // without a report.
    folders.push_back(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                          .filePath(QStringLiteral("libglabels/templates")));
    return folders;
}

namespace {

// The bytes of a file of the library, or nothing after its reason went to the library's report. A
// missing file is reported only when `missingSays` (a file that was listed, then went).
std::optional<QByteArray> readLibraryFile(const QString& path, ProductLibrary& library, bool missingSays = true) {
    const FileReadResult read = readRegularFile(QFile::encodeName(path).toStdString(), kLargestTemplateFile);
    switch (read.status) {
    case FileReadStatus::Read:
        return QByteArray(read.bytes.data(), qsizetype(read.bytes.size()));
    case FileReadStatus::TooLarge:
        library.skipped.push_back({SkipReason::FileTooLarge, path, QString(),
                                   QString::number(QFileInfo(path).size() / (1024 * 1024)) + QLatin1String(" MB")});
        break;
    case FileReadStatus::NotRegularFile:
        library.skipped.push_back({SkipReason::NotAFile, path, QString(), QString()});
        break;
    case FileReadStatus::Missing:
        // A paper-sizes.xml is looked for in every folder, so its absence is not reported.
        if (missingSays)
            library.skipped.push_back({SkipReason::FileUnreadable, path, QString(), QString()});
        break;
    case FileReadStatus::Folder:
    case FileReadStatus::Unreadable:
        library.skipped.push_back({SkipReason::FileUnreadable, path, QString(),
                                   read.errorNumber ? QString::fromLocal8Bit(std::strerror(read.errorNumber)) : QString()});
        break;
    }
    return std::nullopt;
}

} // namespace

ProductLibrary loadProductLibrary(const QStringList& folders) {
    ProductLibrary library;
    std::vector<PaperSize> papers;
    for (const QString& folder : folders) {
        // readPaperSizes never returns an empty list, so the first paper-sizes.xml that can be
        // read ends the search, even one that does not parse.
        if (!papers.empty())
            break;
        if (const std::optional<QByteArray> bytes =
                readLibraryFile(QDir(folder).filePath(QStringLiteral("paper-sizes.xml")), library, false))
            papers = readPaperSizes(*bytes);
    }
    if (papers.empty())
        papers = builtinPaperSizes();
    // Not static: the library may be read on a thread that is still running while statics are destroyed.
    const QStringList kNotTemplates = {QStringLiteral("paper-sizes.xml"), QStringLiteral("categories.xml"),
                                              QStringLiteral("vendors.xml")};
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (!info.exists())
            continue; // no user templates: nothing to say
        QDir dir(folder);
        // The folder exists but cannot be listed, so it is reported and its files are not read.
        if (!info.isDir() || !info.isReadable() || !dir.isReadable()) {
            library.skipped.push_back({SkipReason::FileUnreadable, folder, QString(), QString()});
            continue;
        }
        // Pipes and devices are listed too, to be reported rather than silently passed over.
        const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.xml"), QStringLiteral("*.template")},
                                                      QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
        for (const QFileInfo& file : files) {
            if (kNotTemplates.contains(file.fileName()))
                continue;
            // Files are read in name order, which decides which of two duplicates is kept.
            const std::optional<QByteArray> bytes = readLibraryFile(file.filePath(), library);
            if (!bytes)
                continue;
            readTemplateFile(*bytes, file.filePath(), papers, library);
        }
    }
    // Must run after every file is read, since an equivalent and its sheet may come from different
    // files.
    finishLibrary(library);
    return library;
}

} // namespace kelmora
