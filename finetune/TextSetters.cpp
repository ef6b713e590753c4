// The setters of a text's font, styles, justification and angle, and "apply the current text
// settings" to one text.

#include "finetune/PropertySetters.h"

#include "core/ListQueries.h"
#include "finetune/SetterRun.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

// A text setter: `set` changes one text's body, `remember` the settings of the next text.
template <typename Set, typename Remember> SetterResult runTextSetter(SetterScope& scope, Set set, Remember remember) {
    SetterSpec spec;
    spec.text = true;
    spec.item = [&](itemRec_t& item, const ScreenResolution& screen) {
        // Returning false marks an item that is not text as untouched.
        if (item.body.kind != ikText)
            return false;
        set(item, screen);
        return true;
    };
    spec.settings = remember;
    return runSetter(scope, spec);
}

// An angle in degrees brought into [0, 360).
double normalisedDegrees(double degrees) {
    // fmod keeps the sign, so -90 becomes 270 and 725 becomes 5.
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

std::int32_t tenthsOf(double degrees) {
    // The tenths wrap at 3600: 359.96 gives 3599.6, which rounds to 3600 and wraps to 0, and the
    // result is then clamped to kTextAngleTenthsLast.
    return std::clamp(roundHalfEven(normalisedDegrees(degrees) * 10.0) % 3600, 0, kTextAngleTenthsLast);
}

// Turns the text's baseline about its midpoint to `degrees`, keeping its length.
void turnText(itemRec_t& item, double degrees, const ScreenResolution& screen) {
    ItemBody& b = item.body;
    const std::int32_t tenths = tenthsOf(degrees);
    // The turn uses the rounded tenths, so 12.34 degrees turns to 12.3.
    const auto [start, end] = turnedAboutMidpoint({b.x1, b.y1}, {b.x2, b.y2}, tenths / 10.0);
    setDefiningPoints(item, start, end, screen);
    b.textAngle = tenths;
}

} // namespace

SetterResult setFontName(SetterScope& scope, const QString& name) {
    // A name that is empty or only spaces after cutting changes nothing and gives an empty result.
    const QString kept = name.left(std::int32_t(kFontNameMax));
    if (kept.trimmed().isEmpty())
        return {};
    return runTextSetter(
        scope, [&](itemRec_t& item, const ScreenResolution&) { kelmora::setFontName(item.body, kept.toStdU16String()); },
        [&](currentState_t& state) { state.tfont = kept; });
}

SetterResult setCharset(SetterScope& scope, std::int32_t charset) {
    // Character set codes outside 0 to 255 are rejected.
    if (charset < 0 || charset > 255)
        return {};
    return runTextSetter(
        scope, [&](itemRec_t& item, const ScreenResolution&) { item.body.charset = charset; },
        [&](currentState_t& state) { state.tcharset = charset; });
}

SetterResult setFontSize(SetterScope& scope, std::int32_t points) {
    // Sizes are clamped, so 0 becomes 1.
    const std::int32_t size = std::clamp(points, 1, kMaxTextFontSize);
    return runTextSetter(
        scope, [&](itemRec_t& item, const ScreenResolution&) { item.body.fontSize = size; },
        [&](currentState_t& state) { state.tsize = size; });
}

SetterResult setFontWeight(SetterScope& scope, std::int32_t weight) {
    // Weights are clamped to 1 to 1000.
    const std::int32_t w = std::clamp(weight, 1, 1000);
    return runTextSetter(
        scope, [&](itemRec_t& item, const ScreenResolution&) { item.body.fontWeight = w; },
        [&](currentState_t& state) { state.tbold = w; });
}

SetterResult setItalic(SetterScope& scope, bool on) {
    const std::uint8_t v = on ? 1 : 0;
    return runTextSetter(
        scope, [&](itemRec_t& item, const ScreenResolution&) { item.body.italic = v; },
        [&](currentState_t& state) { state.toptions.italic = v; });
}

SetterResult setUnderline(SetterScope& scope, bool on) {
    const std::uint8_t v = on ? 1 : 0;
    return runTextSetter(
        scope, [&](itemRec_t& item, const ScreenResolution&) { item.body.underline = v; },
        [&](currentState_t& state) { state.toptions.underline = v; });
}

SetterResult setStrikeOut(SetterScope& scope, bool on) {
    const std::uint8_t v = on ? 1 : 0;
    return runTextSetter(
        scope, [&](itemRec_t& item, const ScreenResolution&) { item.body.strikeOut = v; },
        [&](currentState_t& state) { state.toptions.strikeOut = v; });
}

SetterResult setJustification(SetterScope& scope, std::int32_t justification) {
    // Only 1, 2 and 3 are accepted.
    if (justification < 1 || justification > 3)
        return {};
    const std::uint8_t v = std::uint8_t(justification);
    return runTextSetter(
        scope, [&](itemRec_t& item, const ScreenResolution&) { item.body.justification = v; },
        [&](currentState_t& state) { state.toptions.justification = v; });
}

SetterResult setTextAngle(SetterScope& scope, double degrees) {
    // Non-finite or enormous angles are rejected before fmod and lround.
    if (!std::isfinite(degrees) || std::abs(degrees) > 1e9)
        return {};
    // Exactly -1 means no angle: the direction becomes -1 and the baseline stays unmoved. Other
    // negative values wrap, so -90 becomes 270.
    const bool none = degrees == -1.0;
    // Whole degrees wrap as well: 359.6 rounds to 360 and becomes 0.
    const std::int32_t whole = none ? -1 : std::int32_t(std::lround(normalisedDegrees(degrees))) % 360;
    return runTextSetter(
        scope,
        [&](itemRec_t& item, const ScreenResolution& screen) {
            item.body.textDirection = whole;
            if (!none)
                turnText(item, degrees, screen);
        },
        [&](currentState_t& state) {
            state.tdir = whole;
            // A negative angle lets the next text follow the mouse.
            state.tangle = none ? -10 : tenthsOf(degrees);
        });
}

SetterResult applyCurrentTextSettings(SetterScope& scope) {
    // Exactly one text: the command restyles the text the user is looking at, never a whole selection.
    if (!scope.openText && scope.document) {
        const itemRec_t* single = singleSelected(*scope.document);
        if (!single || single->body.kind != ikText)
            return {};
    }
    // Without a document nothing is applied, even for an open text.
    if (!scope.document)
        return {};
    // The lambda reads a copy of the state, fixed before the items change.
    const currentState_t st = scope.params.state;
    SetterSpec spec;
    spec.text = true;
    spec.item = [&](itemRec_t& item, const ScreenResolution&) {
        if (item.body.kind != ikText)
            return false;
        ItemBody& b = item.body;
        b.fontSize = std::clamp(st.tsize, 1, kMaxTextFontSize);
        b.textColor = st.tcolor;
        b.textDirection = st.tdir;
        b.fontWeight = std::clamp(st.tbold, 1, 1000);
        b.italic = st.toptions.italic;
        b.underline = st.toptions.underline;
        b.strikeOut = st.toptions.strikeOut;
        // Justification is clamped to 1 to 3, so a stored 0 becomes 1; size and weight use the
        // same ranges as their own setters.
        b.justification = std::clamp<std::uint8_t>(st.toptions.justification, 1, 3);
        // The font name is cut as setFontName does, but an empty name is not rejected here.
        kelmora::setFontName(b, st.tfont.left(std::int32_t(kFontNameMax)).toStdU16String());
        b.charset = st.tcharset;
        return true;
    };
    // While the text tool waits for a new text, a text that stays selected is left alone (runSetter
    // then only remembers settings, and there are none to remember here).
    return runSetter(scope, spec);
}

} // namespace kelmora
