#pragma once
// The progress dialog of long output work (export, the print preview, printing): it stays hidden for
// the first half second, so quick work shows nothing, then shows how far the work has come with a
// Cancel button. Everything runs on the user-interface thread: each progress report lets the dialog
// take the user's clicks, and a click on Cancel makes the next report answer false.

#include "output/OutputProgress.h"
#include "resources/StringTable.h"

#include <memory>

class QProgressDialog;
class QWidget;

namespace kelmora {

// How long work runs before its progress shows.
constexpr int kProgressDelayMs = 500;

class OutputProgressDialog {
public:
    OutputProgressDialog(QWidget* parent, Str label);
    ~OutputProgressDialog();
    OutputProgressDialog(const OutputProgressDialog&) = delete;
    OutputProgressDialog& operator=(const OutputProgressDialog&) = delete;

    // What the engine calls; valid while the dialog lives.
    const OutputProgress& progress() const { return progress_; }
    void setLabel(Str label);
    bool cancelled() const;
    // Null until the work has reported for the first time.
    QProgressDialog* dialog() const { return dialog_.get(); }

private:
    bool report(std::int64_t done, std::int64_t total);

    QWidget* parent_;
    Str label_;
    // Made at the first report, so that the half second counts from the start of the work, not from
    // a dialog shown before it (the print dialog).
    std::unique_ptr<QProgressDialog> dialog_;
    OutputProgress progress_;
};

// The delay before the dialog shows, for every dialog made from now on (tests set 0, so that the
// dialog of even a quick render can be cancelled by a click).
void setProgressDialogDelay(int ms);

} // namespace kelmora
