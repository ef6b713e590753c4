#include "app/SingleInstance.h"

#include "settings/FileTypeRegistration.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelmora {

namespace {
// A request is one short line; anything longer is not ours.
constexpr qint64 kLargestRequest = 64 * 1024;
constexpr const char* kDropped = "kelmoraDropped";

// Closes a connection the server gives up on (idle, pushed out, too long). What it sent so far is not
// a request: only a sender that ends its line or closes the connection itself has made one.
void dropClient(QLocalSocket* client) {
    client->setProperty(kDropped, true);
    client->abort();
    client->deleteLater();
}
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : SingleInstance(std::move(serverName), Limits{}, parent) {}

SingleInstance::SingleInstance(QString serverName, Limits limits, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)), limits_(limits) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverFileName() {
    // The display the program shows its windows on: Wayland's, else X's without the screen number
    // (":0.1" is a screen of ":0"), else the login session's. Another X server, or a remote session of
    // the same user, gets a program of its own, whose windows the user can see.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
        const qsizetype colon = display.lastIndexOf(u':');
        const qsizetype screen = display.indexOf(u'.', colon < 0 ? 0 : colon);
        if (colon >= 0 && screen > colon)
            display.truncate(screen);
        if (display.startsWith(QStringLiteral("unix:")))
            display.remove(0, 4);
    }
    if (display.isEmpty())
        display = qEnvironmentVariable("XDG_SESSION_ID");
    if (display.isEmpty())
        return kOpenServerName;
    // Kept to what a socket's file name may hold, and short: a socket's whole path has 107 bytes.
    QString key;
    for (const QChar c : QStringView(display).left(40))
        key += c.isLetterOrNumber() && c.unicode() < 128 ? c : u'_';
    return kOpenServerName + u'-' + key;
}

QString SingleInstance::defaultServerName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(serverFileName());
}

bool SingleInstance::listening() const {
    return server_ && server_->isListening();
}

bool SingleInstance::listen() {
    if (listening())
        return true;
    if (!openSocket())
        return false;
    if (!watch_) {
        watch_ = new QTimer(this);
        watch_->setInterval(limits_.watchMs);
        connect(watch_, &QTimer::timeout, this, &SingleInstance::keepListening);
        watch_->start();
    }
    return true;
}

bool SingleInstance::openSocket() {
    // Someone answering means another program of this user runs already.
    {
        QLocalSocket probe;
        probe.connectToServer(serverName_);
        if (probe.waitForConnected(300)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    QLocalServer::removeServer(serverName_);
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readClient);
    }
    return server_->listen(serverName_);
}

void SingleInstance::keepListening() {
    if (server_ && !server_->isListening())
        openSocket();
}

void SingleInstance::readClient() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        while (!clients_.isEmpty() && clients_.size() >= limits_.mostClients)
            dropClient(clients_.takeFirst());
        serveClient(client);
    }
}

void SingleInstance::serveClient(QLocalSocket* client) {
    clients_.append(client);
    connect(client, &QObject::destroyed, this, [this, client] { clients_.removeOne(client); });
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    auto* idle = new QTimer(client);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, client, [client] { dropClient(client); });
    idle->start(limits_.idleMs);

    auto buffer = std::make_shared<QByteArray>();
    auto handle = [this, client, buffer, idle] {
        idle->start(limits_.idleMs);
        buffer->append(client->readAll());
        if (buffer->size() > kLargestRequest) {
            dropClient(client);
            return;
        }
        // A request ends with its line break, or with the sender closing the connection.
        const qsizetype end = buffer->indexOf('\n');
        if (end < 0 && client->state() == QLocalSocket::ConnectedState)
            return;
        const QString request = QString::fromUtf8(end < 0 ? *buffer : buffer->left(end));
        buffer->clear();
        client->disconnectFromServer();
        emit requestReceived(request);
    };
    connect(client, &QLocalSocket::readyRead, this, handle);
    connect(client, &QLocalSocket::disconnected, this, [client, buffer, handle] {
        if (!buffer->isEmpty() && !client->property(kDropped).toBool())
            handle();
    });
    if (client->bytesAvailable() > 0)
        handle();
}

bool SingleInstance::sendRequest(const QString& serverName, const QString& request, int timeoutMs) {
    // A blocking connect with a time limit, not QLocalSocket: while the server's queue of new
    // connections is full, a blocking connect waits in line with everyone else, where a non-blocking
    // one is refused and retried, and loses every time to a client that floods the socket.
    const QString path =
        QDir::isAbsolutePath(serverName) ? serverName : QDir(QDir::tempPath()).filePath(serverName);
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int connected;
    do
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    bool sent = connected == 0;
    const QByteArray bytes = request.toUtf8() + '\n';
    for (qsizetype done = 0; sent && done < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + done, std::size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        sent = n > 0;
        done += n > 0 ? n : 0;
    }
    ::close(fd);
    return sent;
}

} // namespace kelmora
