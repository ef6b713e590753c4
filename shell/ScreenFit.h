#pragma once
// Windows that fit the screen they open on, however little room it leaves (a 1920 x 1080 screen at
// 200 % has 960 x 540 logical pixels): a dialog's body scrolls where it must, the buttons under it
// never do, and a window is no larger than the screen's free area and lies inside it.

#include <QScrollArea>
#include <QSize>

namespace kelmora {

// A frameless scroll area holding `body`, which grows to fill it wherever there is room, so a dialog
// only scrolls on a screen too small for it.
QScrollArea* scrollingBody(QWidget* body, QWidget* parent);

// Gives the top-level `window` the size `wanted` (its size hint when empty), no larger than the free
// area of its screen with its frame, and moves it into that area.
void fitOnScreen(QWidget& window, QSize wanted = {});

} // namespace kelmora
