#pragma once
// The page setup window (TPage, page 54 of the large host): on the left the design type menu, or two
// texts about the chosen type and "Back"; in the middle the explanatory texts and the hovered type's
// description, or the dimensions panel; on the right the type's symbolic drawing, or the sample of the
// page. "Apply" writes the setup into the document it was opened for, or into the New Files setups.

#include "shell/HostPage.h"
#include "pagesetup/PageSetupSession.h"

#include <QTimer>

#include <functional>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace kelmora {

class TDesignTypeMenu;
class TPageSampleView;
class TPagedim;
class ProductSearchBox;
class TParams;
class EditContext;
class Workbench;

// Choosing a type in the menu shows its dimensions this much later.
constexpr int kShowDimensionsDelayMs = 200;

class TPage : public HostPage {
    Q_OBJECT
public:
    // `window` null: New Files.
    TPage(Workbench& workbench, EditContext* window, QWidget* parent = nullptr);

    QSize preferredSize() const override { return {980, 600}; }
    // Stores the shown panel and applies; when the document has been closed meanwhile, says so.
    bool confirm() override;

    const PageSetupSession& session() const { return session_; }
    // Which panel is shown: the design type menu or a type's dimensions.
    bool showsMenu() const { return menu_ != nullptr; }
    TDesignTypeMenu* menu() const { return menu_; }
    TPagedim* dimensions() const { return dimensions_; }
    TPageSampleView* sampleView() const { return sampleView_; }
    QLabel* description() const { return description_; }
    QLabel* drawing() const { return drawing_; }
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }
    QLabel* typeText(int index) const { return index == 0 ? typeText1_ : typeText2_; }
    ProductSearchBox* productSearch() const { return products_; }

private:
    void showMenu();
    void showDimensions(DesignType type);
    void describe(DesignType type);
    void storeDimensions();
    void freePanels();
    // The label and card products: picking one, and the product the shown setup is.
    void productChosen(int index);
    void showRecognisedProduct();

    Workbench& workbench_;
    TParams& params_;
    PageSetupSession session_;
    DesignType pendingType_ = 0;
    QTimer chooseTimer_;

    QStackedWidget* left_;
    QStackedWidget* middle_;
    QStackedWidget* right_;
    QWidget* menuColumn_;
    QWidget* menuTexts_;
    QWidget* typeColumn_;
    QWidget* dimensionsHolder_;
    TDesignTypeMenu* menu_ = nullptr;
    TPagedim* dimensions_ = nullptr;
    TPageSampleView* sampleView_;
    QLabel* description_;
    QLabel* drawing_;
    QLabel* typeText1_;
    QLabel* typeText2_;
    QToolButton* back_;
    QToolButton* forward_;
    ProductSearchBox* products_;
};

// Registers the page setup page (54) with the large host.
void installPageSetupCommands(Workbench& workbench);

} // namespace kelmora
