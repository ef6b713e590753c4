/*
 * Builds the captions of Edit > Undo and Edit > Redo. The kind of step the document would undo or
 * redo is looked up and mapped to its name string, and that name is put into the named caption; a
 * missing document, or a kind with no name, gives the plain caption.
 */
#include "arrange/StepCaptions.h"

#include "core/StepNames.h"
#include "resources/ArrangeStrings.h"
#include "settings/QtText.h"

namespace kelmora {

namespace {

// Str{0} marks a kind with no name. StepKind::None breaks out of the switch to it, as would any
// value not listed.
Str nameOf(StepKind kind) {
    using namespace arrangestr;
    switch (kind) {
    case StepKind::Insert: return StepInsert;
    case StepKind::Delete: return StepDelete;
    case StepKind::Move: return StepMove;
    case StepKind::Resize: return StepResize;
    case StepKind::Rotate: return StepRotate;
    case StepKind::Colour: return StepColour;
    case StepKind::Order: return StepOrder;
    case StepKind::Join: return StepGroup;
    case StepKind::Split: return StepUngroup;
    case StepKind::Typing: return StepTyping;
    case StepKind::Font: return StepFont;
    case StepKind::Format: return StepFormat;
    case StepKind::Gridlines: return StepGridlines;
    case StepKind::None: break;
    }
    return Str{0};
}

// `named` gets the step's name through QString::arg, so its text must carry the placeholder that
// arg fills.
QString caption(StepKind kind, Str plain, Str named) {
    const Str name = nameOf(kind);
    return name == Str{0} ? uiText(plain) : uiText(named).arg(uiText(name));
}

} // namespace

// A null document counts as no step, so the plain Undo caption shows.
QString undoCaption(const ItemList* document) {
    return caption(document ? undoStepKind(*document) : StepKind::None, Str::MenuUndo, arrangestr::UndoNamed);
}

QString redoCaption(const ItemList* document) {
    return caption(document ? redoStepKind(*document) : StepKind::None, Str::MenuRedo, arrangestr::RedoNamed);
}

} // namespace kelmora
