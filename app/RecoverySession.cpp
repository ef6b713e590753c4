/*
 * Ties the autosaver to the program's life. It builds the Tools menu entries that change the
 * autosave settings. start() starts the autosaver, writes all copies on a termination signal or a
 * session manager's commit request, and claims copies left by earlier programs to offer them on a
 * RecoveryPage. When that page closes, pageClosed opens or discards the offered copies and
 * releases the claim. Copies that were not taken, and damaged ones, stay on disk.
 */
#include "app/RecoverySession.h"

#include "app/DocumentWindows.h"
#include "app/RecoveryPage.h"
#include "app/Sandbox.h"
#include "app/TerminationSignals.h"
#include "settings/QtText.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QSessionManager>

#include <array>

namespace kelmora {

namespace {

// The intervals the menu offers, in seconds.
constexpr std::array<int, 5> kMenuIntervals = {30, 60, 120, 300, 600};

// 120 gives "2" plus the minutes word; 30 gives "30" plus the seconds word.
QString intervalText(int seconds) {
    if (seconds % 60 == 0)
        return QString::number(seconds / 60) + QLatin1Char(' ') + uiText(Str::RecoveryMenuMinutes);
    return QString::number(seconds) + QLatin1Char(' ') + uiText(Str::RecoveryMenuSeconds);
}

} // namespace

RecoverySession::RecoverySession(DocumentWindows& windows, RegistryStore& settingsStore, const QString& root,
                                 QMenu* toolsMenu, std::function<void()> endProgram, QObject* parent)
    : QObject(parent), windows_(windows),
      autosaver_(std::make_unique<Autosaver>(windows, settingsStore, root, this)),
      endProgram_(std::move(endProgram)) {
    if (toolsMenu)
        buildMenu(toolsMenu);
}

RecoverySession::~RecoverySession() = default;

void RecoverySession::buildMenu(QMenu* toolsMenu) {
    QMenu* menu = toolsMenu->addMenu(uiText(Str::RecoveryMenu));
    menu->setObjectName(QStringLiteral("recoveryMenu"));
    QAction* enabled = menu->addAction(uiText(Str::RecoveryMenuAutosave));
    enabled->setCheckable(true);
    // Check marks reflect the settings at the time the menu is built.
    enabled->setChecked(autosaver_->settings().enabled);
    connect(enabled, &QAction::toggled, this, [this](bool on) {
        // Each menu change copies the whole settings, changes one field and stores them all back.
        AutosaveSettings settings = autosaver_->settings();
        settings.enabled = on;
        autosaver_->setSettings(settings);
    });
    QMenu* every = menu->addMenu(uiText(Str::RecoveryMenuEvery));
    auto* group = new QActionGroup(every);
    for (int seconds : kMenuIntervals) {
        QAction* item = every->addAction(intervalText(seconds));
        item->setCheckable(true);
        item->setChecked(autosaver_->settings().intervalSeconds == seconds);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, seconds] {
            AutosaveSettings settings = autosaver_->settings();
            settings.intervalSeconds = seconds;
            autosaver_->setSettings(settings);
        });
    }
    QAction* keep = menu->addAction(uiText(Str::RecoveryMenuKeepPrevious));
    keep->setCheckable(true);
    keep->setChecked(autosaver_->settings().keepPrevious);
    connect(keep, &QAction::toggled, this, [this](bool on) {
        AutosaveSettings settings = autosaver_->settings();
        settings.keepPrevious = on;
        autosaver_->setSettings(settings);
    });
}

RecoveryPage* RecoverySession::start() {
    // If the autosaver does not start, no signals are connected and no page is offered.
    if (!autosaver_->start())
        return nullptr;
    signals_ = new TerminationSignals(this);
    connect(signals_, &TerminationSignals::terminationRequested, this, &RecoverySession::terminate);
    // The session manager may end the program right after this, or let it go on (a cancelled logout):
    // either way the copies are on disk, and they go as usual if the program later ends normally.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        autosaver_->writeAllNow();
    });

    offered_ = autosaver_->store().claimOrphans();
    if (offered_.empty()) {
        // With nothing claimed, the claim is released at once.
        autosaver_->store().releaseClaimed();
        return nullptr;
    }
    page_ = new RecoveryPage(offered_, autosaver_->store().damagedFolder(), windows_.host().mdiArea()->window());
    page_->setAttribute(Qt::WA_DeleteOnClose);
    connect(page_, &QDialog::finished, this, &RecoverySession::pageClosed);
    // open() returns at once; the choice arrives later in pageClosed, and the page deletes itself
    // once closed.
    page_->open();
    return page_;
}

void RecoverySession::pageClosed(int choice) {
    RecoveryStore& store = autosaver_->store();
    std::vector<RecoveryEntry> taken;
    for (const RecoveryEntry& entry : offered_) {
        // Damaged copies are never forgotten here, so they stay in the damaged folder.
        if (entry.damaged)
            continue;
        // A copy that cannot be read now stays where it is, for the next start.
        if (choice == RecoveryPage::Discard ||
            (choice == RecoveryPage::Recover && windows_.openRecovered(entry.copyPath, entry.index)))
            taken.push_back(entry);
    }
    // The recovered documents have copies of this program's own before the old ones go.
    if (choice == RecoveryPage::Recover)
        autosaver_->writeAllNow();
    // Old copies are forgotten only after the write above, so a recovered document is never
    // without a copy on disk.
    for (const RecoveryEntry& entry : taken)
        store.forget(entry);
    offered_.clear();
    store.releaseClaimed();
}

void RecoverySession::terminate() {
    autosaver_->writeAllNow();
    // The copies are written, then kept for the next start rather than removed as on a normal end.
    autosaver_->keepCopiesOnExit();
    if (endProgram_)
        endProgram_();
}

} // namespace kelmora
