#include "finetune/SetterRun.h"

#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "render/TextRule.h"
#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

SettingsFamily settingsFamilyOf(int mode) {
    switch (panelGroupOf(mode)) {
    case PanelGroup::Linebox: return SettingsFamily::Line;
    case PanelGroup::Polybox: return SettingsFamily::Shape;
    case PanelGroup::Textbox: return SettingsFamily::Text;
    case PanelGroup::Colorbox: return SettingsFamily::Picture;
    default: return SettingsFamily::LineAndShape;
    }
}

Rect repaintBoxOf(const itemRec_t& item, const SetterScope& scope) {
    const ItemBody& b = item.body;
    const double zoom = scope.zoom > 0 && std::isfinite(scope.zoom) ? scope.zoom : 1.0;
    // Half the marker size is in window pixels; the box is in document pixels.
    const std::int32_t markerHalf = std::int32_t(std::ceil(std::max(0, scope.markerSize) / 2.0 / zoom));
    const std::int32_t grow = std::max(std::max(b.penWidth, 1), markerHalf);
    return {std::min(b.boxLeft, b.boxRight) - grow, std::min(b.boxTop, b.boxBottom) - grow,
            std::max(b.boxLeft, b.boxRight) + grow, std::max(b.boxTop, b.boxBottom) + grow};
}

std::pair<Point, Point> turnedAboutMidpoint(Point start, Point end, double degrees) {
    const double length = distance(start, end);
    const double midX = (double(start.x) + end.x) / 2.0, midY = (double(start.y) + end.y) / 2.0;
    const double theta = degrees * kPi / 180.0;
    const double dx = std::cos(theta), dy = -std::sin(theta);
    const Point newEnd{roundHalfEven(midX + dx * length / 2.0), roundHalfEven(midY + dy * length / 2.0)};
    const Point newStart{roundHalfEven(newEnd.x - dx * length), roundHalfEven(newEnd.y - dy * length)};
    return {newStart, newEnd};
}

bool documentHasShadow(const ItemList& document) {
    for (const itemRec_t& r : document)
        if (r.body.subState == subItem && !r.body.hidden && isDrawable(r.body.kind) && r.body.shadowElevation > 0)
            return true;
    return false;
}

namespace {

void finishText(itemRec_t& item, bool hugged, const ScreenResolution& screen) {
    if (item.body.kind != ikText)
        return;
    fitTextBoxAfterChange(item, hugged, screen);
    LayoutText(item, screen);
}

bool hugsLines(const itemRec_t& item, const ScreenResolution& screen) {
    return item.body.kind == ikText && textBoxHugsLines(item, screen);
}

void addArea(SetterResult& result, const Rect& rect) {
    result.area = result.areaValid ? unite(result.area, rect) : rect;
    result.areaValid = true;
}

} // namespace

SetterResult runSetter(SetterScope& scope, const SetterSpec& spec) {
    SetterResult result;
    const auto toSettings = [&] {
        if (!spec.settings)
            return;
        spec.settings(scope.params.state);
        if (result.target == SetterResult::Target::Nothing)
            result.target = SetterResult::Target::Settings;
    };

    ItemList* document = scope.document;
    // While a text is typed or edited, every setter stays with that text: it is the record the text
    // tool types into, and its typing is one step already. Replacing the selection here would hand the
    // tool a hidden original, and what is typed next would go where nobody sees it.
    if (document && scope.openText && scope.openText->body.kind == ikText) {
        itemRec_t& text = *scope.openText;
        const ScreenResolution& screen = document->screen();
        const Rect before = repaintBoxOf(text, scope);
        const bool hugged = hugsLines(text, screen);
        if (spec.item(text, screen)) {
            finishText(text, hugged, screen);
            result.target = SetterResult::Target::OpenText;
            result.changed.push_back(&text);
            addArea(result, unite(before, repaintBoxOf(text, scope)));
            result.textChanged = true;
            result.repaintAll = spec.repaintAll || documentHasShadow(*document);
        }
        toSettings();
        return result;
    }

    // A tool waiting for its next item, or nothing selected: the value is for the next item only. A
    // text that stays selected while the text tool waits is never touched.
    if (!document || isInsertToolMode(scope.mode) || !firstSelected(*document)) {
        toSettings();
        return result;
    }

    const ScreenResolution& screen = document->screen();
    replaceSelected(*document, false, scope.hooks);
    result.target = SetterResult::Target::Selection;
    for (itemRec_t* copy : document->selectedItems()) {
        const Rect before = repaintBoxOf(*copy, scope);
        const bool hugged = spec.text && hugsLines(*copy, screen);
        if (!spec.item(*copy, screen))
            continue;
        if (spec.text) {
            finishText(*copy, hugged, screen);
            result.textChanged = true;
        }
        result.changed.push_back(copy);
        addArea(result, unite(before, repaintBoxOf(*copy, scope)));
    }
    result.repaintAll = spec.repaintAll || result.textChanged || documentHasShadow(*document);
    scope.hooks.callCommandsChanged();
    return result;
}

} // namespace kelmora
