#pragma once
// The pages of the application shell: the about page (45) and the first-time setup (60, TInstall).

#include "settings/FirstTimeSetup.h"
#include "shell/HostPage.h"

#include <QUrl>

class QRadioButton;
class QLabel;

namespace kelmora {

// What the about page's "Web" button opens while the project has no web page of its own: the
// documentation that comes with the program (installed beside it, or the README of the source tree it
// was built from). Empty when there is none.
QUrl documentationUrl();
// The user guide made into HTML when the program was built (installed beside it, or in the build
// folder it was run from). Empty when there is none.
QUrl userGuideUrl();

class AboutPage : public HostPage {
    Q_OBJECT
public:
    explicit AboutPage(QWidget* parent);
    QSize preferredSize() const override { return {420, 220}; }
    // Hides the host, then opens the documentation in the desktop's viewer.
    bool confirm() override;
};

// The first-time setup: the units step, then the markers, the settings and the file type.
class TInstall : public HostPage {
    Q_OBJECT
public:
    TInstall(TParams& params, RegistrationTarget target, QWidget* parent);
    QSize preferredSize() const override { return {480, 260}; }
    // With no unit chosen: "Please select Millimeters or Inches" and the page stays.
    bool confirm() override;
    bool endedOnLastStep() const override { return finished_; }

    QRadioButton* millimeters() const { return millimeters_; }
    QRadioButton* inches() const { return inches_; }
    QLabel* stepHeader() const { return stepHeader_; }
    QLabel* instruction() const { return instruction_; }
    const SetupUnitChoice& choice() const { return choice_; }

private:
    void showChoice();

    TParams& params_;
    RegistrationTarget target_;
    SetupUnitChoice choice_;
    bool finished_ = false;
    QLabel* stepHeader_;
    QLabel* instruction_;
    QRadioButton* millimeters_;
    QRadioButton* inches_;
};

// The instruction with the first "measuring units" and the first "Proceed" in bold, as rich text.
QString setupInstructionHtml();

class Workbench;

// Registers the about and setup pages with the hosts.
void registerShellPages(Workbench& workbench, const RegistrationTarget& target);

} // namespace kelmora
