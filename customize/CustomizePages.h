#pragma once
// Installs the Customize pages with the host windows: line weights (9), line patterns (10), line
// angles (11), text angles (40), font sizes (41) and shadows (63).

namespace kelmora {

class Workbench;

void installCustomizePages(Workbench& workbench);

} // namespace kelmora
