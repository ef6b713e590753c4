#pragma once
// How barcodes plug into the program: the fine-tune panel of the barcode modes, the barcode entries of
// the Format menu (Insert > Barcode is the main window's, picking the barcode tool's mode).

class QMenu;

namespace kelmora {

class ModeSwitcher;
class Workbench;

void installBarcode(ModeSwitcher& switcher, Workbench& workbench, QMenu* formatMenu);

} // namespace kelmora
