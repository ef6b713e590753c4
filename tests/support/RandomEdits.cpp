/*
 * Runs one seeded random editing session over a small document and reports the first broken rule
 * as text, or an empty string when every check held. A Session builds its starting document,
 * clears its history and keeps its saved bytes as the baseline. run then draws weighted actions,
 * checks the list after each one, and finally undoes every step to compare with the baseline, then
 * redoes the same number of steps to compare with the bytes taken when the actions ended. All
 * choices come from one mt19937 seeded once, so within one build a seed always replays the same
 * session.
 */
#include "support/RandomEdits.h"

#include "core/Clipboard.h"
#include "core/History.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "support/TestDocuments.h"

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

namespace kelmora::testdocs {

namespace {

// Owns the document, a clipboard list and the random engine for one session; it is only reached
// through runRandomEdits.
class Session {
public:
    // The header, gridlines and picture source get historyState 0 so they stay outside the
    // history; the picture with id 500 is the one every created clip points at.
    explicit Session(std::uint32_t seed) : random_(seed) {
        doc_ = ItemList();
        itemRec_t* h = addHeader(doc_, 1, 800, 600, 100);
        h->body.historyState = 0;
        addGridlines(doc_, 100)->body.historyState = 0;
        itemRec_t* picture = createItem(doc_, ikPicture);
        picture->body.subState = subPicture;
        picture->body.historyState = 0;
        picture->body.pictureId = 500;
        picture->stream =
            std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
        // The picture's state was written straight into its body, so the list's caches are dropped
        // afterwards.
        doc_.invalidateCaches();
        for (int i = 0; i < 4; ++i)
            create();
        // With the history cleared, the four starting items cannot be undone, and the baseline is
        // what the final undo pass must reach.
        clearHistory(doc_);
        baseline_ = savedBytes();
    }

    std::string run(std::int32_t actions) {
        for (std::int32_t i = 0; i < actions; ++i) {
            // Read as percentages: create 22, move 12, cut 6, copy and paste 7, send to back 5,
            // bring to front 5, join 5, split 4, undo 16, redo 15, clear history 3. selectSome may
            // select nothing, so the edits also run on empty selections.
            const int action = pick(0, 99);
            std::string name;
            if (action < 22) {
                name = "create";
                create();
            } else if (action < 34) {
                name = "move";
                selectSome();
                move();
            } else if (action < 40) {
                name = "cut";
                selectSome();
                cutSelection(doc_);
            } else if (action < 47) {
                name = "copy and paste";
                selectSome();
                copySelection(doc_, clipboard_);
                pasteClipboard(doc_, clipboard_);
            } else if (action < 52) {
                name = "send to back";
                selectSome();
                sendToBack(doc_);
            } else if (action < 57) {
                name = "bring to front";
                selectSome();
                bringToFront(doc_);
            } else if (action < 62) {
                name = "join";
                selectSome();
                joinGroup(doc_);
            } else if (action < 66) {
                name = "split";
                selectSome();
                splitGroup(doc_);
            } else if (action < 82) {
                name = "undo";
                undo(doc_);
            } else if (action < 97) {
                name = "redo";
                redo(doc_);
            } else {
                name = "clear history";
                clearHistory(doc_);
                // Steps before a clear can no longer be undone, so the undo pass at the end can
                // only reach back to here.
                baseline_ = savedBytes();
            }

            if (std::string problem = check(); !problem.empty())
                return "after action " + std::to_string(i) + " (" + name + "): " + problem;
        }
        // Taken before undoing: steps that were undone during the session are not part of this
        // state, and the redo pass below only redoes what this pass undid.
        const std::vector<std::uint8_t> final = savedBytes();
        int undone = 0;
        for (; canUndo(doc_); ++undone) {
            // Read before the undo, for the message if the check after it fails.
            const std::int32_t step = lastUndoable(doc_)->body.step;
            undo(doc_);
            if (std::string problem = check(); !problem.empty())
                return "after undoing " + std::to_string(undone + 1) + " steps (step " +
                       std::to_string(step) + "): " + problem;
        }
        if (const std::vector<std::uint8_t> now = savedBytes(); now != baseline_)
            return "undoing every step does not give the starting document back" +
                   firstDifference(now, baseline_);
        // Steps that were already undone at the end stay undone.
        for (int redone = 0; redone < undone; ++redone)
            redo(doc_);
        if (std::string problem = check(); !problem.empty())
            return "after redoing everything: " + problem;
        if (const std::vector<std::uint8_t> now = savedBytes(); now != final)
            return "redoing every step does not give the final document back" + firstDifference(now, final);
        return {};
    }

private:
    // Both ends are included: pick(0, 2) gives 0, 1 or 2.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // p2 lies 1 to 90 pixels right of and below p1, so a new item's box is never empty; shapes get
    // 0 to 4 extra points anywhere on the page.
    void create() {
        static constexpr std::int32_t kinds[] = {ikText, ikLine,   ikTriangle, ikRectangle, ikCircle,
                                                 ikStar, ikSpline, ikCurve,    ikPie,       ikClip};
        const std::int32_t kind = kinds[pick(0, int(std::size(kinds)) - 1)];
        itemRec_t* item = createNewItem(doc_, kind);
        const Point p1{pick(0, 700), pick(0, 500)};
        item->body.x1 = p1.x;
        item->body.y1 = p1.y;
        item->body.x2 = p1.x + pick(1, 90);
        item->body.y2 = p1.y + pick(1, 90);
        if (kind == ikText)
            setText(*item, u"text " + std::u16string(1, char16_t(u'a' + pick(0, 25))));
        if (isShape(kind))
            for (int i = pick(0, 4); i > 0; --i)
                appendPoint(item->points).vertex = {pick(0, 800), pick(0, 600)};
        if (kind == ikClip)
            item->body.pictureId = 500;
        updateScaledCoords(*item, doc_.screen());
        updateBoxFromCorners(*item);
    }

    // Clears the selection first so it does not pile up between actions, then takes each visible
    // item, other than gridlines and deletion markers, with one chance in three.
    void selectSome() {
        deselectAll(doc_);
        for (itemRec_t& r : doc_)
            if (r.body.subState == subItem && !r.body.hidden && r.body.kind != ikGridlines &&
                r.body.kind != ikDiscarded && pick(0, 2) == 0)
                doc_.setSelected(r, true);
    }

    // One offset of -20..20 per axis for all selected items, added to the starting points and
    // reference corners rather than to the current ones.
    void move() {
        replaceSelected(doc_, true);
        const std::int32_t dx = pick(-20, 20), dy = pick(-20, 20);
        for (itemRec_t& r : doc_) {
            if (!isSelectedItem(r))
                continue;
            for (PointNode& p : r.points)
                p.vertex = {p.vertexStart.x + dx, p.vertexStart.y + dy};
            setDefiningPoints(r, {r.body.refX1 + dx, r.body.refY1 + dy},
                              {r.body.refX2 + dx, r.body.refY2 + dy}, doc_.screen());
        }
    }

    // Only item records count. Sequences must be unique over hidden ones too; stack positions of
    // visible items, sorted, must read 1..n, so 1, 2, 4 fails at the third, which should be 3.
    // historyState 1 marks an undoable record and 2 an undone one.
    std::string check() {
        std::vector<std::int32_t> positions;
        std::set<std::int32_t> sequences;
        bool undoable = false, undone = false;
        for (const itemRec_t& r : doc_) {
            const ItemBody& b = r.body;
            if (b.subState != subItem)
                continue;
            if (!sequences.insert(b.sequence).second)
                return "sequence " + std::to_string(b.sequence) + " is not unique";
            undoable |= b.historyState == 1;
            undone |= b.historyState == 2;
            if (!b.hidden && b.stackOrder > 0)
                positions.push_back(b.stackOrder);
        }
        std::sort(positions.begin(), positions.end());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            if (positions[i] != std::int32_t(i + 1)) {
                std::ostringstream out;
                out << "stack positions are not 1..n:";
                for (std::int32_t p : positions)
                    out << ' ' << p;
                return out.str();
            }
        }
        if (canUndo(doc_) != undoable)
            return "canUndo disagrees with the records";
        if (canRedo(doc_) != undone)
            return "canRedo disagrees with the records";
        if (!doc_.indexesConsistent())
            return "the list's indexes disagree with its records";
        return {};
    }

    // Gives the index of the first unequal byte, or the shorter length when one is a prefix of the
    // other: {1, 2, 3} against {1, 2} gives 2.
    static std::string firstDifference(const std::vector<std::uint8_t>& a,
                                       const std::vector<std::uint8_t>& b) {
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return " (sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
               ", first difference at byte " + std::to_string(i) + ")";
    }

    // The document as a file, without the selection (which undo and redo clear) and the scratch mark.
    std::vector<std::uint8_t> savedBytes() {
        // The flags are restored by a second walk, which must visit the records in the same order
        // as the first.
        std::vector<std::pair<std::uint8_t, std::uint8_t>> flags;
        for (itemRec_t& r : doc_) {
            flags.emplace_back(r.body.selected, r.body.mark);
            r.body.selected = r.body.mark = 0;
        }
        std::vector<std::uint8_t> bytes = bytesOf(doc_);
        auto it = flags.begin();
        for (itemRec_t& r : doc_)
            std::tie(r.body.selected, r.body.mark) = *it++;
        return bytes;
    }

    std::mt19937 random_;
    ItemList doc_;
    ItemList clipboard_;
    std::vector<std::uint8_t> baseline_;
};

} // namespace

// The count returned is the one asked for, whether or not the session failed early.
RandomEditsResult runRandomEdits(std::uint32_t seed, std::int32_t actions) {
    Session session(seed);
    return {session.run(actions), actions};
}

} // namespace kelmora::testdocs
