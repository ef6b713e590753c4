#pragma once
// The texts beside the output pages' pictures: a title strip, wrapped hints, and hints in which one
// word is a link (in the text's colour, blue and underlined while the mouse is over it, grey while it
// is disabled).

#include <QString>

class QLabel;
class QWidget;

namespace kelmora {

QLabel* pageTitleStrip(const QString& title, QWidget* parent);
QLabel* hintText(const QString& text, QWidget* parent);
// `sentence` with the first occurrence of `link` made a link; QLabel::linkActivated reports a click.
QLabel* linkText(const QString& sentence, const QString& link, QWidget* parent);

} // namespace kelmora
