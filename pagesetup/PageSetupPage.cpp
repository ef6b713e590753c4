/*
 * Runs the page setup host page as three stacked columns that switch between two views. The menu
 * view holds the design type menu, its explanations and the hovered type's drawing. The dimensions
 * view holds the chosen type's texts with Back, the product search with its dimensions panel, and
 * the sample. A session, opened from the application state and from a document's header when a
 * window is given, holds a working setup for each design type. storeDimensions copies the open
 * panel back into the session before the panel is freed or replaced, and confirm applies the
 * session to New Files or to its document. A menu choice reaches showDimensions through a
 * single-shot timer.
 */
#include "pagesetup/PageSetupPage.h"

#include "shell/Workbench.h"

#include "shell/HostPageTable.h"
#include "shell/Messages.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "shell/EditContext.h"
#include "pagesetup/DesignTypeDrawing.h"
#include "pagesetup/DesignTypeMenu.h"
#include "pagesetup/DesignTypes.h"
#include "pagesetup/DimensionsPanel.h"
#include "pagesetup/LabelGuides.h"
#include "pagesetup/NewFiles.h"
#include "pagesetup/PageSampleView.h"
#include "pagesetup/ProductSearchBox.h"
#include "pagesetup/ProductSetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmora {

namespace {

// `text` as rich text with the first `word` in it highlighted.
QString highlighted(const QString& text, const QString& word) {
    QString html = text.toHtmlEscaped();
    const QString escaped = word.toHtmlEscaped();
    // Both texts are escaped before searching, so a word like "A&B" is matched as "A&amp;B". Only
    // the first match is wrapped, and an empty word leaves the text unchanged.
    const qsizetype at = escaped.isEmpty() ? -1 : html.indexOf(escaped);
    if (at >= 0)
        html.replace(at, escaped.size(), QStringLiteral("<b><font color=\"#000080\">%1</font></b>").arg(escaped));
    return html;
}

QLabel* wrappedLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The two texts about a design type beside its dimensions; types 6, 7 and 8 have none.
std::pair<QString, QString> typeTexts(DesignType type) {
    switch (layoutFamily(type)) {
    case LayoutFamily::Sheet:
    case LayoutFamily::Brochure:
        return {uiText(Str::PageSetupSheetText1),
                uiText(Str::PageSetupSheetText2) + QLatin1Char(' ') + uiText(Str::PageSetupSheetText3)};
    case LayoutFamily::Cards:
    case LayoutFamily::Labels:
        return {uiText(Str::PageSetupCardsText1), uiText(Str::PageSetupCardsText2)};
    case LayoutFamily::SheetWithGrid:
        if (type == designDigitalImages)
            return {uiText(Str::PageSetupDigitalText1), uiText(Str::PageSetupDigitalText2)};
        return {};
    }
    return {};
}

} // namespace

// Without a window, the session gets a null header and document number 0, which confirm later
// treats as New Files.
TPage::TPage(Workbench& workbench, EditContext* window, QWidget* parent)
    : HostPage(parent), workbench_(workbench), params_(workbench.params()),
      session_(openPageSetup(params_.state, window ? window->document().header() : nullptr,
                             window ? window->docNumber() : 0)),
      left_(new QStackedWidget(this)), middle_(new QStackedWidget(this)), right_(new QStackedWidget(this)),
      menuColumn_(new QWidget(left_)), menuTexts_(new QWidget(middle_)), typeColumn_(new QWidget(left_)),
      dimensionsHolder_(new QWidget(middle_)), sampleView_(new TPageSampleView(right_)),
      description_(wrappedLabel(menuTexts_)), drawing_(new QLabel(right_)), typeText1_(wrappedLabel(typeColumn_)),
      typeText2_(wrappedLabel(typeColumn_)), back_(new QToolButton(typeColumn_)),
      forward_(new QToolButton(menuColumn_)), products_(new ProductSearchBox(dimensionsHolder_)) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left_, 2);
    layout->addWidget(middle_, 3);
    layout->addWidget(right_, 3);

    // Left: the menu with the forward arrow under it, or the type's texts with "Back".
    auto* menuLayout = new QVBoxLayout(menuColumn_);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->addStretch(1);
    forward_->setArrowType(Qt::RightArrow);
    forward_->setAutoRaise(true);
    // showMenu later inserts each new menu at position 0, above the stretch and this arrow.
    menuLayout->addWidget(forward_, 0, Qt::AlignRight);
    left_->addWidget(menuColumn_);
    // "Back" to the design types stands first in the column as a button of the desktop's style: a
    // small link under the type's texts was easily missed, and with it the way to the other types.
    auto* typeLayout = new QVBoxLayout(typeColumn_);
    back_->setText(uiText(Str::PageSetupBack));
    back_->setToolTip(uiText(Str::PageSetupBackHint));
    back_->setArrowType(Qt::LeftArrow);
    back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_->setAutoRaise(false);
    typeLayout->addWidget(back_, 0, Qt::AlignLeft);
    typeLayout->addSpacing(12);
    typeLayout->addWidget(typeText1_);
    typeLayout->addSpacing(12);
    typeLayout->addWidget(typeText2_);
    typeLayout->addStretch(1);
    left_->addWidget(typeColumn_);

    // Middle: the explanatory texts and the description, or the dimensions panel.
    auto* textsLayout = new QVBoxLayout(menuTexts_);
    // The first and third texts are escaped so they show as written in a rich-text label; the
    // second highlights the name of the illustrations type.
    for (const QString& text :
         {uiText(Str::PageSetupExplainHighlight).toHtmlEscaped(),
          highlighted(uiText(Str::PageSetupExplainUnsure), uiText(Str::DesignIllustrations)),
          uiText(Str::PageSetupExplainClick).toHtmlEscaped()}) {
        QLabel* label = wrappedLabel(menuTexts_);
        label->setTextFormat(Qt::RichText);
        label->setText(text);
        textsLayout->addWidget(label);
    }
    textsLayout->addSpacing(16);
    description_->setTextFormat(Qt::RichText);
    textsLayout->addWidget(description_);
    textsLayout->addStretch(1);
    middle_->addWidget(menuTexts_);
    auto* holderLayout = new QVBoxLayout(dimensionsHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(products_);
    connect(products_, &ProductSearchBox::productChosen, this, &TPage::productChosen);
    // When the product catalogue arrives, the current panel is matched against it again.
    connect(products_, &ProductSearchBox::catalogueReady, this, &TPage::showRecognisedProduct);
    middle_->addWidget(dimensionsHolder_);

    // Right: the type's drawing, or the sample.
    drawing_->setAlignment(Qt::AlignCenter);
    right_->addWidget(drawing_);
    right_->addWidget(sampleView_);

    chooseTimer_.setSingleShot(true);
    chooseTimer_.setInterval(kShowDimensionsDelayMs);
    // Each choice restarts the timer, so only the latest pendingType_ is shown, once the delay has
    // passed.
    connect(&chooseTimer_, &QTimer::timeout, this, [this] { showDimensions(pendingType_); });
    connect(back_, &QToolButton::clicked, this, [this] {
        // The panel is stored before showMenu frees it; otherwise its edits would be lost.
        storeDimensions();
        showMenu();
    });
    connect(forward_, &QToolButton::clicked, this, [this] {
        if (isDesignType(session_.type))
            showDimensions(session_.type);
    });

    if (isDesignType(session_.type))
        showDimensions(session_.type);
    else
        showMenu();
}

void TPage::freePanels() {
    // Stopping the timer keeps a pending choice from opening a panel after the view has changed.
    chooseTimer_.stop();
    delete menu_;
    menu_ = nullptr;
    delete dimensions_;
    // The null pointers let storeDimensions and showRecognisedProduct see that no panel is open.
    dimensions_ = nullptr;
}

void TPage::describe(DesignType type) {
    description_->setText(highlighted(uiText(designTypeDescription(type)), uiText(designTypeName(type))));
    drawing_->setPixmap(QPixmap::fromImage(designTypeDrawing(type)));
}

void TPage::showMenu() {
    freePanels();
    menu_ = new TDesignTypeMenu(menuColumn_);
    static_cast<QVBoxLayout*>(menuColumn_->layout())->insertWidget(0, menu_);
    connect(menu_, &TDesignTypeMenu::hovered, this, &TPage::describe);
    connect(menu_, &TDesignTypeMenu::chosen, this, [this](DesignType type) {
        pendingType_ = type;
        // The menu only starts the timer, so it is deleted later from the timer's slot rather than
        // inside its own chosen signal.
        chooseTimer_.start();
    });
    // The arrow, and the description shown first, follow the type already in the session; with no
    // type, illustrations are described.
    forward_->setVisible(isDesignType(session_.type));
    describe(isDesignType(session_.type) ? session_.type : designIllustrations);
    left_->setCurrentWidget(menuColumn_);
    middle_->setCurrentWidget(menuTexts_);
    right_->setCurrentWidget(drawing_);
}

void TPage::showDimensions(DesignType type) {
    // An invalid type is ignored before anything is freed.
    if (!isDesignType(type))
        return;
    freePanels();
    session_.type = type;
    // Design types count from 1. The panel starts from the session's working setup of that type.
    dimensions_ = new TPagedim(session_.working[type - 1], type, dimensionsHolder_);
    dimensionsHolder_->layout()->addWidget(dimensions_);
    connect(dimensions_, &TPagedim::changed, this, [this] {
        // Every edit redraws the sample from the panel's current setup and matches it against the
        // products again.
        sampleView_->showSetup(dimensions_->setup(), dimensions_->designType());
        showRecognisedProduct();
    });
    const auto [first, second] = typeTexts(type);
    typeText1_->setText(first);
    typeText2_->setText(second);
    left_->setCurrentWidget(typeColumn_);
    middle_->setCurrentWidget(dimensionsHolder_);
    right_->setCurrentWidget(sampleView_);
    sampleView_->showSetup(dimensions_->setup(), type);
    showRecognisedProduct();
}

void TPage::productChosen(int index) {
    const ProductCatalogue* catalogue = products_->catalogue();
    // If there is no catalogue yet, or the index lies outside its products, nothing happens.
    if (!catalogue || index < 0 || std::size_t(index) >= catalogue->library.products.size())
        return;
    const LabelProduct& product = catalogue->library.products[std::size_t(index)];
    const DesignType type = productDesignType(product);
    // The open panel is stored first, so when the product has the same type, its setup is built on
    // the latest edits.
    storeDimensions();
    session_.working[type - 1] = productSetup(product, session_.working[type - 1]);
    showDimensions(type);
}

void TPage::showRecognisedProduct() {
    const ProductCatalogue* catalogue = products_->catalogue();
    // Passes -1 when there is no catalogue yet or no panel is open.
    products_->showProduct(catalogue && dimensions_
                               ? recognizeProduct(catalogue->library, dimensions_->setup(), dimensions_->designType())
                               : -1);
}

void TPage::storeDimensions() {
    if (dimensions_)
        session_.working[dimensions_->designType() - 1] = dimensions_->setup();
}

bool TPage::confirm() {
    storeDimensions();
    // Document number 0 marks the New Files session.
    if (session_.docNumber == 0) {
        applyToNewFiles(params_.state, session_);
        return true;
    }
    EditContext* window = workbench_.findDocument(session_.docNumber);
    if (!window) {
        // The document was closed while the page was open, so a warning is shown and nothing is
        // applied.
        messageAsker().ask(uiText(Str::PagePageSetup), uiText(Str::PageSetupDocumentClosed), QMessageBox::Warning,
                           QMessageBox::Ok);
        return true;
    }
    // Without a chosen design type there is no setup to apply to the document.
    if (!isDesignType(session_.type))
        return true;
    // The window's pageChanged is handed to applyToDocument as a callback; afterwards the document
    // is marked as edited.
    applyToDocument(window->document(), session_, defaultGridDensities(params_.state.defaults),
                    [window](ItemList&) { window->pageChanged(); });
    window->documentEdited();
    return true;
}

void installPageSetupCommands(Workbench& workbench) {
    // The label products are read on a thread of their own once they are needed (the product search,
    // or a document whose setup names a product), so the window never waits for them.
    installLabelGuides();
    // The factory captures the workbench by reference, so the workbench must outlive the
    // registered page.
    workbench.pages().add(pages::PageSetup, [&workbench](const HostPageArgs& args, QWidget* parent) -> HostPage* {
        // "Current File" whose document is gone behaves as New Files.
        return new TPage(workbench, workbench.findDocument(args.number), parent);
    });
}

} // namespace kelmora
