#pragma once
// Every question and warning the program puts to the user goes through one MessageAsker, so tests
// can answer them without a modal box. The default asker shows a QMessageBox.

#include <QMessageBox>
#include <QString>

namespace kelmora {

struct ReadCallbacks;

class MessageAsker {
public:
    virtual ~MessageAsker();
    // Returns the QMessageBox::StandardButton the user chose.
    virtual int ask(const QString& title, const QString& text, QMessageBox::Icon icon,
                    QMessageBox::StandardButtons buttons) = 0;
};

// Shows a modal QMessageBox over the active window.
class BoxMessageAsker : public MessageAsker {
public:
    int ask(const QString& title, const QString& text, QMessageBox::Icon icon,
            QMessageBox::StandardButtons buttons) override;
};

// The asker in use: the one set last, or a BoxMessageAsker.
MessageAsker& messageAsker();
// Replaces the asker in use (not owned); nullptr restores the QMessageBox asker.
void setMessageAsker(MessageAsker* asker);

// The questions the document reader asks (a bad signature, a newer format), put to the user through
// the asker in use.
ReadCallbacks readerQuestions();

} // namespace kelmora
