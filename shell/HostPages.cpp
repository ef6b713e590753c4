/*
 * Builds the shell's two pages and registers them so the hosts can make them by code. The about
 * page is a column of labels; its confirm hides the host and opens the first local document found,
 * the user guide before the README. The setup page keeps its units choice in a SetupUnitChoice.
 * Each button click goes to that choice, and showChoice copies the choice's state back into both
 * buttons. Confirm hands the choice to proceed, and the page stays up only when no unit is chosen.
 */
#include "shell/HostPages.h"

#include "shell/HostPageTable.h"
#include "shell/Workbench.h"
#include "shell/Messages.h"
#include "settings/QtText.h"
#include "resources/InstallStrings.h"

#include <QRadioButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kelmora {

AboutPage::AboutPage(QWidget* parent) : HostPage(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(uiText(Str::AppTitle), this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    title->setFont(font);
    layout->addWidget(title);
    // The version comes from the application object, so it shows whatever was set as the
    // application version, or nothing after the label if none was set.
    layout->addWidget(new QLabel(uiText(Str::AboutVersion) + QLatin1Char(' ') + QCoreApplication::applicationVersion(), this));
    auto* description = new QLabel(uiText(Str::AboutDescription), this);
    description->setWordWrap(true);
    layout->addWidget(description);
    layout->addWidget(new QLabel(uiText(installstr::ProgramCopyright), this));
    // Plain text: the licence's "<https://...>" must show as written, not be taken for a tag.
    auto* licence = new QLabel(uiText(installstr::ProgramLicence), this);
    licence->setTextFormat(Qt::PlainText);
    licence->setWordWrap(true);
    licence->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(licence);
    layout->addStretch(1);
}

// Emitting hideHostRequested makes the host hide, and hiding frees this page with deleteLater, so
// the object stays alive to the end of this call. Returning true makes the host hide a second
// time, when it is already hidden.
bool AboutPage::confirm() {
    emit hideHostRequested();
    // Until the program has a home page of its own, the web button opens the user guide.
    QUrl documentation = userGuideUrl();
    // The guide comes first and the README only when no guide file is found. With neither found
    // nothing opens, but the host has still hidden and the page still reports done.
    if (documentation.isEmpty())
        documentation = documentationUrl();
    if (!documentation.isEmpty())
        QDesktopServices::openUrl(documentation);
    return true;
}

// Tries the candidates in order and returns the first that is an existing file, as a local-file
// URL of its canonical path with links and ".." resolved. The order is a share/doc folder one
// level above the program's folder, then the program's own folder, then a path fixed when the
// program was built.
QUrl documentationUrl() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QStringList candidates{
        programFolder + QStringLiteral("/../share/doc/kelmora/README.md"),
        programFolder + QStringLiteral("/README.md"),
        QStringLiteral(KELMORA_SOURCE_README),
    };
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return QUrl::fromLocalFile(QFileInfo(candidate).canonicalFilePath());
    return {};
}

// The same search as documentationUrl with the guide's names: the installed share folder, a docs
// folder beside the program, then the build-time path.
QUrl userGuideUrl() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QStringList candidates{
        programFolder + QStringLiteral("/../share/doc/kelmora/user-guide.html"),
        programFolder + QStringLiteral("/docs/user-guide.html"),
        QStringLiteral(KELMORA_BUILT_GUIDE),
    };
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return QUrl::fromLocalFile(QFileInfo(candidate).canonicalFilePath());
    return {};
}

// The whole instruction is escaped first and each phrase is escaped before the search, so both
// sides match as they now stand. Example: an instruction "Pick A & B" with the phrase "A & B"
// becomes "Pick A &amp; B" and the phrase "A &amp; B", which still match. Only the first
// occurrence of each phrase is wrapped, and a phrase that is not found leaves the text as it is.
QString setupInstructionHtml() {
    QString html = uiText(Str::SetupUnitsInstruction).toHtmlEscaped();
    for (const QString& word : {uiText(Str::SetupUnitsBold), uiText(Str::SetupProceed)}) {
        const QString escaped = word.toHtmlEscaped();
        const qsizetype at = html.indexOf(escaped);
        if (at >= 0)
            html.replace(at, escaped.size(), QStringLiteral("<b><font color=\"#000000\">%1</font></b>").arg(escaped));
    }
    return html;
}

TInstall::TInstall(TParams& params, RegistrationTarget target, QWidget* parent)
    : HostPage(parent), params_(params), target_(std::move(target)), stepHeader_(new QLabel(this)),
      instruction_(new QLabel(this)), millimeters_(nullptr), inches_(nullptr) {
    auto* layout = new QVBoxLayout(this);
    // choice_ is declared before the labels, so it is already built when its setupStep is read
    // here.
    stepHeader_->setText(uiText(Str::SetupStep) + QLatin1Char(' ') + QString::number(choice_.setupStep));
    QFont font = stepHeader_->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    stepHeader_->setFont(font);
    layout->addWidget(stepHeader_);
    instruction_->setTextFormat(Qt::RichText);
    instruction_->setWordWrap(true);
    instruction_->setText(setupInstructionHtml());
    layout->addWidget(instruction_);

    auto* group = new QGroupBox(QLatin1Char(' ') + uiText(Str::SetupPreferGroup) + QLatin1Char(' '), this);
    auto* groupLayout = new QVBoxLayout(group);
    // Two choices of which one is taken: they look like radio buttons. They are not exclusive by
    // Qt's rule, since neither is chosen until the user clicks one, and the pair rule below decides.
    millimeters_ = new QRadioButton(uiText(Str::SetupMillimeters), group);
    inches_ = new QRadioButton(uiText(Str::SetupInches), group);
    millimeters_->setAutoExclusive(false);
    inches_->setAutoExclusive(false);
    groupLayout->addWidget(millimeters_);
    groupLayout->addWidget(inches_);
    layout->addWidget(group);
    layout->addStretch(1);

    // clicked() comes from the user only; the blockers keep the page's own changes to the other box
    // from running the pair rule again.
    connect(millimeters_, &QRadioButton::clicked, this, [this](bool checked) {
        // The choice decides both boxes' states from this click; showChoice then sets both boxes
        // to what choice_ now holds, so the widgets never differ from it.
        choice_.millimetersClicked(checked);
        showChoice();
    });
    connect(inches_, &QRadioButton::clicked, this, [this](bool checked) {
        choice_.inchesClicked(checked);
        showChoice();
    });
}

// Called after each click, so the boxes show what choice_ holds rather than what the click alone
// left.
void TInstall::showChoice() {
    const QSignalBlocker mm(millimeters_);
    const QSignalBlocker in(inches_);
    millimeters_->setChecked(choice_.millimeters);
    inches_->setChecked(choice_.inches);
}

// Only NoUnitChosen keeps the page. Any other result marks the setup finished, so endedOnLastStep
// reports true when the host hides the page, and returning true makes the host hide it. The error
// box goes through the asker in use.
bool TInstall::confirm() {
    if (proceed(choice_, params_, target_) == ProceedResult::NoUnitChosen) {
        messageAsker().ask(uiText(Str::SetupCaption), uiText(Str::SetupSelectUnit), QMessageBox::Critical,
                           QMessageBox::Ok);
        return false;
    }
    finished_ = true;
    return true;
}

// Both factories ignore the page arguments. The setup factory holds the workbench by reference, so
// the workbench must outlive the registry's calls, while the target is copied into the factory and
// again into each new TInstall.
void registerShellPages(Workbench& workbench, const RegistrationTarget& target) {
    workbench.pages().add(pages::About, [](const HostPageArgs&, QWidget* parent) { return new AboutPage(parent); });
    workbench.pages().add(pages::FirstTimeSetup, [&workbench, target](const HostPageArgs&, QWidget* parent) {
        return new TInstall(workbench.params(), target, parent);
    });
}

} // namespace kelmora
