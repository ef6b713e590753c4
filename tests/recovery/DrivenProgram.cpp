// The desktop program as `kelmora` starts it (its own settings under HOME, the recovery folder of the
// user, the one-program socket), with a user scripted by the first argument. The process tests start
// it, kill it and start it again.
//
//   edit OUT     draws two lines in a new document; after the first recovery copy written from then
//                on, writes the document as it was copied to OUT and prints "autosaved"
//   recover OUT  presses "Recover" on the recovery page, writes the recovered document to OUT and
//                prints "recovered N" (N windows)
//   discard      presses "Discard" and prints "discarded N"
//   hold         draws a line, prints "edited" and waits
//   save FILE    opens FILE, draws two lines, saves once a recovery copy of them is on disk, prints
//                "saved" and kills itself at once
//   offers       prints "offered N", the documents the recovery page offers (0 without a page)
//   quit         draws a line and ends through File > Exit, answering No to the save question

#include "app/Autosaver.h"
#include "app/DocumentView.h"
#include "app/PaintSurface.h"
#include "app/MainWindow.h"
#include "app/RecoveryPage.h"
#include "app/RecoverySession.h"
#include "app/Sandbox.h"
#include "app/SingleInstance.h"
#include "app/MainMenu.h"
#include "core/DocumentFile.h"
#include "core/Modes.h"
#include "recovery/RecoveryStore.h"
#include "settings/QtText.h"
#include "shell/Messages.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QTreeWidget>

#include <csignal>
#include <cstdio>

using namespace kelmora;

namespace {

class AnswerNo : public MessageAsker {
public:
    int ask(const QString&, const QString&, QMessageBox::Icon, QMessageBox::StandardButtons) override {
        return QMessageBox::No;
    }
};

void say(const QByteArray& line) {
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

void drawLine(TForm1& main, TSandbox& window, int y) {
    main.setMode(modes::LineTool, false);
    QWidget* surface = window.documentView().surface();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(60, y));
    QTest::mouseMove(surface, QPoint(180, y + 20));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(180, y + 20));
}

// The window's records as a file, leaving the window as it is (still modified).
bool writeTo(const QString& path, TSandbox& window) {
    std::vector<std::uint8_t> bytes;
    QFile file(path);
    return writeDocumentBytes(window.document(), bytes).ok() && file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

// Presses `choice` on the recovery page once it is up.
void answerPage(TForm1& main, const QString& command, const QString& out) {
    RecoveryPage* page = main.recovery() ? main.recovery()->page() : nullptr;
    if (!page) {
        QTimer::singleShot(50, &main, [&main, command, out] { answerPage(main, command, out); });
        return;
    }
    QTest::mouseClick(command == QStringLiteral("recover") ? page->recoverButton() : page->discardButton(),
                      Qt::LeftButton);
    const auto windows = main.documents().windows();
    if (command == QStringLiteral("recover")) {
        if (!windows.empty() && main.activeDocument())
            writeTo(out, *main.activeDocument());
        say("recovered " + QByteArray::number(qsizetype(windows.size())));
    } else {
        say("discarded " + QByteArray::number(qsizetype(windows.size())));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(uiText(Str::AppTitle));
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    AnswerNo no;
    setMessageAsker(&no);

    MainWindowOptions options;
    options.serverName = SingleInstance::defaultServerName();
    options.recoveryFolder = RecoveryStore::defaultRoot();
    TForm1 main(std::move(options));
    main.startTimer().stop();
    main.show();

    QTimer::singleShot(100, &main, [&main, command, out] {
        if (command == QStringLiteral("recover") || command == QStringLiteral("discard")) {
            answerPage(main, command, out);
            return;
        }
        if (command == QStringLiteral("offers")) {
            RecoveryPage* page = main.recovery() ? main.recovery()->page() : nullptr;
            say("offered " + QByteArray::number(page ? page->list()->topLevelItemCount() : 0));
            return;
        }
        if (command == QStringLiteral("save")) {
            TSandbox* window = main.documents().openDocument(out);
            drawLine(main, *window, 60);
            drawLine(main, *window, 120);
            QObject::connect(&main.recovery()->autosaver(), &Autosaver::copyWritten, &main, [&main] {
                if (!main.documents().save())
                    return;
                say("saved");
                // Killed the moment Save returns, before the event loop or any other thread runs on.
                ::raise(SIGKILL);
            });
            return;
        }
        TSandbox* window = main.documents().newDocument();
        drawLine(main, *window, 60);
        if (command == QStringLiteral("quit")) {
            say("edited");
            QTimer::singleShot(0, &main, [&main] { main.menu().exit->trigger(); });
            return;
        }
        if (command == QStringLiteral("hold")) {
            say("edited");
            return;
        }
        drawLine(main, *window, 120);
        QObject::connect(&main.recovery()->autosaver(), &Autosaver::copyWritten, &main, [window, out] {
            // Nothing has changed since the snapshot: the document is the copy's state.
            if (writeTo(out, *window))
                say("autosaved");
        });
    });
    return app.exec();
}
