#pragma once
// How long output work tells its caller how far it has come and learns that the user cancelled. The
// engine only calls the function; the program shows a progress dialog behind it, the command-line tool
// and the tests pass none or their own.

#include <cstdint>
#include <functional>

namespace kelmora {

struct OutputProgress {
    // Called now and then with the work done out of the whole (both counted in steps of the caller's
    // choosing, done <= total); false cancels the work.
    std::function<bool(std::int64_t done, std::int64_t total)> report;

    // True while the work may go on; without a function it always may.
    bool step(std::int64_t done, std::int64_t total) const { return !report || report(done, total); }
};

// The progress of one stage of a longer job: stage `index` (0-based) of `stages` equal shares of the
// whole, so that a render followed by sending the page moves one bar from start to end once.
OutputProgress progressStage(const OutputProgress* whole, int index, int stages);

} // namespace kelmora
