/*
 * Builds the main window's menu bar in the constructor and keeps the resulting actions as public
 * members for the main window to connect. Every action comes from the string table through item,
 * which sets a shortcut only when one is given. The None, Horizontal, Vertical and Both choices of
 * Grid, Anchors and Snap go into exclusive checkable groups. The other methods change no
 * structure, apart from the Window list: they only refresh texts, visibility and enabled or
 * checked states from the values passed in. Recent-file entries are made once and reused, while
 * window entries are deleted and rebuilt each time.
 */
#include "app/MainMenu.h"
#include "resources/PictureStrings.h"
#include "resources/WindowStrings.h"

#include "settings/QtText.h"
#include "settings/RecentFiles.h"
#include "shell/SidePanels.h"
#include "app/StandardKeys.h"
#include "app/ZoomSteps.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace kelmora {

namespace {

// An empty sequence, the default, leaves the action without a key, so callers simply omit the
// argument for items that have none.
QAction* item(QMenu* menu, Str caption, const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(uiText(caption));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

// Each action becomes checkable and joins one group parented to `parent`, so Qt unchecks the
// others when one is checked. The group lives as long as its parent, so callers need not keep the
// returned pointer.
QActionGroup* exclusive(QObject* parent, const auto& actions) {
    auto* group = new QActionGroup(parent);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (QAction* action : actions) {
        action->setCheckable(true);
        group->addAction(action);
    }
    return group;
}

} // namespace

// The order None, Horizontal, Vertical, Both is what showGridChoice relies on: it indexes the
// array by horizontal (1) plus vertical (2).
std::array<QAction*, 4> MainMenu::addChoices(QMenu* menu) {
    std::array<QAction*, 4> choices{item(menu, Str::ChoiceNone), item(menu, Str::ChoiceHorizontal),
                                    item(menu, Str::ChoiceVertical), item(menu, Str::ChoiceBoth)};
    exclusive(menu, choices);
    return choices;
}

MainMenu::MainMenu(QMenuBar* bar) : QObject(bar) {
    // File.
    file = bar->addMenu(uiText(Str::MenuFile));
    newFile = item(file, Str::MenuNew, QKeySequence(Qt::CTRL | Qt::Key_N));
    newCollage = item(file, Str::MenuNewCollage);
    open = item(file, Str::MenuOpen, QKeySequence(Qt::CTRL | Qt::Key_O));
    reopen = file->addMenu(uiText(Str::MenuReopen));
    // The entries are made once, with empty text. Each lambda captures the slot number, not a
    // file, so entry i always reports slot i of the list rebuildRecentFiles last showed.
    for (int i = 0; i < kReopenCount; ++i) {
        reopenEntries[i] = reopen->addAction(QString());
        connect(reopenEntries[i], &QAction::triggered, this, [this, i] { emit recentFileChosen(i); });
    }
    reopen->addSeparator();
    clearRecent = item(reopen, Str::MenuClearRecent);
    save = item(file, Str::MenuSave, QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAs = item(file, Str::MenuSaveAs);
    close = item(file, Str::MenuClose);
    file->addSeparator();
    pageSetup = file->addMenu(uiText(Str::MenuPageSetup));
    pageSetupCurrent = item(pageSetup, Str::MenuCurrentFile);
    pageSetupNew = item(pageSetup, Str::MenuNewFiles);
    gridAndSnap = file->addMenu(uiText(Str::MenuGridAndSnap));
    gridCurrent = item(gridAndSnap, Str::MenuCurrentFile);
    gridNew = item(gridAndSnap, Str::MenuNewFiles);
    file->addSeparator();
    printPreview = item(file, Str::MenuPrintPreview);
    print = item(file, Str::MenuPrint, QKeySequence(Qt::CTRL | Qt::Key_P));
    printAlignment = item(file, Str::MenuPrintAlignment);
    exportMenu = file->addMenu(uiText(Str::MenuExport));
    exportExact = item(exportMenu, Str::MenuExact);
    exportSmooth = item(exportMenu, Str::MenuSmooth);
    screenshot = item(file, Str::MenuScreenshot);
    mailMerge = item(file, Str::MenuMailMerge);
    file->addSeparator();
    exit = item(file, Str::MenuExit);

    // Edit.
    edit = bar->addMenu(uiText(Str::MenuEdit));
    undo = item(edit, Str::MenuUndo, QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo = item(edit, Str::MenuRedo, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    clearUndoRedo = item(edit, Str::MenuClearUndoRedo);
    edit->addSeparator();
    cut = item(edit, Str::MenuCut, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    copy = item(edit, Str::MenuCopy, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    paste = item(edit, Str::MenuPaste, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    duplicate = item(edit, Str::MenuDuplicate);
    erase = item(edit, Str::MenuErase);
    selectAll = item(edit, Str::MenuSelectAll);
    bringIntoPage = item(edit, Str::MenuBringIntoPage);
    copyToClipboard = item(edit, Str::MenuCopyToClipboard);
    // Hidden from the start, although commandsChanged still keeps its enabled state up to date.
    copyToClipboard->setVisible(false);
    edit->addSeparator();
    joinItems = item(edit, Str::MenuJoinItems);
    splitGroup = item(edit, Str::MenuSplitGroup);

    // Insert.
    insert = bar->addMenu(uiText(Str::MenuInsert));
    // One item per kInsertCommands entry, in the same order, so insertItems[i] and
    // kInsertCommands[i] describe the same command.
    for (std::size_t i = 0; i < kInsertCommands.size(); ++i)
        insertItems[i] = item(insert, kInsertCommands[i].caption);
    insert->addSeparator();
    insertNewClip = item(insert, picturestr::MenuInsertNewClip);
    insertCollage = item(insert, Str::MenuInsertCollage);
    insertBarcode = item(insert, Str::MenuInsertBarcode);

    // Zoom.
    zoom = bar->addMenu(uiText(Str::MenuZoom));
    constexpr std::array<Str, 14> zoomCaptions{Str::Zoom25,  Str::Zoom50,  Str::Zoom75,  Str::Zoom100, Str::Zoom125,
                                               Str::Zoom150, Str::Zoom175, Str::Zoom200, Str::Zoom300, Str::Zoom400,
                                               Str::Zoom600, Str::Zoom800, Str::Zoom1200, Str::Zoom1600};
    // Captions and percentages are matched by index, so both arrays must keep the same length and
    // order for showZoom's index to land on the right caption.
    static_assert(zoomCaptions.size() == kZoomMenuPercents.size());
    for (std::size_t i = 0; i < zoomCaptions.size(); ++i) {
        // The levels past 300 % are for detail work, apart from the everyday ones.
        if (kZoomMenuPercents[i] == 400)
            zoom->addSeparator();
        // Ctrl+1 is the actual size, as in other desktop programs.
        zoomItems[i] = item(zoom, zoomCaptions[i],
                            kZoomMenuPercents[i] == 100 ? QKeySequence(Qt::CTRL | Qt::Key_1) : QKeySequence());
        // These items are not in an exclusive group; showZoom checks at most one of them itself.
        zoomItems[i]->setCheckable(true);
    }
    zoom->addSeparator();
    zoomFitPage = item(zoom, Str::ZoomFitPage, QKeySequence(Qt::CTRL | Qt::Key_0));
    zoomFitWidth = item(zoom, Str::ZoomFitWidth);
    // Starts with the item for a zoom of 1.0 checked, before any document sets a zoom.
    showZoom(1.0);

    // Tools.
    tools = bar->addMenu(uiText(Str::MenuTools));
    grid = tools->addMenu(uiText(Str::MenuGrid));
    gridChoices = addChoices(grid);
    grid->addSeparator();
    gridCustomize = item(grid, Str::MenuGridCustomize);
    gridReset = grid->addMenu(uiText(Str::MenuGridReset));
    // The order Horizontal, Vertical, Both matches the three setEnabled calls in showGridChoice.
    gridResetItems = {item(gridReset, Str::ChoiceHorizontal), item(gridReset, Str::ChoiceVertical),
                      item(gridReset, Str::ChoiceBoth)};
    anchors = tools->addMenu(uiText(Str::MenuAnchors));
    anchorChoices = addChoices(anchors);
    snap = tools->addMenu(uiText(Str::MenuSnap));
    snapChoices = addChoices(snap);
    speed = item(tools, Str::MenuSpeed);
    customize = tools->addMenu(uiText(Str::MenuCustomize));
    customizeItems = {item(customize, Str::MenuColors),      item(customize, Str::MenuLineWeights),
                      item(customize, Str::MenuLinePatterns), item(customize, Str::MenuAlignments),
                      item(customize, Str::MenuFontSizes),    item(customize, Str::MenuTextAngles),
                      item(customize, Str::MenuShadows)};

    // Window.
    window = bar->addMenu(uiText(Str::MenuWindow));
    tile = item(window, windowstr::MenuTile);
    cascade = item(window, windowstr::MenuCascade);
    window->addSeparator();
    // The Window menu stays out of the bar until rebuildWindowList receives at least one window.
    window->menuAction()->setVisible(false);

    // Help.
    help = bar->addMenu(uiText(Str::MenuHelp));
    hints = help->addMenu(uiText(Str::MenuHints));
    showAll = item(hints, Str::MenuShowAll);
    showNone = item(hints, Str::MenuShowNone);
    // These two are checked separately, not as a group: when the hint flags are mixed, showHints
    // leaves both unchecked.
    showAll->setCheckable(true);
    showNone->setCheckable(true);
    userGuide = item(help, Str::MenuUserGuide);
    about = item(help, Str::MenuAbout);
    // Runs last, once every action it may touch exists.
    applyStandardKeys(*this);
}

// Every entry gets its text, blank ones included, but is shown only when its path is not blank
// after trimming. The submenu's enabled state comes from hasRecentFiles over the same list.
void MainMenu::rebuildRecentFiles(const reopenarr_t& recent) {
    for (int i = 0; i < kReopenCount; ++i) {
        const QString caption = recentFileCaption(recent[i]);
        reopenEntries[i]->setText(caption);
        reopenEntries[i]->setVisible(!recent[i].trimmed().isEmpty());
    }
    reopen->setEnabled(hasRecentFiles(recent));
}

// Only the actions in windowEntries_ are deleted, so Tile, Cascade and their separator stay at the
// top. The document number is captured by value, so a later rebuild cannot change what an old
// action reports.
void MainMenu::rebuildWindowList(const std::vector<WindowEntry>& windows) {
    for (QAction* entry : windowEntries_)
        delete entry;
    windowEntries_.clear();
    for (const WindowEntry& entry : windows) {
        QAction* action = window->addAction(entry.title);
        windowEntries_.push_back(action);
        action->setCheckable(true);
        action->setChecked(entry.active);
        action->setData(entry.docNumber);
        const std::int32_t number = entry.docNumber;
        connect(action, &QAction::triggered, this, [this, number] { emit windowChosen(number); });
    }
    window->menuAction()->setVisible(!windows.empty());
}

// Any index that matches no item leaves every item unchecked; this is the case for a zoom between
// the listed levels.
void MainMenu::showZoom(double zoomFactor) {
    const int index = zoomMenuIndex(zoomFactor);
    for (int i = 0; i < static_cast<int>(zoomItems.size()); ++i)
        zoomItems[i]->setChecked(i == index);
}

void MainMenu::showGridChoice(GridMenu menu, bool horizontal, bool vertical) {
    const auto& choices = menu == GridMenu::Grid ? gridChoices : menu == GridMenu::Anchors ? anchorChoices : snapChoices;
    // Worked example: horizontal only gives 1, vertical only gives 2, both give 3 and neither
    // gives 0, which is the None item.
    const int index = (horizontal ? 1 : 0) + (vertical ? 2 : 0);
    for (int i = 0; i < 4; ++i)
        choices[i]->setChecked(i == index);
    // Only the Grid menu decides whether the Reset and Anchors submenus can be used; Anchors and
    // Snap choices affect nothing else.
    if (menu != GridMenu::Grid)
        return;
    // "Reset" and "Anchors" need a grid shown; Reset offers only the axes whose grid is shown.
    gridReset->menuAction()->setEnabled(horizontal || vertical);
    anchors->menuAction()->setEnabled(horizontal || vertical);
    gridResetItems[0]->setEnabled(horizontal);
    gridResetItems[1]->setEnabled(vertical);
    gridResetItems[2]->setEnabled(horizontal && vertical);
}

// All flags on checks Show All and all flags off checks Show None. Any mix leaves both unchecked.
void MainMenu::showHints(const std::array<std::uint8_t, kHintCount>& hintFlags) {
    showAll->setChecked(std::all_of(hintFlags.begin(), hintFlags.end(), [](std::uint8_t f) { return f != 0; }));
    showNone->setChecked(std::all_of(hintFlags.begin(), hintFlags.end(), [](std::uint8_t f) { return f == 0; }));
}

// Without a document, the items go back to the plain caption and are hidden.
void MainMenu::showActiveDocument(const QString& title, bool open) {
    for (QAction* current : {pageSetupCurrent, gridCurrent}) {
        current->setText(open ? title : uiText(Str::MenuCurrentFile));
        current->setVisible(open);
    }
}

} // namespace kelmora
