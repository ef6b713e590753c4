#pragma once
// File > Print Preview of a document with a merge: the preview pages through the sheets the merge
// prints, each with its records, laid out as print and the PDF lay them out (MergeOutput); its Print
// prints them all through the merge window.

namespace kelmora {

class Workbench;

void installMergePrintPreview(Workbench& workbench);

} // namespace kelmora
