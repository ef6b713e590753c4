#include "pagesetup/DesignTypeMenu.h"

#include "app/QtText.h"
#include "pagesetup/DesignTypes.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>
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
    for (const DesignType type : kDesignTypeMenuOrder) {
        auto* button = new QToolButton(this);
        button->setText(uiText(designTypeName(type)));
        // Flat until the mouse is over it: the raised row is the highlighted one.
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(30);
        button->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding-left: 8px; }"
                                             "QToolButton:hover { color: #000080; font-weight: bold; }"));
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, type] { emit chosen(type); });
        rows_.emplace_back(type, button);
        layout->addWidget(button);
    }
    layout->addStretch(1);
}

QToolButton* TDesignTypeMenu::row(DesignType type) const {
    for (const auto& [rowType, button] : rows_)
        if (rowType == type)
            return button;
    return nullptr;
}

bool TDesignTypeMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        for (const auto& [type, button] : rows_)
            if (button == watched)
                emit hovered(type);
    return QWidget::eventFilter(watched, event);
}

} // namespace kelmora
