#pragma once
// The print area page (TPrsel, "Prepare Print", pages 66 and 67 of the small host): a symbolic map of
// the sheet's cards, red where a card prints and grey and crossed out where it does not. A click on a
// card crosses it out or brings it back; "all areas" and "no areas" reset the map. Confirming prints
// the chosen cards (66) or shows them in the print preview (67).

#include "shell/HostPage.h"

#include <QImage>
#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;

namespace kelmora {

class EditContext;
class Workbench;
class ItemList;

// The map is laid out this long after the page opened.
constexpr int kPrintAreaLayoutDelayMs = 500;
// A sheet of more cards than this is not offered for choosing: every card prints.
constexpr std::int64_t kMaxChoosableCards = 10000;

// The sheet in document pixels: rows and columns after folds (at least 1 each), the cards with folds
// doubled, margins and gaps.
struct PrintAreaSheet {
    std::int32_t sheetWidth = 0;
    std::int32_t sheetHeight = 0;
    std::int64_t rows = 1;
    std::int64_t columns = 1;
    std::int32_t leftMargin = 0;
    std::int32_t topMargin = 0;
    std::int32_t cardWidth = 0;
    std::int32_t cardHeight = 0;
    std::int32_t rowGap = 0;
    std::int32_t columnGap = 0;
    std::int64_t cards() const { return rows * columns; }
};

// The sheet of `document`; without a header, one card on a sheet of `fallback`.
PrintAreaSheet printAreaSheet(const ItemList& document, QSize fallback);

// The map's scale for a client area: 0.9 of the fit of the larger side, 0 when nothing fits.
double printAreaScale(const PrintAreaSheet& sheet, QSize client);
// The map panel's size at scale `x`.
QSize printAreaPanelSize(const PrintAreaSheet& sheet, double x);
// The card rectangles on the map, row by row (inclusive corners).
std::vector<QRect> printAreaCards(const PrintAreaSheet& sheet, double x);
// The map: white, each card outlined red, or grey with both diagonals when crossed out.
QImage drawPrintAreaMap(const PrintAreaSheet& sheet, double x, const std::string& selection);
// The selection with card `index` (0-based) crossed out or brought back, padded with spaces to it.
std::string togglePrintArea(std::string selection, std::size_t index);
// Whether every card of the sheet is crossed out.
bool noAreaSelected(const std::string& selection, std::int64_t cards);

class TPrsel : public HostPage {
    Q_OBJECT
public:
    // `purpose`: 66 print, 67 preview.
    TPrsel(Workbench& workbench, int purpose, std::int32_t docNumber, const ItemList& document,
           const std::string& selection, QWidget* parent = nullptr);

    QSize preferredSize() const override { return {720, 460}; }
    // Prints or previews the window's document with the chosen cards; with no card chosen, warns and
    // stays.
    bool confirm() override;

    int purpose() const { return purpose_; }
    const std::string& workingSelection() const { return working_; }
    const PrintAreaSheet& sheet() const { return sheet_; }
    bool tooManyCards() const { return tooMany_; }
    QTimer& layoutTimer() { return layoutTimer_; }
    // The pending layout, now.
    void layoutNow() { layoutMap(); }
    // The map as shown, and a click on it (map pixels).
    QLabel* map() const { return map_; }
    void clickMap(QPoint at);
    // The links.
    void selectAllAreas();
    void selectNoAreas();
    QLabel* allAreasLink() const { return allLink_; }
    QLabel* noAreasLink() const { return noLink_; }
    // Where card `index` lies on the map (empty before the layout).
    QRect cardRect(std::size_t index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutMap();
    void drawMap();

    int purpose_;
    Workbench& workbench_;
    std::int32_t docNumber_;
    PrintAreaSheet sheet_;
    bool tooMany_ = false;
    std::string working_;
    double scale_ = 0.0;
    std::vector<QRect> cards_;
    QTimer layoutTimer_;
    bool layingOut_ = false;
    QScrollArea* scroll_;
    QLabel* map_;
    QLabel* allLink_;
    QLabel* noLink_;
};

} // namespace kelmora
