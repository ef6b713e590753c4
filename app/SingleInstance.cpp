#include "app/SingleInstance.h"

#include "settings/FileTypeRegistration.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace kelmora {

namespace {
// A request is one short line; anything longer is not ours.
constexpr qint64 kLargestRequest = 64 * 1024;
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(kOpenServerName);
}

bool SingleInstance::listening() const {
    return server_ && server_->isListening();
}

bool SingleInstance::listen() {
    if (listening())
        return true;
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
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName_))
        return false;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readClient);
    return true;
}

void SingleInstance::readClient() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        auto handle = [this, client, buffer] {
            buffer->append(client->readAll());
            if (buffer->size() > kLargestRequest) {
                client->abort();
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
        connect(client, &QLocalSocket::disconnected, this, [buffer, handle] {
            if (!buffer->isEmpty())
                handle();
        });
        if (client->bytesAvailable() > 0)
            handle();
    }
}

bool SingleInstance::sendRequest(const QString& serverName, const QString& request, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request.toUtf8() + '\n');
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}

} // namespace kelmora
