// The lengths and angles typed into the position and size fields: any text in any unit must read as
// a bounded length or as nothing, and what the fields show must read back.

#include "arrange/TypedLength.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelmora;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ScreenResolution screen{96.0, 72.0};
    for (std::int32_t units : {1, 2, 3, 7}) {
        for (bool horizontal : {true, false}) {
            const std::optional<double> pixels = parseTypedLength(text, units, screen, horizontal);
            if (!pixels)
                continue;
            if (!std::isfinite(*pixels) || std::abs(*pixels) > 1e6 + 1)
                std::abort();
            // What the field shows of that length reads back, within its rounding.
            const QString shown = lengthFieldText(*pixels, units, screen, horizontal);
            const std::optional<double> again = parseTypedLength(shown, units, screen, horizontal);
            if (!again || std::abs(*again - *pixels) > 1.0)
                std::abort();
        }
    }
    if (const std::optional<double> degrees = parseTypedAngle(text); degrees && !std::isfinite(*degrees))
        std::abort();
    return 0;
}
