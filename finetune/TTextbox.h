#pragma once
// The text panel: the settings of new text with the text tool (300, and 302 and 303 while a text is
// typed), the selected text otherwise (301). While a text is typed or edited, a change also restyles
// that text, in the one property changed: an opened text keeps the size and font it had.

#include "finetune/FineTunePanel.h"

#include <array>

class QSlider;
class QToolButton;

namespace kelmora {

class AngleList;
class ColourList;
class FontSizeList;
class ShadowList;

class TTextbox : public FineTunePanel {
    Q_OBJECT
public:
    enum StyleButton { Bold, Italic, Underline, Strikeout, LeftJustified, CenterJustified, RightJustified, StyleCount };

    TTextbox(FineTuneShared& target, QWidget* parent);
    // The font list was built (it is built a moment after the start).
    void fontsChanged();

    ColourList* colourList() const { return colour_; }
    QComboBox* fontList() const { return font_; }
    QComboBox* charsetList() const { return charset_; }
    FontSizeList* sizeList() const { return size_; }
    QComboBox* weightList() const { return weight_; }
    QSlider* weightBar() const { return weightBar_; }
    AngleList* angleList() const { return angle_; }
    QComboBox* surfaceList() const { return surface_; }
    ShadowList* shadowList() const { return shadow_; }
    QToolButton* styleButton(StyleButton which) const { return styles_[std::size_t(which)]; }

protected:
    void build() override;
    // An opened text shows its own font and styles: a choice changes only the one property.
    bool showsItems(int mode) const override { return mode == modes::TextSelected || mode == modes::TextEditing; }

private:
    void fillFontNames();
    void fillCharsets(const QString& font);
    void styleClicked(StyleButton which);
    void weightChosen(std::int32_t weight);
    void takeMarkedEntries(int pageCode);
    void listsReloaded(int pageCode) override { takeMarkedEntries(pageCode); }

    ColourList* colour_;
    QComboBox* font_;
    QComboBox* charset_;
    FontSizeList* size_;
    QComboBox* weight_;
    QSlider* weightBar_;
    AngleList* angle_;
    QComboBox* surface_;
    ShadowList* shadow_;
    std::array<QToolButton*, StyleCount> styles_{};
};

// "n/a" in the character set list: the font's own character set.
constexpr std::int32_t kDefaultCharset = 1;

} // namespace kelmora
