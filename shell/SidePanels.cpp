/*
 * Offers the panels shown beside a document window. The kInsertCommands table feeds two things:
 * panelTitleFor, which finds a shape tool's caption by its mode, and TToolbox, which makes one
 * button per entry, where the button's index is the entry's index. TitledPanel shows the title of
 * its mode and changes only that text in rebuild. A TToolbox button click goes to pressed, which
 * emits insertRequested from a zero-delay timer. The page setup link emits pageSetupRequested, and
 * setDocumentOpen chooses the link's words.
 */
#include "shell/SidePanels.h"

#include "core/Modes.h"
#include "settings/QtText.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmora {

// The entry order is also the grid order: entry i sits at row i / 2 and column i % 2, so 16
// entries make 8 rows. The picture entry has mode 0.
const std::array<InsertCommand, 16> kInsertCommands{{
    {Str::InsertPicture, "picture", 0},
    {Str::InsertText, "text", modes::TextTool},
    {Str::InsertLine, "line", modes::LineTool},
    {Str::InsertArc, "arc", modes::ArcTool},
    {Str::InsertSpline, "spline", modes::SplineTool},
    {Str::InsertCurve, "curve", modes::CurveTool},
    {Str::InsertTriangle, "triangle", modes::TriangleTool},
    {Str::InsertSquare, "square", modes::SquareTool},
    {Str::InsertRectangle, "rectangle", modes::RectangleTool},
    {Str::InsertCircle, "circle", modes::CircleTool},
    {Str::InsertPie, "pie", modes::PieTool},
    {Str::InsertEllipse, "ellipse", modes::EllipseTool},
    {Str::InsertPolygon, "polygon", modes::PolygonTool},
    {Str::InsertStar, "star", modes::StarTool},
    {Str::InsertSolid, "solid", modes::SolidTool},
    {Str::InsertOblong, "oblong", modes::OblongTool},
}};

namespace {

QLabel* titleLabel(const QString& title, QWidget* parent) {
    auto* label = new QLabel(title, parent);
    label->setObjectName(QStringLiteral("panelTitle"));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// A mode whose group has no case here gets an empty title.
QString panelTitleFor(int mode) {
    switch (panelGroupOf(mode)) {
    case PanelGroup::Toolbox: return uiText(Str::PanelInsert);
    case PanelGroup::Unibox: return uiText(Str::PanelFineTune);
    case PanelGroup::Linebox: return uiText(mode == modes::LineTool ? Str::PanelLine : Str::PanelFineTune);
    case PanelGroup::Polybox:
        // Polybox takes the caption of the entry whose mode matches, so modes::StarTool gives
        // Str::InsertStar; a mode with no entry falls back to the fine-tune title.
        for (const InsertCommand& tool : kInsertCommands)
            if (tool.mode == mode)
                return uiText(tool.caption);
        return uiText(Str::PanelFineTune);
    case PanelGroup::Textbox: return uiText(mode == modes::TextSelected ? Str::PanelFineTune : Str::PanelText);
    default: return {};
    }
}

TitledPanel::TitledPanel(int mode, QWidget* parent) : SidePanel(parent) {
    auto* layout = new QVBoxLayout(this);
    title_ = titleLabel(panelTitleFor(mode), this);
    layout->addWidget(title_);
    layout->addStretch(1);
}

void TitledPanel::rebuild(int mode) {
    title_->setText(panelTitleFor(mode));
}

QString TitledPanel::title() const {
    return title_->text();
}

TToolbox::TToolbox(QWidget* parent) : SidePanel(parent), pageSetupLabel_(new QLabel(this)) {
    setObjectName(QStringLiteral("Toolbox"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel(uiText(Str::PanelInsert), this));
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < static_cast<int>(kInsertCommands.size()); ++i) {
        auto* button = new QToolButton(this);
        button->setText(uiText(kInsertCommands[i].caption));
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kInsertCommands[i].icon))));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The lambda keeps the index, not the mode; pressed looks the mode up in kInsertCommands.
        connect(button, &QToolButton::clicked, this, [this, i] { pressed(i); });
        grid->addWidget(button, i / 2, i % 2);
        buttons_[i] = button;
    }
    layout->addLayout(grid);
    pageSetupLabel_->setWordWrap(true);
    pageSetupLabel_->setTextFormat(Qt::RichText);
    // The link is reached with Tab after the buttons above it, and followed with Enter.
    pageSetupLabel_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Without this, Tab order would follow the label's creation, which is before the buttons.
    setTabOrder(buttons_.back(), pageSetupLabel_);
    connect(pageSetupLabel_, &QLabel::linkActivated, this, [this] { emit pageSetupRequested(); });
    layout->addWidget(pageSetupLabel_);
    layout->addStretch(1);
    // This sets the label's first text, so it shows the no-document link until the caller says
    // otherwise.
    setDocumentOpen(false);
}

void TToolbox::setDocumentOpen(bool open) {
    const QString link = open ? uiText(Str::ToolboxPageSetupLink) : uiText(Str::ToolboxNewFiles);
    // Both strings are escaped, so the only markup in the label is the line break and the link.
    // Any link activation emits pageSetupRequested, whatever its href.
    pageSetupLabel_->setText(uiText(Str::ToolboxPageSetupText).toHtmlEscaped() +
                             QStringLiteral("<br><a href=\"pagesetup\">%1</a>").arg(link.toHtmlEscaped()));
}

void TToolbox::pressed(int index) {
    // A click that comes while an earlier one is still waiting for its timer is dropped.
    if (pending_)
        return;
    pending_ = true;
    const int mode = kInsertCommands[index].mode;
    // With a zero delay, the signal is emitted only after control returns to the event loop. The
    // flag is cleared before the emit, so a handler may start another press. The timer is tied to
    // this panel, so the lambda does not run once the panel is gone.
    QTimer::singleShot(0, this, [this, mode] {
        pending_ = false;
        emit insertRequested(mode);
    });
}

} // namespace kelmora
