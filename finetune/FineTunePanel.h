#pragma once
// What every fine-tune panel shares: the narrow way to the selection (the active document's
// EditContext and the settings, never the window), the title and the two-tab strip, labelled rows,
// the rebuild guard, and the one place a choice becomes an undo step.

#include "finetune/PropertySetters.h"
#include "finetune/SetterWindow.h"
#include "finetune/SelectionSummary.h"
#include "core/Modes.h"
#include "shell/SidePanels.h"

#include <array>
#include <functional>
#include <vector>

class QBoxLayout;
class QComboBox;
class QFormLayout;
class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelmora {

class CustomListBox;
class EditContext;
class TParams;
class Workbench;

// What the panels share: the workbench (the settings, the active document, the mode and the pages),
// and the tab each panel group had open last (1 or 2), so that a panel made again opens it again.
struct FineTuneShared {
    Workbench& workbench;
    std::array<int, 9> openTabs{1, 1, 1, 1, 1, 1, 1, 1, 1};
};

class FineTunePanel : public SidePanel {
    Q_OBJECT
public:
    FineTunePanel(FineTuneShared& target, PanelGroup group, QWidget* parent);

    int builtMode() const { return mode_; }
    QLabel* titleLabel() const { return title_; }
    QTabBar* tabBar() const { return tabs_; }
    const SelectionSummary& summary() const { return summary_; }
    void rebuild(int mode) final;
    // A Customize page was saved: the panel's lists of that page read their entries again, and the
    // panel shows them.
    void refreshLists(int pageCode) final;

protected:
    // Fills the lists for `mode_`: the settings in tool modes, `summary_` in selected modes.
    virtual void build() = 0;
    // The modes whose lists show the selection (the others show the settings for the next item): the
    // selection modes of the panel's group.
    static bool selectedMode(int mode) { return isSelectionMode(mode); }
    // The modes whose lists show the selected items' values: the selected modes, and any other mode
    // in which a panel's choices act on items the user already has (an opened text).
    virtual bool showsItems(int mode) const { return selectedMode(mode); }

    // After the lists of `pageCode` were read again, before the panel is rebuilt.
    virtual void listsReloaded(int pageCode) { (void)pageCode; }

    bool inSelectedMode() const { return selectedMode(mode_); }
    TParams& params() const;
    // The panel's lists of custom entries: each reloads after its Customize page, and its
    // "Customize..." opens that page.
    template <typename List>
    List* ownList(List* list) {
        adoptList(list);
        return list;
    }
    // Adds the two tabs; pages are then filled through form(0) and form(1).
    void addTabs(Str first, Str second);
    QFormLayout* form(int tab) const { return forms_[std::size_t(tab)]; }
    QBoxLayout* column() const { return column_; }
    // A labelled row on `tab`; returns the label, so the row can be hidden with its widget.
    QLabel* addRow(int tab, Str label, QWidget* field);
    static void showRow(QLabel* label, QWidget* field, bool shown);
    QToolButton* addButton(QBoxLayout* row, const QString& glyph, Str hint);

    // True while the lists are being filled: their change signals are the panel's own doing.
    bool building() const { return building_; }
    using Setter = std::function<SetterResult(SetterScope&)>;
    // A choice on the panel, through its setter: in tool modes it changes the settings for the next
    // item (and `remember` keeps the panel's own list positions); in selected modes it changes the
    // active document's selection as one undo step, or nothing when no item is selected. The window
    // is repainted where the setter says, and the panel shows the outcome.
    void apply(const Setter& setter, const std::function<void()>& remember = {});
    // A command on the selection of the active document (mirror, join, ...): nothing without one.
    void onSelection(const std::function<void(EditContext&)>& command);
    // Mirror, Flip and the two quarter turns of the selection, on the panel's four buttons.
    void connectTransformButtons(QToolButton* mirror, QToolButton* flip, QToolButton* rotateLeft,
                                 QToolButton* rotateRight);
    EditContext* selectionDocument() const;

    // Shows `row`, or no row, without reporting a change.
    static void showListRow(QComboBox* list, int row);
    // Rows whose value matches, or -1.
    static int rowOfWeight(const class WeightList& list, double weight);
    static int rowOfAngle(const class AngleList& list, double angle);
    static int rowOfShadow(const class ShadowList& list, ShadowValue shadow);

    FineTuneShared& target_;
    int mode_ = 0;
    SelectionSummary summary_;

private:
    void adoptList(CustomListBox* list);

    std::vector<CustomListBox*> lists_;
    PanelGroup group_;
    bool building_ = false;
    QBoxLayout* column_;
    QLabel* title_;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::array<QFormLayout*, 2> forms_{};
};

// The surface list ("Flat", "Round") and its values.
QComboBox* makeSurfaceList(QWidget* parent);
int rowOfSurface(std::int32_t surface);
// The picture corners of Format › Picture Corners, and the row of a radius in millimetres (-1 for
// another).
QComboBox* makeCornersList(QWidget* parent);
int rowOfCorners(double radiusMm);

} // namespace kelmora
