#include "shell/Messages.h"

#include <QApplication>

namespace kelmora {

MessageAsker::~MessageAsker() = default;

int BoxMessageAsker::ask(const QString& title, const QString& text, QMessageBox::Icon icon,
                         QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    return box.exec();
}

namespace {
BoxMessageAsker boxAsker;
MessageAsker* current = nullptr;
} // namespace

MessageAsker& messageAsker() {
    return current ? *current : boxAsker;
}

void setMessageAsker(MessageAsker* asker) {
    current = asker;
}

} // namespace kelmora
