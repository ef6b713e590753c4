// The autosave of the main window's documents and the recovery page, on real widgets and real files.

#include "app/Autosaver.h"
#include "app/MainMenu.h"
#include "app/RecoveryPage.h"
#include "app/RecoverySession.h"
#include "core/DocumentFile.h"
#include "core/Modes.h"
#include "settings/QtText.h"
#include "app/DocumentView.h"
#include "app/PaintSurface.h"
#include "support/TestDocuments.h"
#include "../ui/UiTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::ScriptedAsker;
using uitest::ScriptedChooser;

// A main window with recovery copies under `root`, its settings in memory.
struct RecoveringWindow {
    RegistryStore store;
    ScriptedAsker asker;
    ScriptedChooser chooser;
    std::unique_ptr<TForm1> window;

    explicit RecoveringWindow(const QString& root, int intervalSeconds = 1) {
        uitest::ensureApplication();
        // Setup is marked done in the store before the window is built, because the window reads
        // its settings from the store passed in its options.
        store.writeInteger(kSettingsKey, kSetupVersionValue, kSetupVersion);
        store.writeInteger(kSettingsKey, kSetupDoneValue, kSetupDoneMarker);
        AutosaveSettings settings;
        // The default of one second makes copies come soon after an edit; tests that want at most
        // one copy pass 3600.
        settings.intervalSeconds = intervalSeconds;
        writeAutosaveSettings(store, settings);
        // Questions the window asks go to the scripted asker, whose answers each test sets
        // beforehand; the destructor takes it away again because the asker dies with this struct.
        setMessageAsker(&asker);
        MainWindowOptions options;
        options.store = &store;
        options.recoveryFolder = root;
        window = std::make_unique<TForm1>(std::move(options));
        // The timer that startTimer returns is stopped so that it does not fire while the test
        // runs.
        window->startTimer().stop();
        window->documents().setFileChooser(&chooser);
        window->show();
        QTest::qWait(0); // the recovery session starts from the event loop
    }
    // Every open document is marked unmodified so that tearing down the window finds no unsaved
    // edit to ask about.
    ~RecoveringWindow() {
        for (TSandbox* document : window->documents().windows())
            if (itemRec_t* header = document->document().header())
                header->header.modified = 0;
        // The window goes before the asker is unset, so anything it asks while closing still
        // reaches the scripted asker.
        window.reset();
        setMessageAsker(nullptr);
    }
    Autosaver& autosaver() { return window->recovery()->autosaver(); }

    // A line drawn with the mouse, as the user draws one.
    void drawLine(TSandbox& document, int y) {
        // The line tool takes two clicks, start and end, with a move between them; here they go
        // from (60, y) to (160, y + 10).
        window->setMode(modes::LineTool, false);
        QWidget* surface = document.documentView().surface();
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(60, y));
        QTest::mouseMove(surface, QPoint(160, y + 10));
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(160, y + 10));
    }
    // Waits up to ten seconds until the spy holds `count` signals and returns false on timeout;
    // the spy counts from its creation, so a second copy needs count 2.
    bool waitForCopy(QSignalSpy& spy, int count = 1) {
        return QTest::qWaitFor([&] { return spy.size() >= count; }, 10000);
    }
};

// The file is read and written back to bytes so that two files compare record by record; with
// clearNumber the header's docNumber is zeroed first so that only the records are compared. A
// failed read is reported, and the bytes of whatever was read are still returned.
std::vector<std::uint8_t> bytesOfFile(const QString& path, bool clearNumber = true) {
    ItemList list;
    EXPECT_TRUE(readDocument(QFile::encodeName(path).toStdString(), list).ok()) << path.toStdString();
    if (clearNumber && list.header())
        list.header()->header.docNumber = 0;
    std::vector<std::uint8_t> bytes;
    writeDocumentBytes(list, bytes);
    return bytes;
}

// Only *.klmr files directly in the folder are counted, not subfolders.
QStringList copiesIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.klmr")}, QDir::Files);
}

TEST(Autosave, AnEditedWindowGetsACopyOfItsRecordsAndSavingOrClosingRemovesIt) {
    QTemporaryDir root, docs;
    RecoveringWindow f(root.path());
    QSignalSpy written(&f.autosaver(), &Autosaver::copyWritten);
    const QString session = f.autosaver().store().sessionFolder();

    TSandbox* saved = f.window->documents().newDocument();
    f.drawLine(*saved, 60);
    ASSERT_TRUE(f.waitForCopy(written));
    ASSERT_EQ(copiesIn(session).size(), 1);
    // The copy's records are taken before saving, since saving removes the copy.
    const auto copied = bytesOfFile(session + QLatin1Char('/') + copiesIn(session).front());

    const QString file = docs.filePath(QStringLiteral("card.klmr"));
    f.chooser.answers = {file};
    ASSERT_TRUE(f.window->documents().save());
    // The autosaver's writes are awaited before the folder is listed.
    f.autosaver().waitForWrites();
    EXPECT_TRUE(copiesIn(session).isEmpty()) << "saving removes the copy";
    EXPECT_EQ(bytesOfFile(file), copied) << "the copy held the records that Save wrote";

    f.drawLine(*saved, 120);
    // Count 2, because the spy still holds the first copy's signal.
    ASSERT_TRUE(f.waitForCopy(written, 2));
    EXPECT_EQ(copiesIn(session).size(), 1);
    // No answers the question whether to save the edited window before closing.
    f.asker.answers = {QMessageBox::No};
    ASSERT_TRUE(f.window->documents().closeActive());
    f.autosaver().waitForWrites();
    EXPECT_TRUE(copiesIn(session).isEmpty()) << "closing without saving removes the copy";
}

TEST(Autosave, AWindowIsWrittenNoMoreOftenThanTheInterval) {
    QTemporaryDir root;
    RecoveringWindow f(root.path(), 3600);
    QSignalSpy written(&f.autosaver(), &Autosaver::copyWritten);
    TSandbox* document = f.window->documents().newDocument();
    f.drawLine(*document, 60);
    ASSERT_TRUE(f.waitForCopy(written)) << "the first copy comes once editing pauses";
    f.drawLine(*document, 120);
    // After the second edit, a whole pause and a second more pass, far less than the 3600-second
    // interval, so no second copy may come.
    QTest::qWait(kAutosavePauseMs + 1000);
    EXPECT_EQ(written.size(), 1) << "the next one only once the interval has passed";
}

TEST(Autosave, AStateFolderThatCannotBeMadeIsToldOnceAndEditingGoesOn) {
    QTemporaryDir dir;
    // A plain file takes the path where the recovery folder would go, so the folder cannot be
    // made.
    const QString blocked = dir.filePath(QStringLiteral("recovery"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    RecoveringWindow f(blocked);
    EXPECT_TRUE(f.window->statusText()->text().startsWith(uiText(Str::RecoveryCannotWrite)));
    EXPECT_FALSE(f.autosaver().running());
    TSandbox* document = f.window->documents().newDocument();
    // The status is cleared after the first report so that any second report would show.
    f.window->statusText()->clear();
    f.drawLine(*document, 60);
    QTest::qWait(kAutosavePauseMs + 600);
    EXPECT_TRUE(document->isModified());
    EXPECT_TRUE(f.window->menu().undo->isEnabled()) << "the line was made";
    EXPECT_TRUE(f.window->statusText()->text().isEmpty()) << "told once, not at every edit";
    // The file in the way is left as it was.
    EXPECT_TRUE(QFileInfo(blocked).isFile());
    EXPECT_TRUE(f.asker.asked.empty());
}

// Copies of an earlier program that ended without saving: one good one, one damaged.
QString leaveCopies(const QString& root, const QString& original, std::vector<std::uint8_t>& goodBytes) {
    // This store stands for an earlier run that ended without saving.
    RecoveryStore gone(root);
    EXPECT_TRUE(gone.open());
    ItemList doc = testdocs::documentWithEveryKind(true);
    goodBytes = testdocs::bytesOf(doc);
    EXPECT_TRUE(RecoveryStore::writeCopy(gone.copyPath(1), gone.indexPath(1), goodBytes,
                                         {original, QStringLiteral("card"), QDateTime::currentDateTimeUtc()}));
    // Seven hundred bytes of 0x55 are not a document: this is the damaged copy, with no original
    // file.
    EXPECT_TRUE(RecoveryStore::writeCopy(gone.copyPath(2), gone.indexPath(2), std::vector<std::uint8_t>(700, 0x55),
                                         {QString(), QStringLiteral("Untitled 4"), QDateTime::currentDateTimeUtc()}));
    // Without this, the session folder would not outlast this store.
    gone.keepOnExit();
    return gone.sessionFolder();
}

TEST(RecoveryPage, RecoverOpensTheCopyUnderItsOriginalNameAndSaveWritesThatFile) {
    QTemporaryDir root, docs;
    const QString original = docs.filePath(QStringLiteral("card.klmr"));
    ItemList before = testdocs::documentWithEveryKind(false);
    ASSERT_TRUE(writeDocument(QFile::encodeName(original).toStdString(), before).ok()) << "the file as last saved";
    std::vector<std::uint8_t> goodBytes;
    const QString oldSession = leaveCopies(root.path(), original, goodBytes);

    RecoveringWindow f(root.path(), 3600);
    RecoveryPage* page = f.window->recovery()->page();
    ASSERT_NE(page, nullptr);
    // Only the good copy is listed; the damaged one is told in the note.
    ASSERT_EQ(page->list()->topLevelItemCount(), 1);
    // Column 1 holds the original file's path.
    EXPECT_EQ(page->list()->topLevelItem(0)->text(1), original);
    auto* note = page->findChild<QLabel*>(QStringLiteral("damagedNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QStringLiteral("damaged"))) << note->text().toStdString();

    QTest::mouseClick(page->recoverButton(), Qt::LeftButton);
    const auto windows = f.window->documents().windows();
    ASSERT_EQ(windows.size(), 1u);
    TSandbox* recovered = windows.front();
    EXPECT_EQ(recovered->fileName(), original);
    // Modified, since the recovered records are not yet in the file.
    EXPECT_TRUE(recovered->isModified());
    EXPECT_FALSE(QFileInfo::exists(oldSession)) << "the old copy went once this program had its own";
    EXPECT_EQ(copiesIn(f.autosaver().store().sessionFolder()).size(), 1);
    EXPECT_EQ(copiesIn(f.autosaver().store().damagedFolder()).size(), 1) << "the damaged copy is kept";

    ASSERT_TRUE(f.window->documents().save());
    EXPECT_TRUE(f.asker.asked.empty()) << "Save writes the original file without a question";
    EXPECT_FALSE(recovered->isModified());
    // The expected bytes come from the copy's bytes with docNumber zeroed, just as bytesOfFile
    // treats the saved file.
    ItemList expected;
    ASSERT_TRUE(readDocumentBytes(goodBytes, expected).ok());
    expected.header()->header.docNumber = 0;
    std::vector<std::uint8_t> expectedBytes;
    writeDocumentBytes(expected, expectedBytes);
    EXPECT_EQ(bytesOfFile(original), expectedBytes) << "record for record";
}

// The file was written again after the copy was taken (here while the page waited): the recovered
// window used to take the file's new stamp, and Save replaced the newer file without a word.
TEST(RecoveryPage, SaveAsksBeforeARecoveredDocumentReplacesAFileNewerThanTheCopy) {
    QTemporaryDir root, docs;
    const QString original = docs.filePath(QStringLiteral("card.klmr"));
    ItemList before = testdocs::documentWithEveryKind(false);
    ASSERT_TRUE(writeDocument(QFile::encodeName(original).toStdString(), before).ok());
    std::vector<std::uint8_t> goodBytes;
    leaveCopies(root.path(), original, goodBytes);

    RecoveringWindow f(root.path(), 3600);
    RecoveryPage* page = f.window->recovery()->page();
    ASSERT_NE(page, nullptr);
    // The original is rewritten after the copy was taken, and its time is set 60 seconds ahead so
    // that it is surely newer than the copy.
    ItemList newer = testdocs::largeDocument(4);
    ASSERT_TRUE(writeDocument(QFile::encodeName(original).toStdString(), newer).ok());
    {
        QFile file(original);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
    }
    // docNumber is kept, because here the file must be compared exactly.
    const auto newerBytes = bytesOfFile(original, false);
    QTest::mouseClick(page->recoverButton(), Qt::LeftButton);
    ASSERT_EQ(f.window->documents().windows().size(), 1u);

    f.asker.answers = {QMessageBox::No};
    // No makes Save return false and leaves the newer file untouched.
    EXPECT_FALSE(f.window->documents().save());
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_TRUE(f.asker.asked[0].text.endsWith(uiText(Str::FileChangedOnDisk)));
    EXPECT_EQ(bytesOfFile(original, false), newerBytes) << "No keeps the newer file";
    // Yes replaces the newer file.
    f.asker.answers = {QMessageBox::Yes};
    EXPECT_TRUE(f.window->documents().save());
    EXPECT_NE(bytesOfFile(original, false), newerBytes);
}

TEST(RecoveryPage, DiscardRemovesTheCopiesAndClosingThePageKeepsThem) {
    QTemporaryDir root;
    std::vector<std::uint8_t> goodBytes;
    const QString oldSession = leaveCopies(root.path(), QStringLiteral("/nowhere/card.klmr"), goodBytes);
    {
        RecoveringWindow f(root.path(), 3600);
        ASSERT_NE(f.window->recovery()->page(), nullptr);
        f.window->recovery()->page()->reject();
        EXPECT_TRUE(f.window->documents().windows().empty());
    }
    EXPECT_EQ(copiesIn(oldSession).size(), 1) << "kept for the next start";
    // A second start over the same root finds the kept copy again.
    RecoveringWindow f(root.path(), 3600);
    RecoveryPage* page = f.window->recovery()->page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("damagedNote")), nullptr) << "the damaged one was told once";
    // Discard removes the old session folder together with its copies.
    QTest::mouseClick(page->discardButton(), Qt::LeftButton);
    EXPECT_TRUE(f.window->documents().windows().empty());
    EXPECT_FALSE(QFileInfo::exists(oldSession));
}

// A right-to-left override in a title turned "report\u202Eslmk.exe" into a name that reads otherwise.
TEST(RecoveryPage, DirectionControlsInTitlesAndNamesAreShownInert) {
    QTemporaryDir root;
    {
        RecoveryStore gone(root.path());
        ASSERT_TRUE(gone.open());
        ItemList doc = testdocs::documentWithEveryKind(false);
        // The path holds U+2067 and the title U+202E, both direction controls.
        ASSERT_TRUE(RecoveryStore::writeCopy(gone.copyPath(1), gone.indexPath(1), testdocs::bytesOf(doc),
                                             {QStringLiteral("/nowhere/a\u2067b.klmr"), QStringLiteral("report\u202Eslmk.exe"),
                                              QDateTime::currentDateTimeUtc()}));
        gone.keepOnExit();
    }
    RecoveringWindow f(root.path(), 3600);
    RecoveryPage* page = f.window->recovery()->page();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->list()->topLevelItemCount(), 1);
    // Column 0 shows the title with the control written out as text, so that it cannot reorder
    // what follows.
    EXPECT_EQ(page->list()->topLevelItem(0)->text(0), QStringLiteral("report<U+202E>slmk.exe"));
    EXPECT_EQ(page->list()->topLevelItem(0)->text(1), QStringLiteral("/nowhere/a<U+2067>b.klmr"));
    page->reject();
}

TEST(RecoveryMenu, KeepPreviousVersionIsAToolsMenuChoiceThatSavingFollows) {
    QTemporaryDir root, docs;
    RecoveringWindow f(root.path(), 3600);
    auto* menu = f.window->menu().tools->findChild<QMenu*>(QStringLiteral("recoveryMenu"));
    ASSERT_NE(menu, nullptr);
    QAction* keep = nullptr;
    // The action is found by its text in the Tools menu's recovery submenu.
    for (QAction* action : menu->actions())
        if (action->text() == uiText(Str::RecoveryMenuKeepPrevious))
            keep = action;
    ASSERT_NE(keep, nullptr);
    EXPECT_FALSE(keep->isChecked()) << "off by default";
    // Triggering checks the action, and the choice is written to the settings store.
    keep->trigger();
    EXPECT_TRUE(readAutosaveSettings(f.store).keepPrevious);

    const QString file = docs.filePath(QStringLiteral("card.klmr"));
    TSandbox* document = f.window->documents().newDocument();
    f.drawLine(*document, 60);
    // The new document has no name, so the first Save takes the chooser's answer; the second Save
    // writes the same file without asking.
    f.chooser.answers = {file};
    ASSERT_TRUE(f.window->documents().save());
    const auto firstVersion = bytesOfFile(file, false);
    f.drawLine(*document, 120);
    ASSERT_TRUE(f.window->documents().save());
    // With keepPrevious on, the file's former contents are kept beside it under the name with '~'
    // added.
    EXPECT_EQ(bytesOfFile(file + QLatin1Char('~'), false), firstVersion);
    EXPECT_NE(bytesOfFile(file, false), firstVersion);
}

} // namespace
} // namespace kelmora
