#pragma once
// The "Grid and Snap" page: for each direction whether the gridlines and anchors show, whether the
// mouse snaps, and the grid density in the unit of the document (current file) or of the defaults
// (new files). Confirming a current file's page also places its gridlines again at the new densities.

#include "shell/HostPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <array>

namespace kelmora {

class EditContext;
class TParams;

class TGridSnapPage : public HostPage {
public:
    // `window` null: the defaults for new documents.
    TGridSnapPage(TParams& params, EditContext* window, QWidget* parent = nullptr);

    bool confirm() override;

    // One group per direction: 0 horizontal (vertical gridlines, x), 1 vertical (y).
    struct Group {
        QCheckBox* showGridlines = nullptr;
        QCheckBox* showAnchors = nullptr;
        QCheckBox* snap = nullptr;
        QLabel* densityLabel = nullptr;
        QLineEdit* density = nullptr;
    };
    const Group& group(int index) const { return groups_[std::size_t(index)]; }

private:
    TParams& params_;
    EditContext* window_;
    std::array<Group, 2> groups_;
};

} // namespace kelmora
