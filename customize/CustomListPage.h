#pragma once
// What the Customize pages share: the left column of the twelve entries with their samples, the
// guidance text beside it, and the edit area that appears once an entry is chosen.

#include "resources/StringTable.h"
#include "shell/HostPage.h"

#include <QIcon>
#include <QString>

#include <utility>
#include <vector>

class QBoxLayout;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kelmora {

class CustomListPage : public HostPage {
    Q_OBJECT
public:
    QListWidget* rows() const { return rows_; }
    QLabel* guidance() const { return guidance_; }
    QWidget* editArea() const { return editArea_; }
    QLineEdit* nameBox() const { return nameBox_; }
    // The chosen row (0..11), or -1 before the first click.
    int currentRow() const { return current_; }
    QSize preferredSize() const override { return {560, 400}; }
    void mouseLeftPage() override;

protected:
    CustomListPage(Str columnTitle, QWidget* parent);
    // Shows row `row`'s texts in the edit area.
    virtual void showRow(int row) = 0;
    // The row's name was typed: store it.
    virtual void nameTyped(int row, const QString& trimmed) = 0;
    void setRow(int row, const QString& name, const QIcon& sample = {});
    // Two paragraphs; `bold` marks a phrase of the second in bold.
    void setGuidance(const QString& first, const QString& second, const QString& bold = {});
    // Every guidance text (two paragraphs each) the page may show: the guidance keeps the height of
    // the tallest, so the controls under it never move under the mouse as the text changes.
    void reserveGuidance(const std::vector<std::pair<QString, QString>>& texts);
    void resizeEvent(QResizeEvent* event) override;
    // Puts `widget` under the edit area.
    void addBelowEditArea(QWidget* widget);

    QFormLayout* form_;

private:
    void rowClicked(int row);
    void fitGuidance();

    QListWidget* rows_;
    QLabel* guidance_;
    QWidget* editArea_;
    QLineEdit* nameBox_;
    QBoxLayout* side_;
    int current_ = -1;
    std::vector<QString> reserved_; // the guidance texts whose height is kept
};

} // namespace kelmora
