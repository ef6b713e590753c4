#pragma once
// The mail merge in the program: File > Mail Merge opens the document's merge window.

namespace kelmora {

class Workbench;

void installMergeCommands(Workbench& workbench);

} // namespace kelmora
