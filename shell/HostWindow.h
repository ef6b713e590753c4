#pragma once
// The two long-lived host windows of the dialog pages: the large TFormX and the small TFormY. A host
// shows one page at a time with its caption, a confirm and a cancel button under it, and the
// placement the user last gave pages of the same slot.

#include "shell/HostPage.h"
#include "shell/HostPageTable.h"

#include <QColor>
#include <QDialog>
#include <QPointer>

class QPushButton;
class QTimer;
class QVBoxLayout;

namespace kelmora {

class THostWindow : public QDialog {
    Q_OBJECT
public:
    // `registry` makes the pages; `placements` is shared by both hosts. Both outlive the host.
    THostWindow(HostKind kind, const HostPageRegistry& registry, PlacementTable& placements, QWidget* parent);
    ~THostWindow() override;

    HostKind kind() const { return kind_; }
    int pageCode() const { return pageCode_; }
    HostPage* page() const { return page_; }
    QPushButton* confirmButton() const { return confirmButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    bool confirmBusy() const { return confirmBusy_; }

    // Makes the host show page `code` (the caller shows the host afterwards). Returns false when it
    // shows nothing: the first-time setup is up on this host, or the page cannot be made now.
    bool showPage(int code, std::int32_t number = 0, const QString& text = {});
    // showPage, then show and raise the host.
    bool openPage(int code, std::int32_t number = 0, const QString& text = {});

    void setColours(QColor panel, QColor frame);

    // The confirm button: runs the page's confirm action once, however often it is pressed meanwhile.
    void confirmPressed();

signals:
    void pageShown(int code);
    // After the host hid and freed the page: the panels that own the page's list refresh it.
    void pageHidden(int code);
    // The first-time setup page was hidden; `completed` when it ended on its last step.
    void setupEnded(bool completed);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PagePlacement& slot();
    void applyPlacement();
    void hidePage();
    void freePage();
    void highlightButton(QPushButton* button);
    void lowerButtons();
    void applyWindowFlags(int code);

    HostKind kind_;
    const HostPageRegistry& registry_;
    PlacementTable& placements_;
    int pageCode_ = 0;
    bool confirmBusy_ = false;
    bool placing_ = false;
    QPointer<HostPage> page_;
    QSize pageSize_;
    QWidget* clientArea_;
    QVBoxLayout* clientLayout_;
    QWidget* splitter_;
    QWidget* buttonBar_;
    QPushButton* confirmButton_;
    QPushButton* cancelButton_;
    QTimer* highlightTimer_;
};

// The large host: page setup, insert picture, print preview, the list pages, about, first-time setup.
class TFormX : public THostWindow {
    Q_OBJECT
public:
    TFormX(const HostPageRegistry& registry, PlacementTable& placements, QWidget* parent);
};

// The small host: line weights, shadows, speed and print options.
class TFormY : public THostWindow {
    Q_OBJECT
public:
    TFormY(const HostPageRegistry& registry, PlacementTable& placements, QWidget* parent);
};

} // namespace kelmora
