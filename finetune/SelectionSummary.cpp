/*
 * Reduces every selected item to one summary in a single pass over the selection. A group record
 * counts as one unit and adds nothing else. Items that are not drawable are skipped. Each drawable
 * item adds its shadow and surface, then texts, clips, and lines or shapes each add their own
 * properties, and all three share `colour`.
 */
#include "finetune/SelectionSummary.h"

#include "core/ItemKinds.h"
#include "render/RoundedCorners.h"

#include <cmath>

namespace kelmora {

namespace {

// Weights are equal within kWeightTolerance, so 0.5 and 0.50005 read as one weight.
bool sameWeight(double a, double b) {
    return std::abs(a - b) <= kWeightTolerance;
}

} // namespace

SelectionSummary summariseSelection(const ItemList& document) {
    SelectionSummary s;
    bool anyClip = false;
    bool everyClipRound = true;
    for (const itemRec_t* item : document.selectedItems()) {
        const ItemBody& b = item->body;
        // The group record stands for its whole group, so its members do not add units.
        if (b.kind == ikGroup) {
            ++s.units;
            continue;
        }
        if (!isDrawable(b.kind))
            continue;
        // A grouped item is already counted through its group record.
        if (b.groupId != 0)
            s.anyGrouped = true;
        else
            ++s.units;
        s.shadow.add({b.shadowElevation, b.shadowFade, b.shadowLightness});
        s.surface.add(b.surface);
        if (b.kind == ikText) {
            s.hasText = true;
            s.colour.add(b.textColor);
            s.fontName.add(fontName(b));
            s.fontSize.add(b.fontSize);
            s.charset.add(b.charset);
            s.fontWeight.add(b.fontWeight);
            s.italic.add(b.italic);
            s.underline.add(b.underline);
            s.strikeOut.add(b.strikeOut);
            s.justification.add(b.justification);
            s.textDirection.add(b.textDirection);
            continue;
        }
        if (b.kind == ikClip) {
            s.hasClip = true;
            anyClip = true;
            // This starts true, so it only means something together with `anyClip`.
            everyClipRound = everyClipRound && b.clipShape == clipRound;
            s.colour.add(b.lineColor);
            s.saturation.add(b.saturation);
            s.contrast.add(b.contrast);
            s.lightness.add(b.lightness);
            s.frameWidth.add(b.framed ? b.lineWidth : 0.0, sameWeight);
            s.frameColour.add(b.lineColor);
            // Round clips have no corners, so they cannot make the radius mixed.
            if (b.clipShape != clipRound)
                s.cornerRadius.add(cornerRadiusMm(b), sameWeight);
            continue;
        }
        // Lines and shapes reach this point, since texts and clips have already continued.
        s.colour.add(b.lineColor);
        s.fill.add(b.fillColor);
        s.weight.add(b.lineWidth, sameWeight);
        s.kind.add(b.kind);
        if (b.kind == ikLine) {
            s.hasLine = true;
            s.outline.add(b.outlineWidth, sameWeight);
            s.pattern.add(b.linePattern);
            s.direction.add(b.direction, sameWeight);
        } else {
            s.hasShape = true;
            s.sides.add(b.sides);
            s.shapeStyle.add(b.shapeStyle);
        }
    }
    // With no clips in the selection, `everyClipRound` stays true, so `anyClip` keeps the flag
    // false.
    s.allRoundClips = anyClip && everyClipRound;
    return s;
}

} // namespace kelmora
