#include "app/MainWindow.h"

#include "app/QtText.h"

#include <QMdiArea>

namespace kelmora {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this)) {
    setWindowTitle(uiText(Str::AppTitle));
    setCentralWidget(mdiArea_);
    resize(1024, 720);
}

} // namespace kelmora
