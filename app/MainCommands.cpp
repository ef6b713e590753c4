// The main window's commands: what each menu item and toolbar button does.

#include "app/DocumentView.h"
#include "app/HelpWindow.h"
#include "app/MainMenu.h"
#include "app/MainToolbar.h"
#include "app/MainWindow.h"
#include "customize/CustomListWidgets.h"
#include "output/OutputCommands.h"
#include "settings/ColourLists.h"
#include "shell/HostPages.h"
#include "shell/HostWindow.h"
#include "shell/Messages.h"

#include "output/ExportCommand.h"
#include "app/Sandbox.h"
#include "app/ZoomSteps.h"
#include "core/ListQueries.h"
#include "pictures/PictureCodecs.h"
#include "render/Colour.h"
#include "render/PicturePainter.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "shell/CommandHooks.h"
#include "shell/HostPageTable.h"
#include "shell/ModeSwitcher.h"
#include "shell/SidePanels.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>

namespace kelmora {

// Button presses, hover hints and zoom choices from the toolbar reach the main window here; hints
// go to the status bar.
void TForm1::connectToolbar() {
    connect(procs_, &TProcs::buttonPressed, this, &TForm1::runButton);
    connect(procs_, &TProcs::hintShown, this, &TForm1::showStatus);
    connect(procs_, &TProcs::zoomChosen, this, &TForm1::setZoom);
}

void TForm1::runButton(int number) {
    // modeOfButton gives 0 for buttons that are not drawing tools; any other value is the tool's
    // mode, and choosing it needs no document.
    if (const int toolMode = TProcs::modeOfButton(number)) {
        setMode(toolMode, false);
        return;
    }
    TSandbox* window = activeDocument();
    switch (number) {
    // These buttons work with or without an active document, and they return before
    // commandsChanged runs at the end.
    case NewButton:
        documents_->newDocument();
        return;
    case OpenButton:
        documents_->openWithDialog();
        return;
    case ZoomOutButton:
        zoomOut();
        return;
    case ZoomInButton:
        zoomIn();
        return;
    // The same entry as an Insert menu item whose mode is 0.
    case PictureButton:
        insertPictureOrDesign();
        return;
    // The grid and snap buttons share one handler; the flag says which of the two was pressed.
    case GridButton:
        gridButtonPressed(false);
        return;
    case SnapButton:
        gridButtonPressed(true);
        return;
    default:
        break;
    }
    // Every other command needs an active document.
    if (!window) {
        showGridSettings();
        return;
    }
    switch (number) {
    case SaveButton:
        documents_->save();
        break;
    case ExportButton:
        // Each hook in commands_ may be unset, and an unset hook makes the button do nothing.
        if (commands_.exportPicture)
            commands_.exportPicture(*window, false);
        break;
    case PrintButton:
        if (commands_.print)
            commands_.print(*window);
        break;
    case UndoButton:
        // The toolbar's Undo and Redo switch the tool to Pointer; the Edit menu's items rebuild
        // the side panel instead.
        window->undo();
        setMode(modes::Pointer, false);
        break;
    case RedoButton:
        window->redo();
        setMode(modes::Pointer, false);
        break;
    case RepaintButton:
        // Everything in the document is deselected before the full repaint, and the tool then goes
        // back to Pointer.
        deselectAll(window->document());
        window->repaintAll();
        setMode(modes::Pointer, false);
        break;
    case ToBackButton:
        window->sendToBack();
        break;
    case ToFrontButton:
        window->bringToFront();
        break;
    case EraseButton:
        // The Erase button calls cut(), as the Edit menu's Erase does; the menu's Cut uses
        // cutToClipboard() instead.
        window->cut();
        break;
    case PasteButton:
        window->paste();
        break;
    case CopyButton:
        window->copy();
        break;
    case JoinButton:
        window->joinItems();
        break;
    case SplitButton:
        window->splitGroup();
        break;
    default:
        break;
    }
    // Only the document commands above reach this line, so the enabled state of Undo, Redo, Cut,
    // Copy and Paste follows what they changed.
    commandsChanged();
}

void TForm1::connectMenus() {
    MainMenu& m = *menu_;
    // Wraps an action on the active window into a slot. Without an active document the slot does
    // nothing; otherwise the action runs and commandsChanged follows. Because it is generic, it
    // takes any lambda with a TSandbox& parameter.
    auto onDocument = [this](auto action) {
        return [this, action] {
            if (TSandbox* window = activeDocument()) {
                action(*window);
                commandsChanged();
            }
        };
    };

    // File.
    connect(m.newFile, &QAction::triggered, this, [this] { documents_->newDocument(); });
    connect(m.open, &QAction::triggered, this, [this] { documents_->openWithDialog(); });
    // A recent file picked from the File menu arrives at reopenFile with its path.
    connect(&m, &MainMenu::recentFileChosen, this, &TForm1::reopenFile);
    connect(m.clearRecent, &QAction::triggered, this, &TForm1::clearRecentFiles);
    connect(m.save, &QAction::triggered, this, [this] { documents_->save(); });
    connect(m.saveAs, &QAction::triggered, this, [this] { documents_->saveAs(); });
    connect(m.close, &QAction::triggered, this, [this] { documents_->closeActive(); });
    connect(m.pageSetupCurrent, &QAction::triggered, this, [this] {
        // The current-file pages get true along with the window's document number and title, which
        // the host page uses to find that window. The new-files variants get false, 0 and the
        // new-files label.
        if (TSandbox* window = activeDocument())
            showPage(pages::PageSetup, true, window->docNumber(), window->title());
    });
    connect(m.pageSetupNew, &QAction::triggered, this,
            [this] { showPage(pages::PageSetup, false, 0, uiText(Str::MenuNewFiles)); });
    connect(m.gridCurrent, &QAction::triggered, this, [this] {
        if (TSandbox* window = activeDocument())
            showPage(pages::GridCurrentFile, true, window->docNumber(), window->title());
    });
    connect(m.gridNew, &QAction::triggered, this,
            [this] { showPage(pages::GridNewFiles, false, 0, uiText(Str::MenuNewFiles)); });
    connect(m.printPreview, &QAction::triggered, this, onDocument([this](TSandbox& window) {
                if (commands_.printPreview)
                    commands_.printPreview(window);
            }));
    connect(m.print, &QAction::triggered, this, onDocument([this](TSandbox& window) {
                if (commands_.print)
                    commands_.print(window);
            }));
    // New Collage needs no open document, so it bypasses onDocument and commandsChanged.
    connect(m.newCollage, &QAction::triggered, this, [this] {
        if (commands_.newCollage)
            commands_.newCollage();
    });
    connect(m.insertCollage, &QAction::triggered, this, onDocument([this](TSandbox& window) {
                if (commands_.insertCollage)
                    commands_.insertCollage(window);
            }));
    connect(m.printAlignment, &QAction::triggered, this, onDocument([this](TSandbox& window) {
                if (commands_.printAlignment)
                    commands_.printAlignment(window);
            }));
    // The second argument picks the render: false for Exact, true for Smooth. The toolbar's export
    // button passes false.
    connect(m.exportExact, &QAction::triggered, this, onDocument([this](TSandbox& window) {
                if (commands_.exportPicture)
                    commands_.exportPicture(window, false);
            }));
    connect(m.exportSmooth, &QAction::triggered, this, onDocument([this](TSandbox& window) {
                if (commands_.exportPicture)
                    commands_.exportPicture(window, true);
            }));
    connect(m.mailMerge, &QAction::triggered, this, onDocument([this](TSandbox& window) {
                if (commands_.mailMerge)
                    commands_.mailMerge(window);
            }));
    // The screenshot needs no document and uses the same FileChooser as the document dialogs, so a
    // chooser set for tests answers it too.
    connect(m.screenshot, &QAction::triggered, this,
            [this] { exportScreenshot(*this, params_->state, documents_->fileChooser()); });
    // Exit closes the main window the same way as its own close button.
    connect(m.exit, &QAction::triggered, this, &QWidget::close);

    // Edit.
    // The side panel shows the selection as the undo or redo left it.
    connect(m.undo, &QAction::triggered, this, onDocument([this](TSandbox& window) {
        window.undo();
        // Only the panel currently shown is rebuilt, with the current mode; with no panel, nothing
        // more happens.
        if (SidePanel* panel = modes_->currentPanel())
            panel->rebuild(modes_->mode());
    }));
    connect(m.redo, &QAction::triggered, this, onDocument([this](TSandbox& window) {
        window.redo();
        if (SidePanel* panel = modes_->currentPanel())
            panel->rebuild(modes_->mode());
    }));
    connect(m.clearUndoRedo, &QAction::triggered, this,
            onDocument([this](TSandbox& window) { window.clearUndoRedo(); }));
    connect(m.cut, &QAction::triggered, this, onDocument([this](TSandbox& window) { window.cutToClipboard(); }));
    connect(m.duplicate, &QAction::triggered, this, onDocument([this](TSandbox& window) { window.duplicate(); }));
    connect(m.bringIntoPage, &QAction::triggered, this, onDocument([this](TSandbox& window) { window.bringIntoPage(); }));
    connect(m.erase, &QAction::triggered, this, onDocument([this](TSandbox& window) { window.cut(); }));
    connect(m.selectAll, &QAction::triggered, this, onDocument([this](TSandbox& window) { window.selectAll(); }));
    connect(m.copy, &QAction::triggered, this, onDocument([this](TSandbox& window) { window.copy(); }));
    connect(m.paste, &QAction::triggered, this, onDocument([this](TSandbox& window) { window.paste(); }));
    connect(m.copyToClipboard, &QAction::triggered, this,
            onDocument([this](TSandbox& window) { window.copyToClipboard(); }));
    connect(m.joinItems, &QAction::triggered, this, onDocument([this](TSandbox& window) { window.joinItems(); }));
    connect(m.splitGroup, &QAction::triggered, this,
            onDocument([this](TSandbox& window) { window.splitGroup(); }));

    // Insert: the same tools as the toolbar and the insert panel.
    for (std::size_t i = 0; i < kInsertCommands.size(); ++i) {
        // Menu item i pairs with kInsertCommands[i]; a mode of 0 marks the picture-or-design entry
        // rather than a tool.
        const int toolMode = kInsertCommands[i].mode;
        connect(m.insertItems[i], &QAction::triggered, this, [this, toolMode] {
            if (toolMode == 0)
                insertPictureOrDesign();
            else
                setMode(toolMode, false);
        });
    }

    // The barcode item sits outside the insert table but picks its tool the same way.
    connect(m.insertBarcode, &QAction::triggered, this, [this] { setMode(modes::BarcodeTool, false); });

    // The insert-picture frame on the picture of the selected clip, to cut a further clip from it.
    connect(m.insertNewClip, &QAction::triggered, this, onDocument([this](TSandbox& window) {
        // Nothing happens unless the selection holds a picture clip. The frame then opens on the
        // text stored with the clip's picture, which is found by its pictureId.
        const itemRec_t* clip = selectedPictureClip(window.document());
        if (clip && commands_.openClipFrame)
            commands_.openClipFrame(
                window, pages::NewClipFromClip,
                QString::fromStdU16String(getText(*findPicture(window.document(), clip->body.pictureId))));
    }));

    // Zoom.
    for (std::size_t i = 0; i < kZoomMenuPercents.size(); ++i) {
        // The menu holds percents while setZoom takes a factor, so 150 becomes 1.5; each item
        // captures its own level.
        const double level = kZoomMenuPercents[i] / 100.0;
        connect(m.zoomItems[i], &QAction::triggered, this, [this, level] { setZoom(level); });
    }
    // Fit page and fit width compute their zoom from the active window's view at the moment of the
    // click.
    connect(m.zoomFitPage, &QAction::triggered, this,
            onDocument([this](TSandbox& window) { setZoom(window.documentView().fitPageZoom()); }));
    connect(m.zoomFitWidth, &QAction::triggered, this,
            onDocument([this](TSandbox& window) { setZoom(window.documentView().fitWidthZoom()); }));

    // Tools.
    for (int i = 0; i < 4; ++i) {
        // Indexes 0 to 3 are cast to GridChoice. The Grid, Anchors and Snap menus each get the
        // same four choices, told apart by the GridMenu value.
        const auto choice = static_cast<GridChoice>(i);
        connect(m.gridChoices[std::size_t(i)], &QAction::triggered, this,
                [this, choice] { gridMenuChosen(GridMenu::Grid, choice); });
        connect(m.anchorChoices[std::size_t(i)], &QAction::triggered, this,
                [this, choice] { gridMenuChosen(GridMenu::Anchors, choice); });
        connect(m.snapChoices[std::size_t(i)], &QAction::triggered, this,
                [this, choice] { gridMenuChosen(GridMenu::Snap, choice); });
    }
    // With a document open, Customize opens the current file's grid page; without one, it opens
    // the page for new files.
    connect(m.gridCustomize, &QAction::triggered, this, [this] {
        if (TSandbox* window = activeDocument())
            showPage(pages::GridCurrentFile, true, window->docNumber(), window->title());
        else
            showPage(pages::GridNewFiles, false, 0, uiText(Str::MenuNewFiles));
    });
    // The three reset items map in order to Horizontal, Vertical and Both, and each is passed with
    // the window to the gridReset hook.
    constexpr std::array<GridChoice, 3> resets{GridChoice::Horizontal, GridChoice::Vertical,
                                               GridChoice::Both};
    for (std::size_t i = 0; i < resets.size(); ++i) {
        const GridChoice axes = resets[i];
        connect(m.gridResetItems[i], &QAction::triggered, this, onDocument([this, axes](TSandbox& window) {
                    if (commands_.gridReset)
                        commands_.gridReset(window, axes);
                }));
    }
    // activeDocument may be null here; the speed options open either way.
    connect(m.speed, &QAction::triggered, this, [this] { openSpeedOptions(*this, activeDocument()); });
    // Customize item 0 is the custom colour, and the six pages below fill items 1 to 6, hence the
    // i + 1.
    connect(m.customizeItems[0], &QAction::triggered, this,
            [this] { chooseCustomColour(*params_, 0x000000, this); });
    constexpr std::array<int, 6> customizePages{pages::LineWeights, pages::LinePatterns, pages::LineAngles,
                                                pages::FontSizes,   pages::TextAngles,   pages::Shadows};
    for (std::size_t i = 0; i < customizePages.size(); ++i) {
        const int code = customizePages[i];
        connect(m.customizeItems[i + 1], &QAction::triggered, this, [this, code] { showPage(code, false); });
    }

    // Window.
    connect(&m, &MainMenu::windowChosen, this, [this](std::int32_t number) {
        // An unknown number, or a window not held in an MDI frame, leaves the active window as it
        // is.
        if (TSandbox* window = documents_->findByNumber(number))
            if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                mdiArea_->setActiveSubWindow(frame);
    });
    // Tile and Cascade go straight to the MDI area, with no main-window step in between.
    connect(m.tile, &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
    connect(m.cascade, &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);

    // Help.
    connect(m.showAll, &QAction::triggered, this, [this] { setAllHints(true); });
    connect(m.showNone, &QAction::triggered, this, [this] { setAllHints(false); });
    connect(m.userGuide, &QAction::triggered, this, [this] {
        const QUrl guide = userGuideUrl();
        // A null from showUserGuide means there was no guide URL; the warning then appends that
        // URL's text to the message.
        if (!showUserGuide(guide, this))
            messageAsker().ask(uiText(Str::AppTitle), uiText(Str::UserGuideMissing) + QLatin1Char(' ') + guide.toString(),
                               QMessageBox::Warning, QMessageBox::Ok);
    });
    // About is a host page like the customize pages and is shown without a document.
    connect(m.about, &QAction::triggered, this, [this] { showPage(pages::About, false); });
}

} // namespace kelmora
