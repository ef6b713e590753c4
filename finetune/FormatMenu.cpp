#include "finetune/FormatMenu.h"

#include "customize/CustomListWidgets.h"
#include "edit/EditContext.h"
#include "finetune/SetterWindow.h"
#include "settings/BuiltInLists.h"
#include "settings/QtText.h"

#include <QMenuBar>

namespace kelmora {

namespace {

constexpr std::int32_t kNormalWeight = 400;
constexpr std::int32_t kBoldWeight = 700;

} // namespace

FormatMenu::FormatMenu(TParams& params, FormatMenuContext context, QWidget* parent)
    : QMenu(uiText(Str::FormatMenu), parent), params_(params), context_(std::move(context)) {
    color = addAction(uiText(Str::FormatColor));
    connect(color, &QAction::triggered, this, [this] { chooseColour(setColor, params_.state.lineColor); });

    fill = addMenu(uiText(Str::FormatFillColor));
    fillSolid = fill->addAction(uiText(Str::FillSolid));
    fillClear = fill->addAction(uiText(Str::FillClear));
    fillOther = fill->addAction(uiText(Str::FormatOtherColor));
    connect(fillSolid, &QAction::triggered, this, [this] { run([](SetterScope& s) { return setFillColor(s, kFillSolid); }); });
    connect(fillClear, &QAction::triggered, this, [this] { run([](SetterScope& s) { return setFillColor(s, kFillClear); }); });
    connect(fillOther, &QAction::triggered, this, [this] { chooseColour(setFillColor, kColorWhite); });

    weight = addMenu(uiText(Str::FormatWeight));
    for (const NamedValue& w : kLineWeights) {
        const double mm = w.value;
        connect(weight->addAction(uiText(w.name)), &QAction::triggered, this,
                [this, mm] { run([mm](SetterScope& s) { return setLineWeight(s, mm); }); });
    }

    pattern = addMenu(uiText(Str::FormatPattern));
    connect(pattern, &QMenu::aboutToShow, this, &FormatMenu::rebuildPatterns);
    rebuildPatterns();

    addSeparator();
    font = addMenu(uiText(Str::FormatFont));
    connect(font, &QMenu::aboutToShow, this, &FormatMenu::rebuildFonts);
    size = addMenu(uiText(Str::FormatSize));
    for (int points : kFontSizeChoices)
        connect(size->addAction(QString::number(points)), &QAction::triggered, this,
                [this, points] { run([points](SetterScope& s) { return setFontSize(s, points); }); });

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
    const auto justify = [this](Str name, std::int32_t value) {
        QAction* action = justification->addAction(uiText(name));
        connect(action, &QAction::triggered, this,
                [this, value] { run([value](SetterScope& s) { return setJustification(s, value); }); });
        return action;
    };
    justifyLeft = justify(Str::FormatLeft, 1);
    justifyCentre = justify(Str::FormatCentre, 2);
    justifyRight = justify(Str::FormatRight, 3);

    textColor = addAction(uiText(Str::FormatTextColor));
    connect(textColor, &QAction::triggered, this, [this] { chooseColour(setTextColor, params_.state.tcolor); });

    addSeparator();
    shadow = addMenu(uiText(Str::FormatShadow));
    for (const NamedShadow& sh : kShadowSizes) {
        const shadowBytes_t bytes{std::uint8_t(sh.elevation), std::uint8_t(sh.fade), std::uint8_t(sh.lightness)};
        connect(shadow->addAction(uiText(sh.name)), &QAction::triggered, this, [this, bytes] {
            // The family of the selection's panel: texts, pictures, or lines and shapes.
            const SettingsFamily family = settingsFamilyOf(context_.mode ? context_.mode() : 0);
            run([bytes, family](SetterScope& s) {
                return family == SettingsFamily::Text      ? setTextShadow(s, bytes)
                       : family == SettingsFamily::Picture ? setPictureShadow(s, bytes)
                                                           : setShapeShadow(s, bytes);
            });
        });
    }
    surface = addMenu(uiText(Str::FormatSurface));
    for (const NamedValue& level : kSurfaces) {
        const std::int32_t depth = std::int32_t(level.value);
        connect(surface->addAction(uiText(level.name)), &QAction::triggered, this,
                [this, depth] { run([depth](SetterScope& s) { return setSurface(s, depth); }); });
    }

    addSeparator();
    applyTextSettings = addAction(uiText(Str::FormatApplyTextSettings));
    connect(applyTextSettings, &QAction::triggered, this,
            [this] { run([](SetterScope& s) { return applyCurrentTextSettings(s); }); });

    connect(this, &QMenu::aboutToShow, this, &FormatMenu::showTextChecks);
}

void FormatMenu::run(const std::function<SetterResult(SetterScope&)>& call) {
    EditContext* window = context_.activeWindow ? context_.activeWindow() : nullptr;
    const int mode = context_.mode ? context_.mode() : 0;
    applyToWindow(window, params_, mode, call);
    if (context_.changed)
        context_.changed();
}

void FormatMenu::chooseColour(const std::function<SetterResult(SetterScope&, std::int32_t)>& setter,
                              std::int32_t initial) {
    const std::optional<Colour> chosen = chooseCustomColour(params_, initial, parentWidget());
    if (!chosen)
        return;
    const std::int32_t colour = *chosen;
    run([&setter, colour](SetterScope& s) { return setter(s, colour); });
}

void FormatMenu::rebuildPatterns() {
    pattern->clear();
    for (std::size_t i = 0; i < kLinePatterns.size(); ++i) {
        const std::int32_t row = std::int32_t(i);
        connect(pattern->addAction(uiText(kLinePatterns[i].name)), &QAction::triggered, this,
                [this, row] { run([row](SetterScope& s) { return setLinePattern(s, row); }); });
    }
    // The user's entries, numbered as the panels' pattern list numbers its rows: after the built-in
    // rows and "Customize...".
    const custPattern_t& patterns = params_.lists.patterns;
    const std::vector<int> shown = shownEntries(patterns, [](const custPatternRec_t& p) { return p.present != 0; });
    if (!shown.empty())
        pattern->addSeparator();
    std::int32_t row = std::int32_t(kLinePatterns.size()) + 1;
    for (int entry : shown) {
        const std::int32_t listIndex = row++;
        connect(pattern->addAction(patterns[std::size_t(entry - 1)].name), &QAction::triggered, this,
                [this, listIndex, entry] { run([listIndex, entry](SetterScope& s) { return setLinePattern(s, listIndex, entry); }); });
    }
}

void FormatMenu::rebuildFonts() {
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
    const currentState_t& st = params_.state;
    textOptions_t options = st.toptions;
    std::int32_t weight = st.tbold;
    const EditContext* window = context_.activeWindow ? context_.activeWindow() : nullptr;
    const int mode = context_.mode ? context_.mode() : 0;
    if (window && !isNewItemMode(mode)) {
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

FormatMenu* installFormatMenu(QMenuBar* bar, QAction* before, TParams& params, FormatMenuContext context) {
    auto* menu = new FormatMenu(params, std::move(context), bar);
    bar->insertMenu(before, menu);
    return menu;
}

} // namespace kelmora
