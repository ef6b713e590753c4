#pragma once
// File > Export > "Exact" and "Smooth", and the toolbar's export button ("Exact"): asks for the file
// with the Export dialog, renders the window's document and saves the picture in the format of the
// file's extension. The folder and the file type chosen are remembered for the next export.

#include <QString>

namespace kelmora {

class FileChooser;
class TSandbox;
struct currentState_t;

enum class ExportOutcome { Saved, Cancelled, Failed };

// "Smooth" renders at the preview's resolution and reduces the result, so its edges come out smoothed;
// both end at the same size. Failures are shown in a message box naming the file.
ExportOutcome exportPicture(TSandbox& window, bool smooth, currentState_t& state, FileChooser& chooser);

} // namespace kelmora
