#pragma once
// `klmr export FILE OUT [--smooth] [--card] [--dpi N] [--force]`: the File menu's export as a command.
// The page is rendered with its cards (no print area selection) and saved in the format of OUT's
// extension: ".bmp" BMP, ".ico" icon, ".png" PNG, anything else JPEG. "Exact" renders at the screen's
// resolution; --smooth renders at the preview's resolution and reduces, for smoother edges. Both give
// the same size. --dpi N (72..1200) exports at N pixels per inch, --card only the card of a card design.

#include <string>
#include <vector>

namespace kelmora::klmr {

int runExport(const std::vector<std::string>& args);

} // namespace kelmora::klmr
