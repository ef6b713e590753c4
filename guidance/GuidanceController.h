#pragma once
// The guidance subsystem in the main window: it makes the guidance panel for the page modes, carries
// out the panel's links and box through the main window's pending mode, decides whether a request of
// the editing code shows a page (its hint switch on) or lets the caller go on, and keeps the step
// history with its Back and forward arrows under the side panel.

#include "guidance/StepHistory.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QToolButton;

namespace kelmora {

class EditContext;
class ModeSwitcher;
class TLinehelp;
class TParams;
class Workbench;
struct GuidancePage;
struct itemRec_t;

// The Back and forward arrows with the "Back" label.
class HistoryButtons : public QWidget {
    Q_OBJECT
public:
    explicit HistoryButtons(QWidget* parent);
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }
    QLabel* backLabel() const { return label_; }
    // Each arrow in its normal picture when it has something to do, else in its grey one.
    void showActive(bool backActive, bool forwardActive);

signals:
    void backPressed();
    void forwardPressed();

protected:
    // The "Back" label is pressed like its arrow.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* back_;
    QToolButton* forward_;
    QLabel* label_;
};

class GuidanceController : public QObject {
    Q_OBJECT
public:
    // The main window carries out what the signals below ask; the rest goes through `workbench`.
    GuidanceController(Workbench& workbench, ModeSwitcher& modes, QWidget* historyParent);
    ~GuidanceController() override;

    // The editing code's request: page `page` for what just happened to `item` (none: no item) in
    // `window`. While the page's switch is off, `otherwiseMode` (0: none) is requested instead.
    void request(EditContext* window, int page, int otherwiseMode, const itemRec_t* item);

    // Every mode change; the history buttons' own steps are not recorded.
    void recordStep(int mode, std::int32_t selectionTag);
    void back();
    void forward();
    void refreshHistoryButtons();

    StepHistory& history() { return history_; }
    HistoryButtons* historyButtons() const { return buttons_; }
    // The guidance panel now shown, if any.
    TLinehelp* panel() const;

signals:
    // The pending mode, entered when the main window's hint timer fires.
    void modeRequested(int request);
    // The window's canvas back in its idle state with the selection's markers shown.
    void showSelectionRequested(EditContext* window);
    // A page shown over the tool in use, without changing the mode (0: the tool's own panel again).
    void pageOverToolRequested(int page);
    // A hint switch changed.
    void hintsChanged();

private:
    void linkRequested(const GuidancePage& page, int block, int request);
    bool selectPageItem();
    void apply(const Step& step);
    StepHistory::Query query() const;

    Workbench& workbench_;
    StepHistory history_;
    HistoryButtons* buttons_;
    QPointer<TLinehelp> panel_;
    bool dontRecord_ = false;
    // The item the page being shown is about: its document and sequence (0: none).
    std::int32_t itemDocument_ = 0;
    std::int32_t itemSequence_ = 0;
};

} // namespace kelmora
