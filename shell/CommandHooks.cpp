/*
 * Gives out the one hooks table, made on the first call.
 */
#include "shell/CommandHooks.h"

namespace kelmora {

MainCommandHooks& mainCommandHooks() {
    static MainCommandHooks hooks;
    return hooks;
}

} // namespace kelmora
