// The whole program in its own process, with its own HOME: edited, killed and started again.

#include "core/DocumentFile.h"
#include "recovery/AutosaveSettings.h"
#include "settings/FirstTimeSetup.h"
#include "settings/RegistryStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace kelmora {
namespace {

// A user of their own: HOME with the settings of a finished first-time setup and a one-second
// autosave interval, and a runtime folder for the program's socket.
class ProgramUser {
public:
    explicit ProgramUser(int autosaveSeconds = 1) {
        environment_ = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            environment_.remove(QString::fromLatin1(name));
        environment_.insert(QStringLiteral("HOME"), home_.path());
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The settings file is where the program looks for it under this HOME.
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home_.path()));
        {
            RegistryStore store(RegistryStore::defaultFilePath());
            store.writeInteger(kSettingsKey, kSetupVersionValue, kSetupVersion);
            store.writeInteger(kSettingsKey, kSetupDoneValue, kSetupDoneMarker);
            AutosaveSettings settings;
            settings.intervalSeconds = autosaveSeconds;
            writeAutosaveSettings(store, settings);
        }
        qputenv("HOME", savedHome);
    }

    // Starts the scripted program; waits until it prints `expected` (or 30 s).
    std::unique_ptr<QProcess> start(const QStringList& arguments) {
        auto program = std::make_unique<QProcess>();
        program->setProcessEnvironment(environment_);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(QStringLiteral(DRIVEN_PROGRAM), arguments);
        return program;
    }

    static QString waitForLine(QProcess& program) {
        for (int i = 0; i < 300 && !program.canReadLine(); ++i)
            program.waitForReadyRead(100);
        return QString::fromLocal8Bit(program.readLine()).trimmed();
    }

    // The recovery copies (N.klmr) anywhere under HOME's recovery folder, damaged ones included.
    QStringList copies() const {
        QStringList found;
        QDirIterator it(home_.path(), {QStringLiteral("*.klmr")}, QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QStringLiteral("/recovery/")) && QFileInfo(path).isFile() && path.endsWith(QStringLiteral(".klmr")))
                found << path;
        }
        return found;
    }
    QString file(const QString& name) const { return home_.filePath(name); }

private:
    QTemporaryDir home_;
    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
};

std::vector<std::uint8_t> recordsOf(const QString& path) {
    ItemList list;
    EXPECT_TRUE(readDocument(QFile::encodeName(path).toStdString(), list).ok()) << path.toStdString();
    // The window's number is the window's, not the document's.
    if (itemRec_t* header = list.header())
        header->header.docNumber = 0;
    std::vector<std::uint8_t> bytes;
    writeDocumentBytes(list, bytes);
    return bytes;
}

void kill(QProcess& program, int signalNumber) {
    ::kill(pid_t(program.processId()), signalNumber);
    ASSERT_TRUE(program.waitForFinished(10000));
}

TEST(RecoveryProcess, AKilledProgramsWorkIsRecoveredAtTheNextStartAsItWasAtTheLastAutosave) {
    ProgramUser user;
    auto first = user.start({QStringLiteral("edit"), user.file(QStringLiteral("autosaved.klmr"))});
    ASSERT_EQ(ProgramUser::waitForLine(*first), QStringLiteral("autosaved"));
    kill(*first, SIGKILL);
    ASSERT_EQ(user.copies().size(), 1);

    auto second = user.start({QStringLiteral("recover"), user.file(QStringLiteral("recovered.klmr"))});
    EXPECT_EQ(ProgramUser::waitForLine(*second), QStringLiteral("recovered 1"));
    EXPECT_EQ(recordsOf(user.file(QStringLiteral("recovered.klmr"))),
              recordsOf(user.file(QStringLiteral("autosaved.klmr"))));
    // The recovered document is the second program's now: its copy is the second program's own.
    kill(*second, SIGKILL);
    const QStringList left = user.copies();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(recordsOf(left.front()), recordsOf(user.file(QStringLiteral("autosaved.klmr"))));
}

TEST(RecoveryProcess, DiscardRemovesTheCopiesAndOpensNothing) {
    ProgramUser user;
    auto first = user.start({QStringLiteral("edit"), user.file(QStringLiteral("autosaved.klmr"))});
    ASSERT_EQ(ProgramUser::waitForLine(*first), QStringLiteral("autosaved"));
    kill(*first, SIGKILL);

    auto second = user.start({QStringLiteral("discard")});
    EXPECT_EQ(ProgramUser::waitForLine(*second), QStringLiteral("discarded 0"));
    EXPECT_TRUE(user.copies().isEmpty());
    kill(*second, SIGKILL);
}

TEST(RecoveryProcess, SigtermAndSighupLeaveACopyOfUnsavedWork) {
    for (int signalNumber : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        ProgramUser user(3600);
        // Signalled right after the edit, before editing has paused long enough for an autosave.
        auto program = user.start({QStringLiteral("hold")});
        ASSERT_EQ(ProgramUser::waitForLine(*program), QStringLiteral("edited"));
        kill(*program, signalNumber);
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(user.copies().size(), 1);
    }
}

TEST(RecoveryProcess, ANormalExitLeavesNoCopy) {
    ProgramUser user;
    auto program = user.start({QStringLiteral("quit")});
    ASSERT_EQ(ProgramUser::waitForLine(*program), QStringLiteral("edited"));
    ASSERT_TRUE(program->waitForFinished(20000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(user.copies().isEmpty());
}

} // namespace
} // namespace kelmora
