#pragma once
// A desktop of its own for the tests that use the real program as a user does: an X server in memory
// (Xvfb) and the mouse and keyboard through the X test extension (xdotool). Where either is missing
// the desktop is not ready and the tests that need it skip.

#include <QRect>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kelmora {

class XDesktop {
public:
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool ready() const { return !display_.isEmpty(); }
    // ":N", for the DISPLAY of the programs shown on it.
    const QString& display() const { return display_; }

    // Waits until a window of exactly this title is shown (up to `ms`).
    bool waitForWindow(const QString& title, int ms = 30000);
    // Gives the keyboard to the first window of this title (there is no window manager to do it).
    bool focusWindow(const QString& title);
    // Where the first window of this title stands on the desktop; empty when none is shown.
    QRect windowGeometry(const QString& title);
    bool click(int x, int y);
    bool type(const QString& text);
    // Keys in xdotool's names: "Return", "ctrl+s".
    bool key(const QString& keys);
    // A picture of the whole desktop (ImageMagick's import), to see what a failed test saw.
    bool picture(const QString& path);

private:
    bool xdotool(const QStringList& arguments, int ms = 10000, QString* output = nullptr);
    // The first shown window of exactly this title, as xdotool names it; empty when none.
    QString findWindow(const QString& title);

    QProcess server_;
    QString display_;
};

} // namespace kelmora
