#pragma once
// The print preview (TPreview, page 57 of the large host): the whole sheet as it will print, with
// crossed-out cards white, and hints beside it. The picture is the sheet at its real size on the
// screen; it is shown scaled to fit the panel (never enlarged), or at 100 % and the zoom steps the user
// picks. The host's confirm button prints (through the print area page for a sheet of cards); "Export"
// and the word "export" in the last hint save the picture (at its real size, whatever the scale).
// A sheet chosen from a label product shows its labels' shapes over the picture, as the canvas does.

#include "pagesetup/LabelGuides.h"
#include "resources/StringTable.h"
#include "shell/HostPage.h"

#include <QImage>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace kelmora {

class ItemList;
class Workbench;

// The preview is rendered this long after the page opened, so the page shows first.
constexpr int kPreviewRenderDelayMs = 200;
// An action's icon stays highlighted at most this long after the mouse came over it.
constexpr int kPreviewHoverMs = 5000;
// The side of the background tile that is stretched over the page's surroundings.
constexpr int kPreviewTileSize = 49;

// The margin around the picture in the panel, in pixels.
constexpr int kPreviewMargin = 10;
// The scales of the preview's "Zoom out" and "Zoom in".
inline constexpr double kPreviewScales[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};

// The background tile of the page's surroundings, made by the program: a soft diagonal shade of grey.
QImage previewBackgroundTile();
// The tile stretched to `size` with the B-spline filter, which smooths away its pixels.
QImage previewBackground(QSize size);

enum class PreviewState { Preparing, Shown, TooLarge, Cancelled, DocumentClosed };

struct OutputProgress;

// The picture the preview shows of `document`: the sheet rendered for the preview with `selection`,
// reduced with the Triangle filter to the sheet's size on the screen. Null when the sheet is too large
// to render or the progress cancelled it.
QImage previewPicture(const ItemList& document, const std::string& selection,
                      const OutputProgress* progress = nullptr);

class EditContext;

// Documents that print more than their one sheet, each sheet with contents of its own (a mail merge's
// records): how many sheets the document prints (0: just itself) and the picture of one of them, from
// 0, at `ppi` pixels per inch. The merge sets them; the preview then pages through the sheets.
struct PreviewSheets {
    std::function<int(EditContext& window)> count;
    std::function<QImage(EditContext& window, int sheet, double ppi)> picture;
    // The preview's Print: every sheet.
    std::function<void(EditContext& window)> print;
};
PreviewSheets& previewSheets();

class TPreview : public HostPage {
    Q_OBJECT
public:
    TPreview(Workbench& workbench, std::int32_t docNumber, QWidget* parent = nullptr);

    QSize preferredSize() const override { return {1000, 700}; }
    // Print: the host hides and the window's document is printed.
    bool confirm() override;

    std::int32_t docNumber() const { return docNumber_; }
    PreviewState state() const { return state_; }
    // The page picture as shown (display size).
    const QImage& picture() const { return picture_; }
    QTimer& renderTimer() { return renderTimer_; }
    // The pending render, now.
    void renderNow() { render(); }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* printButton() const { return printButton_; }
    // The action whose icon is highlighted, null for none.
    QPushButton* highlighted() const { return highlighted_; }
    QTimer& hoverTimer() { return hoverTimer_; }
    QLabel* exportLink() const { return exportLink_; }
    QLabel* pageImage() const { return page_; }
    QLabel* status() const { return status_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The scale the picture is shown at (1 = 100 %) and whether it follows the panel's size.
    double scale() const { return scale_; }
    bool fitted() const { return fitted_; }
    // The scale that fits the whole picture into the panel with its margin, at most 1.
    double fittingScale() const;
    // Fit, 100 % and the steps of "Zoom out" and "Zoom in" (25 % to 400 %).
    void fitToPanel();
    void showAtScale(double scale);
    void zoomOut();
    void zoomIn();
    QPushButton* fitButton() const { return fitButton_; }
    QPushButton* actualSizeButton() const { return actualSizeButton_; }
    QPushButton* zoomOutButton() const { return zoomOutButton_; }
    QPushButton* zoomInButton() const { return zoomInButton_; }
    QLabel* scaleLabel() const { return scaleLabel_; }
    // The sheet shown (from 0) of the sheets the document prints (0 for a document of one sheet), and
    // paging through them.
    int sheet() const { return sheet_; }
    int sheetCount() const { return sheetCount_; }
    void showSheet(int sheet);
    QPushButton* previousSheetButton() const { return previousSheet_; }
    QPushButton* nextSheetButton() const { return nextSheet_; }
    QLabel* sheetLabel() const { return sheetLabel_; }
    // The export action: the Export dialog, then the picture shown.
    void exportShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void render();
    void highlight(QPushButton* action);
    void showScaled();
    QWidget* scaleBar();
    QPushButton* actionButton(Str caption, const QString& icon);

    Workbench& workbench_;
    std::int32_t docNumber_;
    double scale_ = 1.0;
    bool fitted_ = true;
    QPushButton* fitButton_ = nullptr;
    QPushButton* actualSizeButton_ = nullptr;
    QPushButton* zoomOutButton_ = nullptr;
    QPushButton* zoomInButton_ = nullptr;
    QLabel* scaleLabel_ = nullptr;
    int sheet_ = 0;
    int sheetCount_ = 0;
    QPushButton* previousSheet_ = nullptr;
    QPushButton* nextSheet_ = nullptr;
    QLabel* sheetLabel_ = nullptr;
    PreviewState state_ = PreviewState::Preparing;
    QImage picture_;
    // The label product's shapes over the picture (never in it: the picture is what Export writes), in
    // the page setup's unit, and the picture's pixels per unit.
    std::vector<GuideOutline> guides_;
    QSizeF guidePixelsPerUnit_;
    QTimer renderTimer_;
    QScrollArea* scroll_ = nullptr;
    QLabel* page_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QLabel* exportLink_ = nullptr;
    QPushButton* highlighted_ = nullptr;
    QTimer hoverTimer_;
};

} // namespace kelmora
