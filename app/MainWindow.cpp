/*
 * Holds the main window, TForm1. It builds the side panel column, the document area, the toolbar,
 * the menus and the status bar. It loads the parameters from a settings store and wires the menus,
 * the toolbar, the dialog hosts and a set of single-shot timers to its commands. Mode changes go
 * through setMode, which records the guidance step, switches the side panel, updates the toolbar
 * and puts the active document's editor into the tool. commandsChanged, showGridSettings and
 * documentWindowsChanged bring the menus and buttons in line with the active document after each
 * change. At teardown, the hosts and document windows go before the parameters are saved.
 */
#include "app/MainWindow.h"
#include "app/WindowPlacement.h"
#include "barcode/BarcodeCommands.h"

#include "output/ExportCommand.h"
#include "app/DocumentView.h"
#include "app/MainMenu.h"
#include "app/PaintSurface.h"
#include "app/KeyboardRegions.h"
#include "app/MainToolbar.h"
#include "app/OpenRequest.h"
#include "output/PrintCommand.h"
#include "app/Sandbox.h"
#include "app/RecoverySession.h"
#include "app/SingleInstance.h"
#include "app/SmoothScreenChoice.h"
#include "app/ZoomSteps.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "customize/CustomListWidgets.h"
#include "customize/CustomizePages.h"
#include "edit/CanvasEditor.h"
#include "edit/GridCommands.h"
#include "edit/Selection.h"
#include "finetune/FineTunePanels.h"
#include "guidance/GuidanceController.h"
#include "guidance/GuidancePages.h"
#include "collage/CollageDialog.h"
#include "output/OutputCommands.h"
#include "merge/MergeCommands.h"
#include "pagesetup/PageSetupPage.h"
#include "pictures/InsertPicturePage.h"
#include "pictures/PictureCodecs.h"
#include "render/Colour.h"
#include "settings/FirstTimeSetup.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "settings/RecentFiles.h"
#include "settings/RegistryStore.h"
#include "finetune/FormatMenu.h"
#include "arrange/ArrangeCommands.h"
#include "arrange/StepCaptions.h"
#include "settings/ScreenInfo.h"
#include "shell/HostPage.h"
#include "shell/HostPages.h"
#include "shell/HostWindow.h"
#include "shell/Messages.h"
#include "shell/ModeSwitcher.h"
#include "shell/SidePanels.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmora {

namespace {

// The side column is fixed at this width, and the document area takes the rest.
constexpr int kPanelWidth = 230;

// Only configures the timer; each later start() restarts the full interval, so repeated starts
// push the timeout back.
void oneShot(QTimer& timer, int interval) {
    timer.setSingleShot(true);
    timer.setInterval(interval);
}

} // namespace

TForm1::TForm1(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)) {
    // The keyboard hook: keys go to the active document before any widget sees them (eventFilter).
    qApp->installEventFilter(this);
    setWindowTitle(uiText(Str::AppTitle));
    setWindowIcon(QIcon(QStringLiteral(":/icons/kelmora.svg")));
    const QLocale locale;
    // Only the first character of the locale's separator is kept, and '.' is used when the locale
    // gives none.
    decimalSeparator_ = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().front();
    thousandsSeparator_ =
        locale.groupSeparator().isEmpty() ? QLatin1Char(',') : locale.groupSeparator().front();
    // Same page value that insertPictureOrDesign schedules after an insert.
    pendingHintPage_ = 20;

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The side panel, with the Back and forward arrows of the step history under it.
    auto* sideColumn = new QWidget(central);
    sideColumn->setFixedWidth(kPanelWidth);
    auto* sideLayout = new QVBoxLayout(sideColumn);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);
    panelArea_ = new QWidget(sideColumn);
    panelArea_->setObjectName(QStringLiteral("panelArea"));
    sideLayout->addWidget(panelArea_, 1);
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(sideColumn);
    layout->addWidget(mdiArea_, 1);
    setCentralWidget(central);

    procs_ = new TProcs(this);
    addToolBar(Qt::TopToolBarArea, procs_);

    // Without a store from the caller, the window owns one at the default path. From here on,
    // options_.store is never null.
    if (!options_.store) {
        ownStore_ = std::make_unique<RegistryStore>(RegistryStore::defaultFilePath());
        options_.store = ownStore_.get();
    }
    // The parameters must exist before the menus, the panel font and the palette, which all read
    // them.
    params_ = std::make_unique<TParams>(*options_.store, primaryScreenResolution());
    params_->loadSettings();
    params_->loadCustomLists();
    params_->loadDialogColours();
    documents_ = std::make_unique<DocumentWindows>(*this);

    // The format menu is placed using the Tools menu's action, so the main menu must exist first.
    menu_ = new MainMenu(menuBar());
    formatMenu_ = installFormatMenu(menuBar(), menu_->tools->menuAction(), *this);
    addSnapToItemsChoice(menu_->snap, *this);
    addSmoothScreenChoice(menu_->zoom, *params_, *documents_);
    menu_->rebuildRecentFiles(params_->state.reopen);
    menu_->showHints(params_->state.hintFlags);
    QFont font(params_->appearance.uiFontName, params_->appearance.uiFontSize);
    panelArea_->setFont(font);
    QPalette panelPalette = panelArea_->palette();
    panelPalette.setColor(QPalette::Window, toQColor(params_->appearance.panelColor));
    panelArea_->setPalette(panelPalette);
    panelArea_->setAutoFillBackground(true);
    // The mode switcher must exist before the fine-tune panels, the barcode tool and the guidance
    // controller, which all receive it.
    modes_ = new ModeSwitcher(panelArea_);
    installFineTunePanels(*modes_, *this);
    installBarcode(*modes_, *this, formatMenu_);
    installGuidance(sideColumn);
    // The canvas is looked up again on each use through the callback, giving null while no
    // document is open.
    new KeyboardRegions(*procs_, *sideColumn, [this]() -> QWidget* {
        TSandbox* window = activeDocument();
        return window ? window->documentView().surface() : nullptr;
    }, this);
    connect(modes_, &ModeSwitcher::toolboxCreated, this, [this](TToolbox* toolbox) {
        connect(toolbox, &TToolbox::insertRequested, this, [this](int mode) {
            // Mode 0 from the toolbox means inserting a picture or design rather than entering a
            // tool.
            if (mode == 0)
                insertPictureOrDesign();
            else
                setMode(mode, false);
        });
        // With a document open, page setup works on that document; without one, it edits the
        // settings for new files.
        connect(toolbox, &TToolbox::pageSetupRequested, this, [this] {
            if (TSandbox* window = activeDocument())
                showPage(pages::PageSetup, true, window->docNumber(), window->title());
            else
                showPage(pages::PageSetup, false, 0, uiText(Str::MenuNewFiles));
        });
    });

    statusText_ = new QLabel(this);
    statusBar()->addWidget(statusText_, 1);

    connectMenus();
    connectToolbar();
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TForm1::subWindowActivated);

    // Every timer is single-shot; each one acts only when some method starts it.
    oneShot(hintTimer_, kHintTimerMs);
    oneShot(startTimer_, kStartTimerMs);
    oneShot(statusTimer_, kStatusTimerMs);
    oneShot(lastWindowTimer_, kLastWindowTimerMs);
    oneShot(fontTimer_, kFontTimerMs);
    oneShot(setupTimer_, kSetupTimerMs);
    oneShot(refreshTimer_, kRefreshTimerMs);
    connect(&hintTimer_, &QTimer::timeout, this, &TForm1::hintTimerFired);
    connect(&startTimer_, &QTimer::timeout, this, &TForm1::startTimerFired);
    // The status text and the toolbar's hover highlight clear kStatusTimerMs after the last
    // showStatus.
    connect(&statusTimer_, &QTimer::timeout, this, [this] {
        statusText_->clear();
        procs_->clearHighlight();
    });
    connect(&lastWindowTimer_, &QTimer::timeout, this, &TForm1::lastWindowTimerFired);
    // The font list is built after start-up rather than in the constructor; the fill hook is
    // called only when one is installed.
    connect(&fontTimer_, &QTimer::timeout, this, [this] {
        params_->buildFontList();
        if (commands_.fillFontList)
            commands_.fillFontList();
    });
    connect(&setupTimer_, &QTimer::timeout, this, [this] { hostX_->openPage(pages::FirstTimeSetup); });
    connect(&refreshTimer_, &QTimer::timeout, this, [this] {
        for (TSandbox* window : documents_->windows())
            window->repaintAll();
    });

    // With no document yet, this disables every document command, leaves the grid display on the
    // settings for new files and starts in the pointer mode.
    commandsChanged();
    showGridSettings();
    setMode(modes::Pointer, false);
    restoreMainWindowPlace(*this, *options_.store);

    // The hosts must exist before startUp, because the setup timer opens a page on hostX_ and
    // setupEnded is connected from it.
    createHosts();
    startUp();
}

TForm1::~TForm1() {
    // Removed first, so no key reaches the hook while members are being torn down.
    qApp->removeEventFilter(this);
    // A field being typed in says it is finished when it loses the keyboard, which the teardown takes
    // from it, perhaps only once the documents the field would change are gone: nothing is finished now.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->blockSignals(true);
    // The hosts' pages and the document windows go before the parameters they read.
    delete hostX_;
    delete hostY_;
    // The document windows are deleted explicitly so they are gone before params_, a member
    // destroyed after this body, which they read.
    for (QMdiSubWindow* frame : mdiArea_->subWindowList())
        delete frame;
    // Saves only when closeEvent has not already saved.
    if (!parametersSaved_)
        saveParameters();
}

// All three saves run even after one fails. Only the first non-empty write error is kept, and an
// empty result means success.
QString TForm1::saveParameters() {
    QString error;
    for (void (TParams::*save)() : {&TParams::saveCustomLists, &TParams::saveDialogColours, &TParams::saveSettings}) {
        (params_.get()->*save)();
        if (error.isEmpty())
            error = params_->store().writeError();
    }
    return error;
}

void TForm1::createHosts() {
    hostX_ = new TFormX(pages_, placements_, this);
    hostY_ = new TFormY(pages_, placements_, this);
    const QColor panel = toQColor(params_->appearance.panelColor);
    const QColor frame = toQColor(params_->appearance.frameColor);
    // Both hosts get the same colours and the same page handling.
    for (THostWindow* host : {static_cast<THostWindow*>(hostX_), static_cast<THostWindow*>(hostY_)}) {
        host->setColours(panel, frame);
        // Typing in a dialog must never edit the document behind it.
        connect(host, &THostWindow::pageShown, this, [this](int) {
            if (TSandbox* window = activeDocument())
                window->setKeyboardActive(false);
        });
        // The closing page's code tells the mode switcher which lists may have changed.
        connect(host, &THostWindow::pageHidden, this, [this](int code) {
            modes_->notifyListsChanged(code);
            // A page may have changed the grid switches (Grid and Snap): the menus and buttons follow.
            showGridSettings();
        });
    }
    // Only hostX_ reports the end of setup; it is the host the setup timer opens FirstTimeSetup
    // on.
    connect(hostX_, &THostWindow::setupEnded, this, &TForm1::setupEnded);
    // Every subsystem brings its pages and its commands through the workbench.
    registerShellPages(*this, options_.registration.value_or(RegistrationTarget::forThisUser()));
    installGridCommands(*this);
    installPageSetupCommands(*this);
    installCustomizePages(*this);
    installPictureCommands(*this);
    installOutputCommands(*this);
    installCollage(*this);
    installMergeCommands(*this);
}

void TForm1::startUp() {
    // A folder, a pipe or a device where the settings file should be: the program cannot read it, and
    // leaves it alone. The user is told, rather than find every preference back at its default.
    if (params_->store().openStatus() == RegistryStore::OpenStatus::Unavailable)
        QTimer::singleShot(0, this, [this] {
            // Deferred by a zero timer, so the message is asked once the event loop runs, not from
            // inside the constructor.
            messageAsker().ask(uiText(Str::AppTitle),
                               uiText(Str::SettingsNotRead) + QLatin1Char('\n') + params_->store().filePath(),
                               QMessageBox::Warning, QMessageBox::Ok);
        });
    // Completed setup goes straight to the start timer. Otherwise the setup page comes first, and
    // setupEnded starts the timer if setup completes.
    if (setupCompleted(params_->store()))
        startTimer_.start();
    else
        setupTimer_.start();
    menu_->exportMenu->menuAction()->setVisible(true);
    menu_->screenshot->setVisible(false);
    fontTimer_.start();
    // The file-type refresh happens only when registration options were given, and any exception
    // it throws is swallowed.
    if (options_.registration) {
        try {
            refreshFileTypeRegistration(params_->store(), *options_.registration);
        } catch (...) {
            // A failed refresh is tried again at the next start; nothing to tell the user.
        }
    }
    if (!options_.recoveryFolder.isEmpty()) {
        // Termination and logout end the program without its questions: the copies are written by then.
        recovery_ = new RecoverySession(*documents_, params_->store(), options_.recoveryFolder, menu_->tools,
                                        [this] {
                                            // Setting this before exit lets closeEvent skip the
                                            // documents' questions.
                                            exitConfirmed_ = true;
                                            QCoreApplication::exit(0);
                                        },
                                        this);
        // The recovery session starts only once the event loop runs.
        QTimer::singleShot(0, recovery_, &RecoverySession::start);
    }
    if (!options_.serverName.isEmpty()) {
        server_ = new SingleInstance(options_.serverName, this);
        server_->listen();
        // Another instance's requests arrive here and are handed to openRequest.
        connect(server_, &SingleInstance::requestReceived, this, &TForm1::openRequest);
    }
}

void TForm1::setupEnded(bool completed) {
    if (completed) {
        startTimer_.start();
        return;
    }
    // A cancelled setup ends the program after kSetupCancelledExitMs, through the terminate hook
    // when one is given.
    QTimer::singleShot(kSetupCancelledExitMs, this, [this] {
        if (options_.terminate)
            options_.terminate();
        else
            QCoreApplication::quit();
    });
}

TSandbox* TForm1::activeDocument() const {
    // Null-safe, because the key hook is installed before documents_ exists.
    return documents_ ? documents_->active() : nullptr;
}

int TForm1::mode() const {
    // Gives 0 until the mode switcher is built.
    return modes_ ? modes_->mode() : 0;
}

void TForm1::setMode(int mode, bool skipIfSame) {
    if (skipIfSame && mode == modes_->mode())
        return;
    TSandbox* window = activeDocument();
    // The selection's tag is recorded with the step, or -1 without a document.
    const std::int32_t tag = window ? tagSelection(window->document()) : -1;
    guidance_->recordStep(mode, tag);
    const bool page = isGuidanceMode(mode);
    const bool wasPage = isGuidanceMode(modes_->mode());
    const int oldCanvasMode = canvasMode();
    // Set only when a page starts from a non-page mode, so a chain of pages still returns to the
    // canvas mode. For example, pointer, then page A, then page B keeps Pointer.
    if (page && !wasPage)
        modeBeforePage_ = modes_->mode();
    // A panel that goes while one of its fields has the keyboard would leave it to whatever comes next
    // in the window (the zoom slider): it goes back to the canvas, where the user sees it.
    const bool panelHadKeyboard = panelArea_->isAncestorOf(QApplication::focusWidget());
    modes_->setMode(mode, false);
    if (panelHadKeyboard && window && !panelArea_->isAncestorOf(QApplication::focusWidget()))
        window->documentView().surface()->setFocus(Qt::OtherFocusReason);
    procs_->showMode(mode);
    // A mode with no tool of its own leaves lastTool_ unchanged.
    if (const int tool = lastToolOf(mode))
        lastTool_ = tool;
    // A page leaves the canvas in the tool it was in, and leaving a page for that same tool keeps what
    // the tool has going (a spline's points, a text being typed).
    const bool keepTool = page || (wasPage && mode == oldCanvasMode);
    // For example, while drawing a spline, opening a page keeps the spline going, and so does
    // coming back to the spline tool; going from the page to the pointer enters the pointer
    // instead.
    if (window && !keepTool) {
        if (window->editor())
            window->editor()->enterTool(mode);
    }
    // The start timer makes a document only if none is open when it fires.
    if (modeStartsStartTimer(mode, !documents_->windows().empty()))
        startTimer_.start();
    commandsChanged();
}

void TForm1::documentSaved(TSandbox* window) {
    // The autosaver is told only while a recovery session exists, and likewise on close.
    if (recovery_)
        recovery_->autosaver().documentSaved(window);
}

void TForm1::documentClosed(TSandbox* window) {
    if (recovery_)
        recovery_->autosaver().documentClosed(window);
}

namespace {

// The modes that show what is selected (the pointer's), as against a tool's or a guidance page's.
bool showsSelection(int mode) {
    return mode == modes::Pointer || isSelectionMode(mode);
}

} // namespace

// On a page this does nothing unless leavePage is set, and then it judges from the mode the page
// came from. Tool modes are kept, while selection modes are worked out again from the document.
// followed_ records the document followed, so subWindowActivated does not repeat the work.
void TForm1::followActiveSelection(bool leavePage) {
    int from = mode();
    if (isGuidanceMode(from)) {
        if (!leavePage)
            return;
        from = modeBeforePage_;
    }
    int next = from;
    if (showsSelection(from)) {
        const TSandbox* window = activeDocument();
        const itemRec_t* first = window ? firstSelected(window->document()) : nullptr;
        // Without a document, the mode falls back to the pointer.
        next = window ? modeAfterArea(window->document()) : modes::Pointer;
        // A selection of solids may show as splines or as solids: the mode it is in already stays.
        if (first && next != modes::MixedSelection && from == modeOfKind(*first, true))
            next = from;
    }
    followed_ = activeDocument();
    // When the mode stays the same, the panel is rebuilt instead, so it still shows the new
    // selection.
    if (next != mode())
        setMode(next, false);
    else if (SidePanel* panel = modes_->currentPanel())
        panel->rebuild(next);
}

// Only the active document's selection drives the panel, and it never takes the user off a page.
void TForm1::selectionReplaced(TSandbox* window) {
    if (window && window == activeDocument())
        followActiveSelection(false);
}

// The mode the canvas works in; while a page is shown, that is the mode from before the page.
int TForm1::canvasMode() const {
    const int shown = mode();
    return isGuidanceMode(shown) ? modeBeforePage_ : shown;
}

void TForm1::requestGuidance(EditContext& window, int page, int otherwiseMode, const itemRec_t* item) {
    guidance_->request(&window, page, otherwiseMode, item);
}

// Each call restarts the timer and replaces the pending page, so only the last request is acted
// on.
void TForm1::scheduleHint(int page) {
    pendingHintPage_ = page;
    hintTimer_.start();
}

void TForm1::hintTimerFired() {
    hintTimer_.stop();
    const int pending = pendingHintPage_;
    // PreviousMode returns to the mode from before the page, InsertPicture asks for a file and
    // then takes the pointer, and a progress page goes to its tool. Any other value is taken as
    // the mode itself.
    if (pending == guidance::PreviousMode) {
        setMode(modeBeforePage_, false);
    } else if (pending == guidance::InsertPicture) {
        insertPictureOrDesign();
        setMode(modes::Pointer, false);
    } else if (const int tool = toolOfProgressPage(pending)) {
        setMode(tool, false);
    } else {
        setMode(pending, false);
    }
}

void TForm1::installGuidance(QWidget* historyParent) {
    guidance_ = new GuidanceController(*this, *modes_, historyParent);
    // Mode requests from guidance wait for the hint timer rather than switching at once.
    connect(guidance_, &GuidanceController::modeRequested, this, &TForm1::scheduleHint);
    connect(guidance_, &GuidanceController::showSelectionRequested, this, [this](EditContext* context) {
        // With its item selected the canvas works as the pointer's, under a page too: the markers
        // move and stretch the item.
        if (isGuidanceMode(mode()))
            modeBeforePage_ = modes::Pointer;
        if (TSandbox* window = documents_->windowOf(*context); window && window->editor()) {
            window->editor()->enterTool(modes::Pointer);
            window->editor()->refreshMarkers();
        }
        context->repaintAll();
    });
    connect(guidance_, &GuidanceController::hintsChanged, this,
            [this] { menu_->showHints(params_->state.hintFlags); });
    connect(guidance_, &GuidanceController::pageOverToolRequested, this,
            [this](int page) { modes_->showPanelOf(page ? page : mode()); });
    historyParent->layout()->addWidget(guidance_->historyButtons());
}

void TForm1::startTimerFired() {
    startTimer_.stop();
    // A document opened meanwhile cancels the automatic new one.
    if (!documents_->windows().empty())
        return;
    TSandbox* window = documents_->newDocument();
    // A tool chosen while no document was open carries over to the new document.
    if (window && window->editor())
        window->editor()->enterTool(mode());
}

void TForm1::lastWindowTimerFired() {
    lastWindowTimer_.stop();
    // Checked again, since a document may have opened before the timer fired. Only with none open
    // are zoom, mode and grid display reset.
    if (!documents_->windows().empty())
        return;
    setZoom(1.0);
    setMode(modes::Pointer, false);
    showGridSettings();
    commandsChanged();
}

void TForm1::commandsChanged() {
    // Does nothing during construction, before the menu and the toolbar exist.
    if (!menu_ || !procs_)
        return;
    TSandbox* window = activeDocument();
    if (recovery_)
        recovery_->autosaver().noteActivity(window);
    const bool open = window != nullptr;
    const bool selection = open && window->hasSelection();
    const bool undo = open && window->canUndo();
    const bool redo = open && window->canRedo();
    // Paste needs an open document as well as something to paste.
    const bool paste = open && TSandbox::canPaste();
    menu_->undo->setEnabled(undo);
    menu_->redo->setEnabled(redo);
    menu_->undo->setText(undoCaption(open ? &window->document() : nullptr));
    menu_->redo->setText(redoCaption(open ? &window->document() : nullptr));
    procs_->button(UndoButton)->setEnabled(undo);
    procs_->button(RedoButton)->setEnabled(redo);
    menu_->clearUndoRedo->setEnabled(open);
    for (QAction* action : {menu_->cut, menu_->copy, menu_->joinItems, menu_->splitGroup, menu_->duplicate,
                            menu_->erase, menu_->bringIntoPage})
        action->setEnabled(selection);
    menu_->selectAll->setEnabled(open);
    for (int number : {ToBackButton, ToFrontButton, EraseButton, CopyButton, JoinButton, SplitButton})
        procs_->button(number)->setEnabled(selection);
    menu_->paste->setEnabled(paste);
    procs_->button(PasteButton)->setEnabled(paste);
    // New Clip needs a selected picture clip; Copy to Clipboard needs an area to copy.
    menu_->insertNewClip->setEnabled(open && selectedPictureClip(window->document()) != nullptr);
    menu_->copyToClipboard->setEnabled(open && window->hasAreaToCopy());
    for (QAction* action : {menu_->save, menu_->saveAs, menu_->close, menu_->printPreview, menu_->print,
                            menu_->printAlignment, menu_->insertCollage, menu_->exportExact, menu_->exportSmooth, menu_->zoomFitPage,
                            menu_->zoomFitWidth, menu_->mailMerge})
        action->setEnabled(open);
    for (int number : {SaveButton, ExportButton, PrintButton, RepaintButton})
        procs_->button(number)->setEnabled(open);
}

void TForm1::showStatus(const QString& text) {
    statusText_->setText(text);
    statusTimer_.start();
}

void TForm1::addRecentFile(const QString& path) {
    kelmora::addRecentFile(params_->state.reopen, path);
    menu_->rebuildRecentFiles(params_->state.reopen);
}

// An out-of-range or blank slot is ignored. A missing file gets a warning and stays in the list.
void TForm1::reopenFile(int index) {
    if (index < 0 || index >= kReopenCount)
        return;
    const QString name = params_->state.reopen[std::size_t(index)].trimmed();
    if (name.isEmpty())
        return;
    if (!QFileInfo(name).isFile()) {
        messageAsker().ask(uiText(Str::AppTitle), uiText(Str::CannotFindFile), QMessageBox::Warning,
                           QMessageBox::Cancel);
        return;
    }
    documents_->openDocument(name);
}

void TForm1::clearRecentFiles() {
    // Anything but Yes keeps the list.
    if (messageAsker().ask(uiText(Str::AppTitle), uiText(Str::ClearRecentQuestion), QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    kelmora::clearRecentFiles(params_->state.reopen);
    menu_->rebuildRecentFiles(params_->state.reopen);
}

void TForm1::documentWindowsChanged() {
    std::vector<MainMenu::WindowEntry> entries;
    TSandbox* active = activeDocument();
    // Only the active document's entry is checked.
    for (TSandbox* window : documents_->windows())
        entries.push_back({window->title(), window->docNumber(), window == active});
    menu_->rebuildWindowList(entries);
    menu_->showActiveDocument(active ? active->title() : QString(), active != nullptr);
    // A closed window takes the steps of its document out of reach of Back and forward.
    guidance_->refreshHistoryButtons();
    // The toolbox is told whether a document is open, when a toolbox exists.
    if (modes_->toolbox())
        modes_->toolbox()->setDocumentOpen(active != nullptr);
    showGridSettings();
}

void TForm1::lastWindowClosed() {
    lastWindowTimer_.start();
}

// Only updates the displays and zoom_. setZoom also applies the zoom to the active document.
void TForm1::zoomChanged(double zoom) {
    zoom_ = zoom;
    menu_->showZoom(zoom);
    procs_->showZoom(zoom);
}

void TForm1::setZoom(double zoom) {
    zoomChanged(zoom);
    if (TSandbox* window = activeDocument())
        window->setZoom(zoom);
}

void TForm1::zoomOut() {
    // Steps from zoom_, the last zoom shown, rather than asking the document.
    setZoom(zoomOutFrom(zoom_));
}

void TForm1::zoomIn() {
    setZoom(zoomInFrom(zoom_));
}

bool TForm1::insertPicture(TSandbox* window, const QString& path) {
    // Fails when the Insert Picture page is not registered; otherwise returns whether hostX_
    // opened it, with document number 0 when no window is given.
    if (!pages_.find(pages::InsertPicture))
        return false;
    return hostX_->openPage(pages::InsertPicture, window ? window->docNumber() : 0, path);
}

void TForm1::insertPictureOrDesign() {
    currentState_t& state = params_->state;
    int filterIndex = state.picndx;
    const QString chosen =
        documents_->fileChooser().pictureOrDesignFileName(this, state.picidr, state.lastPicture, filterIndex);
    // A cancelled or blank choice changes nothing.
    if (chosen.trimmed().isEmpty())
        return;
    const QString full = QFileInfo(chosen.trimmed()).absoluteFilePath();
    state.picidr = QFileInfo(full).absolutePath();
    // The filter index is stored only when the file's kind maps to a non-zero index.
    if (const int index = pictureFilterIndexOf(full))
        state.picndx = index;
    TSandbox* window = activeDocument();
    // Without an open document, a new one receives the file.
    if (!window)
        window = documents_->newDocument();
    if (!window)
        return;
    // Only picture files become the last picture; a design file leaves it as it was.
    if (isPictureFile(full))
        state.lastPicture = full;
    window->insertFile(full);
    scheduleHint(20);
}

void TForm1::openRequest(const QString& request) {
    const QString name = fileNameFromOpenRequest(request);
    // The window comes forward even when the request names no usable file.
    raise();
    activateWindow();
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return;
    documents_->openDocument(QFileInfo(name).absoluteFilePath());
}

void TForm1::subWindowActivated(QMdiSubWindow* frame) {
    // The previous document is deactivated only when another frame, or none, becomes active. Its
    // last tool carries over to lastTool_.
    if (lastActive_ && (!frame || frame->widget() != lastActive_)) {
        lastActive_->deactivated();
        if (const int tool = lastActive_->lastTool())
            lastTool_ = tool;
    }
    auto* window = frame ? qobject_cast<TSandbox*>(frame->widget()) : nullptr;
    lastActive_ = window;
    if (window)
        window->activated();
    // Another document came to the front (a switch, a new or opened one): the panel and the mode are
    // about its selection from now on, never the last one's. The same window coming
    // back after a dialog keeps what it had.
    if (window && window != followed_)
        followActiveSelection(true);
    commandsChanged();
    documentWindowsChanged();
}

// Reads the active document's header, or the settings for new files when there is no header. A
// toolbar button looks pressed when either of its axes is on.
void TForm1::showGridSettings() {
    const TSandbox* window = activeDocument();
    bool gridH = false, gridV = false, anchorsH = false, anchorsV = false, snapH = false, snapV = false;
    // The document's header and the settings for new files name their grid switches alike.
    const auto readSwitches = [&](const auto& from) {
        gridH = from.showGridlinesH;
        gridV = from.showGridlinesV;
        anchorsH = from.showAnchorsH;
        anchorsV = from.showAnchorsV;
        snapH = from.snapH;
        snapV = from.snapV;
    };
    if (const itemRec_t* header = window ? window->document().header() : nullptr)
        readSwitches(header->header);
    else
        readSwitches(params_->state.defaults);
    menu_->showGridChoice(GridMenu::Grid, gridH, gridV);
    menu_->showGridChoice(GridMenu::Anchors, anchorsH, anchorsV);
    menu_->showGridChoice(GridMenu::Snap, snapH, snapV);
    procs_->showGrid(gridH || gridV, snapH || snapV);
}

void TForm1::gridMenuChosen(GridMenu which, GridChoice choice) {
    TSandbox* window = activeDocument();
    // Without a document or a handler, only the display is refreshed.
    if (window && commands_.gridChoice)
        commands_.gridChoice(*window, which, choice);
    showGridSettings();
}

void TForm1::gridButtonPressed(bool snap) {
    TSandbox* window = activeDocument();
    auto& hook = snap ? commands_.snapButton : commands_.gridButton;
    if (window && window->document().header() && hook) {
        // The button's checked state flipped with the click; the header decides what it shows.
        const HeaderBody& h = window->document().header()->header;
        // The new state is the opposite of the header's. For example, horizontal grid on and
        // vertical off counts as on, so false is passed and the grid goes off.
        hook(*window, snap ? !(h.snapH || h.snapV) : !(h.showGridlinesH || h.showGridlinesV));
    }
    showGridSettings();
}

void TForm1::showPage(int code, bool needsDocument, std::int32_t number, const QString& text) {
    if (needsDocument && !activeDocument())
        return;
    // hostPageInfo decides the host: Small pages go to hostY_, all others to hostX_.
    THostWindow* host = hostPageInfo(code).host == HostKind::Small ? static_cast<THostWindow*>(hostY_)
                                                                   : static_cast<THostWindow*>(hostX_);
    // Pages of subsystems still to come are not registered: say so rather than doing nothing.
    if (!host->openPage(code, number, text) && !pages_.find(code))
        showStatus(uiText(Str::PageNotAvailable));
}

void TForm1::openPage(int code, std::int32_t number, const QString& text) {
    showPage(code, false, number, text);
}

TSandbox* TForm1::findDocument(std::int32_t number) {
    // Number 0 stands for no document and is not looked up.
    return number != 0 ? documents_->findByNumber(number) : nullptr;
}

std::vector<EditContext*> TForm1::openDocuments() {
    std::vector<EditContext*> open;
    for (TSandbox* window : documents_->windows())
        open.push_back(window);
    return open;
}

TSandbox* TForm1::newDocument() {
    return documents_->newDocument();
}

void TForm1::activateDocument(EditContext& document) {
    TSandbox* window = documents_->windowOf(document);
    // A document with no window, or the one already active, is left alone. Activation goes through
    // the window's frame.
    if (!window || window == activeDocument())
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        mdiArea_->setActiveSubWindow(frame);
}

QString TForm1::documentTitle(const EditContext& document) {
    TSandbox* window = documents_->windowOf(document);
    return window ? window->title() : QString();
}

QString TForm1::documentFile(const EditContext& document) {
    TSandbox* window = documents_->windowOf(document);
    return window ? window->fileName() : QString();
}

void TForm1::selectionEdited() {
    commandsChanged();
    // The panel shows what the command changed, as after its own choices.
    if (!isGuidanceMode(mode()) && modes_->currentPanel())
        modes_->currentPanel()->rebuild(mode());
}

bool TForm1::undoActiveDocument() {
    TSandbox* window = activeDocument();
    if (!window || !window->canUndo())
        return false;
    window->undo();
    return true;
}

FileChooser& TForm1::fileChooser() {
    return documents_->fileChooser();
}

QWidget* TForm1::dialogParent(EditContext* document) {
    TSandbox* window = document ? documents_->windowOf(*document) : nullptr;
    // Falls back to the main window when there is no document or no window for it.
    return window ? static_cast<QWidget*>(window) : this;
}

void TForm1::setAllHints(bool on) {
    params_->state.hintFlags.fill(on ? 1 : 0);
    menu_->showHints(params_->state.hintFlags);
    // A page on show follows: its box and where its links lead.
    if (isGuidanceMode(mode()) && modes_->currentPanel())
        modes_->currentPanel()->rebuild(mode());
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Unless the exit was already confirmed, every document is asked to close first. If any
    // refuses, the window stays open.
    if (!exitConfirmed_ && !documents_->closeAll()) {
        event->ignore();
        return;
    }
    // Marks the exit confirmed, so a later close event does not ask the documents again.
    exitConfirmed_ = true;
    hostX_->hide();
    hostY_->hide();
    rememberMainWindowPlace(*this, *options_.store);
    // Saved here rather than when the window goes, so that a failure can still be told, once.
    if (!parametersSaved_) {
        parametersSaved_ = true;
        const QString error = saveParameters();
        if (!error.isEmpty())
            messageAsker().ask(uiText(Str::AppTitle), uiText(Str::SettingsNotSaved) + QLatin1Char('\n') + error,
                               QMessageBox::Warning, QMessageBox::Ok);
    }
    event->accept();
}

} // namespace kelmora
