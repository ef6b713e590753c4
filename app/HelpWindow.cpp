/*
 * Builds a separate top-level window that holds a text browser on the guide. showUserGuide
 * remembers the last window it made and shows that one again while it exists and has the same
 * parent.
 */
#include "app/HelpWindow.h"

#include "settings/QtText.h"
#include "shell/ScreenFit.h"

#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kelmora {

HelpWindow::HelpWindow(const QUrl& guide, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(uiText(Str::HelpWindowTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // Links within the guide stay in the window; web addresses go to the desktop's browser.
    browser_->setOpenExternalLinks(true);
    browser_->setSource(guide);
    fitOnScreen(*this, QSize(900, 700));
}

HelpWindow* showUserGuide(const QUrl& guide, QWidget* parent) {
    if (guide.isEmpty())
        return nullptr;
    // The QPointer turns null once the window deletes itself on close, so the next call builds a
    // fresh window.
    static QPointer<HelpWindow> open;
    if (!open || open->parentWidget() != parent)
        open = new HelpWindow(guide, parent);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

} // namespace kelmora
