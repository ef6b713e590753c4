#pragma once
// The Customize pages of the line weights (page 9), line patterns (10), line angles (11), text angles
// (40) and font sizes (41). Each edits a working copy of its twelve entries: typing stores the texts
// as they are, and Save turns them into values by the settings' own rules, writes the list to the
// store and closes; the panels then reload their lists.

#include "customize/CustomListPage.h"
#include "settings/Params.h"

#include <array>

class QComboBox;
class QLineEdit;

namespace kelmora {

class TThickness : public CustomListPage {
    Q_OBJECT
public:
    TThickness(TParams& params, QWidget* parent);
    bool confirm() override;
    QLineEdit* valueBox() const { return value_; }
    QComboBox* unitBox() const { return unit_; }
    const custThickness_t& working() const { return working_; }

protected:
    void showRow(int row) override;
    void nameTyped(int row, const QString& trimmed) override;

private:
    void showRows();

    TParams& params_;
    custThickness_t working_;
    QLineEdit* value_;
    QComboBox* unit_;
};

class TPatterns : public CustomListPage {
    Q_OBJECT
public:
    TPatterns(TParams& params, QWidget* parent);
    bool confirm() override;
    // Segment box n (0..11): dashes 0, 2, 4, …; spaces 1, 3, 5, ….
    QLineEdit* segmentBox(int n) const { return segments_[std::size_t(n)]; }
    QComboBox* unitBox() const { return unit_; }

protected:
    void showRow(int row) override;
    void nameTyped(int row, const QString& trimmed) override;

private:
    void showRows();

    TParams& params_;
    custPattern_t working_;
    QComboBox* unit_;
    std::array<QLineEdit*, kPatternLengthCount> segments_{};
};

// Line angles, text angles or font sizes (no units).
class TDirections : public CustomListPage {
    Q_OBJECT
public:
    enum class Which { LineAngles, TextAngles, FontSizes };
    TDirections(TParams& params, Which which, QWidget* parent);
    bool confirm() override;
    QLineEdit* valueBox() const { return value_; }
    QComboBox* unitBox() const { return unit_; } // null for font sizes

protected:
    void showRow(int row) override;
    void nameTyped(int row, const QString& trimmed) override;

private:
    custDirection_t& applicationList();
    void showRows();

    TParams& params_;
    Which which_;
    custDirection_t working_;
    QLineEdit* value_;
    QComboBox* unit_ = nullptr;
};

} // namespace kelmora
