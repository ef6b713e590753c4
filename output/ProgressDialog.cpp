#include "output/ProgressDialog.h"

#include "settings/QtText.h"

#include <QProgressDialog>

#include <algorithm>

namespace kelmora {

namespace {

constexpr int kSteps = 1000;

int& progressDelay() {
    static int ms = kProgressDelayMs;
    return ms;
}

} // namespace

void setProgressDialogDelay(int ms) {
    progressDelay() = std::max(0, ms);
}

OutputProgressDialog::OutputProgressDialog(QWidget* parent, Str label) : parent_(parent), label_(label) {
    progress_.report = [this](std::int64_t done, std::int64_t total) { return report(done, total); };
}

OutputProgressDialog::~OutputProgressDialog() = default;

void OutputProgressDialog::setLabel(Str label) {
    label_ = label;
    if (dialog_ && dialog_->labelText() != uiText(label))
        dialog_->setLabelText(uiText(label));
}

bool OutputProgressDialog::cancelled() const {
    return dialog_ && dialog_->wasCanceled();
}

bool OutputProgressDialog::report(std::int64_t done, std::int64_t total) {
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(uiText(label_), uiText(Str::ProgressCancel), 0, kSteps, parent_);
        // Application-modal: while the work runs nothing else may close the window or the page it draws.
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setWindowTitle(uiText(Str::AppTitle));
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(progressDelay());
    }
    if (dialog_->wasCanceled())
        return false;
    const std::int64_t value = total > 0 ? std::clamp<std::int64_t>(done * kSteps / total, 0, kSteps) : 0;
    // A modal dialog handles pending events here, the click on Cancel among them.
    dialog_->setValue(int(value));
    return !dialog_->wasCanceled();
}

} // namespace kelmora
