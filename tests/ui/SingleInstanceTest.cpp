// One program per user: a later start hands its file to the running program through the local
// socket, and the running program opens it.

#include "UiTestSupport.h"

#include "app/OpenRequest.h"
#include "app/Sandbox.h"
#include "app/SingleInstance.h"
#include "core/DocumentFile.h"
#include "support/TestDocuments.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

QString sampleFile(const QTemporaryDir& dir, const QString& name) {
    ItemList doc = testdocs::documentWithEveryKind(false);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeDocument(path.toStdString(), doc).ok());
    return path;
}

bool waitForTitle(uitest::MainWindowFixture& f, const QString& title) {
    for (int i = 0; i < 300; ++i) {
        for (TSandbox* window : f.documents().windows())
            if (window->title() == title)
                return true;
        QTest::qWait(20);
    }
    return false;
}

TEST(OpenRequest, TheFileNameIsTakenFromTheFirstLineBetweenTheFirstTwoQuotes) {
    struct Case {
        const char* request;
        const char* name;
    };
    const Case cases[] = {{"[open(\"/home/ann/Card.klmr\")]", "/home/ann/Card.klmr"},
                          {"[open(\"/a b/c.klmr\")]\n[open(\"/other.klmr\")]", "/a b/c.klmr"},
                          {"no quotes at all", "no quotes at all"},
                          {"[open(\"/unterminated.klmr", "/unterminated.klmr"},
                          {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(fileNameFromOpenRequest(QString::fromUtf8(c.request)), QString::fromUtf8(c.name))
            << c.request;
    EXPECT_EQ(openRequestFor(QStringLiteral("/x/y.klmr")), QStringLiteral("[open(\"/x/y.klmr\")]"));
    EXPECT_FALSE(openRequestFor(QStringLiteral("/x/\"quoted\".klmr")));
    EXPECT_EQ(
        fileFromCommandLine({QStringLiteral("kelmora"), QStringLiteral("-open"), QStringLiteral("/f.klmr")}),
        QStringLiteral("/f.klmr"));
    EXPECT_EQ(fileFromCommandLine({QStringLiteral("kelmora"), QStringLiteral("/g.klmr")}),
              QStringLiteral("/g.klmr"));
}

TEST(SingleInstance, ASecondProgramOpensItsFileInTheFirstAndEnds) {
    QTemporaryDir runtime;
    QTemporaryDir files;
    const QString serverName = QDir(runtime.path()).filePath(QStringLiteral("KELMORATOOLBOX"));
    uitest::MainWindowFixture f(serverName);
    ASSERT_TRUE(f.window->openServer()->listening());
    const QString path = sampleFile(files, QStringLiteral("Birthday.klmr"));

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(KELMORA_PROGRAM), {QStringLiteral("-open"), path});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The first program must keep serving while the second one talks to it.
    for (int i = 0; i < 500 && second.state() != QProcess::NotRunning; ++i)
        QTest::qWait(20);
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(waitForTitle(f, QStringLiteral("Birthday")));
    EXPECT_EQ(f.documents().active()->fileName(), path);
}

TEST(SingleInstance, ARequestForAMissingFileIsIgnoredAndASecondServerIsRefused) {
    QTemporaryDir runtime;
    const QString serverName = QDir(runtime.path()).filePath(QStringLiteral("KELMORATOOLBOX"));
    uitest::MainWindowFixture f(serverName);
    ASSERT_TRUE(SingleInstance::sendRequest(serverName, QStringLiteral("[open(\"/no/such/file.klmr\")]")));
    QTest::qWait(200);
    EXPECT_TRUE(f.documents().windows().empty());
    EXPECT_TRUE(f.asker.asked.empty());

    SingleInstance other(serverName);
    EXPECT_FALSE(other.listen()) << "the first program still answers";
}

} // namespace
} // namespace kelmora
