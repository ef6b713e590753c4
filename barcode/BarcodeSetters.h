#pragma once
// The barcode's properties as the fine-tune panel and the Format menu set them: each change one undo
// step on the selected barcodes (other selected items are left as they are), or, while the barcode
// tool waits or no barcode is selected, the settings of the next barcode.

#include "barcode/BarcodeTypes.h"
#include "finetune/PropertySetters.h"
#include "render/Colour.h"

#include <functional>
#include <string>

namespace kelmora {

// The first selected barcode of `document`, if any: the one the panel and the Format menu show.
const itemRec_t* firstSelectedBarcode(const ItemList& document);

// What the next barcode the tool places starts as.
struct NextBarcode {
    std::string type = "qr";
    std::u16string data; // empty: the type's sample data
    std::uint8_t flags = 0;
    int ecc = 0;
    int size = 0;
    Colour bars = 0;
    Colour background = 0xFFFFFF;
    std::int32_t turnTenths = 0; // counter-clockwise
};
NextBarcode& nextBarcode();

// Runs `change` on every selected barcode as one undo step; with none selected (or the tool
// waiting), `remember` on the next barcode's settings.
SetterResult setBarcodeProperty(SetterScope& scope, const std::function<void(itemRec_t&)>& change,
                                const std::function<void(NextBarcode&)>& remember);

SetterResult setBarcodeType(SetterScope& scope, const BarcodeType& type);
SetterResult setBarcodeData(SetterScope& scope, const std::u16string& data);
SetterResult setBarcodeFlag(SetterScope& scope, std::uint8_t flag, bool on);
SetterResult setBarcodeEcc(SetterScope& scope, int ecc);
SetterResult setBarcodeSize(SetterScope& scope, int size);
SetterResult setBarcodeColours(SetterScope& scope, Colour bars, Colour background);
// Turns the barcodes to `degrees`, or by `degrees` from where each one is (counter-clockwise), in
// whole tenths of a degree, a quarter turn catching what lies within a degree of it.
SetterResult setBarcodeAngle(SetterScope& scope, double degrees);
SetterResult turnBarcodesBy(SetterScope& scope, double degrees);

// Places the next barcode in the box from `topLeft` to `bottomRight` as one new edit step.
itemRec_t* placeNextBarcode(ItemList& document, Point topLeft, Point bottomRight, const EditHooks& hooks = {});

} // namespace kelmora
