/*
 * Turns barcode data and options into an EncodedSymbol through libzint, keeping results in a
 * byte-limited, most-recently-used cache. encodeBarcode builds a key from options and data and
 * returns the cached symbol when there is one; otherwise encodeNow runs precheck, copies the
 * options onto a fresh zint_symbol, has the library encode and lay out vectors, and fromVector
 * converts them to module units. Failures are cached too, as symbols holding only a reason. The
 * cache is one mutex-guarded instance handing out shared pointers, so a symbol outlives its
 * eviction for those holding it.
 */
#include "barcode/BarcodeSymbol.h"

#include "barcode/BarcodeTypes.h"
#include "core/ItemKinds.h"
#include "resources/StringTable.h"

#include <zint.h>

#include <algorithm>
#include <cctype>
#include <list>
#include <mutex>
#include <unordered_map>

namespace kelmora {

namespace {

// libzint's vector output at scale 1 measures two units to a module.
constexpr float kUnitsPerModule = 2.0f;
// The cache keeps the symbols most recently drawn, up to this many bytes: about 3,000 QR codes of web
// addresses (some 2.5 KB each), three pages of a thousand, while an endless run of different labels
// keeps its memory flat.
constexpr std::size_t kCacheBudget = 8u << 20;

// Keeps the data before the first '+'; with no '+', find gives npos and the whole text stays:
// "1234567+12" gives "1234567".
std::string_view withoutAddOn(std::string_view data) {
    return data.substr(0, data.find('+'));
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The reasons the program gives itself, before the library sees the data: what the library would
// take but draw as another symbol (a short EAN becomes an add-on) or could not handle at all.
std::string precheck(const BarcodeOptions& options, std::string_view data) {
    // Checks run in order and the first failing one gives the reason; an empty string lets the
    // data go on to the library.
    if (!barcodeTypeOf(options.symbology, options.variant))
        return std::string(str(Str::BarcodeUnknownType));
    if (data.empty())
        return std::string(str(Str::BarcodeNoData));
    if (data.size() > kMaxBarcodeData)
        return std::string(str(Str::BarcodeDataTooLong));
    if (options.symbology == BARCODE_EANX) {
        const std::string_view digits = withoutAddOn(data);
        const std::size_t length = digits.size();
        // Only all-digit EAN data is length-checked here; other text is left for the library to
        // refuse. A variant other than 8 counts as EAN-13, so 9 digits fail under variant 8 while
        // 12 or 13 pass under 13.
        if (allDigits(digits)) {
            if (options.variant == 8 && length != 7 && length != 8)
                return std::string(str(Str::BarcodeEan8Digits));
            if (options.variant != 8 && length != 12 && length != 13)
                return std::string(str(Str::BarcodeEan13Digits));
        }
    }
    return {};
}

void applyOptions(zint_symbol& symbol, const BarcodeOptions& options) {
    symbol.symbology = options.symbology;
    symbol.input_mode = UNICODE_MODE;
    symbol.show_hrt = (options.flags & barcodeHideText) ? 0 : 1;
    if (options.flags & barcodeQuietZones)
        symbol.output_options |= BARCODE_QUIET_ZONES;
    const BarcodeType* type = barcodeTypeOf(options.symbology, options.variant);
    // A zero ecc or size leaves the field as ZBarcode_Create set it. PDF417's level is passed one
    // lower than the record keeps it, so record ecc 1 gives option_1 0; other symbologies get it
    // unchanged.
    if (type && type->eccLevels > 0 && options.ecc > 0)
        symbol.option_1 = options.symbology == BARCODE_PDF417 ? options.ecc - 1 : options.ecc;
    if (type && type->sizes > 0 && options.size > 0)
        symbol.option_2 = options.size;
}

EncodedSymbol fromVector(const zint_symbol& symbol) {
    EncodedSymbol out;
    const zint_vector& vector = *symbol.vector;
    const float u = kUnitsPerModule;
    out.width = vector.width / u;
    out.height = vector.height / u;
    out.squareModules = (ZBarcode_Cap(symbol.symbology, ZINT_CAP_FIXED_RATIO) & ZINT_CAP_FIXED_RATIO) != 0;
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next)
        out.rects.push_back({r->x / u, r->y / u, r->width / u, r->height / u});
    for (const zint_vector_string* s = vector.strings; s; s = s->next) {
        // A negative length is clamped to zero before it reaches the string constructor.
        out.texts.push_back({std::string(reinterpret_cast<const char*>(s->text), std::size_t(std::max(0, s->length))),
                             s->x / u, s->y / u, s->fsize / u, s->halign});
    }
    for (const zint_vector_hexagon* h = vector.hexagons; h; h = h->next)
        out.hexagons.push_back({h->x / u, h->y / u, h->diameter / u});
    for (const zint_vector_circle* c = vector.circles; c; c = c->next)
        out.rings.push_back({c->x / u, c->y / u, c->diameter / u, c->width / u, c->colour != 0});
    return out;
}

EncodedSymbol encodeNow(const BarcodeOptions& options, std::string_view data) {
    EncodedSymbol out;
    out.reason = precheck(options, data);
    if (!out.ok())
        return out;
    // ZBarcode_Delete frees the symbol on every return path.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        out.reason = std::string(str(Str::BarcodeUnknownType));
        return out;
    }
    applyOptions(*symbol, options);
    int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    // Status values below ZINT_ERROR are warnings, so layout goes on; an error from either call,
    // or no vector, ends with the library's message, or the program's own when that message is
    // empty.
    if (status < ZINT_ERROR)
        status = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (status >= ZINT_ERROR || !symbol->vector) {
        out.reason = symbol->errtxt[0] ? std::string(symbol->errtxt) : std::string(str(Str::BarcodeUnknownType));
        return out;
    }
    return fromVector(*symbol);
}

std::string cacheKey(const BarcodeOptions& options, std::string_view data) {
    // The ':' ends the numeric options, so commas or colons in the data cannot run into them:
    // symbology s, variant 13, flags 2, ecc 0, size 0 and data "x" give "s,13,2,0,0:x".
    std::string key = std::to_string(options.symbology) + ',' + std::to_string(options.variant) + ',' +
                      std::to_string(options.flags) + ',' + std::to_string(options.ecc) + ',' +
                      std::to_string(options.size) + ':';
    key.append(data);
    return key;
}

class SymbolCache {
public:
    std::shared_ptr<const EncodedSymbol> find(const std::string& key) {
        std::lock_guard lock(mutex_);
        auto found = index_.find(key);
        if (found == index_.end())
            return {};
        // splice moves the entry to the front without invalidating the iterators index_ holds.
        order_.splice(order_.begin(), order_, found->second);
        return found->second->symbol;
    }
    void add(const std::string& key, std::shared_ptr<const EncodedSymbol> symbol) {
        std::lock_guard lock(mutex_);
        // Two callers can miss on one key and both encode; the later add is dropped, though each
        // caller keeps its own symbol.
        if (index_.count(key))
            return;
        const std::size_t bytes = symbol->bytes() + key.size();
        order_.push_front({key, std::move(symbol), bytes});
        index_[key] = order_.begin();
        held_ += bytes;
        // Oldest entries go first and the newest is never evicted, so one symbol larger than the
        // whole budget stays until the next add.
        while (held_ > kCacheBudget && order_.size() > 1) {
            held_ -= order_.back().bytes;
            index_.erase(order_.back().key);
            order_.pop_back();
        }
    }
    std::size_t size() {
        std::lock_guard lock(mutex_);
        return order_.size();
    }
    void clear() {
        std::lock_guard lock(mutex_);
        index_.clear();
        order_.clear();
        held_ = 0;
    }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const EncodedSymbol> symbol;
        std::size_t bytes = 0;
    };
    std::mutex mutex_;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t held_ = 0;
};

SymbolCache& cache() {
    static SymbolCache instance;
    return instance;
}

} // namespace

std::size_t EncodedSymbol::bytes() const {
    // An estimate: the struct plus element sizes and string lengths, not the vectors' or strings'
    // capacity.
    std::size_t total = sizeof *this + reason.size() + rects.size() * sizeof(SymbolRect) +
                        hexagons.size() * sizeof(SymbolHexagon) + rings.size() * sizeof(SymbolRing);
    for (const SymbolText& text : texts)
        total += sizeof text + text.text.size();
    return total;
}

BarcodeOptions barcodeOptionsOf(const ItemBody& body) {
    return {body.barcodeSymbology, body.barcodeVariant, body.barcodeFlags, body.barcodeEcc, body.barcodeSize};
}

std::shared_ptr<const EncodedSymbol> encodeBarcode(const BarcodeOptions& options, std::string_view data) {
    // Data no symbology holds is answered without a key of its size.
    if (data.size() > kMaxBarcodeData)
        return std::make_shared<const EncodedSymbol>(encodeNow(options, data));
    // find and add lock separately, so encoding runs without holding the lock.
    const std::string key = cacheKey(options, data);
    if (auto found = cache().find(key))
        return found;
    auto symbol = std::make_shared<const EncodedSymbol>(encodeNow(options, data));
    cache().add(key, symbol);
    return symbol;
}

std::size_t cachedBarcodeSymbols() {
    return cache().size();
}

void clearBarcodeCache() {
    cache().clear();
}

} // namespace kelmora
