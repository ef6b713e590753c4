#pragma once
// The pull-down lists the fine-tune panels offer: colours (and fill colours), line and outline weights,
// line patterns, line and text angles, font sizes and shadows. Each list shows its built-in entries,
// then "Customize...", then the user's own entries that are present, each with its sample.
//
// How a panel uses one:
//   auto* weights = new WeightList(params, WeightList::Kind::Line, this);
//   weights->showValue(params.state.lineWidth);           // or setCurrentIndex(params.state.lineWidthTab)
//   connect(weights, &CustomListBox::chosen, this, [..](int row) { use weights->weightAt(row); });
// A fine-tune panel makes it through ownList(new WeightList(...)): the panel then opens its Customize
// page and reloads it after the page was saved; other owners connect `customizeRequested` and call
// reload() themselves.
// "Customize..." asks for the list's Customize page (or, in a colour list, opens the colour dialog) and the list
// shows again the entry it showed before; `chosen` is emitted for real choices only, never for
// "Customize..." or for the panel's own setCurrentIndex.

#include "render/Colour.h"
#include "settings/BuiltInLists.h"
#include "settings/ColourLists.h"
#include "settings/CustomLists.h"
#include "settings/Params.h"

#include <QColor>
#include <QComboBox>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kelmora {

// The entries (1..12) of a custom list that its pull-down lists show, in letter order.
template <typename Entries, typename Shows>
std::vector<int> shownEntries(const Entries& entries, Shows shows) {
    std::vector<int> shown;
    for (int entry = 1; entry <= kCustomEntryCount; ++entry)
        if (shows(entries[std::size_t(entry - 1)]))
            shown.push_back(entry);
    return shown;
}

// The height of a row of the panels' sample lists for the panel font size: 16 pixels, 18 from size
// 10 and 20 from size 12, so rows stay as dense as the samples allow while the text still fits.
int panelListRowHeight(int panelFontSize);

class CustomListBox : public QComboBox {
    Q_OBJECT
public:
    // The Customize page of the list (0 for colour lists, which use the colour dialog).
    int pageCode() const { return pageCode_; }
    int customizeRow() const { return customizeRow_; }
    // The user's entry (1..12, its letter is entryLetter(entry)) that row `row` shows, or 0 for a
    // built-in row, "Customize..." and rows beyond the list.
    int entryAt(int row) const;
    // The row of entry `entry`, or -1 when the list does not show it.
    int rowOfEntry(int entry) const;
    // Builds the rows again from the parameters (after the Customize page was saved); keeps the row
    // shown when it still exists.
    virtual void reload() = 0;
    // The panel shows `row` (-1: none, for a selection whose values differ) without a `chosen`
    // signal; "Customize..." comes back to it.
    void showRow(int row);

signals:
    void chosen(int row);
    // "Customize..." was picked in a list with a Customize page: its owner opens the page.
    void customizeRequested(int pageCode);

protected:
    CustomListBox(TParams& params, int pageCode, QWidget* parent);
    // Adds the built-in rows, "Customize..." and the user's entries.
    void fill(const std::vector<std::pair<QString, QIcon>>& builtIn, const std::vector<int>& entries,
              const std::function<std::pair<QString, QIcon>(int entry)>& entryRow);
    // "Customize..." was picked: asks for the page; colour lists choose a colour instead.
    virtual void customize();
    void restorePrevious();

    TParams& params_;
    int previous_ = -1;

private:
    void rowActivated(int row);

    int pageCode_;
    int customizeRow_ = -1;
    std::vector<int> entries_; // the entry of each row after "Customize..."
};

class ColourList : public CustomListBox {
    Q_OBJECT
public:
    ColourList(TParams& params, ColourListKind kind, QWidget* parent);
    void reload() override;
    // The colour of row `row` (-2 "Solid" and -1 "Clear" in fill lists); nothing for "Customize...".
    std::optional<Colour> colourAt(int row) const;
    // Shows the row of `colour`, or no row when the list has none.
    void showColour(Colour colour);

protected:
    void customize() override;

private:
    ColourListKind kind_;
    std::vector<ColourListItem> items_;
};

class WeightList : public CustomListBox {
    Q_OBJECT
public:
    // Outline lists start with "None"; picture frame lists have widths of their own, "None" first.
    enum class Kind { Line, Outline, Frame };
    WeightList(TParams& params, Kind kind, QWidget* parent);
    void reload() override;
    // The weight of row `row` in millimetres; nothing for "None", "Customize..." and beyond.
    std::optional<double> weightAt(int row) const;
    bool isNoneRow(int row) const { return kind_ != Kind::Line && row == 0; }
    // The row of the built-in weight or shown custom entry of `mm`, or -1.
    int rowOfWeight(double mm) const;
    // The samples are drawn in the panel's line colour.
    void setSampleColour(Colour colour);

private:
    std::span<const NamedValue> builtInWeights() const;

    Kind kind_;
    Colour sampleColour_ = 0;
};

class PatternList : public CustomListBox {
    Q_OBJECT
public:
    PatternList(TParams& params, QWidget* parent);
    void reload() override;
    // A built-in row's pattern code 0..4; a user's entry's row index (as the panels store it).
    std::optional<std::int32_t> patternAt(int row) const;
};

class AngleList : public CustomListBox {
    Q_OBJECT
public:
    enum class Kind { LineAngles, TextAngles };
    AngleList(TParams& params, Kind kind, QWidget* parent);
    void reload() override;
    // Degrees; -1 for "Any angle".
    std::optional<double> angleAt(int row) const;

private:
    const custDirection_t& entries() const;
    Kind kind_;
};

// The font sizes the size lists offer before "Customize...".
extern const std::array<int, 16> kFontSizeChoices;

class FontSizeList : public CustomListBox {
    Q_OBJECT
public:
    FontSizeList(TParams& params, QWidget* parent);
    void reload() override;
    std::optional<int> sizeAt(int row) const;
};

class ShadowList : public CustomListBox {
    Q_OBJECT
public:
    ShadowList(TParams& params, QWidget* parent);
    void reload() override;
    std::optional<shadowBytes_t> shadowAt(int row) const;
};

// The colour dialog with the dialog colours as its sixteen custom colours; they are read back after
// it closes. Returns the colour chosen, and adds it to the extra colours unless a colour list already
// shows it. Tests replace the dialog with setColourDialogRunner.
std::optional<Colour> chooseCustomColour(TParams& params, Colour initial, QWidget* parent);
using ColourDialogRunner = std::function<QColor(const QColor& initial, QWidget* parent)>;
void setColourDialogRunner(ColourDialogRunner runner);

} // namespace kelmora
