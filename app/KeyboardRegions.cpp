#include "app/KeyboardRegions.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>

#include <algorithm>

namespace kelmora {

namespace {

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool canTakeKeys(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled();
}

// The position of `focus` in `ring`, counting a control's inner parts (a spin box's line edit) as it.
int indexIn(const std::vector<QWidget*>& ring, const QWidget* focus) {
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (ring[i] == focus || ring[i]->isAncestorOf(focus))
            return static_cast<int>(i);
    return -1;
}

QWidget* neighbour(const std::vector<QWidget*>& ring, int index, bool backward) {
    const int count = static_cast<int>(ring.size());
    return ring[(index + (backward ? count - 1 : 1)) % count];
}

} // namespace

KeyboardRegions::KeyboardRegions(QToolBar& toolbar, QWidget& sidePanel, std::function<QWidget*()> canvas,
                                 QObject* parent)
    : QObject(parent), toolbar_(toolbar), sidePanel_(sidePanel), canvas_(std::move(canvas)) {
    // Installed after the main window's keyboard hook, so it sees the keys first: a key meant for
    // moving between regions must not reach the canvas on the way.
    qApp->installEventFilter(this);
}

std::vector<QWidget*> KeyboardRegions::panelControls() const {
    std::vector<QWidget*> controls;
    for (QWidget* w = sidePanel_.nextInFocusChain(); w && w != &sidePanel_; w = w->nextInFocusChain())
        if (sidePanel_.isAncestorOf(w) && canTakeKeys(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            controls.push_back(w);
    // The parts of the column (the panel, the history arrows under it) in the order they are seen, top
    // to bottom, whatever order they were made in; inside each part Qt's own order.
    const auto partTop = [this](QWidget* w) {
        while (w->parentWidget() != &sidePanel_)
            w = w->parentWidget();
        return w->y();
    };
    std::stable_sort(controls.begin(), controls.end(),
                     [&partTop](QWidget* a, QWidget* b) { return partTop(a) < partTop(b); });
    return controls;
}

std::vector<QWidget*> KeyboardRegions::toolbarItems() const {
    std::vector<QWidget*> items;
    for (QAction* action : toolbar_.actions()) {
        QWidget* widget = toolbar_.widgetForAction(action);
        if (canTakeKeys(widget) && (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSlider*>(widget)))
            items.push_back(widget);
    }
    // In a narrow window the last buttons wait behind the toolbar's extension button, which shows them.
    auto* more = toolbar_.findChild<QAbstractButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
    if (canTakeKeys(more))
        items.push_back(more);
    return items;
}

KeyboardRegions::Region KeyboardRegions::regionOf(const QWidget* focus) const {
    if (toolbar_.isAncestorOf(focus))
        return Toolbar;
    if (sidePanel_.isAncestorOf(focus))
        return SidePanel;
    return Document;
}

bool KeyboardRegions::enter(Region region) {
    QWidget* target = nullptr;
    if (region == Document) {
        target = canvas_();
    } else {
        const std::vector<QWidget*> controls = region == Toolbar ? toolbarItems() : panelControls();
        target = controls.empty() ? nullptr : controls.front();
    }
    if (!canTakeKeys(target))
        return false;
    // A focus moved by a key shows its frame, also on the flat buttons of the toolbar.
    target->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void KeyboardRegions::moveRegion(const QWidget* focus, bool backward) {
    const int step = backward ? RegionCount - 1 : 1;
    int region = regionOf(focus);
    for (int tried = 1; tried < RegionCount; ++tried) {
        region = (region + step) % RegionCount;
        if (enter(static_cast<Region>(region)))
            return;
    }
}

bool KeyboardRegions::tabKey(QWidget* focus, bool backward) {
    // A text box that types tabs keeps them.
    if (auto* text = qobject_cast<QPlainTextEdit*>(focus); text && !text->tabChangesFocus())
        return false;
    // A label's first Tab picks its link (Qt's own step), the next one goes on.
    if (auto* label = qobject_cast<QLabel*>(focus);
        label && (label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard) && label->selectedText().isEmpty())
        return false;
    // The side panel's controls and the canvas make one ring; the canvas sits in a document window,
    // where Qt's own Tab order would go round that window alone.
    std::vector<QWidget*> ring = panelControls();
    if (QWidget* canvas = canvas_(); canTakeKeys(canvas))
        ring.push_back(canvas);
    const int index = indexIn(ring, focus);
    if (index < 0 || ring.size() < 2)
        return false;
    neighbour(ring, index, backward)->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

bool KeyboardRegions::toolbarKey(QWidget* focus, QKeyEvent* event) {
    const std::vector<QWidget*> items = toolbarItems();
    const int index = indexIn(items, focus);
    if (index < 0 || (event->modifiers() & kCommandModifiers))
        return false;
    const auto moveTo = [](QWidget* item) {
        item->setFocus(Qt::ShortcutFocusReason);
        return true;
    };
    switch (event->key()) {
    case Qt::Key_Tab: return moveTo(neighbour(items, index, event->modifiers().testFlag(Qt::ShiftModifier)));
    case Qt::Key_Backtab: return moveTo(neighbour(items, index, true));
    case Qt::Key_Escape:
        if (!enter(Document))
            enter(SidePanel);
        return true;
    default: break;
    }
    // The slider keeps its arrow and page keys: they zoom.
    auto* button = qobject_cast<QAbstractButton*>(items[index]);
    if (!button)
        return false;
    switch (event->key()) {
    case Qt::Key_Right: return moveTo(neighbour(items, index, false));
    case Qt::Key_Left: return moveTo(neighbour(items, index, true));
    case Qt::Key_Home: return moveTo(items.front());
    case Qt::Key_End: return moveTo(items.back());
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: button->click(); return true;
    // Every other plain key stops here: with the keyboard on the toolbar, an arrow key or a letter
    // must not reach the document's selection behind it.
    default: return true;
    }
}

bool KeyboardRegions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key that no widget used travels up to the parents; only its first delivery counts.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || watched != focus || focus->window() != toolbar_.window())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    if (key->key() == Qt::Key_F6 && !(key->modifiers() & kCommandModifiers)) {
        moveRegion(focus, shift);
        return true;
    }
    if (regionOf(focus) == Toolbar)
        return toolbarKey(focus, key);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !(key->modifiers() & kCommandModifiers))
        return tabKey(focus, shift || key->key() == Qt::Key_Backtab);
    return false;
}

} // namespace kelmora
