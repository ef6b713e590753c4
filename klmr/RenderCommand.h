#pragma once
// `klmr render FILE OUT.png [--zoom Z] [--tile X,Y] [--force]`: writes what a document window's canvas tile
// shows at that zoom (the page background and outlines and the items; no gridlines, no markers).

#include <string>
#include <vector>

namespace kelmora::klmr {

int runRender(const std::vector<std::string>& args);

} // namespace kelmora::klmr
