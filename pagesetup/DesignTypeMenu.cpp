/*
 * Builds a vertical menu: a bold title two points larger than the default font, one flat
 * full-width push button per entry of kDesignTypeMenuOrder, and a stretch that keeps the rows at
 * the top. Each button is stored in rows_ with its type. The menu filters its buttons' events, so
 * a mouse Enter on a button emits hovered with that row's type, while a click emits chosen. row()
 * finds a type's button by a linear search of rows_.
 */
#include "pagesetup/DesignTypeMenu.h"

#include "settings/QtText.h"
#include "pagesetup/DesignTypes.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmora {

TDesignTypeMenu::TDesignTypeMenu(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* title = new QLabel(uiText(Str::PageSetupDesignType), this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    title->setFont(font);
    layout->addWidget(title);
    // kDesignTypeMenuOrder fixes the row order, so rows_ holds the types in menu order, and a type
    // missing from that list gets no row.
    for (const DesignType type : kDesignTypeMenuOrder) {
        auto* button = new QPushButton(uiText(designTypeName(type)), this);
        // Flat until the mouse is over it: the raised row is the highlighted one.
        button->setFlat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(30);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { text-align: left; padding: 4px 10px; border: 1px solid transparent; }"
            "QPushButton:hover { background: white; color: #000080; font-weight: bold;"
            " border-color: #ffffff #5a6478 #5a6478 #ffffff; }"));
        // The menu watches each button so that eventFilter can report the hover; the raised look
        // comes from the style sheet alone.
        button->installEventFilter(this);
        // The type is captured by value, so each button's lambda emits its own type.
        connect(button, &QPushButton::clicked, this, [this, type] { emit chosen(type); });
        rows_.emplace_back(type, button);
        layout->addWidget(button);
    }
    layout->addStretch(1);
}

QPushButton* TDesignTypeMenu::row(DesignType type) const {
    for (const auto& [rowType, button] : rows_)
        if (rowType == type)
            return button;
    return nullptr;
}

bool TDesignTypeMenu::eventFilter(QObject* watched, QEvent* event) {
    // The watched object is matched against rows_ to find its type; the event is then passed on
    // unchanged, so the button still gets its hover styling.
    if (event->type() == QEvent::Enter)
        for (const auto& [type, button] : rows_)
            if (button == watched)
                emit hovered(type);
    return QWidget::eventFilter(watched, event);
}

} // namespace kelmora
