/*
 * Builds the Format menu from the built-in lists and the user's lists, with one action or submenu
 * per fine-tune property. Every action goes through run, which works out the choice mode, hands a
 * setter lambda to applyToWindow for the active document and then tells the workbench the
 * selection was edited. Colour actions first ask for a colour through chooseColour. The pattern
 * and font submenus are refilled each time they open, and the style checks are refreshed whenever
 * the whole menu opens.
 */
#include "finetune/FormatMenu.h"

#include "arrange/ArrangeCommands.h"

#include "core/Modes.h"
#include "shell/Workbench.h"

#include "customize/CustomListWidgets.h"
#include "shell/EditContext.h"
#include "finetune/SetterWindow.h"
#include "settings/BuiltInLists.h"
#include "settings/QtText.h"

#include <QMenuBar>

namespace kelmora {

namespace {

// Bold sends kBoldWeight when checked and kNormalWeight when unchecked; showTextChecks checks Bold
// for any weight at or above kBoldWeight, so 600 shows unchecked and 800 checked.
constexpr std::int32_t kNormalWeight = 400;
constexpr std::int32_t kBoldWeight = 700;

} // namespace

FormatMenu::FormatMenu(Workbench& workbench, QWidget* parent)
    : QMenu(uiText(Str::FormatMenu), parent), workbench_(workbench), params_(workbench.params()) {
    color = addAction(uiText(Str::FormatColor));
    // The chooser starts from the remembered line colour, while setColor writes whichever family's
    // colour the mode picks.
    connect(color, &QAction::triggered, this, [this] { chooseColour(setColor, params_.state.lineColor); });

    fill = addMenu(uiText(Str::FormatFillColor));
    fillSolid = fill->addAction(uiText(Str::FillSolid));
    fillClear = fill->addAction(uiText(Str::FillClear));
    fillOther = fill->addAction(uiText(Str::FormatOtherColor));
    // Solid and clear send fixed values straight to setFillColor; the third entry opens the colour
    // chooser starting from white.
    connect(fillSolid, &QAction::triggered, this, [this] { run([](SetterScope& s) { return setFillColor(s, kFillSolid); }); });
    connect(fillClear, &QAction::triggered, this, [this] { run([](SetterScope& s) { return setFillColor(s, kFillClear); }); });
    connect(fillOther, &QAction::triggered, this, [this] { chooseColour(setFillColor, kColorWhite); });

    weight = addMenu(uiText(Str::FormatWeight));
    for (const NamedValue& w : kLineWeights) {
        // Copied into a local so each lambda captures its own weight.
        const double mm = w.value;
        connect(weight->addAction(uiText(w.name)), &QAction::triggered, this,
                [this, mm] { run([mm](SetterScope& s) { return setLineWeight(s, mm); }); });
    }

    // The outline list is the line weights with an extra 0 mm entry in front; the picture frame
    // submenu reuses this list, where that 0 turns the frame off.
    std::vector<std::pair<QString, double>> outlines{{uiText(kOutlineWeightNames[0]), 0.0}};
    for (const NamedValue& w : kLineWeights)
        outlines.push_back({uiText(w.name), w.value});
    outlineWeight = valueMenu(Str::FormatOutlineWeight, outlines,
                              [](SetterScope& s, double mm) { return setOutlineWeight(s, mm); });

    pattern = addMenu(uiText(Str::FormatPattern));
    // The pattern submenu is refilled on every opening so that user entries added or removed since
    // then appear; it is also filled once now so it is not empty before that.
    connect(pattern, &QMenu::aboutToShow, this, &FormatMenu::rebuildPatterns);
    rebuildPatterns();

    std::vector<std::pair<QString, double>> directions;
    for (const NamedValue& d : kLineDirections)
        directions.push_back({uiText(d.name), d.value});
    // The same direction list later feeds the text-angle submenu.
    direction = valueMenu(Str::FormatDirection, directions, [](SetterScope& s, double deg) { return setDirection(s, deg); });

    shape = addMenu(uiText(Str::FormatShape));
    for (auto [name, kind] : {std::pair{Str::InsertSquare, ikSquare}, std::pair{Str::InsertRectangle, ikRectangle},
                              std::pair{Str::InsertCircle, ikCircle}, std::pair{Str::InsertEllipse, ikEllipse},
                              std::pair{Str::InsertPie, ikPie}, std::pair{Str::InsertArc, ikArc}}) {
        // Copied into a plain local because lambdas before C++20 cannot capture structured
        // bindings.
        const std::int32_t k = kind;
        connect(shape->addAction(uiText(name)), &QAction::triggered, this,
                [this, k] { run([k](SetterScope& s) { return setShapeKind(s, k); }); });
    }
    shape->addSeparator();
    // Splines and curves share the three closing modes.
    for (auto [name, style] : {std::pair{Str::FormatOpenSpline, 0}, std::pair{Str::FormatClosedSpline, 1},
                               std::pair{Str::FormatSolidShape, 2}, std::pair{Str::FormatOpenCurve, 0},
                               std::pair{Str::FormatClosedCurve, 1}, std::pair{Str::FormatOblongShape, 2}}) {
        const std::int32_t st = style;
        connect(shape->addAction(uiText(name)), &QAction::triggered, this,
                [this, st] { run([st](SetterScope& s) { return setShapeStyle(s, st); }); });
    }
    std::vector<std::pair<QString, double>> sideCounts;
    // Side counts 3 to 12 travel as doubles through valueMenu and are turned back into whole
    // numbers in the setter: 7 becomes 7.0 and then 7 again.
    for (int n = 3; n <= 12; ++n)
        sideCounts.push_back({QString::number(n), n});
    sides = valueMenu(Str::FormatSides, sideCounts,
                      [](SetterScope& s, double n) { return setSides(s, std::int32_t(n)); });

    addSeparator();
    font = addMenu(uiText(Str::FormatFont));
    // The font submenu is filled only when it opens, from params_.fonts at that moment, so fonts
    // read after construction still appear.
    connect(font, &QMenu::aboutToShow, this, &FormatMenu::rebuildFonts);
    size = addMenu(uiText(Str::FormatSize));
    for (int points : kFontSizeChoices)
        connect(size->addAction(QString::number(points)), &QAction::triggered, this,
                [this, points] { run([points](SetterScope& s) { return setFontSize(s, points); }); });

    std::vector<std::pair<QString, double>> charsets;
    for (const NamedValue& c : kCharacterSets)
        charsets.push_back({uiText(c.name), c.value});
    charset = valueMenu(Str::FormatCharacterSet, charsets,
                        [](SetterScope& s, double code) { return setCharset(s, std::int32_t(code)); });

    // The triggered signal of a checkable action carries its new checked state, and that state
    // reaches the setter: clicking an unchecked Bold sends true and thus the bold weight.
    const auto check = [this](Str name, auto setter) {
        QAction* action = addAction(uiText(name));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this,
                [this, setter](bool on) { run([setter, on](SetterScope& s) { return setter(s, on); }); });
        return action;
    };
    bold = check(Str::FormatBold, [](SetterScope& s, bool on) { return setFontWeight(s, on ? kBoldWeight : kNormalWeight); });
    italic = check(Str::FormatItalic, [](SetterScope& s, bool on) { return setItalic(s, on); });
    underline = check(Str::FormatUnderline, [](SetterScope& s, bool on) { return setUnderline(s, on); });
    strikeOut = check(Str::FormatStrikeOut, [](SetterScope& s, bool on) { return setStrikeOut(s, on); });

    justification = addMenu(uiText(Str::FormatJustification));
    // Each justification entry sends a fixed value: left, centre and right send 1, 2 and 3.
    const auto justify = [this](Str name, std::int32_t value) {
        QAction* action = justification->addAction(uiText(name));
        connect(action, &QAction::triggered, this,
                [this, value] { run([value](SetterScope& s) { return setJustification(s, value); }); });
        return action;
    };
    justifyLeft = justify(Str::FormatLeft, 1);
    justifyCentre = justify(Str::FormatCentre, 2);
    justifyRight = justify(Str::FormatRight, 3);

    // A text's angle: "Any angle" takes the preset away and leaves the text where it is.
    textAngle = valueMenu(Str::FormatTextAngle, directions, [](SetterScope& s, double deg) { return setTextAngle(s, deg); });

    textColor = addAction(uiText(Str::FormatTextColor));
    // The chooser starts from the remembered text colour.
    connect(textColor, &QAction::triggered, this, [this] { chooseColour(setTextColor, params_.state.tcolor); });

    addSeparator();
    shadow = addMenu(uiText(Str::FormatShadow));
    for (const NamedShadow& sh : kShadowSizes) {
        // The three shadow values are narrowed to bytes once, while the menu is built.
        const shadowBytes_t bytes{std::uint8_t(sh.elevation), std::uint8_t(sh.fade), std::uint8_t(sh.lightness)};
        connect(shadow->addAction(uiText(sh.name)), &QAction::triggered, this, [this, bytes] {
            // The family of the selection's panel: texts, pictures, or lines and shapes.
            const SettingsFamily family = settingsFamilyOf(choiceMode());
            // The family is read when the entry is chosen, not when the menu is built, so it
            // follows the mode of that moment; any family other than text or picture gets the
            // line-and-shape shadow.
            run([bytes, family](SetterScope& s) {
                return family == SettingsFamily::Text      ? setTextShadow(s, bytes)
                       : family == SettingsFamily::Picture ? setPictureShadow(s, bytes)
                                                           : setShapeShadow(s, bytes);
            });
        });
    }
    surface = addMenu(uiText(Str::FormatSurface));
    for (const NamedValue& level : kSurfaces) {
        // setSurface clamps the depth into a byte.
        const std::int32_t depth = std::int32_t(level.value);
        connect(surface->addAction(uiText(level.name)), &QAction::triggered, this,
                [this, depth] { run([depth](SetterScope& s) { return setSurface(s, depth); }); });
    }

    // Reuses the outline list, so its first entry sets a frame width of 0.
    pictureFrame = valueMenu(Str::FormatPictureFrame, outlines,
                             [](SetterScope& s, double mm) { return setPictureFrameWidth(s, mm); });
    pictureFrame->addSeparator();
    frameColor = pictureFrame->addAction(uiText(Str::FormatFrameColor));
    // The chooser starts from the remembered frame colour.
    connect(frameColor, &QAction::triggered, this, [this] { chooseColour(setPictureFrameColor, params_.state.frcolor); });
    std::vector<std::pair<QString, double>> corners;
    for (const NamedValue& c : kPictureCorners)
        corners.push_back({uiText(c.name), c.value});
    pictureCorners = valueMenu(Str::FormatPictureCorners, corners,
                               [](SetterScope& s, double mm) { return setPictureCorners(s, mm); });

    addSeparator();
    applyTextSettings = addAction(uiText(Str::FormatApplyTextSettings));
    connect(applyTextSettings, &QAction::triggered, this,
            [this] { run([](SetterScope& s) { return applyCurrentTextSettings(s); }); });

    addSeparator();
    // The arrange submenus go at the end of this same menu.
    addArrangeMenus(this, workbench);

    // The style checks are refreshed each time the menu is about to show.
    connect(this, &QMenu::aboutToShow, this, &FormatMenu::showTextChecks);
}

QMenu* FormatMenu::valueMenu(Str title, const std::vector<std::pair<QString, double>>& entries,
                             const std::function<SetterResult(SetterScope&, double)>& setter) {
    QMenu* menu = addMenu(uiText(title));
    for (const auto& [name, value] : entries) {
        const double v = value;
        // Each entry's lambda keeps its own copy of the setter and value; the inner lambda takes
        // the setter by reference and is passed to run, which is called while that copy is alive.
        connect(menu->addAction(name), &QAction::triggered, this,
                [this, setter, v] { run([&setter, v](SetterScope& s) { return setter(s, v); }); });
    }
    return menu;
}

int FormatMenu::choiceMode() const {
    // While a text is being typed, every choice is that text's and the text settings', whatever panel
    // shows beside it: with hints on it is the hint page, whose mode would make it the next shapes'.
    const EditContext* window = workbench_.activeDocument();
    // With an active document that has an open text, the choice mode is text typing; without a
    // window, or with no open text, it is the workbench's mode.
    return window && window->openText() ? modes::TextTyping : workbench_.mode();
}

void FormatMenu::run(const std::function<SetterResult(SetterScope&)>& call) {
    // The window may be null here and is passed on as it is; selectionEdited is called after every
    // command, whether or not the setter changed anything.
    EditContext* window = workbench_.activeDocument();
    applyToWindow(window, params_, choiceMode(), call);
    workbench_.selectionEdited();
}

void FormatMenu::chooseColour(const std::function<SetterResult(SetterScope&, std::int32_t)>& setter,
                              std::int32_t initial) {
    const std::optional<Colour> chosen = chooseCustomColour(params_, initial, parentWidget());
    // With no colour returned, no setter runs and no edit is reported.
    if (!chosen)
        return;
    const std::int32_t colour = *chosen;
    run([&setter, colour](SetterScope& s) { return setter(s, colour); });
}

void FormatMenu::rebuildPatterns() {
    // Clearing drops the entries of the previous opening so they do not pile up.
    pattern->clear();
    for (std::size_t i = 0; i < kLinePatterns.size(); ++i) {
        // Built-in patterns are numbered from 0 by their position and sent with no custom entry.
        const std::int32_t row = std::int32_t(i);
        connect(pattern->addAction(uiText(kLinePatterns[i].name)), &QAction::triggered, this,
                [this, row] { run([row](SetterScope& s) { return setLinePattern(s, row); }); });
    }
    // The user's entries, numbered as the panels' pattern list numbers its rows: after the built-in
    // rows and "Customize...".
    const custPattern_t& patterns = params_.lists.patterns;
    // The shown numbers are 1-based slots in the user's pattern list, as patterns[entry - 1]
    // shows.
    const std::vector<int> shown = shownEntries(patterns, [](const custPatternRec_t& p) { return p.present != 0; });
    if (!shown.empty())
        pattern->addSeparator();
    // Example: with N built-in rows, present slots 3 and 7 become rows N + 1 and N + 2 and are
    // sent with entries 3 and 7; setLinePattern finds the definition by entry and remembers the
    // row for the line tool.
    std::int32_t row = std::int32_t(kLinePatterns.size()) + 1;
    for (int entry : shown) {
        const std::int32_t listIndex = row++;
        connect(pattern->addAction(patterns[std::size_t(entry - 1)].name), &QAction::triggered, this,
                [this, listIndex, entry] { run([listIndex, entry](SetterScope& s) { return setLinePattern(s, listIndex, entry); }); });
    }
}

void FormatMenu::rebuildFonts() {
    // Cleared first so repeated openings do not duplicate the fonts.
    font->clear();
    for (const installedFont_t& f : params_.fonts) {
        const QString name = f.name;
        connect(font->addAction(name), &QAction::triggered, this,
                [this, name] { run([name](SetterScope& s) { return setFontName(s, name); }); });
    }
}

// The style checks show the selected text's styles, or the next text's where no text is selected (as
// the text panel does).
void FormatMenu::showTextChecks() {
    // Starts from the next text's remembered options and weight, which stay in use when no text is
    // selected.
    const currentState_t& st = params_.state;
    textOptions_t options = st.toptions;
    std::int32_t weight = st.tbold;
    const EditContext* window = workbench_.activeDocument();
    const int mode = workbench_.mode();
    // In an insert tool's mode the selection is ignored and the remembered values are shown.
    if (window && !isInsertToolMode(mode)) {
        // The first selected text decides; other kinds are skipped and later texts ignored.
        for (const itemRec_t* item : window->document().selectedItems()) {
            if (item->body.kind != ikText)
                continue;
            options = {item->body.italic, item->body.underline, item->body.strikeOut, item->body.justification};
            weight = item->body.fontWeight;
            break;
        }
    }
    bold->setChecked(weight >= kBoldWeight);
    italic->setChecked(options.italic != 0);
    underline->setChecked(options.underline != 0);
    strikeOut->setChecked(options.strikeOut != 0);
}

FormatMenu* installFormatMenu(QMenuBar* bar, QAction* before, Workbench& workbench) {
    // The bar becomes the menu's parent, so Qt deletes the menu with the bar.
    auto* menu = new FormatMenu(workbench, bar);
    bar->insertMenu(before, menu);
    return menu;
}

} // namespace kelmora
