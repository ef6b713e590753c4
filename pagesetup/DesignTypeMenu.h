#pragma once
// The design type menu of the page setup window: under the title "Design type", one row per design
// type offered, in menu order. Moving the mouse over a row raises it and announces the type (the window
// then shows its description and drawing); clicking a row chooses the type.

#include "pagesetup/PageSetupTypes.h"

#include <QWidget>

#include <vector>

class QPushButton;

namespace kelmora {

class TDesignTypeMenu : public QWidget {
    Q_OBJECT
public:
    explicit TDesignTypeMenu(QWidget* parent = nullptr);

    // The row of `type`, null when the menu does not offer it.
    QPushButton* row(DesignType type) const;

signals:
    void hovered(DesignType type);
    void chosen(DesignType type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::pair<DesignType, QPushButton*>> rows_;
};

} // namespace kelmora
