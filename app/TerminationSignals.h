#pragma once
// SIGTERM and SIGHUP (the system shutting down, the terminal closing, `kill`) reach the event loop
// as a Qt signal: the handler only writes a byte to a pipe, which is all a signal handler may safely
// do, and the rest happens on the user-interface thread.

#include <QObject>

class QSocketNotifier;

namespace kelmora {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; they stay installed for the rest of the run. One object per program.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace kelmora
