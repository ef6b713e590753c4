/*
 * Turns the align, distribute and stacking operations into menu commands on the active document.
 * Each command function takes the document and edit hooks from an EditContext and runs the
 * operation. It then passes the outcome through finish, which marks the document edited and
 * repaints only when something moved. runOnActive then tells the Workbench, so dependent views
 * follow. The menu lambdas capture only the Workbench pointer and a copied enum, so each trigger
 * looks up whichever document is active at that moment. The Relative To choice lives in each
 * document's ArrangeChoices state, and the Align menu's checks are refreshed from it before it
 * opens.
 */
#include "arrange/ArrangeCommands.h"

#include "arrange/SelectionArrange.h"
#include "core/ListEditing.h"
#include "resources/ArrangeStrings.h"
#include "settings/QtText.h"
#include "settings/Params.h"
#include "shell/EditContext.h"
#include "shell/MenuChoice.h"
#include "shell/Workbench.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

#include <array>
#include <tuple>
#include <utility>

namespace kelmora {

Rect alignPageOf(const EditContext& window) {
    return pageBoxOf(window.document());
}

namespace {

// A command that changed the document: marked modified, repainted (markers too).
bool finish(EditContext& window, bool changed) {
    // Only a real change marks the document modified; an unchanged document stays clean and is not
    // repainted.
    if (changed) {
        window.documentEdited();
        window.repaintAll();
    }
    return changed;
}

// An arrangement refused because it would carry an item past the coordinate range says so.
bool finish(EditContext& window, ArrangeOutcome outcome) {
    // OutOfRange moved nothing, so after the status message it counts as unchanged; only Moved
    // reaches documentEdited.
    if (outcome == ArrangeOutcome::OutOfRange)
        window.showStatus(uiText(arrangestr::MoveOutOfRange));
    return finish(window, outcome == ArrangeOutcome::Moved);
}

} // namespace

bool alignWindow(EditContext& window, AlignEdge edge) {
    const AlignReference reference = window.state<ArrangeChoices>().reference;
    return finish(window, alignSelection(window.document(), edge, reference, alignPageOf(window), window.editHooks()));
}

bool distributeWindow(EditContext& window, DistributeBy how) {
    return finish(window, distributeSelection(window.document(), how, window.editHooks()));
}

bool stackWindow(EditContext& window, StackMove move) {
    ItemList& document = window.document();
    // With nothing selected no stacking move applies, and returning false spares the Workbench a
    // selectionEdited call.
    if (document.selectedItems().empty())
        return false;
    const EditHooks& hooks = window.editHooks();
    switch (move) {
    // Bringing to front and sending to back count as changes whatever they did, while the one-step
    // moves report their own result.
    case StackMove::ToFront: bringToFront(document, hooks); return finish(window, true);
    case StackMove::ToBack: sendToBack(document, hooks); return finish(window, true);
    case StackMove::OneUp: return finish(window, raiseOneStep(document, hooks));
    case StackMove::OneDown: return finish(window, lowerOneStep(document, hooks));
    }
    return false;
}

void runOnActive(Workbench& workbench, const std::function<bool(EditContext&)>& command) {
    EditContext* window = workbench.activeDocument();
    if (window && command(*window))
        workbench.selectionEdited();
}

void addArrangeMenus(QMenu* menu, Workbench& workbench) {
    using namespace arrangestr;
    Workbench* bench = &workbench;
    QMenu* align = menu->addMenu(uiText(MenuAlign));
    align->setObjectName("alignMenu");
    for (auto [caption, edge] : {std::pair{AlignLeft, AlignEdge::Left}, std::pair{AlignCentre, AlignEdge::Centre},
                                 std::pair{AlignRight, AlignEdge::Right}, std::pair{AlignTop, AlignEdge::Top},
                                 std::pair{AlignMiddle, AlignEdge::Middle}, std::pair{AlignBottom, AlignEdge::Bottom}}) {
        // A lambda cannot capture a structured binding before C++20, so each loop copies it into a
        // plain local first.
        const AlignEdge e = edge;
        // Top opens the vertical group, so the separator splits the three horizontal alignments
        // from the three vertical ones.
        if (e == AlignEdge::Top)
            align->addSeparator();
        QObject::connect(align->addAction(uiText(caption)), &QAction::triggered, menu,
                         [bench, e] { runOnActive(*bench, [e](EditContext& w) { return alignWindow(w, e); }); });
    }
    align->addSeparator();
    QMenu* relative = align->addMenu(uiText(MenuRelativeTo));
    auto* group = new QActionGroup(relative);
    // The three actions and their references are kept so the aboutToShow handler below can set the
    // checks; n counts up to three as the loop fills them.
    std::array<std::pair<QAction*, AlignReference>, 3> references{};
    int n = 0;
    for (auto [caption, reference] : {std::pair{RelativeToSelection, AlignReference::Selection},
                                      std::pair{RelativeToFirst, AlignReference::FirstSelected},
                                      std::pair{RelativeToPage, AlignReference::Page}}) {
        QAction* action = relative->addAction(uiText(caption));
        action->setCheckable(true);
        group->addAction(action);
        const AlignReference r = reference;
        references[std::size_t(n++)] = {action, r};
        // Choosing a reference only stores it in the active document; nothing moves until an align
        // command runs.
        QObject::connect(action, &QAction::triggered, menu, [bench, r] {
            if (EditContext* window = bench->activeDocument())
                window->state<ArrangeChoices>().reference = r;
        });
    }
    // The checks show the active document's choice.
    QObject::connect(align, &QMenu::aboutToShow, menu, [bench, references] {
        EditContext* window = bench->activeDocument();
        const AlignReference current = window ? window->state<ArrangeChoices>().reference : AlignReference::Selection;
        for (const auto& [action, reference] : references)
            action->setChecked(reference == current);
    });

    QMenu* distribute = menu->addMenu(uiText(MenuDistribute));
    for (auto [caption, how] : {std::pair{DistributeGapsAcross, DistributeBy::GapsAcross},
                                std::pair{DistributeCentresAcross, DistributeBy::CentresAcross},
                                std::pair{DistributeGapsDown, DistributeBy::GapsDown},
                                std::pair{DistributeCentresDown, DistributeBy::CentresDown}}) {
        const DistributeBy h = how;
        QObject::connect(distribute->addAction(uiText(caption)), &QAction::triggered, menu,
                         [bench, h] { runOnActive(*bench, [h](EditContext& w) { return distributeWindow(w, h); }); });
    }

    menu->addSeparator();
    for (auto [caption, move, key] :
         {std::tuple{BringToFront, StackMove::ToFront, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)},
          std::tuple{RaiseOneStep, StackMove::OneUp, QKeySequence(Qt::CTRL | Qt::Key_Up)},
          std::tuple{LowerOneStep, StackMove::OneDown, QKeySequence(Qt::CTRL | Qt::Key_Down)},
          std::tuple{SendToBack, StackMove::ToBack, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)}}) {
        QAction* action = menu->addAction(uiText(caption));
        // The stacking moves sit straight in the Format menu after a separator, each with its own
        // shortcut.
        action->setShortcut(key);
        const StackMove m = move;
        QObject::connect(action, &QAction::triggered, menu,
                         [bench, m] { runOnActive(*bench, [m](EditContext& w) { return stackWindow(w, m); }); });
    }
}

QAction* addSnapToItemsChoice(QMenu* snapMenu, Workbench& workbench) {
    Workbench* bench = &workbench;
    // The check starts from the stored setting, where any nonzero snapItems counts as on.
    QAction* action = addSettingChoice(snapMenu, uiText(arrangestr::SnapToItems), uiText(arrangestr::SnapToItemsHint),
                                       workbench.params().state.snapItems != 0);
    // Before each opening, the check is set again from the stored setting, so it shows the
    // setting's current value.
    QObject::connect(snapMenu, &QMenu::aboutToShow, action,
                     [bench, action] { action->setChecked(bench->params().state.snapItems != 0); });
    // Toggling writes 1 or 0 back to the shared params state.
    QObject::connect(action, &QAction::toggled, action,
                     [bench](bool on) { bench->params().state.snapItems = on ? 1 : 0; });
    return action;
}

} // namespace kelmora
