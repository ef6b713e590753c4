/*
 * Keeps one process-wide pointer to the asker in use and falls back to a static BoxMessageAsker
 * when it is null. The reader callbacks look up the asker each time they ask, so they use
 * whichever asker is set at that moment.
 */
#include "shell/Messages.h"

#include "core/DocumentFile.h"
#include "settings/QtText.h"

#include <QApplication>

namespace kelmora {

MessageAsker::~MessageAsker() = default;

int BoxMessageAsker::ask(const QString& title, const QString& text, QMessageBox::Icon icon,
                         QMessageBox::StandardButtons buttons) {
    // Parented to the active window, or to none when no window is active; exec blocks until a
    // button is chosen and returns it.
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

ReadCallbacks readerQuestions() {
    ReadCallbacks callbacks;
    callbacks.confirmBadSignature = [] {
        return messageAsker().ask(uiText(Str::AppTitle), uiText(Str::NotValidFile), QMessageBox::Warning,
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    // The version number is ignored: the warning is the same for any newer version.
    callbacks.newerVersion = [](std::int32_t) {
        messageAsker().ask(uiText(Str::AppTitle),
                           uiText(Str::NewerVersion1) + QLatin1Char('\n') + uiText(Str::NewerVersion2),
                           QMessageBox::Warning, QMessageBox::Ok);
    };
    return callbacks;
}

} // namespace kelmora
