/*
 * Searches the products without reading their texts again for each query. The constructor builds
 * one entry per product, in library order: its lower-case words, its lower-case part number, and
 * its width and height converted from points to millimetres and inches. find splits the query into
 * words the same way, keeps the entries that every word matches, and ranks them. describeProduct
 * builds the one-line text that the search list shows.
 */
#include "pagesetup/ProductSearch.h"

#include "pagesetup/ProductSetup.h"
#include "pagesetup/PageSetupTypes.h"
#include "resources/StringTable.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

// The patterns are never destroyed: the product catalogue is read on a thread of its own, which may
// still be at work while the program's statics are torn down at exit.
const QRegularExpression& wordSplitter() {
    // Splits on runs of characters that are neither letters, digits, dots nor commas, so decimals
    // such as "2.5" or "2,5" stay one word.
    static const auto* splitter = new QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}.,]+"));
    return *splitter;
}

// "85x55" and "85×55" are two sizes; a size's unit words and the "x" between sizes say nothing.
QStringList queryWords(const QString& query) {
    QString text = query.toLower();
    // The digit before the x is kept, and the one after is only looked ahead at. For example,
    // "85x55" and "85 × 55" both become "85 55", and "2 x 4 in" becomes "2 4 in".
    static const auto* times = new QRegularExpression(QStringLiteral("(\\d)\\s*[x\\x{00d7}]\\s*(?=\\d)"));
    text.replace(*times, QStringLiteral("\\1 "));
    // "40mm" becomes "40 mm", so that the loop below can drop the unit word while the number
    // survives.
    static const auto* unitAfterNumber = new QRegularExpression(QStringLiteral("(\\d)(mm|in|\")"));
    text.replace(*unitAfterNumber, QStringLiteral("\\1 \\2"));
    QStringList words;
    for (const QString& word : text.split(wordSplitter(), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("x") || word == QLatin1String("mm") || word == QLatin1String("in") ||
            word == QLatin1String("inch") || word == QLatin1String("inches"))
            continue;
        words.push_back(word);
    }
    return words;
}

// Adds each lower-case word only once, in order of first appearance.
void addWords(QStringList& words, const QString& text) {
    for (const QString& word : text.toLower().split(wordSplitter(), Qt::SkipEmptyParts))
        if (!words.contains(word))
            words.push_back(word);
}

} // namespace

ProductSearch::ProductSearch(const ProductLibrary& library) {
    entries_.reserve(library.products.size());
    for (const LabelProduct& p : library.products) {
        Entry entry;
        entry.part = p.part.toLower();
        addWords(entry.words, p.brand + QLatin1Char(' ') + p.part + QLatin1Char(' ') + p.description +
                                  QLatin1Char(' ') + p.paperName + QLatin1Char(' ') + p.paperId);
        for (const QString& category : p.categories)
            addWords(entry.words, category);
        if (!p.equivalentOf.isEmpty())
            addWords(entry.words, p.equivalentOf);
        // Shape words let a query such as "oval" or "circle" find a product whose own texts never
        // use that word.
        switch (p.shape) {
        case LabelShape::Round:
            addWords(entry.words, QStringLiteral("round circle circular"));
            break;
        case LabelShape::Ellipse:
            addWords(entry.words, QStringLiteral("ellipse elliptical oval"));
            break;
        case LabelShape::Cd:
            addWords(entry.words, QStringLiteral("cd dvd disc media round"));
            break;
        case LabelShape::Rectangle:
            // A rectangle counts as square only when its width and height are exactly equal.
            addWords(entry.words, p.width == p.height ? QStringLiteral("square rectangle") : QStringLiteral("rectangle"));
            break;
        }
        // The sizes are in points, 72 to the inch. For example, 72 points gives 25.4 mm and 1 in.
        for (double points : {p.width, p.height}) {
            entry.millimetres.push_back(points / 72.0 * 25.4);
            entry.inches.push_back(points / 72.0);
        }
        entries_.push_back(std::move(entry));
    }
}

std::vector<int> ProductSearch::find(const QString& query, std::size_t limit) const {
    const QStringList words = queryWords(query);
    if (words.isEmpty())
        return {};
    struct Word {
        QString text;
        bool numeric = false;
        double number = 0.0;
    };
    std::vector<Word> parsed;
    for (const QString& w : words) {
        Word word{w};
        QString number = w;
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        word.number = number.toDouble(&word.numeric);
        parsed.push_back(word);
    }
    // An exact part number first, then the products whose sizes the numbers name, then the others.
    std::vector<std::pair<int, int>> ranked; // (rank, index)
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        bool partExact = false;
        int sizesMatched = 0;
        // all_of stops at the first word that fails. partExact and sizesMatched may then be
        // incomplete, but only for an entry that is dropped anyway.
        const bool all = std::all_of(parsed.begin(), parsed.end(), [&](const Word& word) {
            if (word.text == entry.part)
                partExact = true;
            // A number that matches no size still falls through to the text test. "5160" therefore
            // finds a part number that begins with it.
            if (word.numeric) {
                const bool size = std::any_of(entry.millimetres.begin(), entry.millimetres.end(),
                                              [&word](double mm) { return std::abs(mm - word.number) <= 0.5; }) ||
                                  std::any_of(entry.inches.begin(), entry.inches.end(),
                                              [&word](double in) { return std::abs(in - word.number) <= 0.02; });
                if (size) {
                    ++sizesMatched;
                    return true;
                }
            }
            // Words match by prefix, so "busi" finds "business".
            return std::any_of(entry.words.begin(), entry.words.end(),
                               [&word](const QString& w) { return w.startsWith(word.text); }) ||
                   entry.part.startsWith(word.text);
        });
        if (all)
            ranked.push_back({(partExact ? -1000 : 0) - sizesMatched, int(i)});
    }
    // The sort is stable, so entries of equal rank keep library order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> found;
    // The limit is applied after ranking, so the best matches are the ones kept.
    for (std::size_t i = 0; i < ranked.size() && i < limit; ++i)
        found.push_back(ranked[i].second);
    return found;
}

QString describeProduct(const LabelProduct& product) {
    const std::int32_t unit = product.unit;
    const QString unitName = unit == unitInches ? QStringLiteral("in") : QStringLiteral("mm");
    // Round and CD products show only their width, as a single size.
    QString size = product.shape == LabelShape::Round || product.shape == LabelShape::Cd
                       ? QStringLiteral("%1 %2").arg(lengthText(product.width, unit), unitName)
                       : QStringLiteral("%1 x %2 %3").arg(lengthText(product.width, unit),
                                                          lengthText(product.height, unit), unitName);
    switch (product.shape) {
    case LabelShape::Round:
        size += QLatin1Char(' ') + QString::fromUtf8(str(Str::LabelShapeRound));
        break;
    case LabelShape::Ellipse:
        size += QLatin1Char(' ') + QString::fromUtf8(str(Str::LabelShapeEllipse));
        break;
    case LabelShape::Cd:
        size += QLatin1Char(' ') + QString::fromUtf8(str(Str::LabelShapeCd));
        break;
    case LabelShape::Rectangle:
        // A rectangle is described as rounded only when cornerRadius is above zero.
        if (product.cornerRadius > 0.0)
            size += QLatin1String(", ") + QString::fromUtf8(str(Str::LabelShapeRounded));
        break;
    }
    QString line = product.name() + QLatin1String(": ");
    // The description and its comma are left out when the description is empty.
    if (!product.description.isEmpty())
        line += product.description + QLatin1String(", ");
    return line + size + QLatin1String(", ") +
           QString::fromUtf8(str(Str::LabelPerSheet)).arg(product.countPerSheet()) + QLatin1String(", ") +
           product.paperName;
}

} // namespace kelmora
