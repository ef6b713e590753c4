/*
 * Setters for the fine-tune properties, each building a SetterSpec and handing it to runSetter.
 * The spec's item function changes one item and returns whether the property applies to that
 * item's kind; its settings function, where present, records the value in currentState_t for the
 * next items of the mode's family. Out-of-range values are refused up front with an empty
 * SetterResult. A picture whose looks change drops its cached bitmaps, and the three shadow
 * setters share setShadowOf, which asks for a full repaint.
 */
#include "finetune/PropertySetters.h"

#include "edit/InsertToolsGeometry.h"
#include "finetune/SetterRun.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

// Weights, fills and patterns belong to lines and shapes: a text draws none of them, and a picture's
// frame has setters of its own.
bool isLineOrShape(std::int32_t kind) {
    // True for lines and for every kind isShape accepts.
    return kind == ikLine || isShape(kind);
}

bool validWeight(double mm) {
    // Accepts 0 through 1000 mm: NaN, infinities, negatives and 1000.5 fail. 0 passes because a
    // frame width of 0 means no frame.
    return std::isfinite(mm) && mm >= 0.0 && mm <= 1000.0;
}

void forFamily(SettingsFamily family, const std::function<void()>& line, const std::function<void()>& shape) {
    // Runs line for Line, shape for Shape, both for LineAndShape and neither for any other family;
    // setColor and setSurface deal with Text and Picture before calling it.
    if (family == SettingsFamily::Line || family == SettingsFamily::LineAndShape)
        line();
    if (family == SettingsFamily::Shape || family == SettingsFamily::LineAndShape)
        shape();
}

// A picture's cached bitmaps were made from its old values: they go, and the painter makes new ones.
void dropPictureCache(itemRec_t& item) {
    item.renderCache.reset();
    freeAll(item.privateList);
}

std::uint8_t surfaceByte(std::int32_t depth) {
    // Clamped before narrowing so out-of-range depths saturate instead of wrapping: 300 gives 255
    // and -5 gives 0.
    return std::uint8_t(std::clamp(depth, 0, 255));
}

SetterResult setShadowOf(SetterScope& scope, const shadowBytes_t& shadow, bool (*concerns)(std::int32_t),
                         shadowBytes_t currentState_t::*remembered) {
    // concerns picks the item kinds that take the shadow, and remembered names the currentState_t
    // member that keeps it for new items.
    SetterSpec spec;
    spec.item = [&](itemRec_t& item, const ScreenResolution&) {
        if (!concerns(item.body.kind))
            return false;
        item.body.shadowElevation = shadow.elevation;
        item.body.shadowFade = shadow.fade;
        item.body.shadowLightness = shadow.lightness;
        // Of the kinds here, only pictures drop cached bitmaps.
        if (item.body.kind == ikClip)
            dropPictureCache(item);
        return true;
    };
    spec.settings = [&](currentState_t& state) { state.*remembered = shadow; };
    SetterResult result = runSetter(scope, spec);
    // A shadow reaches beyond the box; the whole canvas is painted again (documentHasShadow covers the
    // new shadow, and a shadow taken away must be erased everywhere it fell).
    if (result.madeStep() || result.target == SetterResult::Target::OpenText)
        result.repaintAll = true;
    return result;
}

} // namespace

SetterResult setColor(SetterScope& scope, std::int32_t colour) {
    SetterSpec spec;
    spec.item = [colour](itemRec_t& item, const ScreenResolution&) {
        // Every drawable kind takes the colour as its line colour; a text takes it as its text
        // colour too.
        if (!isDrawable(item.body.kind))
            return false;
        item.body.lineColor = colour;
        if (item.body.kind == ikText)
            item.body.textColor = colour;
        if (item.body.kind == ikClip)
            dropPictureCache(item);
        return true;
    };
    // The family comes from the scope's mode: text mode remembers the text colour, picture mode
    // the frame colour, and the others the line colour, the shape colour or both.
    const SettingsFamily family = settingsFamilyOf(scope.mode);
    spec.settings = [colour, family](currentState_t& state) {
        switch (family) {
        case SettingsFamily::Text: state.tcolor = colour; break;
        case SettingsFamily::Picture: state.frcolor = colour; break;
        default:
            forFamily(family, [&] { state.lineColor = colour; }, [&] { state.polycolor = colour; });
        }
    };
    return runSetter(scope, spec);
}

SetterResult setTextColor(SetterScope& scope, std::int32_t colour) {
    SetterSpec spec;
    spec.text = true;
    spec.item = [colour](itemRec_t& item, const ScreenResolution&) {
        if (item.body.kind != ikText)
            return false;
        item.body.textColor = colour;
        return true;
    };
    spec.settings = [colour](currentState_t& state) { state.tcolor = colour; };
    return runSetter(scope, spec);
}

SetterResult setFillColor(SetterScope& scope, std::int32_t fill) {
    // Values below kFillSolid are refused before any item is touched.
    if (fill < kFillSolid)
        return {};
    SetterSpec spec;
    spec.item = [fill](itemRec_t& item, const ScreenResolution&) {
        if (!isLineOrShape(item.body.kind))
            return false;
        item.body.fillColor = fill;
        return true;
    };
    const SettingsFamily family = settingsFamilyOf(scope.mode);
    spec.settings = [fill, family](currentState_t& state) {
        forFamily(family, [&] { state.lineFill = fill; }, [&] { state.polyfill = fill; });
    };
    return runSetter(scope, spec);
}

SetterResult setLineWeight(SetterScope& scope, double weightMm) {
    if (!validWeight(weightMm))
        return {};
    SetterSpec spec;
    spec.item = [weightMm](itemRec_t& item, const ScreenResolution& screen) {
        if (!isLineOrShape(item.body.kind))
            return false;
        item.body.lineWidth = weightMm;
        // The pen width is worked out from the millimetres and the screen resolution, so both
        // fields change together.
        item.body.penWidth = penFor(weightMm, screen);
        return true;
    };
    const SettingsFamily family = settingsFamilyOf(scope.mode);
    spec.settings = [weightMm, family](currentState_t& state) {
        forFamily(family, [&] { state.lineWidth = weightMm; }, [&] { state.polywidth = weightMm; });
    };
    return runSetter(scope, spec);
}

SetterResult setOutlineWeight(SetterScope& scope, double weightMm) {
    if (!validWeight(weightMm))
        return {};
    SetterSpec spec;
    spec.item = [weightMm](itemRec_t& item, const ScreenResolution&) {
        if (!isLineOrShape(item.body.kind))
            return false;
        item.body.outlineWidth = weightMm;
        return true;
    };
    // The outline is remembered only as lineOutline, whatever the family.
    spec.settings = [weightMm](currentState_t& state) { state.lineOutline = weightMm; };
    return runSetter(scope, spec);
}

SetterResult setLinePattern(SetterScope& scope, std::int32_t listIndex, std::int32_t customEntry) {
    // A pattern is built-in when no custom entry is given and the row is 0 to 5. Otherwise a
    // custom entry from 1 to kCustomEntryCount counts only if it is present and has a non-zero
    // count; anything else leaves custom null, and 0 is stored.
    const bool builtIn = customEntry == 0 && listIndex >= 0 && listIndex <= 5;
    const custPatternRec_t* custom = nullptr;
    if (!builtIn && customEntry >= 1 && customEntry <= kCustomEntryCount) {
        const custPatternRec_t& entry = scope.params.lists.patterns[std::size_t(customEntry - 1)];
        if (entry.present && entry.count > 0)
            custom = &entry;
    }
    // The definition is embedded once, before the copies, and only when a line is to take it.
    std::int32_t stored = builtIn ? listIndex : 0;
    bool embedded = false;
    SetterSpec spec;
    // Captured by reference so stored and embedded carry over between items: the first line or
    // shape embeds the definition in the document, and every later one reuses the number it
    // returned. With no line or shape reached, nothing is embedded.
    spec.item = [&](itemRec_t& item, const ScreenResolution&) {
        if (!isLineOrShape(item.body.kind))
            return false;
        if (custom && !embedded) {
            stored = embedPatternDefinition(*scope.document, *custom);
            embedded = true;
        }
        item.body.linePattern = stored;
        return true;
    };
    spec.settings = [&](currentState_t& state) {
        // The line tool reads rows above the built-in ones as a user's entry, named by the tab.
        state.linePattern = builtIn ? listIndex : custom ? std::max(listIndex, 6) : 0;
        // Example: custom entry 4 sent with row 3 remembers row 6 and tab 4, and a row of 9 stays
        // 9.
        state.linePatternTab = custom ? customEntry : 0;
    };
    return runSetter(scope, spec);
}

SetterResult setSurface(SetterScope& scope, std::int32_t depth) {
    // Clamped once, and the same byte serves the items and the remembered settings.
    const std::uint8_t surface = surfaceByte(depth);
    SetterSpec spec;
    spec.item = [surface](itemRec_t& item, const ScreenResolution&) {
        if (!isDrawable(item.body.kind))
            return false;
        item.body.surface = surface;
        if (item.body.kind == ikClip)
            dropPictureCache(item);
        return true;
    };
    const SettingsFamily family = settingsFamilyOf(scope.mode);
    spec.settings = [surface, family](currentState_t& state) {
        switch (family) {
        case SettingsFamily::Text: state.txplas = surface; break;
        case SettingsFamily::Picture: state.frplas = surface; break;
        default: forFamily(family, [&] { state.liplas = surface; }, [&] { state.poplas = surface; });
        }
    };
    return runSetter(scope, spec);
}

SetterResult setShapeShadow(SetterScope& scope, const shadowBytes_t& shadow) {
    // Lines and shapes share one remembered shadow.
    return setShadowOf(scope, shadow, [](std::int32_t kind) { return isLineOrShape(kind); }, &currentState_t::shpoly);
}

SetterResult setTextShadow(SetterScope& scope, const shadowBytes_t& shadow) {
    return setShadowOf(scope, shadow, [](std::int32_t kind) { return kind == ikText; }, &currentState_t::shtext);
}

SetterResult setPictureShadow(SetterScope& scope, const shadowBytes_t& shadow) {
    return setShadowOf(scope, shadow, [](std::int32_t kind) { return kind == ikClip; }, &currentState_t::shpict);
}

// Pictures ---------------------------------------------------------------------------------------

SetterResult setPictureFrameWidth(SetterScope& scope, double widthMm) {
    if (!validWeight(widthMm))
        return {};
    SetterSpec spec;
    spec.item = [widthMm](itemRec_t& item, const ScreenResolution& screen) {
        if (item.body.kind != ikClip)
            return false;
        // A width of 0 also clears the framed flag, and any other width sets it.
        item.body.framed = widthMm != 0.0 ? 1 : 0;
        item.body.lineWidth = widthMm;
        item.body.penWidth = penFor(widthMm, screen);
        dropPictureCache(item);
        return true;
    };
    spec.settings = [widthMm](currentState_t& state) {
        state.frwidth = widthMm;
        state.clframe = widthMm != 0.0 ? 1 : 0;
    };
    return runSetter(scope, spec);
}

SetterResult setPictureCorners(SetterScope& scope, double radiusMm) {
    // NaN and negatives fail the first test; the limit is checked in hundredths of a millimetre,
    // the unit stored, so 2.5 mm becomes 250.
    if (!(radiusMm >= 0.0) || radiusMm * 100 > kMostCornerRadius)
        return {};
    const auto hundredths = std::int32_t(std::lround(radiusMm * 100));
    SetterSpec spec;
    spec.item = [hundredths](itemRec_t& item, const ScreenResolution&) {
        // Round clips are skipped along with every kind other than a picture.
        if (item.body.kind != ikClip || item.body.clipShape == clipRound)
            return false;
        item.body.cornerRadius = hundredths;
        dropPictureCache(item);
        return true;
    };
    return runSetter(scope, spec);
}

SetterResult setPictureFrameColor(SetterScope& scope, std::int32_t colour) {
    SetterSpec spec;
    spec.item = [colour](itemRec_t& item, const ScreenResolution&) {
        if (item.body.kind != ikClip)
            return false;
        item.body.lineColor = colour;
        dropPictureCache(item);
        return true;
    };
    spec.settings = [colour](currentState_t& state) { state.frcolor = colour; };
    return runSetter(scope, spec);
}

SetterResult setPictureAdjustment(SetterScope& scope, PictureAdjustment which, std::int32_t value) {
    // Out-of-range values are clamped, not refused.
    const std::int32_t v = std::clamp(value, kPictureAdjustmentMin, kPictureAdjustmentMax);
    SetterSpec spec;
    spec.item = [which, v](itemRec_t& item, const ScreenResolution&) {
        if (item.body.kind != ikClip)
            return false;
        ItemBody& b = item.body;
        std::int32_t& field = which == PictureAdjustment::Saturation ? b.saturation
                              : which == PictureAdjustment::Contrast ? b.contrast
                                                                     : b.lightness;
        // An unchanged value leaves the finished bitmap as good as it was.
        if (field != v) {
            field = v;
            dropPictureCache(item);
        }
        // Returns true even when the value was already set, so the picture still counts as reached
        // by the setter.
        return true;
    };
    return runSetter(scope, spec);
}

} // namespace kelmora
