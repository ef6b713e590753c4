#pragma once
// The speed options (Tspeed, page 64 of the small host): pictures, shadows and 3-D surfaces of one
// document window can be switched off on the screen while a slow design is being arranged. Printing,
// the preview and export always draw everything.

#include "shell/EditContext.h"
#include "shell/HostPage.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;

namespace kelmora {

class Workbench;

// What a window's screen draws while a slow design is arranged.
struct SpeedOptions {
    bool showPictures = true;
    bool showShadows = true;
    bool show3DEffects = true;
    friend bool operator==(const SpeedOptions&, const SpeedOptions&) = default;
};

// The window's options, kept in its view.
SpeedOptions speedOptionsOf(const EditContext& window);
// Stores the options in the window's view and repaints it; a change of the 3-D option drops the
// pictures' cached frames, which were made with or without it.
void applySpeedOptions(EditContext& window, const SpeedOptions& options);

class Tspeed : public HostPage {
    Q_OBJECT
public:
    // `docNumber` 0: no document window is active, and Apply changes nothing.
    Tspeed(Workbench& workbench, std::int32_t docNumber, SpeedOptions options, QWidget* parent = nullptr);

    QSize preferredSize() const override { return {440, 220}; }
    // Hands the options to the window the page was opened for, if it is still open.
    bool confirm() override;

    const SpeedOptions& working() const { return working_; }
    QCheckBox* checkBox(int index) const { return boxes_[std::size_t(index)]; }
    QLabel* hint() const { return hint_; }
    // 0 the default hint, 1..3 the hint of a check box.
    int hintNumber() const { return hintNumber_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showHint(int number);

    Workbench& workbench_;
    std::int32_t docNumber_;
    SpeedOptions working_;
    std::array<QCheckBox*, 3> boxes_{};
    QLabel* hint_;
    int hintNumber_ = -1;
};

} // namespace kelmora
