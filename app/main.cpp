// Program entry of kelmora, the desktop program. One program runs per user: a later start hands its
// file to the running program and ends. `kelmora --screenshot OUT FILE` shows FILE at 100 % and 200 %
// and saves the main window as OUT-100.png and OUT-200.png (for the documentation). The options are
// those of app/ProgramOptions.h.

#include "app/MainWindow.h"
#include "app/OpenRequest.h"
#include "app/ProgramOptions.h"
#include "app/Screenshot.h"
#include "app/SingleInstance.h"
#include "recovery/RecoveryStore.h"
#include "settings/FileTypeRegistration.h"
#include "settings/QtText.h"
#include "shell/Messages.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>


int main(int argc, char* argv[]) {
    using namespace kelmora;
    // --help and --version print and end before the window system is opened: they work without a
    // display, and start no window.
    if (const ProgramCommandLine early = parseProgramCommandLine(programArguments(argc, argv));
        early.help || early.version) {
        const QCoreApplication textOnly(argc, argv);
        const QString text = early.help ? programHelpText() : programVersionText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(uiText(Str::AppTitle));
    QApplication::setApplicationVersion(QStringLiteral(KELMORA_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kelmora.svg")));
    // Wayland desktops find the program's icon through its desktop entry.
    QGuiApplication::setDesktopFileName(fileTypeClassName());
    // QApplication took its own options out of argv: what is left are ours, as the bytes the user gave.
    if (const auto refused = argumentNotText(argc, argv)) {
        messageAsker().ask(uiText(Str::AppTitle), *refused + QStringLiteral(": ") + uiText(Str::FileNameNotText),
                           QMessageBox::Critical, QMessageBox::Ok);
        return 1;
    }
    // Parsed again now that QApplication has taken Qt's own options (-platform, -style...) out.
    const ProgramCommandLine commandLine = parseProgramCommandLine(QApplication::arguments());
    if (!commandLine.error.isEmpty() || (commandLine.screenshot && commandLine.files.isEmpty())) {
        std::fprintf(stderr, "kelmora: %s\n%s", qUtf8Printable(commandLine.error),
                     qUtf8Printable(programHelpText()));
        return 2;
    }
    if (commandLine.screenshot)
        return takeScreenshots(fileFromCommandLine(commandLine.files), commandLine.screenshotPrefix);

    const QString file = fileFromCommandLine(commandLine.files);
    const QString serverName = SingleInstance::defaultServerName();
    const QString request = openRequestFor(file);
    if (SingleInstance::sendRequest(serverName, request, 1000))
        return 0;

    MainWindowOptions options;
    options.serverName = serverName;
    options.registration = RegistrationTarget::forThisUser();
    options.recoveryFolder = RecoveryStore::defaultRoot();
    TForm1 mainWindow(std::move(options));
    mainWindow.show();
    // The first program opens its own file as a later start would have it opened.
    if (!file.isEmpty())
        QTimer::singleShot(0, &mainWindow, [&mainWindow, request] { mainWindow.openRequest(request); });
    return app.exec();
}
