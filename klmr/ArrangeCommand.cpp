/*
 * Runs one alignment, distribution or stacking action on a document's items. parse takes exactly
 * one action and one file. runArrange loads the file and uses selectItems to select either the
 * numbered drawn items or all of them. It then runs the action on that selection and writes the
 * file only when something moved or changed order.
 */
#include "klmr/ArrangeCommand.h"

#include "arrange/SelectionArrange.h"
#include "core/DocumentFile.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "klmr/CommandSupport.h"
#include "klmr/CommandTable.h"
#include "resources/ArrangeStrings.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

namespace kelmora::klmr {

namespace {

constexpr const char* kCommand = "arrange";

enum class Action { None, Align, Distribute, Raise, Lower, Front, Back };

struct Options {
    std::string file;
    Action action = Action::None;
    AlignEdge edge = AlignEdge::Left;
    AlignReference reference = AlignReference::Selection;
    DistributeBy how = DistributeBy::GapsAcross;
    // Absent means every drawn item.
    std::optional<std::vector<int>> items;
};

// "3,1,4": item numbers from 1; nothing for anything else.
std::optional<std::vector<int>> itemNumbers(const std::string& text) {
    std::vector<int> numbers;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const auto n = wholeNumber(part, 1, 100000000);
        if (!n)
            return std::nullopt;
        numbers.push_back(*n);
    }
    if (numbers.empty())
        return std::nullopt;
    return numbers;
}

// 0: parsed; 1: failed with its line printed; 2: usage.
int parse(const std::vector<std::string>& args, Options& o) {
    // "center" and "centre" both mean Centre.
    static const std::map<std::string, AlignEdge> kEdges = {
        {"left", AlignEdge::Left}, {"center", AlignEdge::Centre}, {"centre", AlignEdge::Centre},
        {"right", AlignEdge::Right}, {"top", AlignEdge::Top}, {"middle", AlignEdge::Middle},
        {"bottom", AlignEdge::Bottom}};
    static const std::map<std::string, AlignReference> kReferences = {
        {"selection", AlignReference::Selection}, {"first", AlignReference::FirstSelected},
        {"page", AlignReference::Page}};
    static const std::map<std::string, DistributeBy> kWays = {
        {"gaps-across", DistributeBy::GapsAcross}, {"gaps-down", DistributeBy::GapsDown},
        {"centers-across", DistributeBy::CentresAcross}, {"centers-down", DistributeBy::CentresDown}};
    static const std::map<std::string, Action> kStacking = {
        {"--raise", Action::Raise}, {"--lower", Action::Lower}, {"--front", Action::Front}, {"--back", Action::Back}};
    std::vector<std::string> positional;
    // Returns false when an action was already chosen, so a second action is a usage error.
    const auto setAction = [&o](Action a) {
        const bool first = o.action == Action::None;
        o.action = a;
        return first;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The stacking options take no value and are matched before the rule that every "--" word
        // takes one.
        if (const auto stacking = kStacking.find(arg); stacking != kStacking.end()) {
            if (!setAction(stacking->second))
                return 2;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        if (i + 1 == args.size())
            return 2;
        const std::string& value = args[++i];
        const auto bad = [&] { return fail(kCommand, arg + " " + value, str(arrangestr::KlmrBadArrangeValue)); };
        if (arg == "--align") {
            const auto edge = kEdges.find(value);
            if (edge == kEdges.end())
                return bad();
            if (!setAction(Action::Align))
                return 2;
            o.edge = edge->second;
        } else if (arg == "--to") {
            const auto reference = kReferences.find(value);
            if (reference == kReferences.end())
                return bad();
            o.reference = reference->second;
        } else if (arg == "--distribute") {
            const auto how = kWays.find(value);
            if (how == kWays.end())
                return bad();
            if (!setAction(Action::Distribute))
                return 2;
            o.how = how->second;
        } else if (arg == "--items") {
            o.items = itemNumbers(value);
            if (!o.items)
                return fail(kCommand, arg + " " + value, str(Str::KlmrBadNumber));
        } else {
            return 2;
        }
    }
    // Exactly one FILE and one action are needed.
    if (positional.size() != 1 || o.action == Action::None)
        return 2;
    o.file = positional[0];
    return 0;
}

// Selects the drawn items (all, or those numbered in drawing order); false when a number names none.
bool selectItems(ItemList& document, const std::optional<std::vector<int>>& numbers) {
    // Numbers count live drawable items in stackOrder. The stable sort keeps list order for equal
    // values, so "2" is the second in drawing order.
    std::vector<itemRec_t*> drawn;
    for (itemRec_t& r : document)
        if (isLive(r) && isDrawable(r.body.kind))
            drawn.push_back(&r);
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const itemRec_t* a, const itemRec_t* b) { return a->body.stackOrder < b->body.stackOrder; });
    // Everything is deselected first, so the selection holds only what is named here.
    deselectAll(document);
    if (!numbers) {
        for (itemRec_t* r : drawn)
            document.setSelected(*r, true);
        return true;
    }
    for (int n : *numbers) {
        // A number past the count of drawn items fails the command; the partial selection is never
        // written.
        if (n < 1 || std::size_t(n) > drawn.size())
            return false;
        document.setSelected(*drawn[std::size_t(n - 1)], true);
    }
    return true;
}

} // namespace

int runArrange(const std::vector<std::string>& args) {
    Options o;
    if (const std::optional<int> exit = parseExit(parse(args, o), kCommand))
        return *exit;
    ItemList document(ScreenResolution{96.0, 96.0});
    if (!loadDocument(kCommand, o.file, false, document))
        return 1;
    if (!selectItems(document, o.items))
        return fail(kCommand, o.file, str(arrangestr::KlmrNoSuchItem));
    // Align and distribute report an outcome, raise and lower report a bool, and front and back
    // always count as a change.
    ArrangeOutcome moved = ArrangeOutcome::NothingMoved;
    bool changed = false;
    switch (o.action) {
    case Action::Align: moved = alignSelection(document, o.edge, o.reference, pageBoxOf(document)); break;
    case Action::Distribute: moved = distributeSelection(document, o.how); break;
    case Action::Raise: changed = raiseOneStep(document); break;
    case Action::Lower: changed = lowerOneStep(document); break;
    case Action::Front: bringToFront(document); changed = true; break;
    case Action::Back: sendToBack(document); changed = true; break;
    case Action::None: break;
    }
    // Out of range fails before writing, leaving the file unchanged.
    if (moved == ArrangeOutcome::OutOfRange)
        return fail(kCommand, o.file, str(arrangestr::KlmrMoveOutOfRange));
    changed = changed || moved == ArrangeOutcome::Moved;
    // Nothing is written when nothing changed; the command still prints that nothing moved and
    // exits 0.
    if (changed) {
        const WriteResult written = writeDocument(o.file, document);
        if (!written.ok())
            return fail(kCommand, o.file, std::string(str(Str::KlmrDocumentNotWritten)) +
                                              (written.error.empty() ? "" : ": " + written.error));
    }
    std::printf("%s: %s\n", o.file.c_str(),
                std::string(str(changed ? arrangestr::KlmrArranged : arrangestr::KlmrNothingMoved)).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace kelmora::klmr
