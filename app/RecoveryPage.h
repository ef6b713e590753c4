#pragma once
// The page offered at start when an earlier program ended without saving its documents: one row per
// recovery copy (the document, its file, the time of the copy), the copies that could not be read and
// where they were kept, and "Recover" / "Discard". Closing the page does neither: the copies stay
// for the next start.

#include "recovery/RecoveryStore.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace kelmora {

class RecoveryPage : public QDialog {
    Q_OBJECT
public:
    enum Choice { Keep = 0, Recover = 1, Discard = 2 };

    RecoveryPage(const std::vector<RecoveryEntry>& entries, const QString& damagedFolder, QWidget* parent = nullptr);

    QPushButton* recoverButton() const { return recover_; }
    QPushButton* discardButton() const { return discard_; }
    QTreeWidget* list() const { return list_; }

private:
    QTreeWidget* list_ = nullptr;
    QPushButton* recover_ = nullptr;
    QPushButton* discard_ = nullptr;
};

} // namespace kelmora
