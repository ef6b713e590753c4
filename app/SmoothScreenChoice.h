#pragma once
// Smooth Screen, a checkable item of the Zoom menu (the menu of how documents are shown): every
// document window draws its canvas anti-aliased, as the Smooth export draws a page, or pixel-exact
// (the default). The choice is kept in the settings and taken by each window when it opens.

class QAction;
class QMenu;

namespace kelmora {

class DocumentWindows;
class TParams;

QAction* addSmoothScreenChoice(QMenu* menu, TParams& params, DocumentWindows& documents);

} // namespace kelmora
