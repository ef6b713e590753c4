#pragma once
// Random editing sessions for the history property test and its soak benchmark: random sequences of
// create, move, cut, copy and paste, stacking, join, split, undo, redo and clear history, with the
// list's invariants checked after every action.

#include <cstdint>
#include <string>

namespace kelmora::testdocs {

struct RandomEditsResult {
    std::string failure; // empty when every check held
    std::int32_t actions = 0;
};

// Runs one session of `actions` random actions from `seed`. After every action: the visible items'
// stacking positions are a permutation of 1..n, sequence numbers are unique, canUndo and canRedo
// agree with the records and the list's indexes agree with a fresh walk. At the end: undoing every
// step gives the bytes of the document as it was after the last history clear (or at the start), and
// redoing every step gives the bytes of the final document.
RandomEditsResult runRandomEdits(std::uint32_t seed, std::int32_t actions);

} // namespace kelmora::testdocs
