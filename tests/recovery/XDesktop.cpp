#include "XDesktop.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

namespace kelmora {

XDesktop::XDesktop() {
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return;
    // The server picks a free display itself and prints its number once it takes connections (a
    // socket file alone does not say that yet).
    server_.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(5000))
        return;
    QElapsedTimer waited;
    waited.start();
    while (!server_.canReadLine() && server_.state() == QProcess::Running && waited.elapsed() < 20000)
        server_.waitForReadyRead(100);
    bool isNumber = false;
    const int number = QString::fromLatin1(server_.readLine()).trimmed().toInt(&isNumber);
    if (isNumber)
        display_ = QStringLiteral(":%1").arg(number);
}

XDesktop::~XDesktop() {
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
    if (!tool.waitForFinished(ms)) {
        tool.kill();
        tool.waitForFinished(5000);
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool XDesktop::waitForWindow(const QString& title, int ms) {
    QElapsedTimer waited;
    waited.start();
    // The program's titles hold no pattern characters.
    const QString exact = QLatin1Char('^') + title + QLatin1Char('$');
    while (waited.elapsed() < ms) {
        QString found;
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), exact}, 5000, &found) &&
            !found.isEmpty())
            return true;
        QThread::msleep(200);
    }
    return false;
}

bool XDesktop::focusWindow(const QString& title) {
    const QString exact = QLatin1Char('^') + title + QLatin1Char('$');
    QString found;
    if (!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), exact}, 5000, &found) ||
        found.isEmpty())
        return false;
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), found.split(QLatin1Char('\n')).front()});
}

bool XDesktop::click(int x, int y) {
    return xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                    QStringLiteral("1")});
}

bool XDesktop::type(const QString& text) {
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
    return import.waitForFinished(20000) && import.exitCode() == 0;
}

} // namespace kelmora
