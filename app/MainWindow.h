#pragma once
// The main window (TForm1): for now the bare frame the document windows will live in.

#include <QMainWindow>

class QMdiArea;

namespace kelmora {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdiArea_; }

private:
    QMdiArea* mdiArea_;
};

} // namespace kelmora
