#include "customize/CustomizePages.h"

#include "customize/ListPages.h"
#include "shell/HostPageTable.h"

namespace kelmora {

void installCustomizePages(TParams& params, OpenDocuments openDocuments) {
    registerHostPage(pages::LineWeights, [&params](const HostPageArgs&, QWidget* parent) -> HostPage* {
        return new TThickness(params, parent);
    });
    registerHostPage(pages::LinePatterns, [&params](const HostPageArgs&, QWidget* parent) -> HostPage* {
        return new TPatterns(params, parent);
    });
    const std::pair<int, TDirections::Which> directions[] = {
        {pages::LineAngles, TDirections::Which::LineAngles},
        {pages::TextAngles, TDirections::Which::TextAngles},
        {pages::FontSizes, TDirections::Which::FontSizes},
    };
    for (const auto& [code, which] : directions)
        registerHostPage(code, [&params, which](const HostPageArgs&, QWidget* parent) -> HostPage* {
            return new TDirections(params, which, parent);
        });
    registerHostPage(pages::Shadows, [&params, openDocuments](const HostPageArgs&, QWidget* parent) -> HostPage* {
        return new TShadow(params, openDocuments, parent);
    });
}

} // namespace kelmora
