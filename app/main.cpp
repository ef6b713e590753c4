// Program entry of kelmora, the desktop program.

#include "app/MainWindow.h"
#include "app/QtText.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kelmora::uiText(kelmora::Str::AppTitle));
    kelmora::TForm1 mainWindow;
    mainWindow.show();
    return app.exec();
}
