#pragma once
// The captions of Edit > Undo and Edit > Redo with the name of the step they take ("Undo Move",
// "Redo Color"); plain "Undo" and "Redo" without a document or a step.

#include "core/ItemList.h"

#include <QString>

namespace kelmora {

QString undoCaption(const ItemList* document);
QString redoCaption(const ItemList* document);

} // namespace kelmora
