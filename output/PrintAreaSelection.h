#pragma once
// The print area selection of a document window's card sheet: one character per card, row by row;
// "x" leaves that card out of printing. It belongs to the cards as they were laid out when it was
// chosen: once a page setup moves the cards, it reads as empty (every card printed).

#include <string>

namespace kelmora {

class EditContext;

std::string printAreaSelection(EditContext& window);
void setPrintAreaSelection(EditContext& window, std::string selection);

} // namespace kelmora
