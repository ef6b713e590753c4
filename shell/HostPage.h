#pragma once
// A dialog page: a frame of its own controls shown inside one of the host windows. Pages are made by
// factories registered per page code, so each subsystem brings its own pages without the hosts
// knowing them.

#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace kelmora {

struct HostPageArgs {
    int code = 0;
    std::int32_t number = 0; // a document number, or 0
    QString text;            // a file name, a document name or a caption, by page
};

class HostPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The client size the page wants; the host's default placement is built around it.
    virtual QSize preferredSize() const { return sizeHint(); }
    // The confirm button's action. Returns true when the host hides afterwards; a page that finds its
    // input incomplete returns false and stays.
    virtual bool confirm() = 0;
    // Called just before the page is freed.
    virtual void finalise() {}
    // The mouse moved over the host outside the page: pages that highlight hovered list entries drop
    // the highlight.
    virtual void mouseLeftPage() {}
    // The first-time setup tells whether it ended on its last step.
    virtual bool endedOnLastStep() const { return false; }

signals:
    // The page asks its host to hide (the only call a page makes to its host).
    void hideHostRequested();
};

// Makes the page for `args` inside `parent`; returns null when the page cannot be shown now (an
// "edit this clip" page without a selected clip, say): the host then hides and shows nothing.
using HostPageFactory = std::function<HostPage*(const HostPageArgs& args, QWidget* parent)>;

void registerHostPage(int code, HostPageFactory factory);
void unregisterHostPage(int code);
const HostPageFactory* hostPageFactory(int code);

} // namespace kelmora
