/*
 * Applies barcode property changes through runSetter: each public setter gives setBarcodeProperty
 * one lambda that edits a barcode record and one that edits the shared NextBarcode, and
 * setBarcodeProperty wraps both in a SetterSpec whose item step skips records that are not
 * barcodes. NextBarcode is one program-wide instance, so what any setter remembers is what
 * placeNextBarcode later copies onto a newly inserted barcode. Angles become radians and pass
 * through barcodeTurn before they are stored, on items and, as tenths, in NextBarcode.
 */
#include "barcode/BarcodeSetters.h"

#include "barcode/BarcodeData.h"
#include "core/BarcodeTurn.h"
#include "finetune/SetterRun.h"

#include <cmath>

namespace kelmora {

// Returns the first barcode in the order selectedItems gives, or null when no selected item is a
// barcode.
const itemRec_t* firstSelectedBarcode(const ItemList& document) {
    for (const itemRec_t* item : document.selectedItems())
        if (item->body.kind == ikBarcode)
            return item;
    return nullptr;
}

NextBarcode& nextBarcode() {
    // A function-local static: made on the first call, then the same object for the rest of the
    // run.
    static NextBarcode next;
    return next;
}

SetterResult setBarcodeProperty(SetterScope& scope, const std::function<void(itemRec_t&)>& change,
                                const std::function<void(NextBarcode&)>& remember) {
    // The spec's lambdas capture `change` and `remember` by reference, so the spec must not be
    // kept past this call.
    SetterSpec spec;
    spec.item = [&](itemRec_t& item, const ScreenResolution&) {
        if (item.body.kind != ikBarcode)
            return false;
        change(item);
        return true;
    };
    spec.settings = [&](currentState_t&) { remember(nextBarcode()); };
    return runSetter(scope, spec);
}

SetterResult setBarcodeType(SetterScope& scope, const BarcodeType& type) {
    return setBarcodeProperty(
        scope,
        [&](itemRec_t& item) {
            item.body.barcodeSymbology = type.symbology;
            item.body.barcodeVariant = std::uint8_t(type.variant);
            // Levels and sizes of one symbology mean nothing to another.
            item.body.barcodeEcc = 0;
            item.body.barcodeSize = 0;
        },
        [&](NextBarcode& next) {
            next.type = type.name;
            // Zero means no level or size is chosen, so applyOptions leaves the library's own
            // choice.
            next.ecc = next.size = 0;
        });
}

SetterResult setBarcodeData(SetterScope& scope, const std::u16string& data) {
    return setBarcodeProperty(
        scope, [&](itemRec_t& item) { setText(item, data); }, [&](NextBarcode& next) { next.data = data; });
}

SetterResult setBarcodeFlag(SetterScope& scope, std::uint8_t flag, bool on) {
    // Sets or clears only the bits of `flag`: flags 0b01 with flag 0b10 on gives 0b11, off gives
    // 0b01.
    const auto apply = [&](std::uint8_t flags) { return std::uint8_t(on ? flags | flag : flags & ~flag); };
    return setBarcodeProperty(
        scope, [&](itemRec_t& item) { item.body.barcodeFlags = apply(item.body.barcodeFlags); },
        [&](NextBarcode& next) { next.flags = apply(next.flags); });
}

SetterResult setBarcodeEcc(SetterScope& scope, int ecc) {
    return setBarcodeProperty(
        scope, [&](itemRec_t& item) { item.body.barcodeEcc = std::uint8_t(ecc); },
        [&](NextBarcode& next) { next.ecc = ecc; });
}

SetterResult setBarcodeSize(SetterScope& scope, int size) {
    return setBarcodeProperty(
        scope, [&](itemRec_t& item) { item.body.barcodeSize = std::uint8_t(size); },
        [&](NextBarcode& next) { next.size = size; });
}

SetterResult setBarcodeColours(SetterScope& scope, Colour bars, Colour background) {
    return setBarcodeProperty(
        scope,
        [&](itemRec_t& item) {
            item.body.textColor = bars;
            item.body.barcodeBackground = background;
        },
        [&](NextBarcode& next) {
            next.bars = bars;
            next.background = background;
        });
}

namespace {

double radiansOf(double degrees) {
    // Non-finite input counts as no turn; fmod keeps the sign, so -450 degrees becomes -90, that
    // is -pi/2.
    return std::isfinite(degrees) ? std::fmod(degrees, 360.0) * kPi / 180.0 : 0.0;
}

void turnTo(itemRec_t& item, double radians) {
    item.body.rotation = barcodeTurn(radians);
    updateBoxFromCorners(item);
}

} // namespace

SetterResult setBarcodeAngle(SetterScope& scope, double degrees) {
    // The target angle is settled once here, so every selected barcode and the remembered turn get
    // the same value.
    const double radians = barcodeTurn(radiansOf(degrees));
    return setBarcodeProperty(
        scope, [&](itemRec_t& item) { turnTo(item, radians); },
        [&](NextBarcode& next) { next.turnTenths = turnTenths(radians); });
}

SetterResult turnBarcodesBy(SetterScope& scope, double degrees) {
    const double by = radiansOf(degrees);
    return setBarcodeProperty(
        scope, [&](itemRec_t& item) { turnTo(item, item.body.rotation + by); },
        [&](NextBarcode& next) { next.turnTenths = turnTenths(barcodeTurn(radiansOfTenths(next.turnTenths) + by)); });
}

itemRec_t* placeNextBarcode(ItemList& document, Point topLeft, Point bottomRight, const EditHooks& hooks) {
    const NextBarcode& next = nextBarcode();
    // An unknown remembered type name falls back to the default type, and empty remembered data to
    // that type's sample data.
    const BarcodeType* type = barcodeTypeByName(next.type);
    if (!type)
        type = &defaultBarcodeType();
    itemRec_t* item = insertBarcode(document, *type, next.data.empty() ? sampleBarcodeData(*type) : next.data,
                                    topLeft, bottomRight, hooks);
    ItemBody& b = item->body;
    // The remembered options are written over whatever insertBarcode set.
    b.barcodeFlags = next.flags;
    b.barcodeEcc = std::uint8_t(next.ecc);
    b.barcodeSize = std::uint8_t(next.size);
    b.textColor = next.bars;
    b.barcodeBackground = next.background;
    // A zero turn skips turnTo, leaving the rotation insertBarcode gave.
    if (next.turnTenths != 0)
        turnTo(*item, radiansOfTenths(next.turnTenths));
    return item;
}

} // namespace kelmora
