/*
 * Offers the product search while the catalogue is still being read. The constructor starts the
 * shared reading and polls readyProducts every 50 ms until it gives a catalogue. It then shows the
 * counts, reruns the search for any text typed in the meantime, and emits catalogueReady. Each
 * change of the text rebuilds the match list, and each item holds its library index under
 * Qt::UserRole for productChosen.
 */
#include "pagesetup/ProductSearchBox.h"

#include "settings/QtText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kelmora {

namespace {

constexpr int kPollMs = 50;
// This caps how many matches the list shows; the search itself may find more.
constexpr std::size_t kShownMatches = 200;

} // namespace

ProductSearchBox::ProductSearchBox(QWidget* parent)
    : QWidget(parent), search_(new QLineEdit(this)), matches_(new QListWidget(this)), product_(new QLabel(this)),
      counts_(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(uiText(Str::LabelSearchCaption), this));
    search_->setPlaceholderText(uiText(Str::LabelSearchPlaceholder));
    search_->setClearButtonEnabled(true);
    search_->setMaxLength(200);
    layout->addWidget(search_);
    matches_->setMaximumHeight(160);
    matches_->setVisible(false);
    layout->addWidget(matches_);
    product_->setVisible(false);
    layout->addWidget(product_);
    counts_->setTextFormat(Qt::RichText);
    layout->addWidget(counts_);

    connect(search_, &QLineEdit::textChanged, this, &ProductSearchBox::searchTyped);
    // A click or Enter on a match picks it.
    connect(matches_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit productChosen(item->data(Qt::UserRole).toInt()); });
    connect(matches_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit productChosen(item->data(Qt::UserRole).toInt()); });
    // Any link in the counts opens the same dialog, so the href text is never read.
    connect(counts_, &QLabel::linkActivated, this, [this] { showNotOffered(); });
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &ProductSearchBox::pollCatalogue);
    counts_->setText(uiText(Str::LabelLibraryLoading));
    startReadingProducts();
    // Polls once at once: when another window has already read the catalogue, no timer is started.
    pollCatalogue();
    if (!catalogue_)
        poll_.start();
}

ProductSearchBox::~ProductSearchBox() {
    // Waits even if this box never saw the catalogue, because the reading it started may still be
    // running.
    finishReadingProducts();
}

void ProductSearchBox::pollCatalogue() {
    catalogue_ = readyProducts();
    if (!catalogue_)
        return;
    poll_.stop();
    const ProductLibrary& library = catalogue_->library;
    // Having neither offered nor skipped products means no library was found.
    if (library.products.empty() && library.skipped.empty()) {
        counts_->setText(uiText(Str::LabelNoLibrary).toHtmlEscaped());
    } else {
        const QString text = uiText(Str::LabelLibraryCounts).arg(library.products.size()).arg(library.skipped.size());
        // The counts become a link only when something was skipped, since only then is there a
        // list to open.
        counts_->setText(library.skipped.empty() ? text.toHtmlEscaped()
                                                 : QStringLiteral("<a href=\"skipped\">%1</a>").arg(text.toHtmlEscaped()));
    }
    // Shows the matches for any text typed while the catalogue was loading.
    searchTyped(search_->text());
    emit catalogueReady();
}

void ProductSearchBox::searchTyped(const QString& text) {
    matches_->clear();
    // A query of only spaces hides the list without calling find.
    if (!catalogue_ || text.trimmed().isEmpty()) {
        matches_->setVisible(false);
        return;
    }
    const std::vector<int> found = catalogue_->search.find(text, kShownMatches);
    if (found.empty()) {
        matches_->addItem(uiText(Str::LabelNoMatch));
        // The "no match" line is disabled, so it can't be clicked and never emits productChosen
        // without an index.
        matches_->item(0)->setFlags(Qt::NoItemFlags);
    }
    for (const int index : found) {
        auto* item = new QListWidgetItem(describeProduct(catalogue_->library.products[std::size_t(index)]), matches_);
        item->setData(Qt::UserRole, index);
    }
    matches_->setVisible(true);
}

void ProductSearchBox::showProduct(int index) {
    // An index of -1 or one out of range hides the label, as does having no catalogue yet.
    if (!catalogue_ || index < 0 || std::size_t(index) >= catalogue_->library.products.size()) {
        product_->setVisible(false);
        return;
    }
    const LabelProduct& product = catalogue_->library.products[std::size_t(index)];
    product_->setText(uiText(Str::LabelProductShown).arg(product.name()));
    product_->setToolTip(describeProduct(product));
    product_->setVisible(true);
}

void ProductSearchBox::showNotOffered() {
    if (!catalogue_)
        return;
    auto* dialog = new QDialog(this);
    // The dialog deletes itself when closed, so opening it repeatedly does not pile up hidden
    // dialogs.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(uiText(Str::LabelNotOfferedTitle));
    auto* layout = new QVBoxLayout(dialog);
    auto* log = new QPlainTextEdit(dialog);
    log->setObjectName(QStringLiteral("notOfferedLog"));
    log->setReadOnly(true);
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    log->setPlainText(catalogue_->library.logLines().join(QLatin1Char('\n')));
    layout->addWidget(log);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);
    dialog->resize(720, 420);
    dialog->show();
}

} // namespace kelmora
