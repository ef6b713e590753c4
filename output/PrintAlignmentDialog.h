#pragma once
// File > Print Alignment: the printer, how far its page must move (right and down, in the document's
// unit), "Print Test Sheet", and OK to keep the offset for that printer.

#include "output/PrintAlignment.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelmora {

class EditContext;
class ItemList;
class RegistryStore;
class Workbench;

class PrintAlignmentDialog : public QDialog {
    Q_OBJECT
public:
    // `document` gives the unit and the cards of the test sheet; the dialog is modal, so it outlives
    // neither.
    PrintAlignmentDialog(RegistryStore& store, const ItemList& document, QWidget* parent = nullptr);

    QComboBox* printers() const { return printers_; }
    QLineEdit* rightField() const { return right_; }
    QLineEdit* downField() const { return down_; }
    QPushButton* printSheetButton() const { return printSheet_; }
    QLabel* problem() const { return problem_; }

    // The offset typed in the fields, or nothing (the reason then shows under them).
    std::optional<PrintOffset> typedOffset();
    // The print dialog on the chosen printer, then the test sheet moved by the typed offset.
    void printTestSheet();
    // Keeps the typed offset for the chosen printer and closes; a value that does not read keeps the
    // dialog open.
    void accept() override;

private:
    void showOffsetOf(const QString& printerName);
    QString chosenPrinter() const;

    RegistryStore& store_;
    const ItemList& document_;
    QComboBox* printers_ = nullptr;
    QLineEdit* right_ = nullptr;
    QLineEdit* down_ = nullptr;
    QPushButton* printSheet_ = nullptr;
    QLabel* problem_ = nullptr;
};

// Shows the dialog for `window`'s document over the window.
void openPrintAlignment(Workbench& workbench, EditContext& window);

} // namespace kelmora
