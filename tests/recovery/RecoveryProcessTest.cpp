// The whole program in its own process, with its own HOME: edited, killed and started again.

#include "ProgramUser.h"
#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <csignal>

namespace kelmora {
namespace {

TEST(RecoveryProcess, AKilledProgramsWorkIsRecoveredAtTheNextStartAsItWasAtTheLastAutosave) {
    ProgramUser user;
    auto first = user.start(QStringLiteral(DRIVEN_PROGRAM), {QStringLiteral("edit"), user.file(QStringLiteral("autosaved.klmr"))});
    ASSERT_EQ(ProgramUser::waitForLine(*first), QStringLiteral("autosaved"));
    signalAndWait(*first, SIGKILL);
    ASSERT_EQ(user.copies().size(), 1);

    auto second = user.start(QStringLiteral(DRIVEN_PROGRAM), {QStringLiteral("recover"), user.file(QStringLiteral("recovered.klmr"))});
    EXPECT_EQ(ProgramUser::waitForLine(*second), QStringLiteral("recovered 1"));
    EXPECT_EQ(recordsOf(user.file(QStringLiteral("recovered.klmr"))),
              recordsOf(user.file(QStringLiteral("autosaved.klmr"))));
    // The recovered document is the second program's now: its copy is the second program's own.
    signalAndWait(*second, SIGKILL);
    const QStringList left = user.copies();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(recordsOf(left.front()), recordsOf(user.file(QStringLiteral("autosaved.klmr"))));
}

// Killed within moments of a save, the program used to leave the older copy (removed later, on the
// autosave thread); the next start offered it, and Recover then Save put it over the newer file.
TEST(RecoveryProcess, AProgramKilledRightAfterSaveLeavesNoCopyToOffer) {
    ProgramUser user;
    const QString file = user.file(QStringLiteral("card.klmr"));
    ItemList doc = testdocs::documentWithEveryKind(false);
    ASSERT_TRUE(writeDocument(QFile::encodeName(file).toStdString(), doc).ok());
    const auto openedRecords = recordsOf(file);
    auto first = user.start(QStringLiteral(DRIVEN_PROGRAM), {QStringLiteral("save"), file});
    ASSERT_EQ(ProgramUser::waitForLine(*first), QStringLiteral("saved"));
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitStatus(), QProcess::CrashExit) << "killed, not ended";
    EXPECT_TRUE(user.copies().isEmpty());
    const auto savedRecords = recordsOf(file);
    EXPECT_NE(savedRecords, openedRecords) << "Save wrote the lines";

    auto second = user.start(QStringLiteral(DRIVEN_PROGRAM), {QStringLiteral("offers")});
    EXPECT_EQ(ProgramUser::waitForLine(*second), QStringLiteral("offered 0"));
    signalAndWait(*second, SIGKILL);
    EXPECT_EQ(recordsOf(file), savedRecords);
}

TEST(RecoveryProcess, DiscardRemovesTheCopiesAndOpensNothing) {
    ProgramUser user;
    auto first = user.start(QStringLiteral(DRIVEN_PROGRAM), {QStringLiteral("edit"), user.file(QStringLiteral("autosaved.klmr"))});
    ASSERT_EQ(ProgramUser::waitForLine(*first), QStringLiteral("autosaved"));
    signalAndWait(*first, SIGKILL);

    auto second = user.start(QStringLiteral(DRIVEN_PROGRAM), {QStringLiteral("discard")});
    EXPECT_EQ(ProgramUser::waitForLine(*second), QStringLiteral("discarded 0"));
    EXPECT_TRUE(user.copies().isEmpty());
    signalAndWait(*second, SIGKILL);
}

TEST(RecoveryProcess, SigtermAndSighupLeaveACopyOfUnsavedWork) {
    for (int signalNumber : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        ProgramUser user(3600);
        // Signalled right after the edit, before editing has paused long enough for an autosave.
        auto program = user.start(QStringLiteral(DRIVEN_PROGRAM), {QStringLiteral("hold")});
        ASSERT_EQ(ProgramUser::waitForLine(*program), QStringLiteral("edited"));
        signalAndWait(*program, signalNumber);
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(user.copies().size(), 1);
    }
}

TEST(RecoveryProcess, ANormalExitLeavesNoCopy) {
    ProgramUser user;
    auto program = user.start(QStringLiteral(DRIVEN_PROGRAM), {QStringLiteral("quit")});
    ASSERT_EQ(ProgramUser::waitForLine(*program), QStringLiteral("edited"));
    ASSERT_TRUE(program->waitForFinished(20000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(user.copies().isEmpty());
}

} // namespace
} // namespace kelmora
