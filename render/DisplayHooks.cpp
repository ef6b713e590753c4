/*
 * Holds the one program-wide display hook, built on first use.
 */
#include "render/DisplayHooks.h"

namespace kelmora {

DisplayHook& displayHook() {
    static DisplayHook hook;
    return hook;
}

} // namespace kelmora
