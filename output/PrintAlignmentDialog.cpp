/*
 * Runs the print-alignment dialog: a printer list, right and down fields in the document's unit, a
 * problem label hidden until needed, and Print Test Sheet beside OK and Cancel. The fields show
 * the stored offset of the chosen printer, converted from millimetres, and are filled again
 * whenever the choice changes. typedOffset is the gate for both actions: it parses both fields,
 * converts them to millimetres and checks the range, showing the problem and focusing the bad
 * field on failure. printTestSheet prints with the typed offset without keeping it; accept keeps
 * it for the chosen printer and only then closes.
 */
#include "output/PrintAlignmentDialog.h"

#include "output/OutputLayout.h"
#include "output/PrintCommand.h"
#include "output/PrintEngine.h"
#include "pagesetup/Measurement.h"
#include "settings/NumberText.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "shell/EditContext.h"
#include "shell/Messages.h"
#include "shell/Workbench.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace kelmora {

namespace {

// A document without a header is treated as millimetres.
std::int32_t documentUnit(const ItemList& document) {
    const itemRec_t* header = document.header();
    return header ? header->header.units : std::int32_t(Units::Millimeters);
}

QString unitName(std::int32_t unit) {
    if (unit == std::int32_t(Units::Inches))
        return QStringLiteral("in");
    if (unit == std::int32_t(Units::Pixels))
        return QStringLiteral("px");
    return QStringLiteral("mm");
}

QString valueText(double value, std::int32_t unit) {
    // Three decimals for inches, one for pixels, two for millimetres.
    const int decimals = unit == std::int32_t(Units::Inches) ? 3 : unit == std::int32_t(Units::Pixels) ? 1 : 2;
    return trimmedDecimal(value, decimals);
}

} // namespace

PrintAlignmentDialog::PrintAlignmentDialog(RegistryStore& store, const ItemList& document, QWidget* parent)
    : QDialog(parent), store_(store), document_(document) {
    setWindowTitle(uiText(Str::AlignmentTitle));
    auto* hint = new QLabel(uiText(Str::AlignmentHint), this);
    hint->setWordWrap(true);

    printers_ = new QComboBox(this);
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // With no printers the single entry carries an empty name as its data, which chosenPrinter
    // returns and the other methods read as "no printer".
    if (names.isEmpty()) {
        printers_->addItem(uiText(Str::AlignmentNoPrinter), QString());
    } else {
        for (const QString& name : names)
            printers_->addItem(name, name);
        // indexOf gives -1 when the default printer is not listed; the max falls back to the first
        // entry.
        printers_->setCurrentIndex(std::max<int>(0, int(names.indexOf(QPrinterInfo::defaultPrinterName()))));
    }

    const QString unit = unitName(documentUnit(document));
    // Builds a row of a stretching edit and the unit label; the edit is created through the
    // reference, so right_ and down_ exist before showOffsetOf first fills them.
    const auto field = [this, &unit](QLineEdit*& edit) {
        auto* row = new QHBoxLayout;
        edit = new QLineEdit(this);
        row->addWidget(edit, 1);
        row->addWidget(new QLabel(unit, this));
        return row;
    };
    auto* form = new QFormLayout;
    form->addRow(uiText(Str::AlignmentPrinter), printers_);
    form->addRow(uiText(Str::AlignmentRight), field(right_));
    form->addRow(uiText(Str::AlignmentDown), field(down_));
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->hide();

    printSheet_ = new QPushButton(uiText(Str::AlignmentPrintSheet), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(printSheet_, QDialogButtonBox::ActionRole);
    connect(printSheet_, &QPushButton::clicked, this, &PrintAlignmentDialog::printTestSheet);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintAlignmentDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrintAlignmentDialog::reject);
    // Without a printer there is nothing to keep an offset for; the test sheet still goes to a file.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!names.isEmpty());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    // Connected after the fields exist; the direct call then fills them for the printer chosen at
    // start.
    connect(printers_, &QComboBox::currentIndexChanged, this, [this] { showOffsetOf(chosenPrinter()); });
    showOffsetOf(chosenPrinter());
}

QString PrintAlignmentDialog::chosenPrinter() const {
    // The entry's data, not its shown text, so the "no printer" entry yields an empty name.
    return printers_->currentData().toString();
}

void PrintAlignmentDialog::showOffsetOf(const QString& printerName) {
    // No printer shows a zero offset in both fields.
    const PrintOffset offset = printerName.isEmpty() ? PrintOffset{} : printOffset(store_, printerName);
    const std::int32_t unit = documentUnit(document_);
    right_->setText(valueText(offsetInUnit(offset.rightMm, document_, true), unit));
    down_->setText(valueText(offsetInUnit(offset.downMm, document_, false), unit));
    problem_->hide();
}

std::optional<PrintOffset> PrintAlignmentDialog::typedOffset() {
    const std::int32_t unit = documentUnit(document_);
    const Measurement right = parseMeasurement(right_->text(), unit);
    const Measurement down = parseMeasurement(down_->text(), unit);
    // Converted before the checks; the values are used only if both fields read and lie within
    // range.
    const PrintOffset offset{offsetFromUnit(right.value, document_, true), offsetFromUnit(down.value, document_, false)};
    if (!right.ok || !down.ok || !isUsableOffset(offset.rightMm) || !isUsableOffset(offset.downMm)) {
        problem_->setText(uiText(Str::AlignmentBadValue));
        problem_->show();
        (right.ok && isUsableOffset(offset.rightMm) ? down_ : right_)->setFocus();
        return std::nullopt;
    }
    problem_->hide();
    return offset;
}

void PrintAlignmentDialog::printTestSheet() {
    const std::optional<PrintOffset> offset = typedOffset();
    if (!offset)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!chosenPrinter().isEmpty())
        printer.setPrinterName(chosenPrinter());
    // The document's paper, which the print dialog offers first.
    if (const std::optional<QSizeF> inches = paperInches(document_)) {
        // FuzzyMatch lets a size close to a standard one take that standard size.
        printer.setPageSize(QPageSize(*inches, QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    // A cancelled print dialog or zero copies prints nothing and leaves the fields as typed.
    if (!runPrintDialog(printer, this) || printer.copyCount() < 1)
        return;
    // Another printer chosen in the print dialog: the offset typed is now that printer's to keep.
    const int chosen = printers_->findData(printer.printerName());
    if (chosen >= 0 && chosen != printers_->currentIndex()) {
        // Blocking the list's signals keeps showOffsetOf from replacing the typed values with the
        // stored offset of the newly chosen printer.
        const QSignalBlocker quiet(printers_);
        printers_->setCurrentIndex(chosen);
    }
    PrintRequest request;
    request.title = uiText(Str::AlignmentTitle);
    request.offset = *offset;
    const PrintResult result = printAlignmentSheet(document_, printer, request, alignmentSheetCaption(*offset));
    // A cancel during printing is not reported; any other failure shows its message.
    if (!result.ok() && result.status != PrintStatus::Cancelled)
        messageAsker().ask(uiText(Str::AlignmentTitle), QString::fromStdString(printFailureMessage(result)),
                           QMessageBox::Critical, QMessageBox::Ok);
}

void PrintAlignmentDialog::accept() {
    const std::optional<PrintOffset> offset = typedOffset();
    if (!offset)
        return;
    // The offset is kept only when a printer is chosen; a refused store keeps the dialog open
    // after the error.
    if (!chosenPrinter().isEmpty() && !setPrintOffset(store_, chosenPrinter(), *offset)) {
        messageAsker().ask(uiText(Str::AlignmentTitle), uiText(Str::AlignmentNotKept), QMessageBox::Critical,
                           QMessageBox::Ok);
        return;
    }
    QDialog::accept();
}

void openPrintAlignment(Workbench& workbench, EditContext& window) {
    PrintAlignmentDialog dialog(workbench.params().store(), window.document(), workbench.dialogParent(&window));
    // Modal: the dialog returns only when closed, so the store and document outlive it.
    dialog.exec();
}

} // namespace kelmora
