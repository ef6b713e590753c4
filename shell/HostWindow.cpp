/*
 * Implements the host dialog that shows one registered page at a time in a scrolling client area
 * above a fixed button bar. showPage makes the new page from the registry before freeing the old
 * one, takes the buttons and caption from the page table, and applies the remembered placement of
 * the page's slot. Hiding the host, as opposed to minimising it, writes the placement back into
 * that slot, frees the page and signals the end. The placement table is held by reference, so
 * hosts sharing it read and write the same entry for a slot. placing_ keeps the show and
 * state-change events that applyPlacement itself causes from placing again.
 */
#include "shell/HostWindow.h"

#include "settings/QtText.h"
#include "shell/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <map>

namespace kelmora {

namespace {

// How long, in milliseconds, a button keeps its glyph after the mouse enters it, unless the mouse
// first moves over the bar or the client area.
constexpr int kHighlightMs = 5000;

// Autofill is needed as well as the palette: without it a child widget does not paint its own
// background, and the colour would not show.
void fillBackground(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

THostWindow::THostWindow(HostKind kind, const HostPageRegistry& registry, PlacementTable& placements, QWidget* parent)
    : QDialog(parent), kind_(kind), registry_(registry), placements_(placements), clientArea_(new QWidget(this)),
      clientLayout_(new QVBoxLayout(clientArea_)), splitter_(new QWidget(this)), buttonBar_(new QWidget(this)),
      confirmButton_(new QPushButton(buttonBar_)), cancelButton_(new QPushButton(buttonBar_)),
      highlightTimer_(new QTimer(this)) {
    setObjectName(kind == HostKind::Large ? QStringLiteral("FormX") : QStringLiteral("FormY"));
    // Modeless: the main window stays usable while a page is up.
    setModal(false);
    clientLayout_->setContentsMargins(0, 0, 0, 0);
    splitter_->setFixedHeight(kHostSplitterHeight);
    splitter_->setMinimumWidth(0);
    buttonBar_->setFixedHeight(kButtonBarHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The page scrolls on a screen too small for it; the confirm and cancel buttons stay in reach.
    layout->addWidget(scrollingBody(clientArea_, this), 1);
    layout->addWidget(splitter_);
    layout->addWidget(buttonBar_);

    // With autoDefault off, neither button becomes the dialog's default button when it has focus.
    // The filter gives each button its hover glyph.
    for (QPushButton* button : {confirmButton_, cancelButton_}) {
        button->setFixedSize(kHostButtonWidth, kHostButtonHeight);
        button->setAutoDefault(false);
        button->installEventFilter(this);
    }
    confirmButton_->setObjectName(QStringLiteral("confirmButton"));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    // The bar has no layout: the buttons sit at fixed spots, and showPage moves them back there
    // for every page.
    confirmButton_->move(kConfirmButtonLeft, kHostButtonTop);
    cancelButton_->move(kCancelButtonLeft, kHostButtonTop);
    connect(confirmButton_, &QPushButton::clicked, this, &THostWindow::confirmPressed);
    // Cancel only hides; the hide event then records the placement and frees the page, as for any
    // close.
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::hide);

    highlightTimer_->setSingleShot(true);
    highlightTimer_->setInterval(kHighlightMs);
    connect(highlightTimer_, &QTimer::timeout, this, &THostWindow::lowerButtons);
    // With tracking on, MouseMove arrives without a pressed button, so moving over the bar clears
    // the glyph at once.
    setMouseTracking(true);
    buttonBar_->setMouseTracking(true);
    buttonBar_->installEventFilter(this);
    clientArea_->installEventFilter(this);
    // Starts with no glyph and with the flags for code 0, which is not the setup page, so the min
    // and max buttons are on.
    lowerButtons();
    applyWindowFlags(0);
}

THostWindow::~THostWindow() {
    // Frees the page through freePage, so its finalise runs here too.
    freePage();
}

void THostWindow::setColours(QColor panel, QColor frame) {
    fillBackground(clientArea_, panel);
    fillBackground(splitter_, frame);
    fillBackground(buttonBar_, frame);
}

// Looked up from pageCode_ on each call, so it must be called while the page's code is still set;
// hidePage reads it before clearing the code.
PagePlacement& THostWindow::slot() {
    return placements_[static_cast<int>(hostPageInfo(pageCode_).slot)];
}

// Only the large host showing the first-time setup lacks the min and max buttons. setWindowFlags
// hides a window, so a host that was visible is shown again. When the flags already match, nothing
// is touched.
void THostWindow::applyWindowFlags(int code) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (kind_ == HostKind::Small || code != pages::FirstTimeSetup)
        flags |= Qt::WindowMinMaxButtonsHint;
    if (windowFlags() != flags) {
        const bool wasVisible = isVisible();
        setWindowFlags(flags);
        if (wasVisible)
            show();
    }
}

bool THostWindow::showPage(int code, std::int32_t number, const QString& text) {
    if (kind_ == HostKind::Large && pageCode_ == pages::FirstTimeSetup)
        return false;

    // The page is made first: a page that does not exist, or cannot be shown now (its document has
    // closed), leaves the page on show as it is.
    const HostPageFactory* factory = registry_.find(code);
    HostPage* page = factory ? (*factory)(HostPageArgs{code, number, text}, clientArea_) : nullptr;
    if (!page)
        return false;

    // The old page is freed without hidePage, so its placement is not recorded and no pageHidden
    // is sent for it; the new page then takes its own slot's placement.
    freePage();
    pageCode_ = code;
    // A new page starts with confirm available.
    confirmBusy_ = false;
    confirmButton_->setVisible(true);
    cancelButton_->setVisible(true);
    confirmButton_->move(kConfirmButtonLeft, kHostButtonTop);
    cancelButton_->move(kCancelButtonLeft, kHostButtonTop);
    // A minimised host is restored so the new page comes up visible; maximising is left for
    // applyPlacement to decide.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    applyWindowFlags(code);

    const HostPageInfo info = hostPageInfo(code);
    confirmButton_->setText(uiText(info.confirm));
    cancelButton_->setText(uiText(info.cancel));
    setWindowTitle(hostPageCaption(code, text));

    page_ = page;
    // Read once: a slot with no remembered placement is given default bounds centred on this size.
    pageSize_ = page->preferredSize();
    connect(page, &HostPage::hideHostRequested, this, &QWidget::hide);
    clientLayout_->addWidget(page);
    page->installEventFilter(this);
    applyPlacement();

    emit pageShown(code);
    return true;
}

// raise and activateWindow also bring a host that was already visible to the front.
bool THostWindow::openPage(int code, std::int32_t number, const QString& text) {
    if (!showPage(code, number, text))
        return false;
    show();
    raise();
    activateWindow();
    return true;
}

// A slot marked maximised maximises the host and leaves its stored bounds alone, so un-maximising
// returns to them. Otherwise a slot never placed gets the centred default, stored at once. The
// stored frame bounds are then kept on the screen and turned into a client size by taking off the
// frame's extra. Example: 800×600 outer with a frame extra of 16×39 gives resize(784, 561), while
// move places the frame's top-left.
void THostWindow::applyPlacement() {
    if (pageCode_ == 0)
        return;
    // Set while placing, so the show and state-change events raised by setWindowState are ignored.
    placing_ = true;
    PagePlacement& placement = slot();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    if (placement.maximized == 1) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    } else {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        // Before the window is first shown, frame and client geometry can be equal, which gives a
        // zero extra.
        const QSize frameExtra = frameGeometry().size() - geometry().size();
        if (placement.placed != 1) {
            const QRect bounds = defaultHostBounds(frameExtra, pageSize_, screen);
            placement.left = bounds.left();
            placement.top = bounds.top();
            placement.width = bounds.width();
            placement.height = bounds.height();
            placement.placed = 1;
        }
        const QRect outer = keptOnScreen({placement.left, placement.top, placement.width, placement.height}, screen);
        move(outer.topLeft());
        resize(outer.size() - frameExtra);
    }
    update();
    placing_ = false;
}

// Only shows made by the program apply the placement; a spontaneous show keeps the window where it
// was, and shows caused while placing are skipped.
void THostWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous() && !placing_)
        applyPlacement();
}

void THostWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide is the window being minimised, not closed.
    if (!event->spontaneous() && pageCode_ != 0)
        hidePage();
}

// Only a change from maximised to normal counts; minimising and restoring to maximised are
// skipped. The slot drops its maximised mark and the host returns to the slot's stored bounds.
void THostWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || placing_ || pageCode_ == 0)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool restored = (change->oldState() & Qt::WindowMaximized) && !(windowState() & Qt::WindowMaximized) &&
                          !(windowState() & Qt::WindowMinimized);
    if (restored) {
        slot().maximized = 0;
        applyPlacement();
    }
}

// A maximised host only sets the mark and keeps the slot's stored normal bounds; otherwise the
// frame bounds are stored and the mark is cleared. pageCode_ is cleared before freePage, so
// listeners of pageHidden run with the page already released.
void THostWindow::hidePage() {
    const int code = pageCode_;
    PagePlacement& placement = slot();
    if (isMaximized()) {
        placement.maximized = 1;
    } else {
        const QRect outer = frameGeometry();
        placement.maximized = 0;
        placement.left = outer.left();
        placement.top = outer.top();
        placement.width = outer.width();
        placement.height = outer.height();
        placement.placed = 1;
    }
    // Read now, because page_ is null after freePage.
    const bool setupCompleted = code == pages::FirstTimeSetup && page_ && page_->endedOnLastStep();
    lowerButtons();
    pageCode_ = 0;
    freePage();
    emit pageHidden(code);
    if (code == pages::FirstTimeSetup)
        emit setupEnded(setupCompleted);
}

// page_ is cleared first, so nothing reaches the page through the host while it finalises. The
// page leaves the layout and is hidden at once, but it is deleted later by the event loop.
void THostWindow::freePage() {
    if (!page_)
        return;
    HostPage* page = page_;
    page_ = nullptr;
    page->finalise();
    clientLayout_->removeWidget(page);
    page->hide();
    // The page may be freed from inside one of its own handlers (a confirm that hides the host).
    page->deleteLater();
}

// confirmBusy_ makes a press that arrives during the page's own confirm do nothing, for example
// from the event loop of a message box it shows. A false result keeps the host and the page up.
void THostWindow::confirmPressed() {
    if (confirmBusy_ || !page_)
        return;
    confirmButton_->setIcon(QIcon());
    confirmBusy_ = true;
    const bool done = page_->confirm();
    confirmBusy_ = false;
    if (done)
        hide();
}

// Clears both glyphs and restarts the timer, so only one button has a glyph, and it lasts until
// the interval after the last entry.
void THostWindow::highlightButton(QPushButton* button) {
    lowerButtons();
    button->setIcon(QIcon(button == confirmButton_ ? QStringLiteral(":/icons/confirm.svg")
                                                   : QStringLiteral(":/icons/cancel.svg")));
    highlightTimer_->start();
}

void THostWindow::lowerButtons() {
    highlightTimer_->stop();
    // The buttons keep the desktop style's frame: drawn flat they read as labels. Only the glyph
    // marks the one under the mouse.
    for (QPushButton* button : {confirmButton_, cancelButton_})
        button->setIcon(QIcon());
}

// Entering a button marks it. Entering or moving over the bar or the client area clears both marks
// and calls the page's mouseLeftPage. Every event still goes on to the base filter, which decides
// whether it is eaten.
bool THostWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter && (watched == confirmButton_ || watched == cancelButton_)) {
        highlightButton(static_cast<QPushButton*>(watched));
    } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (watched == buttonBar_ || watched == clientArea_) {
            lowerButtons();
            if (page_)
                page_->mouseLeftPage();
        }
    }
    return QDialog::eventFilter(watched, event);
}

TFormX::TFormX(const HostPageRegistry& registry, PlacementTable& placements, QWidget* parent)
    : THostWindow(HostKind::Large, registry, placements, parent) {}

TFormY::TFormY(const HostPageRegistry& registry, PlacementTable& placements, QWidget* parent)
    : THostWindow(HostKind::Small, registry, placements, parent) {}

} // namespace kelmora
