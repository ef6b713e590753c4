#pragma once
// Moving the keyboard between the main window's three regions without a mouse: the document in front,
// the toolbar and the side panel on the left. F6 goes on to the next region and Shift+F6 back, as in
// other desktop design and office programs; Tab and Shift+Tab go round the side panel's controls, top
// to bottom, and the canvas. On the toolbar the arrow keys and Tab go from button to button and to the zoom slider,
// Space or Enter presses the button and Escape goes back to the document. The toolbar's buttons take
// the keyboard this way only, never from a click or from Tab in the panel, so a key never lands on a
// button the user did not move to.

#include <QObject>

#include <functional>
#include <vector>

class QKeyEvent;
class QToolBar;
class QWidget;

namespace kelmora {

class KeyboardRegions : public QObject {
    Q_OBJECT
public:
    // `canvas` gives the active document's canvas, or null without a document.
    KeyboardRegions(QToolBar& toolbar, QWidget& sidePanel, std::function<QWidget*()> canvas, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Region { Document, Toolbar, SidePanel, RegionCount };

    Region regionOf(const QWidget* focus) const;
    // Puts the keyboard on the first control of `region`; false when it has none.
    bool enter(Region region);
    void moveRegion(const QWidget* focus, bool backward);
    bool tabKey(QWidget* focus, bool backward);
    bool toolbarKey(QWidget* focus, QKeyEvent* event);

    // The side panel's controls in Tab order, and the toolbar's buttons and slider in their order.
    std::vector<QWidget*> panelControls() const;
    std::vector<QWidget*> toolbarItems() const;

    QToolBar& toolbar_;
    QWidget& sidePanel_;
    std::function<QWidget*()> canvas_;
};

} // namespace kelmora
