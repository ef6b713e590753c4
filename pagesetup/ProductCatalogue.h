#pragma once
// The product library of the installed templates with its search, read once per program on a thread of
// its own: the page setup window asks whether it is ready and never waits for it.

#include "pagesetup/LabelTemplates.h"
#include "pagesetup/ProductSearch.h"

#include <memory>

namespace kelmora {

struct ProductCatalogue {
    ProductLibrary library;
    ProductSearch search;

    explicit ProductCatalogue(ProductLibrary read) : library(std::move(read)), search(library) {}
};

// Starts reading templateFolders() unless a reading has started already.
void startReadingProducts();
// The catalogue once read; null before the reading started and while it runs.
std::shared_ptr<const ProductCatalogue> readyProducts();
// Waits until a reading that started is over (about 40 ms): the windows that started it call it when
// they close, so that no reading outlives the application.
void finishReadingProducts();
// Waits for the catalogue (the command-line tools and the tests).
std::shared_ptr<const ProductCatalogue> products();

} // namespace kelmora
