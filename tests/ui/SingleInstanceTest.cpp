// One program per user: a later start hands its file to the running program through the local
// socket, and the running program opens it.

#include "UiTestSupport.h"

#include "app/OpenRequest.h"
#include "app/ProgramOptions.h"
#include "app/Sandbox.h"
#include "app/SingleInstance.h"
#include "core/DocumentFile.h"
#include "settings/QtText.h"
#include "support/TestDocuments.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

QProcess* startSecondProgram(const QTemporaryDir& runtime, const QString& folder, const QString& file) {
    auto* second = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second->setProcessEnvironment(environment);
    second->setWorkingDirectory(folder);
    second->start(QStringLiteral(KELMORA_PROGRAM), {QStringLiteral("-open"), file});
    return second;
}

// Serves the event loop until the second program has ended; false when it did not within 10 s.
bool waitForEnd(QProcess& second) {
    if (!second.waitForStarted(10000))
        return false;
    for (int i = 0; i < 500 && second.state() != QProcess::NotRunning; ++i)
        QTest::qWait(20);
    return second.state() == QProcess::NotRunning;
}

// A descriptor limit for the test process, put back when the test ends.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t most) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min(saved_.rlim_cur, most);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

// A child process that connects `attempts` times without ever sending a byte, keeping the last `held`
// connections open, as a broken or hostile client of this user could. It writes one byte to `progress`
// after `signalAfter` attempts.
pid_t floodFromChild(const QString& serverName, int attempts, int held, int signalAfter, int progress) {
    const QByteArray path = QFile::encodeName(serverName);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::min<std::size_t>(path.size(), sizeof address.sun_path - 1));
    std::vector<int> open(std::size_t(held), -1); // allocated before fork: the child only makes system calls
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    rlimit most{};
    ::getrlimit(RLIMIT_NOFILE, &most);
    most.rlim_cur = most.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &most);
    for (int i = 0; i < attempts; ++i) {
        int& slot = open[std::size_t(i % held)];
        if (slot >= 0)
            ::close(slot);
        slot = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (slot >= 0 && ::connect(slot, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(slot);
            slot = -1;
        }
        if (i + 1 == signalAfter)
            (void)!::write(progress, "x", 1);
    }
    ::_exit(0);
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
                          {"[open(\"C:\\dir\\x.klmr\")]", "C:\\dir\\x.klmr"}, // a lone backslash stays
                          {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(fileNameFromOpenRequest(QString::fromUtf8(c.request)), QString::fromUtf8(c.name))
            << c.request;
    EXPECT_EQ(openRequestFor(QStringLiteral("/x/y.klmr")), QStringLiteral("[open(\"/x/y.klmr\")]"));
}

// Quotes, line breaks and backslashes used to cut the name or could not be sent at all.
TEST(OpenRequest, EveryFileNameSurvivesTheRequest) {
    const char* names[] = {"/x/\"quoted\".klmr", "/x/two\nlines.klmr", "/x/cr\r.klmr", "/x/back\\slash\\\".klmr",
                           "/x/ends with backslash\\", "/x/\\n literally.klmr", "/x/ünï cødé.klmr"};
    for (const char* name : names) {
        const QString request = openRequestFor(QString::fromUtf8(name));
        EXPECT_FALSE(request.contains(QLatin1Char('\n')) || request.contains(QLatin1Char('\r'))) << name;
        EXPECT_EQ(fileNameFromOpenRequest(request), QString::fromUtf8(name)) << name;
    }
}

TEST(OpenRequest, TheCommandLineFileIsMadeAbsoluteInTheStartingFolder) {
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString expected = QDir(dir.path()).filePath(QStringLiteral("cards/f.klmr"));
    EXPECT_EQ(fileFromCommandLine({QStringLiteral("cards/f.klmr")}), expected);
    EXPECT_EQ(fileFromCommandLine({QStringLiteral("./cards/../cards/f.klmr")}), expected);
    EXPECT_EQ(fileFromCommandLine({QStringLiteral("/g.klmr")}), QStringLiteral("/g.klmr"));
    EXPECT_EQ(fileFromCommandLine({}), QString());
    QDir::setCurrent(saved);
}

TEST(ProgramOptions, TheCommandLineIsReadAsTheDesktopAndTheDocumentationWriteIt) {
    const struct {
        QStringList arguments;
        QStringList files;
        bool help;
        bool version;
        QString screenshotPrefix; // empty: no --screenshot
        bool error;
    } cases[] = {
        {{}, {}, false, false, {}, false},
        {{QStringLiteral("a.klmr")}, {QStringLiteral("a.klmr")}, false, false, {}, false},
        {{QStringLiteral("-open"), QStringLiteral("a.klmr")}, {QStringLiteral("a.klmr")}, false, false, {}, false},
        {{QStringLiteral("-open")}, {}, false, false, {}, false},
        {{QStringLiteral("--screenshot"), QStringLiteral("docs/shot"), QStringLiteral("a.klmr")},
         {QStringLiteral("a.klmr")}, false, false, QStringLiteral("docs/shot"), false},
        {{QStringLiteral("--help")}, {}, true, false, {}, false},
        {{QStringLiteral("-h")}, {}, true, false, {}, false},
        {{QStringLiteral("--version")}, {}, false, true, {}, false},
        // Qt's own options are only taken out by QApplication: --help still counts among them.
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--help")}, {QStringLiteral("xcb")}, true,
         false, {}, true},
        {{QStringLiteral("--colour"), QStringLiteral("a.klmr")}, {QStringLiteral("a.klmr")}, false, false, {}, true},
        {{QStringLiteral("--"), QStringLiteral("-odd name.klmr")}, {QStringLiteral("-odd name.klmr")}, false, false, {},
         false},
    };
    for (const auto& c : cases) {
        const ProgramCommandLine line = parseProgramCommandLine(QStringList{QStringLiteral("kelmora")} + c.arguments);
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.files, c.files) << what;
        EXPECT_EQ(line.help, c.help) << what;
        EXPECT_EQ(line.version, c.version) << what;
        EXPECT_EQ(line.screenshot, !c.screenshotPrefix.isEmpty()) << what;
        EXPECT_EQ(line.screenshotPrefix, c.screenshotPrefix) << what;
        EXPECT_EQ(!line.error.isEmpty(), c.error) << what;
    }
    // The help lists every option of the table with its description.
    // (Qt wraps the descriptions into lines.)
    const QString help = programHelpText().simplified();
    for (const ProgramOptionSpec& option : programOptionTable()) {
        EXPECT_TRUE(help.contains(QStringLiteral("--") + QString::fromLatin1(option.name.data()))) << option.name;
        EXPECT_TRUE(help.contains(uiText(option.description).simplified())) << option.name;
    }
}

// Qt reads a Latin-1 "caf\xe9.klmr" as "caf\uFFFD.klmr": the program opened, and saved over, the file of
// that other name, or an empty document when there was none.
TEST(OpenRequest, ACommandLineNameThatIsNotTextIsRefused) {
    const char* latin[] = {"kelmora", "-open", "caf\xe9.klmr"};
    EXPECT_EQ(argumentNotText(3, latin), QString::fromUtf8("caf\xef\xbf\xbd.klmr"));
    const char* utf8[] = {"kelmora", "caf\xc3\xa9.klmr", "caf\xef\xbf\xbd.klmr"};
    EXPECT_FALSE(argumentNotText(3, utf8)) << "a name that is text, a replacement character too, is the file's own";
}

// The second program is started in the document's folder with a relative name holding a quote and a
// line break: the first program, whose folder is another, must open that very file.
TEST(SingleInstance, ASecondProgramOpensItsFileInTheFirstAndEnds) {
    QTemporaryDir runtime;
    QTemporaryDir files;
    const QString serverName = QDir(runtime.path()).filePath(SingleInstance::serverFileName());
    uitest::MainWindowFixture f(serverName);
    ASSERT_TRUE(f.window->openServer()->listening());
    const QString name = QStringLiteral("Say \"hi\"\nto Ann.klmr");
    const QString path = sampleFile(files, name);
    ASSERT_NE(QDir::currentPath(), files.path());

    std::unique_ptr<QProcess> second(startSecondProgram(runtime, files.path(), name));
    // The first program must keep serving while the second one talks to it.
    ASSERT_TRUE(waitForEnd(*second));
    EXPECT_EQ(second->exitCode(), 0);
    ASSERT_TRUE(waitForTitle(f, QFileInfo(name).completeBaseName()));
    EXPECT_EQ(f.documents().active()->fileName(), path);
}

// A start on another display (a second X server, a remote session of the same user) used to hand its
// file to the program of the first display, where the user could not see it. Each display has its own
// program; another screen of the same display is the same display.
TEST(SingleInstance, EachDisplayHasItsOwnProgramAndAnotherScreenOfItIsTheSame) {
    const QByteArray savedDisplay = qgetenv("DISPLAY"), savedWayland = qgetenv("WAYLAND_DISPLAY");
    const auto nameOn = [](const char* display, const char* wayland = "") {
        qputenv("DISPLAY", display);
        qputenv("WAYLAND_DISPLAY", wayland);
        return SingleInstance::serverFileName();
    };
    EXPECT_EQ(nameOn(":1"), "KELMORATOOLBOX-_1");
    EXPECT_EQ(nameOn(":1.1"), nameOn(":1"));
    EXPECT_EQ(nameOn("unix:1.0"), nameOn(":1"));
    for (const char* other : {":0", ":10", "localhost:10.0", "host.example:1"})
        EXPECT_NE(nameOn(other), nameOn(":1")) << other;
    EXPECT_EQ(nameOn(":1", "wayland-0"), nameOn(":0", "wayland-0")) << "Wayland's display is the session's";
    EXPECT_NE(nameOn(":1", "wayland-1"), nameOn(":1", "wayland-0"));
    EXPECT_LE(nameOn(std::string(5000, 'x').append(":1").c_str()).size(), 60);

    // The first program listens for display :1; a start on screen 1 of it hands its file over.
    QTemporaryDir runtime, files;
    const QString serverName = QDir(runtime.path()).filePath(nameOn(":1"));
    uitest::MainWindowFixture f(serverName);
    SingleInstance otherDisplay(QDir(runtime.path()).filePath(nameOn(":2")));
    EXPECT_TRUE(otherDisplay.listen()) << "display :2 has a program of its own";
    qputenv("DISPLAY", ":1.1");
    const QString path = sampleFile(files, QStringLiteral("on screen one.klmr"));
    std::unique_ptr<QProcess> second(startSecondProgram(runtime, files.path(), path));
    const bool ended = waitForEnd(*second);
    for (const auto& [name, saved] : {std::pair{"DISPLAY", savedDisplay}, std::pair{"WAYLAND_DISPLAY", savedWayland}})
        saved.isNull() ? qunsetenv(name) : qputenv(name, saved);
    ASSERT_TRUE(ended);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(waitForTitle(f, QStringLiteral("on screen one")));
}

TEST(SingleInstance, ARequestForAMissingFileIsIgnoredAndASecondServerIsRefused) {
    QTemporaryDir runtime;
    const QString serverName = QDir(runtime.path()).filePath(SingleInstance::serverFileName());
    uitest::MainWindowFixture f(serverName);
    ASSERT_TRUE(SingleInstance::sendRequest(serverName, QStringLiteral("[open(\"/no/such/file.klmr\")]")));
    QTest::qWait(200);
    EXPECT_TRUE(f.documents().windows().empty());
    EXPECT_TRUE(f.asker.asked.empty());

    SingleInstance other(serverName);
    EXPECT_FALSE(other.listen()) << "the first program still answers";
}

// The server used to keep every connection for ever; once accept() ran out of descriptors Qt closed the
// socket for good and the next start ran a second program. Here the descriptor limit is low, and a
// child holds 2,000 idle connections at a time over 30,000 attempts.
TEST(SingleInstance, AStartInTheMiddleOfAConnectionFloodStillHandsItsFileOver) {
    QTemporaryDir runtime;
    QTemporaryDir files;
    const QString serverName = QDir(runtime.path()).filePath(SingleInstance::serverFileName());
    DescriptorLimit limit(512);
    uitest::MainWindowFixture f(serverName);
    ASSERT_TRUE(f.window->openServer()->listening());
    const QString path = sampleFile(files, QStringLiteral("Flood.klmr"));

    int progress[2];
    ASSERT_EQ(::pipe2(progress, O_NONBLOCK | O_CLOEXEC), 0);
    const pid_t flood = floodFromChild(serverName, 30000, 2000, 5000, progress[1]);
    ASSERT_GT(flood, 0);
    char byte = 0;
    for (int i = 0; i < 1500 && ::read(progress[0], &byte, 1) != 1; ++i)
        QTest::qWait(10);
    EXPECT_EQ(byte, 'x') << "the flood did not get going";

    std::unique_ptr<QProcess> second(startSecondProgram(runtime, files.path(), path));
    EXPECT_TRUE(waitForEnd(*second));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(waitForTitle(f, QStringLiteral("Flood")));

    int status = -1;
    for (int i = 0; i < 3000 && ::waitpid(flood, &status, WNOHANG) == 0; ++i)
        QTest::qWait(10);
    if (!WIFEXITED(status)) {
        ::kill(flood, SIGKILL);
        ::waitpid(flood, &status, 0);
        ADD_FAILURE() << "the flood did not end within 30 s";
    }
    ::close(progress[0]);
    ::close(progress[1]);
    EXPECT_TRUE(f.window->openServer()->listening());
}

TEST(SingleInstance, IdleConnectionsAreClosedAndTheOldestMakesRoomForANewOne) {
    uitest::ensureApplication();
    QTemporaryDir runtime;
    const QString serverName = QDir(runtime.path()).filePath(SingleInstance::serverFileName());
    SingleInstance server(serverName, SingleInstance::Limits{2, 300, 1000});
    ASSERT_TRUE(server.listen());
    QStringList received;
    QObject::connect(&server, &SingleInstance::requestReceived, [&received](const QString& r) { received << r; });

    QLocalSocket first, second, third;
    for (QLocalSocket* s : {&first, &second, &third}) {
        s->connectToServer(serverName);
        ASSERT_TRUE(s->waitForConnected(1000));
        QTest::qWait(30);
    }
    // A request without its line break is not one until the sender closes the connection.
    second.write("[open(\"/partial.klmr\")]");
    second.flush();
    // Two are served at once: the third pushed the first out.
    QTest::qWait(100);
    EXPECT_EQ(first.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(second.state(), QLocalSocket::ConnectedState);
    // Idle ones go after the idle time, and the unfinished request with them.
    QTest::qWait(500);
    EXPECT_EQ(second.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(third.state(), QLocalSocket::UnconnectedState);
    ASSERT_TRUE(SingleInstance::sendRequest(serverName, QStringLiteral("[open(\"/a.klmr\")]")));
    for (int i = 0; i < 100 && received.isEmpty(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(received, QStringList{QStringLiteral("[open(\"/a.klmr\")]")});
}

// Qt closes the socket when accept() fails; here accept() fails for want of descriptors.
TEST(SingleInstance, ASocketThatStoppedListeningListensAgain) {
    uitest::ensureApplication();
    QTemporaryDir runtime;
    const QString serverName = QDir(runtime.path()).filePath(SingleInstance::serverFileName());
    SingleInstance server(serverName, SingleInstance::Limits{16, 5000, 100});
    ASSERT_TRUE(server.listen());
    QLocalSocket waiting;
    waiting.connectToServer(serverName);
    ASSERT_TRUE(waiting.waitForConnected(1000));
    {
        DescriptorLimit limit(256);
        std::vector<int> fillers;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            fillers.push_back(fd);
        QTest::qWait(50);
        for (int fd : fillers)
            ::close(fd);
    }
    EXPECT_FALSE(server.listening()) << "accept() did not fail; the test no longer shows anything";
    for (int i = 0; i < 100 && !server.listening(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(server.listening());
    QStringList received;
    QObject::connect(&server, &SingleInstance::requestReceived, [&received](const QString& r) { received << r; });
    ASSERT_TRUE(SingleInstance::sendRequest(serverName, QStringLiteral("[open(\"/b.klmr\")]")));
    for (int i = 0; i < 100 && received.isEmpty(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(received.size(), 1);
}

} // namespace
} // namespace kelmora
