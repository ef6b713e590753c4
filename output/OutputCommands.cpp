#include "output/OutputCommands.h"

#include "edit/EditContext.h"
#include "output/PrintAreaPage.h"
#include "output/PrintEngine.h"
#include "output/PrintPreviewPage.h"
#include "output/SpeedPage.h"
#include "settings/QtText.h"
#include "shell/HostPageTable.h"
#include "shell/Messages.h"

#include <QCoreApplication>
#include <QTimer>

namespace kelmora {

namespace {

OutputServices& services() {
    static OutputServices installed;
    return installed;
}

EditContext* findDocument(std::int32_t number) {
    return number != 0 && services().findDocument ? services().findDocument(number) : nullptr;
}

QString titleOf(EditContext& window) {
    return services().title ? services().title(window) : QString();
}

void openPage(int code, EditContext& window) {
    if (services().openPage)
        services().openPage(code, window.docNumber(), titleOf(window));
}

} // namespace

void installOutputCommands(OutputServices installed) {
    services() = std::move(installed);
    const auto printAreas = [](const HostPageArgs& args, QWidget* parent) -> HostPage* {
        EditContext* window = findDocument(args.number);
        if (!window)
            return nullptr;
        return new TPrsel(args.code, args.number, window->document(), window->printAreaSelection(), parent);
    };
    registerHostPage(pages::PrintOptions, printAreas);
    registerHostPage(pages::PreviewOptions, printAreas);
    registerHostPage(pages::PrintPreview, [](const HostPageArgs& args, QWidget* parent) -> HostPage* {
        if (!findDocument(args.number))
            return nullptr;
        return new TPreview(args.number, parent);
    });
    registerHostPage(pages::SpeedOptions, [](const HostPageArgs& args, QWidget* parent) -> HostPage* {
        EditContext* window = findDocument(args.number);
        return new Tspeed(window ? args.number : 0, window ? window->speedOptions() : EditContext::SpeedOptions{},
                          parent);
    });
}

EditContext* pageDocument(std::int32_t docNumber, const QString& caption) {
    if (EditContext* window = findDocument(docNumber))
        return window;
    messageAsker().ask(caption, uiText(Str::PrepareDocumentClosed), QMessageBox::Information, QMessageBox::Ok);
    return nullptr;
}

const OutputServices& outputServices() {
    return services();
}

void PrintDocument(EditContext& window) {
    if (isMultiCard(window.document())) {
        openPage(pages::PrintOptions, window);
        return;
    }
    window.setPrintAreaSelection({});
    if (services().printNow)
        services().printNow(window);
}

void PrintWithSelection(std::int32_t docNumber, std::string selection) {
    EditContext* window = findDocument(docNumber);
    if (!window)
        return;
    window->setPrintAreaSelection(std::move(selection));
    QTimer::singleShot(kPrintDelayMs, QCoreApplication::instance(), [docNumber] {
        if (EditContext* target = findDocument(docNumber); target && services().printNow)
            services().printNow(*target);
    });
}

void openPrintPreview(EditContext& window) {
    openPage(isMultiCard(window.document()) ? pages::PreviewOptions : pages::PrintPreview, window);
}

void openSpeedOptions(EditContext* window) {
    QString caption = uiText(Str::MenuSpeed);
    if (window)
        caption += uiText(Str::SpeedCaptionSeparator) + titleOf(*window);
    if (services().openPage)
        services().openPage(pages::SpeedOptions, window ? window->docNumber() : 0, caption);
}

} // namespace kelmora
