#pragma once
// Help > User Guide: the guide shown in the program's own help window, a text browser with its links
// and pictures, so it opens on every machine, with or without a web browser.

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace kelmora {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(const QUrl& guide, QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

// Shows the help window on `guide` over `parent`, raising the one already open. Null when there is no
// guide to show.
HelpWindow* showUserGuide(const QUrl& guide, QWidget* parent);

} // namespace kelmora
