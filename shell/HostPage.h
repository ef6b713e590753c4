#pragma once
// A dialog page: a frame of its own controls shown inside one of the host windows. Pages are made by
// factories registered per page code in the main window's HostPageRegistry, so each subsystem brings
// its own pages without the hosts knowing them.

#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>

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

// The pages the hosts can show, by code. The main window owns one; each subsystem's installer adds
// its pages.
class HostPageRegistry {
public:
    void add(int code, HostPageFactory factory) { factories_[code] = std::move(factory); }
    void remove(int code) { factories_.erase(code); }
    // The factory of page `code`, or null while no subsystem brings that page.
    const HostPageFactory* find(int code) const {
        auto found = factories_.find(code);
        return found == factories_.end() ? nullptr : &found->second;
    }

private:
    std::map<int, HostPageFactory> factories_;
};

} // namespace kelmora
