/*
 * Registers the barcode panel and adds the barcode submenu to Format. Each menu entry reads the
 * first selected barcode of the active document to fill its dialog or check marks, and falls back
 * to the settings for the next new barcode when none is selected. It then passes one setter to
 * run, which applies it to the active window and reports the edit to the workbench. Every lambda
 * holds the workbench by reference, so the workbench must outlive the menu.
 */
#include "barcode/BarcodeCommands.h"

#include "barcode/BarcodeSetters.h"
#include "barcode/TBarcodebox.h"
#include "core/BarcodeTurn.h"
#include "core/ListQueries.h"
#include "finetune/SetterWindow.h"
#include "settings/QtText.h"
#include "shell/EditContext.h"
#include "shell/ModeSwitcher.h"
#include "shell/Workbench.h"

#include <QInputDialog>
#include <QMenu>

#include <memory>

namespace kelmora {

namespace {

// The first selected barcode of the active document, if any.
const itemRec_t* selectedBarcode(Workbench& workbench) {
    EditContext* window = workbench.activeDocument();
    return window ? firstSelectedBarcode(window->document()) : nullptr;
}

// Every command goes through here: the setter is applied with the workbench's parameters and mode,
// and selectionEdited is called after each application.
void run(Workbench& workbench, const SetterCall& call) {
    applyToWindow(workbench.activeDocument(), workbench.params(), workbench.mode(), call);
    workbench.selectionEdited();
}

void addFormatEntries(QMenu* menu, Workbench& workbench) {
    QAction* data = menu->addAction(uiText(Str::MenuBarcodeData));
    // The dialog starts from the selected barcode's text, or from the next barcode's data when
    // none is selected; cancelling it changes nothing.
    QObject::connect(data, &QAction::triggered, menu, [&workbench] {
        const itemRec_t* item = selectedBarcode(workbench);
        const QString now = QString::fromStdU16String(item ? getText(*item) : nextBarcode().data);
        bool ok = false;
        const QString text = QInputDialog::getMultiLineText(workbench.dialogParent(), uiText(Str::MenuFormatBarcode),
                                                            uiText(Str::BarcodeData), now, &ok);
        if (!ok)
            return;
        const std::u16string value = text.toStdU16String();
        run(workbench, [&value](SetterScope& s) { return setBarcodeData(s, value); });
    });
    QMenu* types = menu->addMenu(uiText(Str::BarcodeType));
    // The common types; the panel offers every one.
    for (std::size_t i = 0; i < kCommonBarcodeTypes; ++i) {
        const BarcodeType& type = barcodeTypes()[i];
        QAction* action = types->addAction(QString::fromStdString(type.title));
        // Each action holds `type` by reference into barcodeTypes(), so that list has to stay in
        // place for as long as the menu lives.
        QObject::connect(action, &QAction::triggered, menu, [&workbench, &type] {
            run(workbench, [&type](SetterScope& s) { return setBarcodeType(s, type); });
        });
    }
    menu->addSeparator();
    // Rotate Left passes +90 degrees and Rotate Right −90 to turnBarcodesBy.
    for (const auto& [caption, degrees] :
         {std::pair{Str::MenuBarcodeRotateLeft, 90.0}, std::pair{Str::MenuBarcodeRotateRight, -90.0}}) {
        QAction* rotate = menu->addAction(uiText(caption));
        QObject::connect(rotate, &QAction::triggered, menu, [&workbench, degrees] {
            run(workbench, [degrees](SetterScope& s) { return turnBarcodesBy(s, degrees); });
        });
    }
    QAction* angle = menu->addAction(uiText(Str::MenuBarcodeAngle));
    QObject::connect(angle, &QAction::triggered, menu, [&workbench] {
        const itemRec_t* item = selectedBarcode(workbench);
        // The stored rotation goes through turnTenths and is divided by 10 to give degrees, so 900
        // tenths shows as 90.0. The dialog allows −360 to 360 with one decimal.
        const double now = (item ? turnTenths(item->body.rotation) : nextBarcode().turnTenths) / 10.0;
        bool ok = false;
        const double degrees = QInputDialog::getDouble(workbench.dialogParent(), uiText(Str::MenuFormatBarcode),
                                                       uiText(Str::BarcodeAngle), now, -360.0, 360.0, 1, &ok);
        if (ok)
            run(workbench, [degrees](SetterScope& s) { return setBarcodeAngle(s, degrees); });
    });
    menu->addSeparator();
    QAction* showText = menu->addAction(uiText(Str::BarcodeShowText));
    showText->setCheckable(true);
    QAction* quiet = menu->addAction(uiText(Str::BarcodeQuietZone));
    quiet->setCheckable(true);
    // The check marks are set from the flags each time the menu opens, so they follow the current
    // selection. Show text is checked when the hide-text flag is clear.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&workbench, showText, quiet] {
        const itemRec_t* item = selectedBarcode(workbench);
        const std::uint8_t flags = item ? item->body.barcodeFlags : nextBarcode().flags;
        showText->setChecked(!(flags & barcodeHideText));
        quiet->setChecked(flags & barcodeQuietZones);
    });
    // This action shows the opposite of the stored flag, so checking it clears barcodeHideText.
    QObject::connect(showText, &QAction::triggered, menu, [&workbench](bool on) {
        run(workbench, [on](SetterScope& s) { return setBarcodeFlag(s, barcodeHideText, !on); });
    });
    QObject::connect(quiet, &QAction::triggered, menu, [&workbench](bool on) {
        run(workbench, [on](SetterScope& s) { return setBarcodeFlag(s, barcodeQuietZones, on); });
    });
}

} // namespace

void installBarcode(ModeSwitcher& switcher, Workbench& workbench, QMenu* formatMenu) {
    // The factory holds one FineTuneShared through the shared_ptr, so every panel the switcher
    // builds shares that state for as long as the factory exists.
    auto shared = std::make_shared<FineTuneShared>(FineTuneShared{workbench});
    switcher.registerPanel(PanelGroup::Barcodebox, [shared](int, QWidget* parent) { return new TBarcodebox(*shared, parent); });
    // The Format entries are added only when a Format menu is given.
    if (formatMenu) {
        formatMenu->addSeparator();
        addFormatEntries(formatMenu->addMenu(uiText(Str::MenuFormatBarcode)), workbench);
    }
}

} // namespace kelmora
