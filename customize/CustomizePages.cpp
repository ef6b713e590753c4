/*
 * Registers, with the workbench's page registry, one factory per Customize page code; the registry
 * calls a factory later to build the page. Weights and patterns get their own page classes. Line
 * angles, text angles and font sizes share TDirections, differing only in its Which value. Shadows
 * receives the whole workbench, while every other factory holds only a reference to the
 * workbench's parameters.
 */
#include "customize/CustomizePages.h"

#include "customize/ListPages.h"
#include "customize/ShadowsPage.h"
#include "shell/HostPage.h"
#include "shell/HostPageTable.h"
#include "shell/Workbench.h"

namespace kelmora {

void installCustomizePages(Workbench& workbench) {
    HostPageRegistry& pages = workbench.pages();
    TParams& params = workbench.params();
    pages.add(pages::LineWeights, [&params](const HostPageArgs&, QWidget* parent) -> HostPage* {
        return new TThickness(params, parent);
    });
    pages.add(pages::LinePatterns, [&params](const HostPageArgs&, QWidget* parent) -> HostPage* {
        return new TPatterns(params, parent);
    });
    const std::pair<int, TDirections::Which> directions[] = {
        {pages::LineAngles, TDirections::Which::LineAngles},
        {pages::TextAngles, TDirections::Which::TextAngles},
        {pages::FontSizes, TDirections::Which::FontSizes},
    };
    // `which` is captured by value because the directions array ends with this function, but the
    // factories run later.
    for (const auto& [code, which] : directions)
        pages.add(code, [&params, which](const HostPageArgs&, QWidget* parent) -> HostPage* {
            return new TDirections(params, which, parent);
        });
    pages.add(pages::Shadows, [&workbench](const HostPageArgs&, QWidget* parent) -> HostPage* {
        return new TShadow(workbench, parent);
    });
}

} // namespace kelmora
