/*
 * Builds the recovery dialog from the entries found at start. Readable copies become rows showing
 * title, file and time. Damaged copies are listed only by path in a selectable note naming
 * damagedFolder. Recover ends the dialog with 1 and Discard with 2. Closing through the button
 * box's rejected signal ends it with QDialog's Rejected, 0, which is Keep. The list and the note
 * scroll inside scrollingBody, while the buttons stay below, and the whole dialog is fitted to the
 * screen.
 */
#include "app/RecoveryPage.h"

#include "settings/QtText.h"
#include "shell/ScreenFit.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kelmora {

namespace {

// Titles and names come from files an earlier program left: shown inert, so that no control character
// in them makes one document read as another.
QString shownFile(const RecoveryEntry& entry) {
    // A copy with an empty file name is shown as never saved.
    return entry.index.file.isEmpty() ? uiText(Str::RecoveryNeverSaved)
                                      : inertText(QDir::toNativeSeparators(entry.index.file));
}

QString shownTime(const RecoveryEntry& entry) {
    // The copy's time is shown in the local time zone, in the user's locale's short format.
    return QLocale().toString(entry.index.time.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

RecoveryPage::RecoveryPage(const std::vector<RecoveryEntry>& entries, const QString& damagedFolder, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("RecoveryPage"));
    setWindowTitle(uiText(Str::AppTitle));
    // The list and the note of damaged copies can be long: they scroll, the buttons under them don't.
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(uiText(Str::RecoveryIntro), this));

    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({uiText(Str::RecoveryColumnDocument), uiText(Str::RecoveryColumnFile),
                            uiText(Str::RecoveryColumnTime)});
    QStringList damaged;
    for (const RecoveryEntry& entry : entries) {
        // Damaged copies get no row and are named only in the note below.
        if (entry.damaged) {
            damaged << inertText(QDir::toNativeSeparators(entry.copyPath));
            continue;
        }
        list_->addTopLevelItem(new QTreeWidgetItem({inertText(entry.index.title), shownFile(entry), shownTime(entry)}));
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // With only damaged copies, the empty list is hidden.
    list_->setVisible(list_->topLevelItemCount() > 0);
    layout->addWidget(list_);

    if (!damaged.isEmpty()) {
        auto* note = new QLabel(uiText(Str::RecoveryDamaged) + QLatin1Char(' ') +
                                    QDir::toNativeSeparators(damagedFolder) + QStringLiteral(":\n") +
                                    damaged.join(QLatin1Char('\n')),
                                this);
        note->setObjectName(QStringLiteral("damagedNote"));
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(note);
    }

    auto* buttons = new QDialogButtonBox(this);
    recover_ = buttons->addButton(uiText(Str::RecoveryRecover), QDialogButtonBox::AcceptRole);
    discard_ = buttons->addButton(uiText(Str::RecoveryDiscard), QDialogButtonBox::DestructiveRole);
    // Both actions need at least one readable row, so with none they stay disabled.
    const bool any = list_->topLevelItemCount() > 0;
    recover_->setEnabled(any);
    discard_->setEnabled(any);
    recover_->setDefault(true);
    // done() ends the dialog with the Choice value, which finished() then passes on.
    connect(recover_, &QPushButton::clicked, this, [this] { done(Recover); });
    connect(discard_, &QPushButton::clicked, this, [this] { done(Discard); });
    if (!any) // only damaged copies to report: the page is a message
        buttons->addButton(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scrollingBody(body, this), 1);
    outer->addWidget(buttons);
    // The dialog is at least 560 pixels wide, whatever its contents ask for.
    fitOnScreen(*this, QSize(std::max(sizeHint().width(), 560), sizeHint().height()));
}

} // namespace kelmora
