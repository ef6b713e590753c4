#pragma once
// One program per user: the first start listens on a local socket named "KELMORATOOLBOX" in the
// user's runtime folder; a later start sends it the open request for its file and exits. The
// receiver takes the file name out of the request text by the same rule the desktop's request uses.

#include <QObject>
#include <QString>

class QLocalServer;

namespace kelmora {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `serverName` is a full socket path or a plain name.
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket of this user's program: "KELMORATOOLBOX" in the runtime folder, so that two users on
    // one machine each have their own program.
    static QString defaultServerName();

    // Starts listening; a socket left behind by a program that ended without closing it is removed
    // first. False when another program answers on it, or the socket cannot be made.
    bool listen();
    bool listening() const;

    // Hands `request` to the program listening on `serverName`. False when nobody listens there.
    static bool sendRequest(const QString& serverName, const QString& request, int timeoutMs = 2000);

signals:
    void requestReceived(const QString& request);

private:
    void readClient();

    QString serverName_;
    QLocalServer* server_ = nullptr;
};

} // namespace kelmora
