/*
 * Works out the document's card grid in screen pixels, scales it to fit the client panel, and
 * draws it as a map of red card outlines, grey and crossed out where a card is left out, which the
 * user toggles by clicking. The selection is a string with one character per card in row order;
 * 'x' leaves a card out, and any other character or a position past the end prints it. TPrsel
 * keeps the sheet, the scale, the card rectangles and the working selection; layoutMap sets scale
 * and rectangles, and clicks find no card until it has run, on a one-shot timer or on a resize of
 * the panel. confirm then prints with the selection or stores it and opens the preview.
 */
#include "output/PrintAreaPage.h"

#include "output/PrintAreaSelection.h"
#include "shell/Workbench.h"

#include "core/Geometry.h"
#include "core/ItemList.h"
#include "shell/EditContext.h"
#include "output/OutputCommands.h"
#include "output/OutputLayout.h"
#include "output/PageTexts.h"
#include "settings/QtText.h"
#include "shell/HostPageTable.h"
#include "shell/Messages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

// Opaque red for printed cards and light grey for left-out ones.
constexpr QRgb kPrintedRed = 0xFFFF0000;
constexpr QRgb kCrossedGrey = 0xFFC0C0C0;
// Pixels of white around the map; clicks are shifted back by it before cards are hit-tested.
constexpr int kPanelInset = 10;

std::int32_t scaled(double value, double perUnit) {
    // Halves round to even, e.g. 2.5 gives 2 and 3.5 gives 4.
    return roundHalfEven(value * perUnit);
}

bool crossedOut(const std::string& selection, std::size_t index) {
    // Positions past the end of the selection count as printed.
    return index < selection.size() && selection[index] == 'x';
}

} // namespace

PrintAreaSheet printAreaSheet(const ItemList& document, QSize fallback) {
    PrintAreaSheet sheet;
    const itemRec_t* header = document.header();
    // Without a header only the sheet size comes from `fallback`; the counts and card sizes keep
    // their defaults.
    if (!header) {
        sheet.sheetWidth = fallback.width();
        sheet.sheetHeight = fallback.height();
        return sheet;
    }
    const HeaderBody& h = header->header;
    const PointF perUnit = unitScale(h.units, document.screen());
    const SheetSize paper = sheetSize(h);
    sheet.sheetWidth = scaled(paper.width, perUnit.x);
    sheet.sheetHeight = scaled(paper.height, perUnit.y);
    // A damaged or hand-made header may hold any count: fewer than one card counts as one.
    sheet.rows = std::max<std::int64_t>(h.pageCount1, 1);
    sheet.columns = std::max<std::int64_t>(h.pageCount2, 1);
    double cardWidth = h.pageValue[2];
    double cardHeight = h.pageValue[3];
    // Double-height cards merge pairs of rows: e.g. 5 rows become 2 cards twice as tall, the
    // division dropping the odd row; a single row stays as it is.
    if (h.doubleHeight && sheet.rows > 1) {
        sheet.rows /= 2;
        cardHeight *= 2;
    }
    // The same for double width, merging pairs of columns.
    if (h.doubleWidth && sheet.columns > 1) {
        sheet.columns /= 2;
        cardWidth *= 2;
    }
    sheet.leftMargin = scaled(h.pageValue[4], perUnit.x);
    sheet.topMargin = scaled(h.pageValue[5], perUnit.y);
    sheet.cardWidth = scaled(cardWidth, perUnit.x);
    sheet.cardHeight = scaled(cardHeight, perUnit.y);
    sheet.rowGap = scaled(h.pageValue[8], perUnit.y);
    sheet.columnGap = scaled(h.pageValue[9], perUnit.x);
    return sheet;
}

double printAreaScale(const PrintAreaSheet& sheet, QSize client) {
    const double side = std::max(sheet.sheetWidth, sheet.sheetHeight);
    const double room = std::min(client.width(), client.height());
    // The negated test also catches NaN; a zero scale tells the page to hide the map.
    if (!(side > 0.0) || !(room > 0.0))
        return 0.0;
    // The longer sheet side fits into the shorter panel side with 10% to spare, e.g. a sheet 800
    // wide in a 600 × 400 panel gives 400 / 800 × 0.9 = 0.45.
    return room / side * 0.9;
}

QSize printAreaPanelSize(const PrintAreaSheet& sheet, double x) {
    const auto side = [](double length, std::int64_t count) {
        // Scaled length plus two pixels per card for the extra pixel each card advances, kept
        // between 1 and 32768 so QImage gets a usable size.
        return int(std::clamp<std::int64_t>(std::int64_t(roundHalfEven(length)) + 2 * count, 1, 1 << 15));
    };
    return {side(x * sheet.sheetWidth, sheet.columns), side(x * sheet.sheetHeight, sheet.rows)};
}

std::vector<QRect> printAreaCards(const PrintAreaSheet& sheet, double x) {
    std::vector<QRect> cards;
    // Above kMaxChoosableCards there are no rectangles, so the map has nothing to draw or hit.
    if (sheet.cards() > kMaxChoosableCards)
        return cards;
    cards.reserve(std::size_t(sheet.cards()));
    const int cw = roundHalfEven(sheet.cardWidth * x);
    const int ch = roundHalfEven(sheet.cardHeight * x);
    const int gx = roundHalfEven(sheet.columnGap * x);
    const int gy = roundHalfEven(sheet.rowGap * x);
    int top = roundHalfEven(x * sheet.topMargin);
    for (std::int64_t row = 0; row < sheet.rows; ++row) {
        int left = roundHalfEven(x * sheet.leftMargin);
        for (std::int64_t column = 0; column < sheet.columns; ++column) {
            // The two-corner QRect includes both corners, so each card is cw + 1 pixels wide.
            cards.emplace_back(QPoint(left, top), QPoint(left + cw, top + ch));
            // Each card steps one pixel beyond its width and gap, so outlines of touching cards
            // never share a pixel, e.g. cw 20 and no gap gives lefts of margin, margin + 21,
            // margin + 42.
            left += cw + gx + 1;
        }
        top += ch + gy + 1;
    }
    return cards;
}

QImage drawPrintAreaMap(const PrintAreaSheet& sheet, double x, const std::string& selection) {
    QImage map(printAreaPanelSize(sheet, x), QImage::Format_RGB32);
    map.fill(Qt::white);
    QPainter painter(&map);
    const std::vector<QRect> cards = printAreaCards(sheet, x);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const QRect& card = cards[i];
        const bool printed = !crossedOut(selection, i);
        // Pen width 0 is a cosmetic one-pixel line.
        painter.setPen(QPen(QColor::fromRgb(printed ? kPrintedRed : kCrossedGrey), 0));
        // QRect's right and bottom are inclusive: the outline runs from left to left + cw.
        painter.drawRect(card.left(), card.top(), card.width() - 1, card.height() - 1);
        if (!printed) {
            painter.drawLine(card.topLeft(), card.bottomRight());
            painter.drawLine(card.bottomLeft(), card.topRight());
        }
    }
    return map;
}

std::string togglePrintArea(std::string selection, std::size_t index) {
    // A selection shorter than the card clicked grows with spaces (printed) up to it.
    if (selection.size() <= index)
        selection.resize(index + 1, ' ');
    selection[index] = selection[index] == 'x' ? ' ' : 'x';
    return selection;
}

bool noAreaSelected(const std::string& selection, std::int64_t cards) {
    // No cards, or a selection shorter than the count, leaves some card printed, so this is not
    // "nothing selected".
    if (cards < 1 || std::int64_t(selection.size()) < cards)
        return false;
    return std::all_of(selection.begin(), selection.begin() + cards, [](char c) { return c == 'x'; });
}

TPrsel::TPrsel(Workbench& workbench, int purpose, std::int32_t docNumber, const ItemList& document,
               const std::string& selection, QWidget* parent)
    : HostPage(parent), purpose_(purpose), workbench_(workbench), docNumber_(docNumber) {
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setWidgetResizable(false);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    map_ = new QLabel;
    map_->setContentsMargins(kPanelInset, kPanelInset, kPanelInset, kPanelInset);
    // The inset around the map belongs to the white client panel.
    QPalette white = map_->palette();
    white.setColor(QPalette::Window, Qt::white);
    map_->setPalette(white);
    map_->setAutoFillBackground(true);
    map_->setCursor(Qt::PointingHandCursor);
    map_->installEventFilter(this);
    map_->hide();
    scroll_->setWidget(map_);
    scroll_->viewport()->installEventFilter(this);

    // 49 × 49 pixels is the sheet used when the document has no header.
    sheet_ = printAreaSheet(document, QSize(49, 49));
    tooMany_ = sheet_.cards() > kMaxChoosableCards;
    if (!tooMany_) {
        working_.assign(std::size_t(sheet_.cards()), ' ');
        working_ = selection;
    }

    auto* hints = new QVBoxLayout;
    hints->addWidget(pageTitleStrip(uiText(Str::PrepareTitle), this));
    hints->addWidget(hintText(uiText(Str::PrepareArrange), this));
    hints->addWidget(hintText(uiText(Str::PrepareRedAreas), this));
    allLink_ = linkText(uiText(Str::PrepareAllAreas), uiText(Str::PrepareAllAreasLink), this);
    noLink_ = linkText(uiText(Str::PrepareNoAreas), uiText(Str::PrepareNoAreasLink), this);
    connect(allLink_, &QLabel::linkActivated, this, &TPrsel::selectAllAreas);
    connect(noLink_, &QLabel::linkActivated, this, &TPrsel::selectNoAreas);
    hints->addWidget(allLink_);
    hints->addWidget(noLink_);
    if (tooMany_) {
        hints->addWidget(hintText(uiText(Str::PrepareTooManyCards), this));
        allLink_->setEnabled(false);
        noLink_->setEnabled(false);
    }
    hints->addStretch(1);
    auto* left = new QWidget(this);
    left->setLayout(hints);
    left->setFixedWidth(230);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(left);
    row->addWidget(scroll_, 1);

    // The first layout waits kPrintAreaLayoutDelayMs so the panel has a size; a resize before that
    // lays out at once.
    layoutTimer_.setSingleShot(true);
    layoutTimer_.setInterval(kPrintAreaLayoutDelayMs);
    connect(&layoutTimer_, &QTimer::timeout, this, &TPrsel::layoutMap);
    layoutTimer_.start();
}

void TPrsel::layoutMap() {
    layoutTimer_.stop();
    // Too many cards or an unusable scale hides the map and clears the rectangles, so clicks hit
    // nothing.
    scale_ = tooMany_ ? 0.0 : printAreaScale(sheet_, scroll_->viewport()->size());
    if (scale_ <= 0.0) {
        map_->hide();
        cards_.clear();
        return;
    }
    cards_ = printAreaCards(sheet_, scale_);
    // The pixmap is set before adjustSize so the label takes the map's size.
    drawMap();
    map_->adjustSize();
    map_->show();
}

void TPrsel::drawMap() {
    map_->setPixmap(QPixmap::fromImage(drawPrintAreaMap(sheet_, scale_, working_)));
}

QRect TPrsel::cardRect(std::size_t index) const {
    return index < cards_.size() ? cards_[index] : QRect();
}

// `at` is in map pixels; the first card containing it is toggled and the map redrawn.
void TPrsel::clickMap(QPoint at) {
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (cards_[i].contains(at)) {
            working_ = togglePrintArea(std::move(working_), i);
            drawMap();
            return;
        }
    }
}

void TPrsel::selectAllAreas() {
    if (tooMany_)
        return;
    // All spaces: every card printed; the map is redrawn only once one has been laid out.
    working_.assign(std::size_t(sheet_.cards()), ' ');
    if (scale_ > 0.0)
        drawMap();
}

void TPrsel::selectNoAreas() {
    if (tooMany_)
        return;
    // All 'x': every card left out, which confirm then refuses.
    working_.assign(std::size_t(sheet_.cards()), 'x');
    if (scale_ > 0.0)
        drawMap();
}

bool TPrsel::eventFilter(QObject* watched, QEvent* event) {
    // A resize of the client panel lays the map out at once, also before the first layout (a layout
    // made while the panel had no size yet showed nothing until the page was opened again).
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && !tooMany_ && !layingOut_) {
        // The map's own scroll bars resize the panel again; that resize keeps the layout just made.
        layingOut_ = true;
        layoutTimer_.stop();
        layoutMap();
        layingOut_ = false;
    }
    if (watched == map_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            clickMap(mouse->position().toPoint() - QPoint(kPanelInset, kPanelInset));
        // Every press on the map is consumed, a left press after toggling the card under it.
        return true;
    }
    return HostPage::eventFilter(watched, event);
}

bool TPrsel::confirm() {
    EditContext* window = pageDocument(workbench_, docNumber_, uiText(Str::PrepareTitle));
    if (!window)
        return true; // the document closed: there is nothing left to print
    // A sheet with too many cards confirms with an empty selection, which prints every card.
    const std::string selection = tooMany_ ? std::string() : working_;
    if (!tooMany_ && noAreaSelected(selection, sheet_.cards())) {
        messageAsker().ask(uiText(Str::PrepareTitle), uiText(Str::PrepareNothingSelected), QMessageBox::Warning,
                           QMessageBox::Ok);
        return false;
    }
    // From the print options the selection prints straight away; otherwise it is stored on the
    // window and the print preview opens.
    if (purpose_ == pages::PrintOptions) {
        PrintWithSelection(workbench_, docNumber_, selection);
    } else {
        setPrintAreaSelection(*window, selection);
        workbench_.openPage(pages::PrintPreview, docNumber_, workbench_.documentTitle(*window));
    }
    return true;
}

} // namespace kelmora
