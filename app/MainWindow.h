#pragma once
// The main window (TForm1): the menu bar, the command toolbar TProcs, the side panel of the current
// mode, the status bar and the MDI area with the document windows. It owns the parameters, the
// document windows and the two host windows for the dialog pages, runs the one-shot timers of the
// program and serves the open requests of later starts. It is a thin owner: menus, toolbar, modes,
// document windows and hosts are classes of their own.

#include "app/DocumentWindows.h"
#include "app/Sandbox.h"
#include "settings/FileTypeRegistration.h"
#include "shell/CommandHooks.h"
#include "shell/HostPage.h"
#include "shell/HostPageTable.h"
#include "shell/Workbench.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace kelmora {

class FormatMenu;
class GuidanceController;
class MainMenu;
class ModeSwitcher;
class RecoverySession;
class RegistryStore;
class SingleInstance;
class TFormX;
class TFormY;
class TParams;
class TProcs;

// The one-shot timers of the main window, in milliseconds.
constexpr int kHintTimerMs = 100;
constexpr int kStartTimerMs = 500;
constexpr int kStatusTimerMs = 5000;
constexpr int kLastWindowTimerMs = 200;
constexpr int kFontTimerMs = 200;
constexpr int kSetupTimerMs = 1000;
constexpr int kRefreshTimerMs = 200;
// After a cancelled first-time setup the program ends this much later.
constexpr int kSetupCancelledExitMs = 500;

struct MainWindowOptions {
    // The settings store; null: the user's own store file.
    RegistryStore* store = nullptr;
    // The socket later starts hand their files to; empty: none (tests, screenshots).
    QString serverName;
    // Where the file type registration is refreshed at start; none: not at all.
    std::optional<RegistrationTarget> registration;
    // What ends the program after a cancelled first-time setup.
    std::function<void()> terminate;
    // Where the recovery copies of unsaved documents are kept; empty: no autosave and no recovery
    // (tests, screenshots).
    QString recoveryFolder;
};

class TForm1 : public QMainWindow, public DocumentHost, public Workbench {
    Q_OBJECT
public:
    explicit TForm1(MainWindowOptions options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Workbench (and DocumentHost, where they share a function).
    TSandbox* activeDocument() const override;
    TSandbox* findDocument(std::int32_t number) override;
    std::vector<EditContext*> openDocuments() override;
    TSandbox* newDocument() override;
    void activateDocument(EditContext& document) override;
    QString documentTitle(const EditContext& document) override;
    QString documentFile(const EditContext& document) override;
    HostPageRegistry& pages() override { return pages_; }
    void openPage(int code, std::int32_t number = 0, const QString& text = {}) override;
    void selectionEdited() override;
    bool undoActiveDocument() override;
    MainCommandHooks& commands() override { return commands_; }
    FileChooser& fileChooser() override;
    QWidget* dialogParent(EditContext* document = nullptr) override;

    // DocumentHost.
    QMdiArea* mdiArea() override { return mdiArea_; }
    const MainCommandHooks* commandHooks() const override { return &commands_; }
    TParams& params() override { return *params_; }
    void addRecentFile(const QString& path) override;
    void commandsChanged() override;
    void showStatus(const QString& text) override;
    int mode() const override;
    void setMode(int mode) override { setMode(mode, false); }
    void documentWindowsChanged() override;
    void lastWindowClosed() override;
    void zoomChanged(double zoom) override;
    bool insertPicture(TSandbox* window, const QString& path) override;
    void scheduleHint(int page) override;
    void requestGuidance(EditContext& window, int page, int otherwiseMode, const itemRec_t* item) override;
    int canvasMode() const override;
    void documentSaved(TSandbox* window) override;
    void documentClosed(TSandbox* window) override;
    void selectionReplaced(TSandbox* window) override;

    // The current mode; nothing happens when `skipIfSame` is set and it is current already.
    void setMode(int mode, bool skipIfSame);
    // The mode and the side panel show the active document's selection again: a selection mode becomes
    // the mode of what is selected there (the pointer for nothing), and the panel is built anew. A tool
    // stays. A guidance page is about an item of the document it was shown over: with `leavePage` it
    // goes too.
    void followActiveSelection(bool leavePage);

    DocumentWindows& documents() { return *documents_; }
    MainMenu& menu() { return *menu_; }
    FormatMenu& formatMenu() { return *formatMenu_; }
    TProcs& toolbar() { return *procs_; }
    ModeSwitcher& modes() { return *modes_; }
    GuidanceController& guidance() { return *guidance_; }
    TFormX& largeHost() { return *hostX_; }
    TFormY& smallHost() { return *hostY_; }
    PlacementTable& placements() { return placements_; }
    QLabel* statusText() const { return statusText_; }
    SingleInstance* openServer() const { return server_; }
    // The autosave and recovery of this program; null without a recovery folder.
    RecoverySession* recovery() const { return recovery_; }

    // The zoom the controls show; setZoom applies it to the active document too.
    double currentZoom() const { return zoom_; }
    void setZoom(double zoom);
    void zoomOut();
    void zoomIn();

    // Toolbar button `number` (1..36) pressed.
    void runButton(int number);
    // An open request of a later start or of the desktop: the file it names is opened, if it exists.
    void openRequest(const QString& request);
    // Recent file entry `index` (0 = the most recent) chosen; "Clear..." chosen.
    void reopenFile(int index);
    void clearRecentFiles();
    // The insert picture or design file command (toolbar button 27, Insert > Picture).
    void insertPictureOrDesign();

    // The timers, for the tests that run them without waiting.
    QTimer& hintTimer() { return hintTimer_; }
    QTimer& startTimer() { return startTimer_; }
    QTimer& statusTimer() { return statusTimer_; }
    QTimer& lastWindowTimer() { return lastWindowTimer_; }
    QTimer& fontTimer() { return fontTimer_; }
    QTimer& setupTimer() { return setupTimer_; }
    QTimer& refreshTimer() { return refreshTimer_; }
    // Refreshes every document window 200 ms from now.
    void refreshAllWindows() { refreshTimer_.start(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A key the canvas gives a meaning of its own (typing, a spline re-edit) outranks the menu's
    // shortcut on it; a key release ends a series of arrow-key nudges.
    bool canvasKeyBeforeShortcut(QObject* watched, QKeyEvent* event);

private:
    void buildMenus();
    void connectMenus();
    void connectToolbar();
    void createHosts();
    void startUp();
    void setupEnded(bool completed);
    void subWindowActivated(QMdiSubWindow* frame);
    void showGridSettings();
    void gridMenuChosen(GridMenu menu, GridChoice choice);
    void gridButtonPressed(bool snap);
    // Shows page `code` on its host; with `needsDocument`, only while a document is open.
    void showPage(int code, bool needsDocument, std::int32_t number = 0, const QString& text = {});
    void setAllHints(bool on);
    // Writes the parameters and the custom lists; why they could not be written, or nothing.
    QString saveParameters();
    void startTimerFired();
    void lastWindowTimerFired();
    void hintTimerFired();
    void installGuidance(QWidget* historyParent);

    MainWindowOptions options_;
    std::unique_ptr<RegistryStore> ownStore_;
    std::unique_ptr<TParams> params_;
    std::unique_ptr<DocumentWindows> documents_;
    HostPageRegistry pages_;
    MainCommandHooks commands_;
    QMdiArea* mdiArea_ = nullptr;
    QWidget* panelArea_ = nullptr;
    MainMenu* menu_ = nullptr;
    FormatMenu* formatMenu_ = nullptr;
    TProcs* procs_ = nullptr;
    ModeSwitcher* modes_ = nullptr;
    GuidanceController* guidance_ = nullptr;
    QLabel* statusText_ = nullptr;
    TFormX* hostX_ = nullptr;
    TFormY* hostY_ = nullptr;
    SingleInstance* server_ = nullptr;
    RecoverySession* recovery_ = nullptr;
    PlacementTable placements_{};
    QPointer<TSandbox> lastActive_;
    // The document window whose selection the mode and the side panel last followed.
    QPointer<TSandbox> followed_;

    double zoom_ = 1.0;
    int pendingHintPage_ = 20;
    // The mode before the last guidance page was shown; the canvas goes on working in it meanwhile.
    int modeBeforePage_ = 20;
    int lastTool_ = 0;
    QChar decimalSeparator_;
    QChar thousandsSeparator_;
    bool exitConfirmed_ = false;
    bool parametersSaved_ = false; // at the close; the destructor then has nothing left to save

    QTimer hintTimer_;
    QTimer startTimer_;
    QTimer statusTimer_;
    QTimer lastWindowTimer_;
    QTimer fontTimer_;
    QTimer setupTimer_;
    QTimer refreshTimer_;
};

} // namespace kelmora
