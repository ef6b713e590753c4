#pragma once
// The side panels beside the document windows: the insert panel TToolbox of the pointer mode, and a
// titled panel standing in for the panels of the other mode groups until they are built.

#include "resources/StringTable.h"

#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QToolButton;

namespace kelmora {

class SidePanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // A customize page with code `pageCode` closed; panels showing that list reload it.
    virtual void refreshLists(int pageCode) { (void)pageCode; }
    // The panel is shown again for `mode` (a new selection, another tool of the group).
    virtual void rebuild(int mode) { (void)mode; }
};

// One insert command: its caption, its icon and the mode it starts (0: insert picture or design file).
struct InsertCommand {
    Str caption;
    const char* icon;
    int mode;
};
// In the order of the Insert menu and the insert panel.
extern const std::array<InsertCommand, 16> kInsertCommands;

// The title of the panel of `mode`: "Line", "Fine-tune", "Text", a shape tool's name; empty for the
// picture and guidance panels, which carry none.
QString panelTitleFor(int mode);

// Shows the title of its mode until the group's own panel is registered.
class TitledPanel : public SidePanel {
    Q_OBJECT
public:
    TitledPanel(int mode, QWidget* parent);
    void rebuild(int mode) override;
    QString title() const;

private:
    QLabel* title_;
};

// The insert panel: a button per insert tool and the way to the page setup.
class TToolbox : public SidePanel {
    Q_OBJECT
public:
    explicit TToolbox(QWidget* parent);
    QToolButton* button(int index) const { return buttons_[index]; }
    // "Page Setup" for the active document, or "New Files" when no document is open.
    void setDocumentOpen(bool open);
    QLabel* pageSetupLabel() const { return pageSetupLabel_; }

signals:
    // Runs after the press's own event has been handled; presses meanwhile are ignored.
    void insertRequested(int mode);
    void pageSetupRequested();

private:
    void pressed(int index);

    std::array<QToolButton*, 16> buttons_{};
    QLabel* pageSetupLabel_;
    bool pending_ = false;
};

} // namespace kelmora
