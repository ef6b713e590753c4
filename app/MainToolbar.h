#pragma once
// The command toolbar frame TProcs: the 36 buttons bmenu1 .. bmenu36 (places 10 and 11 are the zoom
// buttons bzoom1 and bzoom2), each with its hint, and the zoom track bar with its percentage label.
// A button of a mode or a switch looks pressed while its mode is current or its switch is on.

#include <QToolBar>

#include <array>

class QLabel;
class QSlider;
class QToolButton;

namespace kelmora {

constexpr int kToolbarButtonCount = 36;

// The buttons by their place on the toolbar, 1..36.
enum ToolbarButton : int {
    NewButton = 1,
    OpenButton,
    SaveButton,
    ExportButton,
    PrintButton,
    UndoButton,
    RedoButton,
    RepaintButton,
    PointerButton,
    ZoomOutButton,
    ZoomInButton,
    ToBackButton,
    ToFrontButton,
    EraseButton,
    PasteButton,
    CopyButton,
    LineButton,
    TextButton,
    GridButton,
    SnapButton,
    TriangleButton,
    SquareButton,
    RectangleButton,
    CircleButton,
    EllipseButton,
    PolygonButton,
    PictureButton,
    ArcButton,
    SplineButton,
    CurveButton,
    PieButton,
    StarButton,
    SolidButton,
    OblongButton,
    JoinButton,
    SplitButton,
};
static_assert(SplitButton == kToolbarButtonCount);

class TProcs : public QToolBar {
    Q_OBJECT
public:
    explicit TProcs(QWidget* parent);

    // Button `number`, 1..36.
    QToolButton* button(int number) const { return buttons_[number - 1]; }
    // The mode button `number` starts, or 0 when it is a command button.
    static int modeOfButton(int number);

    // Presses the button of `mode` and releases the others.
    void showMode(int mode);
    void showGrid(bool gridOn, bool snapOn);
    void showZoom(double zoom);
    // Drops the hover highlight (the status timer's end).
    void clearHighlight();

    QSlider* trackBar() const { return trackBar_; }
    QLabel* zoomLabel() const { return zoomLabel_; }

signals:
    void buttonPressed(int number);
    // The mouse is over a button: its hint goes to the status bar.
    void hintShown(const QString& hint);
    // The track bar was released at a zoom above 0.
    void zoomChosen(double zoom);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QToolButton*, kToolbarButtonCount> buttons_{};
    QSlider* trackBar_;
    QLabel* zoomLabel_;
};

} // namespace kelmora
