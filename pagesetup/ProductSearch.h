#pragma once
// Finding a product by what people type: words of the brand, the part number, the description, the
// shape or the paper, and sizes ("avery 5160", "business 85 x 55", "round 40 mm", "2 x 4 in"). Every
// word must match: a word the start of one of the product's words, a number a size of the label
// (millimetres within 0.5, inches within 0.02) or the start of the part number.

#include "pagesetup/LabelTemplates.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelmora {

class ProductSearch {
public:
    explicit ProductSearch(const ProductLibrary& library);

    // The indexes (into the library's products) of the matches: an exact part number first, then in
    // library order. An empty query matches nothing.
    std::vector<int> find(const QString& query, std::size_t limit = 500) const;

private:
    struct Entry {
        QStringList words; // lower case
        QString part;      // lower case, punctuation kept
        std::vector<double> millimetres;
        std::vector<double> inches;
    };
    std::vector<Entry> entries_;
};

// One line for a product: "Avery 5160: Address Labels, 66.675 x 25.4 mm, 30 per sheet, US Letter".
QString describeProduct(const LabelProduct& product);

} // namespace kelmora
