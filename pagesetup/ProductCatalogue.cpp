/*
 * Keeps one shared future of the catalogue behind a mutex. started() creates it on its first call
 * with std::async on a thread of its own, and every later call gets a copy of that same future.
 * readyProducts only looks at it without waiting, products blocks on it, and finishReadingProducts
 * waits for it to end.
 */
#include "pagesetup/ProductCatalogue.h"

#include <chrono>
#include <future>
#include <mutex>

namespace kelmora {

namespace {

std::mutex& catalogueMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_future<std::shared_ptr<const ProductCatalogue>>& catalogueFuture() {
    static std::shared_future<std::shared_ptr<const ProductCatalogue>> future;
    return future;
}

// The validity check and the assignment both happen under the lock, so two callers arriving at
// once still start only one reading.
std::shared_future<std::shared_ptr<const ProductCatalogue>> started() {
    std::lock_guard lock(catalogueMutex());
    auto& future = catalogueFuture();
    if (!future.valid()) {
        future = std::async(std::launch::async, [] {
                     return std::shared_ptr<const ProductCatalogue>(
                         std::make_shared<ProductCatalogue>(loadProductLibrary(templateFolders())));
                 }).share();
    }
    return future;
}

} // namespace

void startReadingProducts() {
    started();
}

std::shared_ptr<const ProductCatalogue> readyProducts() {
    // The future is copied under the lock and waited on outside it, so a wait never keeps other
    // callers out of the mutex while the reading runs.
    std::shared_future<std::shared_ptr<const ProductCatalogue>> future;
    {
        std::lock_guard lock(catalogueMutex());
        future = catalogueFuture();
    }
    // A zero-second wait_for only polls. An invalid future means no reading has started, and both
    // that case and a reading still running give null.
    if (!future.valid() || future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    return future.get();
}

std::shared_ptr<const ProductCatalogue> products() {
    return started().get();
}

} // namespace kelmora

namespace kelmora {

void finishReadingProducts() {
    std::shared_future<std::shared_ptr<const ProductCatalogue>> future;
    {
        std::lock_guard lock(catalogueMutex());
        future = catalogueFuture();
    }
    if (future.valid())
        future.wait();
}

} // namespace kelmora
