// Every setter on a selection of every item kind: it changes exactly the fields it concerns on exactly
// the kinds it concerns, all in one undo step, and that one undo gives the saved document back byte
// for byte. Then where a value goes when nothing is selected or a tool waits, and the values that
// must never reach an item unchecked.

#include "core/DocumentFile.h"
#include "core/History.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "finetune/PropertySetters.h"
#include "settings/RegistryStore.h"
#include "support/WidgetApplication.h"
#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace kelmora {
namespace {

using testdocs::bytesOf;
using Fields = std::set<std::string>;

// The body fields a setter may touch, by name, with where they lie.
struct Field {
    // A field's name as written in ItemBody, with its byte offset and size.
    const char* name;
    std::size_t offset;
    std::size_t size;
};
// The name is taken from the field itself, and the offset and size from ItemBody, so each entry
// follows the struct's layout.
#define KELMORA_FIELD(f) Field{#f, offsetof(ItemBody, f), sizeof(ItemBody::f)}
// Every named field a setter may change. changedFields compares each one byte for byte.
const Field kFields[] = {
    KELMORA_FIELD(kind),         KELMORA_FIELD(lineColor),       KELMORA_FIELD(penWidth),
    KELMORA_FIELD(fontSize),     KELMORA_FIELD(textColor),       KELMORA_FIELD(textAngle),
    KELMORA_FIELD(fontWeight),   KELMORA_FIELD(italic),          KELMORA_FIELD(underline),
    KELMORA_FIELD(strikeOut),    KELMORA_FIELD(justification),   KELMORA_FIELD(fontName),
    KELMORA_FIELD(charset),      KELMORA_FIELD(textDirection),   KELMORA_FIELD(lineWidth),
    KELMORA_FIELD(outlineWidth), KELMORA_FIELD(linePattern),     KELMORA_FIELD(fillColor),
    KELMORA_FIELD(direction),    KELMORA_FIELD(sides),           KELMORA_FIELD(shapeStyle),
    KELMORA_FIELD(saturation),   KELMORA_FIELD(contrast),        KELMORA_FIELD(lightness),
    KELMORA_FIELD(framed),       KELMORA_FIELD(shadowElevation), KELMORA_FIELD(shadowFade),
    KELMORA_FIELD(shadowLightness), KELMORA_FIELD(surface),
};
#undef KELMORA_FIELD
// Where an item lies: a text's layout after a font change, a turned line.
constexpr std::size_t kGeometryFirst = offsetof(ItemBody, x1);
// Exclusive end: geometry covers x1 up to, but not including, signature.
constexpr std::size_t kGeometryEnd = offsetof(ItemBody, signature);
// What every copy of a step differs in, whatever the setter: its history and edit-start fields.
const std::set<std::size_t> kBookkeeping = [] {
    // Byte offsets that differ between copies whatever the setter, so they never count as a
    // change.
    std::set<std::size_t> at;
    // Each pair is a start offset and a byte count given as a literal. For example, historyState
    // with 20 covers historyState through historyState + 19.
    for (auto [offset, size] : {std::pair{offsetof(ItemBody, historyState), std::size_t(20)},
                                std::pair{offsetof(ItemBody, refX1), std::size_t(16)},
                                std::pair{offsetof(ItemBody, selected), std::size_t(4)},
                                std::pair{offsetof(ItemBody, rotationStart), std::size_t(8)}})
        for (std::size_t i = 0; i < size; ++i)
            at.insert(offset + i);
    return at;
}();

// The names of the fields in which two bodies differ; "geometry" for the place fields.
Fields changedFields(const itemRec_t& before, const itemRec_t& after) {
    // changed gathers the names found to differ. explained gathers every byte offset that
    // bookkeeping, a named field or geometry accounts for, so any other differing byte is reported
    // as "byte N".
    Fields changed;
    std::set<std::size_t> explained(kBookkeeping);
    for (const Field& f : kFields) {
        for (std::size_t i = 0; i < f.size; ++i)
            explained.insert(f.offset + i);
        // A field counts as changed if any one of its bytes differs.
        if (std::memcmp(before.bytes() + f.offset, after.bytes() + f.offset, f.size) != 0)
            changed.insert(f.name);
    }
    // Both geometry ranges are marked explained, so bytes within them never show up as "byte N".
    for (std::size_t i = kGeometryFirst; i < kGeometryEnd; ++i)
        explained.insert(i);
    for (std::size_t i = offsetof(ItemBody, fx1); i < offsetof(ItemBody, payloadLength); ++i)
        explained.insert(i);
    // Any difference in either geometry block reports one name, "geometry". The fx1 block is
    // compared over 40 bytes.
    if (std::memcmp(before.bytes() + kGeometryFirst, after.bytes() + kGeometryFirst, kGeometryEnd - kGeometryFirst) ||
        std::memcmp(before.bytes() + offsetof(ItemBody, fx1), after.bytes() + offsetof(ItemBody, fx1), 40))
        changed.insert("geometry");
    // Catches changes outside every known field, reported by their offset.
    for (std::size_t i = 0; i < kBodySize; ++i)
        if (!explained.count(i) && before.bytes()[i] != after.bytes()[i])
            changed.insert("byte " + std::to_string(i));
    // The point list is compared as a whole, apart from the body bytes.
    if (before.points != after.points)
        changed.insert("points");
    return changed;
}

// The document holds every item kind, with each drawable subItem entry selected, so a single
// setter call meets every kind at once.
struct Fixture {
    Fixture() : document(testdocs::documentWithEveryKind(false)), params(store, document.screen()) {
        for (itemRec_t& item : document)
            if (item.body.subState == subItem && isDrawable(item.body.kind))
                document.setSelected(item, true);
        // A user's pattern in entry 11: every entry of the list applies, not only the first four.
        custPatternRec_t& custom = params.lists.patterns[10];
        // Index 10 is entry 11 of the list, the one the "custom pattern 11" case names. It is
        // given two dash lengths.
        custom.present = 1;
        custom.count = 2;
        custom.name = "Long dash";
        custom.lengthsMm[0] = 4.0;
        custom.lengthsMm[1] = 1.5;
    }
    // Members are built in this order, so store and document exist before params' constructor uses
    // them and document.screen().
    RegistryStore store;
    ItemList document;
    TParams params;
};

// One setter call and the fields it is expected to change on each kind.
struct SetterCase {
    const char* name;
    std::function<SetterResult(SetterScope&)> apply;
    // The fields it must change on each kind (kinds not listed: none), and those it may change too.
    std::function<Fields(std::int32_t kind)> changes;
    // Counts only for kinds that changes() concerns. A kind it does not list may change nothing at
    // all.
    Fields mayChange = {};
    // Set when the setter must add one pattern definition entry to the document.
    bool addsPatternDefinition = false;
};

// Returns fields when concerns accepts the kind, and an empty set otherwise.
Fields forKinds(std::int32_t kind, const std::function<bool(std::int32_t)>& concerns, Fields fields) {
    return concerns(kind) ? fields : Fields{};
}
// Lines and every kind isShape accepts.
bool lineOrShape(std::int32_t k) {
    return k == ikLine || isShape(k);
}
bool textKind(std::int32_t k) {
    return k == ikText;
}

std::vector<SetterCase> setterCases() {
    // One set of shadow bytes shared by the three shadow setters.
    const shadowBytes_t shadow{6, 4, 90};
    // For example, "colour" must change lineColor and textColor on a text, and only lineColor on
    // every other kind. "pie to arc" must change kind on the pie and nothing on any other item.
    return {
        {"colour", [](SetterScope& s) { return setColor(s, 0x123456); },
         [](std::int32_t k) { return k == ikText ? Fields{"lineColor", "textColor"} : Fields{"lineColor"}; }},
        {"text colour", [](SetterScope& s) { return setTextColor(s, 0x00AA00); },
         [](std::int32_t k) { return forKinds(k, textKind, {"textColor"}); }, {"geometry"}},
        {"fill", [](SetterScope& s) { return setFillColor(s, 0x0000AA); },
         [](std::int32_t k) { return forKinds(k, lineOrShape, {"fillColor"}); }},
        {"weight", [](SetterScope& s) { return setLineWeight(s, 3.0); },
         [](std::int32_t k) { return forKinds(k, lineOrShape, {"lineWidth", "penWidth"}); }},
        {"outline weight", [](SetterScope& s) { return setOutlineWeight(s, 1.5); },
         [](std::int32_t k) { return forKinds(k, lineOrShape, {"outlineWidth"}); }},
        {"built-in pattern", [](SetterScope& s) { return setLinePattern(s, 3); },
         [](std::int32_t k) { return forKinds(k, lineOrShape, {"linePattern"}); }},
        {"custom pattern 11", [](SetterScope& s) { return setLinePattern(s, 16, 11); },
         [](std::int32_t k) { return forKinds(k, lineOrShape, {"linePattern"}); }, {}, true},
        {"direction", [](SetterScope& s) { return setDirection(s, 0.0); },
         [](std::int32_t k) { return forKinds(k, [](std::int32_t x) { return x == ikLine; }, {"direction", "geometry"}); }},
        {"surface", [](SetterScope& s) { return setSurface(s, 127); },
         [](std::int32_t) { return Fields{"surface"}; }},
        {"shape shadow", [shadow](SetterScope& s) { return setShapeShadow(s, shadow); },
         [](std::int32_t k) { return forKinds(k, lineOrShape, {"shadowElevation", "shadowFade", "shadowLightness"}); }},
        {"text shadow", [shadow](SetterScope& s) { return setTextShadow(s, shadow); },
         [](std::int32_t k) { return forKinds(k, textKind, {"shadowElevation", "shadowFade", "shadowLightness"}); }},
        {"picture shadow", [shadow](SetterScope& s) { return setPictureShadow(s, shadow); },
         [](std::int32_t k) { return k == ikClip ? Fields{"shadowElevation", "shadowFade", "shadowLightness"} : Fields{}; }},
        {"pie to arc", [](SetterScope& s) { return setShapeKind(s, ikArc); },
         [](std::int32_t k) { return k == ikPie ? Fields{"kind"} : Fields{}; }},
        {"closed spline", [](SetterScope& s) { return setShapeStyle(s, 1); },
         [](std::int32_t k) { return k == ikSpline || k == ikCurve ? Fields{"shapeStyle"} : Fields{}; },
         {"geometry", "points"}},
        {"sides", [](SetterScope& s) { return setSides(s, 9); },
         [](std::int32_t k) { return k == ikPolygon || k == ikStar ? Fields{"sides", "points"} : Fields{}; },
         {"geometry"}},
        {"font name", [](SetterScope& s) { return setFontName(s, "DejaVu Sans Mono"); },
         [](std::int32_t k) { return forKinds(k, textKind, {"fontName"}); }, {"geometry"}},
        {"charset", [](SetterScope& s) { return setCharset(s, 204); },
         [](std::int32_t k) { return forKinds(k, textKind, {"charset"}); }, {"geometry"}},
        {"font size", [](SetterScope& s) { return setFontSize(s, 40); },
         [](std::int32_t k) { return forKinds(k, textKind, {"fontSize"}); }, {"geometry"}},
        {"font weight", [](SetterScope& s) { return setFontWeight(s, 700); },
         [](std::int32_t k) { return forKinds(k, textKind, {"fontWeight"}); }, {"geometry"}},
        {"italic off", [](SetterScope& s) { return setItalic(s, false); },
         [](std::int32_t k) { return forKinds(k, textKind, {"italic"}); }, {"geometry"}},
        {"underline", [](SetterScope& s) { return setUnderline(s, true); },
         [](std::int32_t k) { return forKinds(k, textKind, {"underline"}); }, {"geometry"}},
        {"strikeout", [](SetterScope& s) { return setStrikeOut(s, true); },
         [](std::int32_t k) { return forKinds(k, textKind, {"strikeOut"}); }, {"geometry"}},
        {"justification", [](SetterScope& s) { return setJustification(s, 3); },
         [](std::int32_t k) { return forKinds(k, textKind, {"justification"}); }, {"geometry"}},
        {"text angle", [](SetterScope& s) { return setTextAngle(s, 90.0); },
         [](std::int32_t k) { return forKinds(k, textKind, {"textDirection", "textAngle", "geometry"}); }},
        {"frame width", [](SetterScope& s) { return setPictureFrameWidth(s, 2.5); },
         [](std::int32_t k) { return k == ikClip ? Fields{"lineWidth", "penWidth"} : Fields{}; }, {"framed"}},
        {"frame colour", [](SetterScope& s) { return setPictureFrameColor(s, 0x0000AA); },
         [](std::int32_t k) { return k == ikClip ? Fields{"lineColor"} : Fields{}; }},
        {"contrast", [](SetterScope& s) { return setPictureAdjustment(s, PictureAdjustment::Contrast, 64); },
         [](std::int32_t k) { return k == ikClip ? Fields{"contrast"} : Fields{}; }},
    };
}

// Where two saved documents first differ (the whole byte lists say little when they do).
std::string firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Identical byte lists give "none", which the tests compare against.
    if (a == b)
        return "none";
    std::size_t i = 0;
    // Stops at the first mismatch or at the end of the shorter list. For a = {1,2,3} and b =
    // {1,2}, the result is "at byte 2, sizes 3 and 2".
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "at byte " + std::to_string(i) + ", sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// The saved document as Undo leaves it: Undo always clears the selection, so the selection flags are
// saved cleared too and every other byte must match.
std::vector<std::uint8_t> savedUnselected(ItemList& doc) {
    // The selected records are kept so the selection can be restored once the bytes are taken,
    // leaving the caller's document as it was.
    const std::vector<itemRec_t*> selected = doc.selectedItems();
    doc.deselectAll();
    std::vector<std::uint8_t> bytes = bytesOf(doc);
    for (itemRec_t* item : selected)
        doc.setSelected(*item, true);
    return bytes;
}

// Counts the entries whose subState is subPatternDef. Each one adds 1 through the bool.
std::size_t patternDefinitions(const ItemList& doc) {
    std::size_t n = 0;
    for (const itemRec_t& r : doc)
        n += r.body.subState == subPatternDef;
    return n;
}

// Lets test listings show a case by its name.
void PrintTo(const SetterCase& c, std::ostream* os) {
    *os << c.name;
}

class SetterTable : public ::testing::TestWithParam<SetterCase> {};

TEST_P(SetterTable, ChangesExactlyItsFieldsInOneStepThatUndoRestoresByteForByte) {
    testdocs::ensureWidgetApplication();
    const SetterCase& c = GetParam();
    Fixture f;
    // The expected end state: the saved bytes with the selection cleared, as Undo leaves the
    // document.
    const std::vector<std::uint8_t> saved = savedUnselected(f.document);
    const std::vector<itemRec_t*> before = f.document.selectedItems();
    // The fixture's document must offer at least 13 selected items, so every kind is tried.
    ASSERT_GE(before.size(), 13u);
    const std::size_t definitions = patternDefinitions(f.document);
    // The newest undoable step before the setter. One Undo must bring this back.
    const itemRec_t* newest = lastUndoable(f.document);

    // With a mixed selection, the value must go to the selected items, not to the settings.
    SetterScope scope(&f.document, f.params, modes::MixedSelection);
    const SetterResult result = c.apply(scope);
    ASSERT_EQ(result.target, SetterResult::Target::Selection);

    const std::vector<itemRec_t*> after = f.document.selectedItems();
    ASSERT_EQ(after.size(), before.size()) << "the selection stays selected";
    // Old and new records are paired by their position in the selection list. The size check above
    // keeps the indexing in range.
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The kind is read from the old record, so a setter that changes the kind is checked
        // against the kind it started from.
        const std::int32_t kind = before[i]->body.kind;
        const Fields changed = changedFields(*before[i], *after[i]);
        const Fields must = c.changes(kind);
        // Both directions are checked: every required field changed, and nothing changed beyond
        // the required and allowed fields. On a line, "font size" requires nothing, so even a
        // geometry change fails.
        for (const std::string& field : must)
            EXPECT_TRUE(changed.count(field)) << c.name << ": " << kindName(kind) << " keeps its " << field;
        for (const std::string& field : changed)
            EXPECT_TRUE(must.count(field) || (!must.empty() && c.mayChange.count(field)))
                << c.name << ": " << kindName(kind) << " changed its " << field;
    }
    // The definitions count grows by one only for the case that adds a pattern definition.
    EXPECT_EQ(patternDefinitions(f.document), definitions + (c.addsPatternDefinition ? 1 : 0));

    undo(f.document);
    // Only one step was added: a single Undo brings back the step that was newest before the
    // setter.
    EXPECT_EQ(lastUndoable(f.document), newest) << "one Undo takes the whole change back";
    if (c.addsPatternDefinition) {
        // The embedded definition stays (as one embedded by the line tool does); nothing names it.
        itemRec_t* added = nullptr;
        for (itemRec_t& r : f.document)
            if (r.body.subState == subPatternDef)
                added = &r;
        freeItem(f.document, added);
    }
    EXPECT_EQ(firstDifference(bytesOf(f.document), saved), "none") << c.name;
}

INSTANTIATE_TEST_SUITE_P(EverySetter, SetterTable, ::testing::ValuesIn(setterCases()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "custom pattern 11" becomes "custom_pattern_11".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Picture Corners rounds the rectangular pictures only, in one step that Undo takes back byte for byte;
// a radius beyond a metre is refused.
TEST(PropertySetters, PictureCornersRoundOnlyTheRectangularPictures) {
    testdocs::ensureWidgetApplication();
    Fixture f;
    // The comparison base is saved unselected, because the Undo below clears the selection.
    const std::vector<std::uint8_t> saved = savedUnselected(f.document);
    SetterScope scope(&f.document, f.params, modes::MixedSelection);
    ASSERT_EQ(setPictureCorners(scope, 3.0).target, SetterResult::Target::Selection);
    int rounded = 0, left = 0;
    for (const itemRec_t* item : f.document.selectedItems()) {
        if (item->body.kind != ikClip)
            continue;
        // A picture with a round clip keeps radius 0. Every other picture gets 3.0 stored as 300.
        const bool round = item->body.clipShape == clipRound;
        EXPECT_EQ(item->body.cornerRadius, round ? 0 : 300);
        (round ? left : rounded) += 1;
    }
    // The fixture holds exactly one rectangular picture and one round one.
    EXPECT_EQ(rounded, 1);
    EXPECT_EQ(left, 1);
    undo(f.document);
    EXPECT_EQ(firstDifference(bytesOf(f.document), saved), "none");
    EXPECT_EQ(setPictureCorners(scope, 1000.5).target, SetterResult::Target::Nothing);
}

// Where the value goes: the next item's settings, never a step, when nothing is selected or a tool waits
// for its next item; a text left selected while the text tool waits is not restyled.
TEST(PropertySetters, SettingsForTheNextItemWhenNothingIsSelectedOrAToolWaits) {
    testdocs::ensureWidgetApplication();
    // mode is the window mode the scope reports, and selected keeps or clears the fixture's
    // selection. remembered checks the settings the value should land in.
    struct Case {
        int mode;
        bool selected;
        std::function<SetterResult(SetterScope&)> apply;
        std::function<bool(const currentState_t&)> remembered;
    };
    // For example, with the line tool waiting, a colour goes to lineColor but not polycolor. An
    // angle of -30 is stored as 330 degrees and as 3300 tenths.
    const Case cases[] = {
        {modes::LineTool, true, [](SetterScope& s) { return setColor(s, 0x111111); },
         [](const currentState_t& st) { return st.lineColor == 0x111111 && st.polycolor != 0x111111; }},
        {modes::CircleTool, true, [](SetterScope& s) { return setLineWeight(s, 2.0); },
         [](const currentState_t& st) { return st.polywidth == 2.0 && st.lineWidth != 2.0; }},
        {modes::TextTool, true, [](SetterScope& s) { return setFontSize(s, 30); },
         [](const currentState_t& st) { return st.tsize == 30; }},
        {modes::TextTool, true, [](SetterScope& s) { return applyCurrentTextSettings(s); },
         [](const currentState_t&) { return true; }},
        {modes::Pointer, false, [](SetterScope& s) { return setFillColor(s, kFillClear); },
         [](const currentState_t& st) { return st.lineFill == kFillClear && st.polyfill == kFillClear; }},
        {modes::LinesSelected, false, [](SetterScope& s) { return setLinePattern(s, 17, 12); },
         [](const currentState_t& st) { return st.linePattern == 17 && st.linePatternTab == 12; }},
        {modes::LinesSelected, false, [](SetterScope& s) { return setLinePattern(s, 2); },
         [](const currentState_t& st) { return st.linePattern == 2 && st.linePatternTab == 0; }},
        {modes::TextTool, false, [](SetterScope& s) { return setTextAngle(s, -30.0); },
         [](const currentState_t& st) { return st.tdir == 330 && st.tangle == 3300; }},
        {modes::PicturesSelected, false, [](SetterScope& s) { return setSurface(s, 127); },
         [](const currentState_t& st) { return st.frplas == 127 && st.poplas == 0; }},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so no earlier case's settings carry over.
        Fixture f;
        // Copies entry 11 into index 11, so the case with pattern tab 12 finds a filled entry
        // there.
        f.params.lists.patterns[11] = f.params.lists.patterns[10];
        if (!c.selected)
            deselectAll(f.document);
        // Bytes taken after any deselection. The document must come out identical.
        const std::vector<std::uint8_t> saved = bytesOf(f.document);
        const itemRec_t* newest = lastUndoable(f.document);
        SetterScope scope(&f.document, f.params, c.mode);
        const SetterResult result = c.apply(scope);
        // No step, the same newest undoable step and identical bytes: the value reached only the
        // settings.
        EXPECT_FALSE(result.madeStep()) << c.mode;
        EXPECT_EQ(lastUndoable(f.document), newest) << c.mode;
        EXPECT_EQ(firstDifference(bytesOf(f.document), saved), "none") << c.mode;
        EXPECT_TRUE(c.remembered(f.params.state)) << c.mode;
    }
}

TEST(PropertySetters, NoDocumentOnlyChangesTheSettings) {
    // No document at all: the scope gets nullptr and an empty screen resolution.
    RegistryStore store;
    TParams params(store, ScreenResolution{});
    SetterScope scope(nullptr, params, modes::Pointer);
    // With no document, a colour lands in both lineColor and polycolor.
    EXPECT_EQ(setColor(scope, 0x0000FF).target, SetterResult::Target::Settings);
    EXPECT_EQ(params.state.lineColor, 0x0000FF);
    EXPECT_EQ(params.state.polycolor, 0x0000FF);
    // No picture adjustment is kept in the settings, so with nothing to apply it to the call
    // changes nothing.
    EXPECT_EQ(setPictureAdjustment(scope, PictureAdjustment::Saturation, 10).target, SetterResult::Target::Nothing);
}

// Damaged or typed values: sizes and angles are brought into range, the rest is refused without a step.
TEST(PropertySetters, OutOfRangeValuesAreKeptInRangeOrRefused) {
    testdocs::ensureWidgetApplication();
    Fixture f;
    SetterScope scope(&f.document, f.params, modes::MixedSelection);
    // Returns the body of the first selected text, and throws if the selection holds none.
    const auto theText = [&]() -> const ItemBody& {
        for (itemRec_t* item : f.document.selectedItems())
            if (item->body.kind == ikText)
                return item->body;
        throw std::runtime_error("no text");
    };
    // A size of 0 is raised to 1, and a huge size is lowered to kMaxTextFontSize.
    setFontSize(scope, 0);
    EXPECT_EQ(theText().fontSize, 1);
    setFontSize(scope, 1'000'000'000);
    EXPECT_EQ(theText().fontSize, kMaxTextFontSize);
    // 725.5 degrees less two turns is 5.5 degrees, stored as 55 tenths.
    setTextAngle(scope, 725.5);
    EXPECT_EQ(theText().textAngle, 55);
    // A tiny negative angle wraps into the range from 0 to kTextAngleTenthsLast, not below 0.
    setTextAngle(scope, -0.01);
    EXPECT_GE(theText().textAngle, 0);
    EXPECT_LE(theText().textAngle, kTextAngleTenthsLast);
    // A lightness far over the limit is lowered to kPictureAdjustmentMax on every selected
    // picture.
    setPictureAdjustment(scope, PictureAdjustment::Lightness, 100000);
    for (itemRec_t* item : f.document.selectedItems())
        if (item->body.kind == ikClip)
            EXPECT_EQ(item->body.lightness, kPictureAdjustmentMax);

    // The bytes after the clamps above. Every refused call below must leave them untouched.
    const std::vector<std::uint8_t> saved = bytesOf(f.document);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // All the calls run while the list is built, before the loop checks that each one returned
    // Nothing.
    for (const SetterResult& refused :
         {setLineWeight(scope, -1.0), setLineWeight(scope, nan), setOutlineWeight(scope, 1e300), setDirection(scope, nan),
          setTextAngle(scope, std::numeric_limits<double>::infinity()), setSides(scope, 2), setShapeStyle(scope, 3),
          setShapeKind(scope, ikLine), setJustification(scope, 0), setFillColor(scope, -3), setFontName(scope, "  ")})
        EXPECT_EQ(refused.target, SetterResult::Target::Nothing);
    EXPECT_EQ(firstDifference(bytesOf(f.document), saved), "none");
}

} // namespace
} // namespace kelmora
