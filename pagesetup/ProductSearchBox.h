#pragma once
// The product search of the page setup window: type words of a brand, a part number, a description or
// a size and pick from the matches. Above it the product the setup is ("Product: Avery 5160"), below it
// how many products are offered and a link to why the others are not.

#include "pagesetup/ProductCatalogue.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kelmora {

class ProductSearchBox : public QWidget {
    Q_OBJECT
public:
    explicit ProductSearchBox(QWidget* parent = nullptr);
    ~ProductSearchBox() override;

    QLineEdit* searchBox() const { return search_; }
    QListWidget* matches() const { return matches_; }
    QLabel* productLabel() const { return product_; }
    QLabel* countsLabel() const { return counts_; }
    // The catalogue once it is read, else null.
    const ProductCatalogue* catalogue() const { return catalogue_.get(); }

    // Shows the product the setup is (-1: none).
    void showProduct(int index);
    // Opens the list of the products not offered, with their reasons.
    void showNotOffered();

signals:
    void productChosen(int index); // an index into the catalogue's library
    void catalogueReady();

private:
    void pollCatalogue();
    void searchTyped(const QString& text);

    QLineEdit* search_;
    QListWidget* matches_;
    QLabel* product_;
    QLabel* counts_;
    QTimer poll_;
    std::shared_ptr<const ProductCatalogue> catalogue_;
};

} // namespace kelmora
