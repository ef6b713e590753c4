#pragma once
// The common run of every property setter: where the value goes (the settings, the selection as one
// undo step, or the open text), which items it concerns, and what has to be repainted afterwards.

#include "finetune/PropertySetters.h"

#include <functional>
#include <utility>

namespace kelmora {

struct SetterSpec {
    // Sets the value on one item; false when the item is not of a kind the setter concerns (it is
    // then left exactly as it was).
    std::function<bool(itemRec_t& item, const ScreenResolution& screen)> item;
    // Changes the current settings for the next item (may be empty: nothing to remember).
    std::function<void(currentState_t& state)> settings;
    // A text setter: the text rule runs on every selected text it changed (an open text always gets it).
    bool text = false;
    // The changed items' geometry was rebuilt in a way a rectangle cannot follow (curves, polygons).
    bool repaintAll = false;
};

SetterResult runSetter(SetterScope& scope, const SetterSpec& spec);

// The repaint area of an item: its box grown by the larger of its pen width and half the marker
// size at the scope's zoom.
Rect repaintBoxOf(const itemRec_t& item, const SetterScope& scope);

// The segment start..end turned about its midpoint to `degrees` (counter-clockwise on the screen),
// keeping its length: the end lies half the length from the midpoint in that direction, the start
// the full length back from the end.
std::pair<Point, Point> turnedAboutMidpoint(Point start, Point end, double degrees);

// Whether any item the document shows casts a shadow (then a repaint must cover the whole canvas).
bool documentHasShadow(const ItemList& document);

} // namespace kelmora
