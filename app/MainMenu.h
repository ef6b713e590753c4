#pragma once
// The main window's menu bar, built from the string table: File, Edit, Insert, Zoom, Tools, Window and
// Help. It holds the actions; the main window connects them to its commands and keeps their checks
// and enabled states up to date through the setters below.

#include "shell/CommandHooks.h"
#include "settings/Params.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace kelmora {

class MainMenu : public QObject {
    Q_OBJECT
public:
    explicit MainMenu(QMenuBar* bar);

    struct WindowEntry {
        QString title;
        std::int32_t docNumber;
        bool active;
    };

    // Entry n shows recent file n without folder and extension; empty entries are hidden and the
    // submenu is enabled when any entry is present.
    void rebuildRecentFiles(const reopenarr_t& recent);
    // Tile and Cascade, then one item per open document; the menu disappears with the last one.
    void rebuildWindowList(const std::vector<WindowEntry>& windows);
    // Checks the Zoom item of the zoom's percentage; none for a zoom between the levels.
    void showZoom(double zoom);
    void showGridChoice(GridMenu menu, bool horizontal, bool vertical);
    void showHints(const std::array<std::uint8_t, kHintCount>& hintFlags);
    // The "Current File" items carry the active document's title and are hidden without one.
    void showActiveDocument(const QString& title, bool open);

    QMenu *file, *reopen, *pageSetup, *gridAndSnap, *exportMenu;
    QMenu *edit, *insert, *zoom, *tools, *grid, *gridReset, *anchors, *snap, *customize, *window, *help, *hints;

    QAction *newFile, *newCollage, *open, *save, *saveAs, *close;
    QAction* insertCollage;
    std::array<QAction*, kReopenCount> reopenEntries{};
    QAction* clearRecent;
    QAction *pageSetupCurrent, *pageSetupNew, *gridCurrent, *gridNew;
    QAction *printPreview, *print, *printAlignment, *exportExact, *exportSmooth, *screenshot, *exit;
    QAction* mailMerge;

    QAction *undo, *redo, *clearUndoRedo, *cut, *copy, *paste, *copyToClipboard, *joinItems, *splitGroup;
    QAction *duplicate, *erase, *selectAll, *bringIntoPage;
    std::array<QAction*, 16> insertItems{}; // in the order of kInsertCommands
    QAction* insertNewClip;                 // a further clip from the selected clip's picture
    QAction* insertBarcode;                 // the barcode tool
    std::array<QAction*, 14> zoomItems{};   // in the order of kZoomMenuPercents
    QAction *zoomFitPage, *zoomFitWidth;

    // None, Horizontal, Vertical, Both.
    std::array<QAction*, 4> gridChoices{}, anchorChoices{}, snapChoices{};
    QAction* gridCustomize;
    std::array<QAction*, 3> gridResetItems{}; // Horizontal, Vertical, Both
    QAction* speed;
    // Colors, Line Weights, Line Patterns, Alignments, Font sizes, Text angles, Shadows.
    std::array<QAction*, 7> customizeItems{};
    QAction *showAll, *showNone, *userGuide, *about;
    QAction *tile, *cascade;

signals:
    void recentFileChosen(int index);
    void windowChosen(std::int32_t docNumber);

private:
    std::array<QAction*, 4> addChoices(QMenu* menu);

    std::vector<QAction*> windowEntries_;
};

} // namespace kelmora
