#include "app/MainToolbar.h"

#include "core/Modes.h"
#include "settings/QtText.h"
#include "app/ZoomSteps.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

// The icons are compiled into the UI library; a static library needs its resources pulled in by name.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace kelmora {

namespace {

struct ButtonSpec {
    const char* icon;
    int mode; // the mode it starts and shows pressed; 0 for a command, -1 for a switch
};

constexpr int kSwitch = -1;

constexpr std::array<ButtonSpec, kToolbarButtonCount> kButtons{{
    {"new", 0},
    {"open", 0},
    {"save", 0},
    {"export", 0},
    {"print", 0},
    {"undo", 0},
    {"redo", 0},
    {"repaint", 0},
    {"pointer", modes::Pointer},
    {"zoomout", 0},
    {"zoomin", 0},
    {"toback", 0},
    {"tofront", 0},
    {"erase", 0},
    {"paste", 0},
    {"copy", 0},
    {"line", modes::LineTool},
    {"text", modes::TextTool},
    {"grid", kSwitch},
    {"snap", kSwitch},
    {"triangle", modes::TriangleTool},
    {"square", modes::SquareTool},
    {"rectangle", modes::RectangleTool},
    {"circle", modes::CircleTool},
    {"ellipse", modes::EllipseTool},
    {"polygon", modes::PolygonTool},
    {"picture", 0},
    {"arc", modes::ArcTool},
    {"spline", modes::SplineTool},
    {"curve", modes::CurveTool},
    {"pie", modes::PieTool},
    {"star", modes::StarTool},
    {"solid", modes::SolidTool},
    {"oblong", modes::OblongTool},
    {"join", 0},
    {"split", 0},
}};


} // namespace

TProcs::TProcs(QWidget* parent) : QToolBar(parent), trackBar_(new QSlider(Qt::Horizontal, this)), zoomLabel_(new QLabel(this)) {
    initIconResources();
    setObjectName(QStringLiteral("Procs"));
    setMovable(false);
    // All 36 buttons and the zoom controls fit across the window's default width.
    setIconSize(QSize(20, 20));
    for (int n = 1; n <= kToolbarButtonCount; ++n) {
        const ButtonSpec& spec = kButtons[n - 1];
        auto* button = new QToolButton(this);
        button->setObjectName(n == 10   ? QStringLiteral("bzoom1")
                              : n == 11 ? QStringLiteral("bzoom2")
                                        : QStringLiteral("bmenu%1").arg(n));
        const QString hint = uiText(static_cast<Str>(static_cast<int>(Str::Hint1) + n - 1));
        button->setToolTip(hint);
        button->setStatusTip(hint);
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(spec.icon))));
        button->setAutoRaise(true);
        // A flat toolbar button shows no focus, so it never takes the keyboard: Space or Return would
        // press it unseen. Its command is in the menus, with their keys.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(spec.mode != 0);
        button->installEventFilter(this);
        // A pressed look follows the mode, not the click: showMode and showGrid set it.
        connect(button, &QToolButton::clicked, this, [this, n, button](bool) {
            if (button->isCheckable())
                button->setChecked(!button->isChecked());
            emit buttonPressed(n);
        });
        addWidget(button);
        buttons_[n - 1] = button;
        if (n == 11) {
            trackBar_->setObjectName(QStringLiteral("TrackBar1"));
            trackBar_->setRange(0, kMaxZoomPercent);
            trackBar_->setTickInterval(100);
            trackBar_->setPageStep(100);
            trackBar_->setTickPosition(QSlider::TicksBelow);
            trackBar_->setFixedWidth(120);
            addWidget(trackBar_);
            addWidget(zoomLabel_);
            // While the handle is dragged only the label follows; a click on the groove, the keys and
            // the wheel move it in one go and zoom at once.
            connect(trackBar_, &QSlider::valueChanged, this, [this](int value) {
                zoomLabel_->setText(QString::number(value) + uiText(Str::ZoomPercentSign));
                if (!trackBar_->isSliderDown() && value > 0)
                    emit zoomChosen(value / 100.0);
            });
            connect(trackBar_, &QSlider::sliderReleased, this, [this] {
                if (trackBar_->value() > 0)
                    emit zoomChosen(trackBar_->value() / 100.0);
            });
        }
    }
    showZoom(1.0);
}

int TProcs::modeOfButton(int number) {
    if (number < 1 || number > kToolbarButtonCount)
        return 0;
    return std::max(0, kButtons[number - 1].mode);
}

void TProcs::showMode(int mode) {
    for (int n = 1; n <= kToolbarButtonCount; ++n)
        if (kButtons[n - 1].mode > 0)
            buttons_[n - 1]->setChecked(kButtons[n - 1].mode == mode);
}

void TProcs::showGrid(bool gridOn, bool snapOn) {
    button(GridButton)->setChecked(gridOn);
    button(SnapButton)->setChecked(snapOn);
}

void TProcs::showZoom(double zoom) {
    const int percent = zoomPercent(zoom);
    const QSignalBlocker blocker(trackBar_);
    trackBar_->setValue(percent);
    zoomLabel_->setText(QString::number(percent) + uiText(Str::ZoomPercentSign));
}

void TProcs::clearHighlight() {
    for (QToolButton* b : buttons_)
        b->setDown(false);
}

bool TProcs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        if (auto* b = qobject_cast<QToolButton*>(watched))
            emit hintShown(b->toolTip());
    }
    return QToolBar::eventFilter(watched, event);
}

} // namespace kelmora
