// New, Open, Save, Save As and Close on real document windows, with the questions answered by the test.

#include "UiTestSupport.h"

#include "app/MainMenu.h"
#include "app/OpenRequest.h"
#include "app/Sandbox.h"
#include "core/DocumentFile.h"
#include "core/Modes.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "settings/RecentFiles.h"
#include "shell/HostWindow.h"
#include "support/TestDocuments.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

// Writes a document holding one item of every kind to the temporary folder and returns its path.
// EXPECT is used rather than ASSERT because gtest's fatal assertions can only be used in functions
// that return void. If the write fails, the path is still returned, so the caller's own checks
// fail instead.
QString writeSampleDocument(const QTemporaryDir& dir, const QString& name) {
    ItemList doc = testdocs::documentWithEveryKind(false);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeDocument(path.toStdString(), doc).ok());
    return path;
}

// The sandbox sits inside a QMdiSubWindow, so the sub-window is what gets closed. Processing
// events lets the close take effect before the caller counts windows again.
void closeWindow(TSandbox* window) {
    qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
    QApplication::processEvents();
}

// Returns an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DocumentWindows, NewNumbersUntitledDocumentsAndOpenReusesAPristineWindow) {
    MainWindowFixture f;
    QTemporaryDir dir;
    // Each new document takes the next number from one counter: "Untitled 1", then "Untitled 2".
    TSandbox* first = f.documents().newDocument();
    EXPECT_EQ(first->title(), QStringLiteral("Untitled 1"));
    TSandbox* second = f.documents().newDocument();
    EXPECT_EQ(second->title(), QStringLiteral("Untitled 2"));
    EXPECT_NE(first->docNumber(), second->docNumber());
    // The number is kept both on the window and in the document's header, and the two must agree.
    EXPECT_EQ(second->document().header()->header.docNumber, second->docNumber());

    closeWindow(second);
    closeWindow(first);
    // The counter does not fall back after windows close, as the "Untitled 3" at 73 shows.
    ASSERT_TRUE(f.documents().windows().empty());

    TSandbox* pristine = f.documents().newDocument();
    EXPECT_EQ(pristine->title(), QStringLiteral("Untitled 3"));
    const QString path = writeSampleDocument(dir, QStringLiteral("Holiday Card.klmr"));
    TSandbox* opened = f.documents().openDocument(path);
    // Opening a file into the one new, unedited window replaces that window's document instead of
    // adding a second window.
    EXPECT_EQ(opened, pristine) << "the only, untouched window is reused";
    ASSERT_EQ(f.documents().windows().size(), 1u);
    EXPECT_EQ(opened->title(), QStringLiteral("Holiday Card"));
    EXPECT_EQ(opened->fileName(), path);
    EXPECT_GT(opened->document().size(), 3u);
    // The file just opened is the newest recent file, at index 0.
    EXPECT_EQ(f.window->params().state.reopen[0], path);

    // A failed open leaves a new untitled document and uses up a number.
    TSandbox* failed = f.documents().openDocument(dir.filePath(QStringLiteral("missing.klmr")));
    // The pristine window now holds a file, so it cannot be reused; the failed open makes another
    // window.
    EXPECT_NE(failed, opened);
    EXPECT_EQ(failed->title(), QStringLiteral("Untitled 4"));
    EXPECT_TRUE(failed->fileName().isEmpty());
    EXPECT_NE(failed->document().header(), nullptr);
}

// Asks about a file with a bad signature, and checks that a No answer still returns a window.
TEST(DocumentWindows, ABadSignatureIsAskedAboutAsAWarningAndRefusingLeavesAnUntitledDocument) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.klmr"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file of filler bytes that does not start like a document.
    file.write(QByteArray(448, 'x'));
    file.close();
    // Each question takes the next queued answer; this one refuses the offer to open the file
    // anyway.
    f.asker.answers = {QMessageBox::No};
    TSandbox* window = f.documents().openDocument(path);
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].text, QStringLiteral("Not a valid Kelmora file. Attempt to open it anyway?"));
    EXPECT_EQ(f.asker.asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(f.asker.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // After the refusal the returned window is a fresh untitled document with no edits.
    EXPECT_TRUE(window->fileName().isEmpty());
    EXPECT_FALSE(window->isModified());
}

// Empty and text files used to open as documents without a page and went into the recent files; a
// pipe froze the program.
TEST(DocumentWindows, FilesThatAreNoDocumentsAreReportedAndNotRemembered) {
    MainWindowFixture f;
    QTemporaryDir dir;
    // Writes the bytes to a file in the temporary folder and returns its full name. The QFile
    // closes when the lambda returns.
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString pipe = dir.filePath(QStringLiteral("pipe.klmr"));
    // Creates a named pipe. Reading a POSIX pipe blocks until a writer appears, so this case only
    // finishes if the open never reads from it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        QString path;
        std::deque<int> answers;
        QString lastMessage;
    };
    // The empty file is reported with no earlier question. The filler file first gets the
    // open-anyway question, answered Yes, and is then reported. The pipe is reported as something
    // that is not a file.
    const Case cases[] = {
        {write("empty.klmr", {}), {}, QStringLiteral("empty.klmr: Not a valid Kelmora file.")},
        {write("notes.klmr", QByteArray(600, 'a')),
         {QMessageBox::Yes},
         QStringLiteral("notes.klmr: Not a valid Kelmora file.")},
        {pipe, {}, QStringLiteral("pipe.klmr: Not a file that can be opened: it is a pipe, a device or a socket.")},
    };
    for (const Case& c : cases) {
        f.asker.asked.clear();
        f.asker.answers = c.answers;
        // The file dialog is scripted to return this path, so openWithDialog runs the same route
        // as File > Open.
        f.chooser.answers = {c.path};
        TSandbox* window = f.documents().openWithDialog();
        ASSERT_TRUE(window) << c.path.toStdString();
        ASSERT_FALSE(f.asker.asked.empty()) << c.path.toStdString();
        // Only the last question is compared, because the filler-file case asks twice.
        EXPECT_EQ(f.asker.asked.back().text, c.lastMessage);
        EXPECT_TRUE(window->fileName().isEmpty());
        EXPECT_NE(window->document().header(), nullptr) << "a fresh document with its page";
        // The fixture's recent list starts empty. An empty first entry therefore shows that no
        // case added its path.
        EXPECT_TRUE(f.window->params().state.reopen[0].isEmpty()) << c.path.toStdString();
    }
}

// A second window on one file lost work: each save overwrote what the other had saved.
TEST(DocumentWindows, OpeningAFileThatIsOpenShowsItsWindow) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = writeSampleDocument(dir, QStringLiteral("Party.klmr"));
    // A symbolic link to the same file, opened below as a second name for it.
    ASSERT_TRUE(QFile::link(path, dir.filePath(QStringLiteral("link.klmr"))));
    TSandbox* party = f.documents().openDocument(path);
    TSandbox* other = f.documents().newDocument();
    // The new window is active, so each check in showsParty proves that the open switched to the
    // Party window.
    ASSERT_EQ(f.documents().active(), other);

    const auto showsParty = [&](const char* how) {
        EXPECT_EQ(f.documents().windows().size(), 2u) << how;
        EXPECT_EQ(f.documents().active(), party) << how;
        // Makes the other window active again, so every route below starts from the same state.
        f.window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    };
    // The "sub" folder must exist for "sub/../Party.klmr" to name a real path.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_EQ(f.documents().openDocument(dir.filePath(QStringLiteral("sub/../Party.klmr"))), party);
    showsParty("another spelling");
    f.documents().openDocument(dir.filePath(QStringLiteral("link.klmr")));
    showsParty("a link");
    f.chooser.answers = {path};
    f.documents().openWithDialog();
    showsParty("File > Open");
    // Passes the path the way a second start of the program hands it over.
    f.window->openRequest(openRequestFor(path));
    showsParty("a second start");
    // None of the four routes asks a question; each one just shows the existing window.
    EXPECT_TRUE(f.asker.asked.empty());
}

TEST(DocumentWindows, SaveAsksBeforeOverwritingAFileChangedOnDisk) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = writeSampleDocument(dir, QStringLiteral("Shared.klmr"));
    TSandbox* window = f.documents().openDocument(path);
    // Marks the document as edited, so that Save has something to write.
    window->documentEdited();
    ASSERT_TRUE(f.documents().save());
    window->documentEdited();
    // The window's record of the file is updated by each of its own saves, so the second save
    // finds no outside change.
    ASSERT_TRUE(f.documents().save()) << "its own saves change nothing to ask about";
    EXPECT_TRUE(f.asker.asked.empty());

    // Another program writes the file.
    ItemList theirs = testdocs::largeDocument(4);
    // Writes a different document straight to the file, as another program would.
    ASSERT_TRUE(writeDocument(QFile::encodeName(path).toStdString(), theirs).ok());
    const QByteArray theirBytes = contentsOf(path);
    window->documentEdited();
    f.asker.answers = {QMessageBox::No};
    // No cancels the save. The check at 199 confirms the other program's bytes are still there,
    // and at 200 that the edits still count as unsaved.
    EXPECT_FALSE(f.documents().save());
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].text,
              QStringLiteral("Shared: The file has been changed by another program since it was opened or saved "
                             "here. Replace it with this version?"));
    EXPECT_EQ(f.asker.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(contentsOf(path), theirBytes);
    EXPECT_TRUE(window->isModified());

    f.asker.answers = {QMessageBox::Yes};
    // Answering Yes overwrites the outside version and clears the modified flag.
    EXPECT_TRUE(f.documents().save());
    EXPECT_NE(contentsOf(path), theirBytes);
    EXPECT_FALSE(window->isModified());
}

TEST(DocumentWindows, SaveOfAnUntitledDocumentOpensSaveAsWithAnEmptyName) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = f.documents().newDocument();
    const QString path = dir.filePath(QStringLiteral("first.klmr"));
    f.chooser.answers = {path};
    EXPECT_TRUE(f.documents().save());
    // savePresets records the name offered in each Save As dialog; an untitled document is offered
    // an empty name.
    EXPECT_EQ(f.chooser.savePresets, QStringList{QString()});
    EXPECT_EQ(window->fileName(), path);
    EXPECT_EQ(window->title(), QStringLiteral("first"));
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(f.window->params().state.reopen[0], path);

    // Named and still on disk: Save writes without a dialog. Deleted meanwhile: Save As again.
    EXPECT_TRUE(f.documents().save());
    // Still one dialog: the second Save wrote directly to the named file.
    EXPECT_EQ(f.chooser.savePresets.size(), 1);
    QFile::remove(path);
    // An empty answer stands for a cancelled dialog, so Save returns false.
    f.chooser.answers = {QString()};
    EXPECT_FALSE(f.documents().save());
    // Once the document has a name, the dialog offers that name with its extension.
    EXPECT_EQ(f.chooser.savePresets.last(), QStringLiteral("first.klmr"));
}

TEST(DocumentWindows, TheCloseQuestionSuggestsUntitledAndItsNumberAndCancelKeepsTheWindow) {
    MainWindowFixture f;
    QTemporaryDir dir;
    f.documents().newDocument();
    // The second document is the active one, so closeActive acts on "Untitled 2".
    TSandbox* window = f.documents().newDocument();
    window->documentEdited();
    ASSERT_TRUE(window->isModified());

    // Yes, then the Save As dialog cancelled: the window stays.
    f.asker.answers = {QMessageBox::Yes};
    f.chooser.answers = {QString()};
    // Yes leads to Save As, and cancelling that dialog keeps the window open, so closeActive
    // returns false.
    EXPECT_FALSE(f.documents().closeActive());
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].text, QStringLiteral("Do you want to save the file?"));
    EXPECT_EQ(f.asker.asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // For an untitled document the dialog offers the title itself.
    EXPECT_EQ(f.chooser.savePresets, QStringList{QStringLiteral("Untitled 2")});
    EXPECT_EQ(f.documents().windows().size(), 2u);

    // Cancel keeps it too; No closes it unsaved.
    f.asker.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(f.documents().closeActive());
    f.asker.answers = {QMessageBox::No};
    EXPECT_TRUE(f.documents().closeActive());
    // Lets the close finish before the windows are counted.
    QApplication::processEvents();
    EXPECT_EQ(f.documents().windows().size(), 1u);
}

TEST(DocumentWindows, ClosingANamedModifiedDocumentAsksByNameAndRecordsItEvenOnNo) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = writeSampleDocument(dir, QStringLiteral("Poster.klmr"));
    TSandbox* window = f.documents().openDocument(path);
    // Empties the recent list after the open, so the check at 268 can only pass if closing records
    // the path again.
    kelmora::clearRecentFiles(f.window->params().state.reopen);
    window->documentEdited();
    f.asker.answers = {QMessageBox::No};
    // Answering No closes without saving, yet the path is still recorded.
    EXPECT_TRUE(f.documents().closeActive());
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].text, QStringLiteral("Do you want to save changes to Poster?"));
    EXPECT_EQ(f.window->params().state.reopen[0], path);
}

TEST(DocumentWindows, RefusingToReplaceAnExistingFileWritesNothing) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("keep.klmr"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the previous contents");
    file.close();

    TSandbox* window = f.documents().newDocument();
    window->documentEdited();
    f.chooser.answers = {existing};
    // The chosen file already exists, so Save As asks before replacing it.
    f.asker.answers = {QMessageBox::No};
    EXPECT_FALSE(f.documents().saveAs());
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].text, QStringLiteral("Replace the existing file?"));
    EXPECT_EQ(f.asker.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(contentsOf(existing), QByteArray("the previous contents"));
    // The refusal leaves the document untitled and still modified.
    EXPECT_TRUE(window->fileName().isEmpty());
    EXPECT_TRUE(window->isModified());

    // Yes replaces it.
    f.chooser.answers = {existing};
    f.asker.answers = {QMessageBox::Yes};
    EXPECT_TRUE(f.documents().saveAs());
    EXPECT_NE(contentsOf(existing), QByteArray("the previous contents"));
    EXPECT_FALSE(window->isModified());
}

TEST(DocumentWindows, CloseAllAsksOnceAndSavesEveryModifiedDocumentOnYes) {
    MainWindowFixture f;
    QTemporaryDir dir;
    // Three documents; only the first and third are edited below.
    TSandbox* a = f.documents().newDocument();
    f.documents().newDocument();
    TSandbox* c = f.documents().newDocument();
    a->documentEdited();
    c->documentEdited();
    f.asker.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(f.documents().closeAll());
    ASSERT_EQ(f.asker.asked.size(), 1u);
    // A single question lists only the modified titles, each on its own indented line.
    EXPECT_EQ(f.asker.asked[0].text,
              QStringLiteral("One or more files were modified, but the changes have not "
                             "been saved.\n    Untitled 1\n    Untitled 3\n\nDo you want to save the files?"));
    EXPECT_EQ(f.asker.asked[0].icon, QMessageBox::Warning);

    f.asker.answers = {QMessageBox::Yes};
    // Each modified document gets its own Save As dialog, in window order, and each dialog takes
    // the next path.
    f.chooser.answers = {dir.filePath(QStringLiteral("a.klmr")), dir.filePath(QStringLiteral("c.klmr"))};
    EXPECT_TRUE(f.documents().closeAll());
    EXPECT_EQ(f.chooser.savePresets,
              (QStringList{QStringLiteral("Untitled 1"), QStringLiteral("Untitled 3")}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("a.klmr"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("c.klmr"))));
}

TEST(DocumentWindows, APictureFileStartsAnUntitledDocumentWithTheInsertPictureFrame) {
    MainWindowFixture f;
    // The path does not need to exist. A picture name, even one with an upper-case extension,
    // starts an untitled document instead of being read as a file.
    TSandbox* window = f.documents().openDocument(QStringLiteral("/photos/BEACH.JPG"));
    EXPECT_EQ(window->title(), QStringLiteral("Untitled 1"));
    EXPECT_TRUE(window->fileName().isEmpty());
    EXPECT_EQ(f.window->params().state.lastPicture, QStringLiteral("/photos/BEACH.JPG"));
    EXPECT_EQ(f.window->largeHost().pageCode(), pages::InsertPicture);
    // The large host's page takes the picture's base name as its title.
    EXPECT_EQ(f.window->largeHost().windowTitle(), QStringLiteral("BEACH"));
}

TEST(DocumentWindows, TheWindowMenuListsTheDocumentsAndTheLastCloseResetsTheMainWindow) {
    MainWindowFixture f;
    TSandbox* first = f.documents().newDocument();
    TSandbox* second = f.documents().newDocument();
    QMenu* windowMenu = f.window->menu().window;
    ASSERT_TRUE(windowMenu->menuAction()->isVisible());
    // Tile, Cascade and a separator, then one entry per document.
    const QList<QAction*> items = windowMenu->actions().mid(3);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Untitled 1"));
    EXPECT_FALSE(items[0]->isChecked());
    // Only the active window's entry is checked, and the newest window is the active one.
    EXPECT_TRUE(items[1]->isChecked());
    // The Page Setup entry for the current document is named after the active window.
    EXPECT_EQ(f.window->menu().pageSetupCurrent->text(), QStringLiteral("Untitled 2"));
    items[0]->trigger();
    EXPECT_EQ(f.documents().active(), first);

    // A changed zoom and tool, so that the reset after the last close can be observed.
    f.window->setZoom(2.0);
    f.window->setMode(modes::CircleTool);
    closeWindow(first);
    closeWindow(second);
    EXPECT_FALSE(windowMenu->menuAction()->isVisible());
    EXPECT_FALSE(f.window->menu().pageSetupCurrent->isVisible());
    // Closing the last window starts a timer that resets the main window.
    ASSERT_TRUE(f.window->lastWindowTimer().isActive());
    // The start timer is stopped before and after the wait, so that only the last-window timer
    // acts.
    f.window->startTimer().stop();
    // Waits at most 50 × 20 ms, one second, for the reset.
    for (int i = 0; i < 50 && f.window->lastWindowTimer().isActive(); ++i)
        QTest::qWait(20);
    f.window->startTimer().stop();
    EXPECT_EQ(f.window->mode(), 20);
    EXPECT_DOUBLE_EQ(f.window->currentZoom(), 1.0);
    EXPECT_FALSE(f.window->menu().save->isEnabled());
    EXPECT_FALSE(f.window->menu().undo->isEnabled());
}

TEST(FirstRun, WithoutTheSetupMarkersTheSetupPageComesAndCancellingItEndsTheProgram) {
    MainWindowFixture f(QString(), false);
    // Without the markers, the setup timer runs and the usual start timer does not.
    EXPECT_TRUE(f.window->setupTimer().isActive());
    EXPECT_FALSE(f.window->startTimer().isActive());
    // Waits at most 100 × 20 ms for the first-time setup page.
    for (int i = 0; i < 100 && f.window->largeHost().pageCode() != pages::FirstTimeSetup; ++i)
        QTest::qWait(20);
    ASSERT_EQ(f.window->largeHost().pageCode(), pages::FirstTimeSetup);
    f.window->largeHost().cancelButton()->click();
    // Cancelling only schedules the end of the program; it does not happen at once.
    EXPECT_FALSE(f.terminated) << "the program ends half a second later";
    for (int i = 0; i < 100 && !f.terminated; ++i)
        QTest::qWait(20);
    EXPECT_TRUE(f.terminated);
    // The program ends without any document ever being made.
    EXPECT_TRUE(f.documents().windows().empty());
}

// With the settings folder unwritable, the settings used to be dropped at exit without a word.
TEST(ShutDown, SettingsThatCannotBeSavedAreReportedOnce) {
    // There is no fixture here, so the application object is created directly.
    uitest::ensureApplication();
    QTemporaryDir dir;
    // A plain file named "config" stands where the settings folder would have to be created, so
    // the settings file below cannot be written.
    QFile inTheWay(dir.filePath(QStringLiteral("config")));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    RegistryStore store(dir.filePath(QStringLiteral("config/kelmora/settings.json")));
    uitest::ScriptedAsker asker;
    // Routes the program's questions to the scripted asker; this is reset to nullptr at the end of
    // the test.
    setMessageAsker(&asker);
    {
        MainWindowOptions options;
        options.store = &store;
        TForm1 window(std::move(options));
        window.show();
        window.params().state.untitledCount = 7;
        // Closing still succeeds even though the settings cannot be saved.
        EXPECT_TRUE(window.close());
        ASSERT_EQ(asker.asked.size(), 1u);
        EXPECT_TRUE(asker.asked[0].text.startsWith(QStringLiteral("Your settings could not be saved")));
        // The message names the blocking "config" path.
        EXPECT_TRUE(asker.asked[0].text.contains(dir.filePath(QStringLiteral("config"))))
            << asker.asked[0].text.toStdString();
        EXPECT_EQ(asker.asked[0].icon, QMessageBox::Warning);
    }
    EXPECT_EQ(asker.asked.size(), 1u) << "told once";
    setMessageAsker(nullptr);
}

// A folder, a pipe or a link to a device where the settings file should be: the program ran on its
// defaults without a word.
TEST(StartUp, ASettingsFileThatIsNoFileIsReportedAndLeftAlone) {
    uitest::ensureApplication();
    struct Case {
        const char* what;
        std::function<bool(const QString&)> make;
    };
    // Each case puts something other than a regular file at the settings path. make returns
    // whether that worked.
    const std::vector<Case> cases = {
        {"a folder", [](const QString& path) { return QDir().mkpath(path); }},
        {"a pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a link to /dev/zero", [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh temporary folder for each case, so no case sees another's leftovers.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.json"));
        ASSERT_TRUE(c.make(path));
        const QFileInfo before(path);
        RegistryStore store(path);
        uitest::ScriptedAsker asker;
        setMessageAsker(&asker);
        {
            MainWindowOptions options;
            options.store = &store;
            TForm1 window(std::move(options));
            // Both timers are stopped, so the only question expected comes from reading the
            // settings.
            window.startTimer().stop();
            window.setupTimer().stop();
            window.show();
            // Waits up to five seconds for the report.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !asker.asked.empty(); }, 5000));
            EXPECT_TRUE(asker.asked[0].text.startsWith(uiText(Str::SettingsNotRead)));
            EXPECT_TRUE(asker.asked[0].text.contains(path)) << asker.asked[0].text.toStdString();
            EXPECT_EQ(asker.asked[0].icon, QMessageBox::Warning);
        }
        setMessageAsker(nullptr);
        const QFileInfo after(path);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        // QFileInfo::isFile follows symbolic links, so a link to /dev/zero does not count as a
        // file either.
        EXPECT_FALSE(after.isFile()) << "left as it was";
    }
}

// A Latin-1 name ("caf\xe9.klmr") reads as "caf\uFFFD.klmr", as the file dialog gives it: the window
// then opened, and Save As replaced, the other file whose name really is that text.
TEST(DocumentWindows, ANameThatMayStandForAFileWhoseNameIsNotTextIsRefused) {
    MainWindowFixture f;
    QTemporaryDir dir;
    // The raw bytes of a name that is not valid UTF-8.
    const QByteArray latin = QFile::encodeName(dir.path()) + "/caf\xe9.klmr";
    ItemList doc = testdocs::largeDocument(3);
    ASSERT_TRUE(writeDocument(latin.toStdString(), doc).ok());
    // Decoding turns the bad byte into the replacement character, the same name a file dialog
    // would hand back.
    const QString read = QFile::decodeName(latin);
    ASSERT_TRUE(read.contains(QChar(QChar::ReplacementCharacter)));
    // A second file whose name really is the decoded text; it must come out unchanged.
    const QString twin = writeSampleDocument(dir, QFileInfo(read).fileName());
    const QByteArray twinBytes = contentsOf(twin);

    f.chooser.answers = {read};
    // Opening that decoded name is refused, and no window is made.
    EXPECT_EQ(f.documents().openWithDialog(), nullptr);
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_TRUE(f.asker.asked[0].text.endsWith(uiText(Str::FileNameNotText)));
    EXPECT_TRUE(f.documents().windows().empty());

    f.documents().newDocument();
    f.chooser.answers = {read};
    // Two Yes answers are queued and exactly two questions are asked, yet the twin's bytes stay
    // the same.
    f.asker.answers = {QMessageBox::Yes, QMessageBox::Yes};
    EXPECT_FALSE(f.documents().saveAs());
    EXPECT_EQ(f.asker.asked.size(), 2u);
    EXPECT_EQ(contentsOf(twin), twinBytes);
    const auto entries = std::filesystem::directory_iterator(QFile::encodeName(dir.path()).toStdString());
    // Only the two files written above are in the folder.
    EXPECT_EQ(std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)), 2) << "nothing else written";

    // Alone in its folder, the name is the file's own.
    ASSERT_EQ(::unlink(latin.constData()), 0);
    f.chooser.answers = {read};
    TSandbox* opened = f.documents().openWithDialog();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->fileName(), read);
}

TEST(RecentFiles, TheSeventeenthFileDropsTheOldestAndLetterCaseCountsAsOne) {
    reopenarr_t recent;
    // Adds 17 names; each new name goes in at index 0.
    for (int i = 1; i <= 17; ++i)
        addRecentFile(recent, QStringLiteral("/d/file%1.klmr").arg(i));
    EXPECT_EQ(recent[0], QStringLiteral("/d/file17.klmr"));
    // The list holds file17 down to file2; file1 has no place left.
    EXPECT_EQ(recent[15], QStringLiteral("/d/file2.klmr"));

    // The same path in different letter case moves to the front and keeps its new spelling.
    addRecentFile(recent, QStringLiteral("/D/FILE9.KLMR"));
    EXPECT_EQ(recent[0], QStringLiteral("/D/FILE9.KLMR"));
    EXPECT_EQ(std::count_if(recent.begin(), recent.end(),
                            [](const QString& e) {
                                return e.compare(QStringLiteral("/d/file9.klmr"), Qt::CaseInsensitive) == 0;
                            }),
              1);
    // Its old place closes up, so the last entry is still file2.
    EXPECT_EQ(recent[15], QStringLiteral("/d/file2.klmr"))
        << "a moved entry closes its gap; nothing drops out";
}

TEST(RecentFiles, TheReopenMenuShowsNamesAndAMissingFileIsReportedAndKept) {
    MainWindowFixture f;
    f.window->addRecentFile(QStringLiteral("/nowhere/Summer Party.klmr"));
    MainMenu& menu = f.window->menu();
    // The menu shows the name without its folder or extension.
    EXPECT_EQ(menu.reopenEntries[0]->text(), QStringLiteral("Summer Party"));
    EXPECT_TRUE(menu.reopenEntries[0]->isVisible());
    // Unused slots are hidden.
    EXPECT_FALSE(menu.reopenEntries[1]->isVisible());
    EXPECT_TRUE(menu.reopen->isEnabled());

    // The file does not exist, so the open is reported with only a Cancel button.
    f.window->reopenFile(0);
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].text, QStringLiteral("Cannot find the file."));
    EXPECT_EQ(f.asker.asked[0].buttons, QMessageBox::StandardButtons(QMessageBox::Cancel));
    // The missing file stays in the list.
    EXPECT_EQ(f.window->params().state.reopen[0], QStringLiteral("/nowhere/Summer Party.klmr"));

    f.asker.answers = {QMessageBox::Yes};
    // Clearing asks first; Yes empties the list and disables the Reopen menu.
    f.window->clearRecentFiles();
    EXPECT_EQ(f.asker.asked.back().text, QStringLiteral("Clear the list of recently used files?"));
    EXPECT_TRUE(f.window->params().state.reopen[0].isEmpty());
    EXPECT_FALSE(menu.reopen->isEnabled());
}

} // namespace
} // namespace kelmora
