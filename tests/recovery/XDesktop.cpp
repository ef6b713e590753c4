/*
 * Starts a private Xvfb server on a free display number and drives it with the xdotool command.
 * Each action runs one xdotool process with DISPLAY set to that number, and counts as done only
 * when it exits normally with code 0. The constructor leaves display_ empty when either program is
 * missing or no tried number comes up, and ready() reports that. Window actions look the window up
 * through findWindow, so they act on the first visible window whose whole title matches. The
 * destructor asks the server to stop and kills it if it lingers.
 */
#include "XDesktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace kelmora {

XDesktop::XDesktop() {
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return;
    // A display number away from the ones people and other test runs use, taken only when its lock
    // file and socket are absent; the server counts as ready once a client has talked to it.
    const int first = 200 + int(QCoreApplication::applicationPid() % 400);
    // Twenty numbers are tried from first: pid 1234 gives 200 + 1234 % 400 = 234, so 234 to 253;
    // overall the numbers stay between 200 and 618.
    for (int number = first; number < first + 20; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
            QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(server, {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                               // Without it the server starts afresh whenever its last client goes (the
                               // killed program), refusing the next one for that moment.
                               QStringLiteral("-noreset")});
        // A server that will not start at all ends the search, leaving display_ empty, instead of
        // trying the next number.
        if (!server_.waitForStarted(5000))
            return;
        // Set before the readiness loop, because xdotool takes DISPLAY from display_.
        display_ = QStringLiteral(":%1").arg(number);
        QElapsedTimer waited;
        waited.start();
        // Stops early when the server exits, as it does when another one already holds the number.
        while (server_.state() == QProcess::Running && waited.elapsed() < 15000) {
            if (xdotool({QStringLiteral("getdisplaygeometry")}, 5000))
                return;
            QThread::msleep(100);
        }
        // Another server took the number first, or this one did not come up: the next number.
        display_.clear();
        // server_ is the one QProcess reused for the next number, so it must be fully stopped
        // before the next start.
        server_.kill();
        server_.waitForFinished(5000);
    }
}

XDesktop::~XDesktop() {
    // A desktop that never found a number has no server to stop.
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
}

bool XDesktop::xdotool(const QStringList& arguments, int ms, QString* output) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    // A tool that outlives its time is killed, and its output is left unread.
    if (!tool.waitForFinished(ms)) {
        tool.kill();
        tool.waitForFinished(5000);
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QString XDesktop::findWindow(const QString& title) {
    // The program's titles hold no pattern characters.
    const QString exact = QLatin1Char('^') + title + QLatin1Char('$');
    QString found;
    if (!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), exact}, 5000, &found))
        return {};
    // search prints one window id per line; only the first is kept.
    return found.split(QLatin1Char('\n')).front().trimmed();
}

bool XDesktop::waitForWindow(const QString& title, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        if (!findWindow(title).isEmpty())
            return true;
        QThread::msleep(200);
    }
    return false;
}

bool XDesktop::focusWindow(const QString& title) {
    const QString window = findWindow(title);
    // Nothing is sent when no window matches; --sync makes xdotool wait until the focus has moved.
    return !window.isEmpty() && xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

QRect XDesktop::windowGeometry(const QString& title) {
    const QString window = findWindow(title);
    QString shell;
    if (window.isEmpty() ||
        !xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, 5000, &shell))
        return {};
    // moveLeft and moveTop keep the size, and setWidth and setHeight keep the corner, so the
    // KEY=value lines may come in any order; missing keys leave zero.
    QRect geometry;
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        // Everything after the first '=', so "WIDTH=640" gives 640.
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QStringLiteral("X=")))
            geometry.moveLeft(value.toInt());
        else if (line.startsWith(QStringLiteral("Y=")))
            geometry.moveTop(value.toInt());
        else if (line.startsWith(QStringLiteral("WIDTH=")))
            geometry.setWidth(value.toInt());
        else if (line.startsWith(QStringLiteral("HEIGHT=")))
            geometry.setHeight(value.toInt());
    }
    return geometry;
}

bool XDesktop::click(int x, int y) {
    return xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                    QStringLiteral("1")});
}

bool XDesktop::type(const QString& text) {
    // 60 ms between keystrokes.
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
}

bool XDesktop::key(const QString& keys) {
    return xdotool({QStringLiteral("key"), keys});
}

bool XDesktop::picture(const QString& path) {
    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    import.setProcessEnvironment(environment);
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    // False when import fails to finish within 20 seconds or exits with a nonzero code.
    return import.waitForFinished(20000) && import.exitCode() == 0;
}

} // namespace kelmora
