#pragma once
// The panel of a selection of several kinds (59): mirror, flip and quarter turns of everything
// selected, the common colour, the fill and outline weight of its lines and shapes, and the links that
// join the selection into a group or split its groups.

#include "finetune/FineTunePanel.h"

class QToolButton;

namespace kelmora {

class ColourList;
class WeightList;

class TUnibox : public FineTunePanel {
    Q_OBJECT
public:
    TUnibox(FineTuneShared& target, QWidget* parent);

    ColourList* colourList() const { return colour_; }
    ColourList* fillList() const { return fill_; }
    WeightList* outlineList() const { return outline_; }
    QLabel* joinLink() const { return join_; }
    QLabel* splitLink() const { return split_; }
    QToolButton* mirrorButton() const { return mirror_; }
    QToolButton* flipButton() const { return flip_; }
    QToolButton* rotateLeftButton() const { return rotateLeft_; }
    QToolButton* rotateRightButton() const { return rotateRight_; }
    // "Join items" and "Split group", as a click on the active link does.
    void joinClicked();
    void splitClicked();

protected:
    void build() override;

private:
    void showLink(QLabel* link, Str name, Str text, bool active);

    ColourList* colour_;
    ColourList* fill_;
    WeightList* outline_;
    QLabel* fillLabel_;
    QLabel* outlineLabel_;
    QLabel* join_;
    QLabel* split_;
    QToolButton* mirror_;
    QToolButton* flip_;
    QToolButton* rotateLeft_;
    QToolButton* rotateRight_;
};

} // namespace kelmora
