#pragma once
// One program per user and display: the first start listens on a local socket named "KELMORATOOLBOX"
// and the display in the user's runtime folder; a later start on the same display sends it the open
// request for its file and exits. The
// receiver takes the file name out of the request text by the same rule the desktop's request uses.
//
// Anyone of this user can connect, so a connection may also never send anything: each one is closed
// once it has been idle for a while, only a few are served at a time (a new one pushes out the oldest,
// so a flood of idle connections never locks out a start that sends its request), and should the socket ever stop
// listening (Qt closes it when accept() fails, say for want of file descriptors) it is opened again, so
// that a later start never believes no program runs and starts a second one on the same settings.

#include <QObject>
#include <QList>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace kelmora {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int mostClients = 16;   // connections served at once; a further one closes the oldest
        int idleMs = 5000;      // a connection that sends nothing for this long is closed
        int watchMs = 1000;     // how often a socket that stopped listening is opened again
    };

    // `serverName` is a full socket path or a plain name.
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    SingleInstance(QString serverName, Limits limits, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's file name for the display this program starts on: "KELMORATOOLBOX-" and the
    // display (":1" gives "KELMORATOOLBOX-_1"), or "KELMORATOOLBOX" alone without any display.
    static QString serverFileName();
    // The socket of this user's program on this display: serverFileName() in the runtime folder, so
    // that two users on one machine, or one user on two displays, each have their own program.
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
    void serveClient(QLocalSocket* client);
    bool openSocket();
    void keepListening();

    QString serverName_;
    Limits limits_;
    QLocalServer* server_ = nullptr;
    QTimer* watch_ = nullptr;
    QList<QLocalSocket*> clients_; // oldest first
};

} // namespace kelmora
