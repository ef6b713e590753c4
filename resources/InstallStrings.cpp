#include "resources/InstallStrings.h"

namespace kelmora {

// The texts numbered in InstallStrings.h; empty for any other number.
std::string_view installText(Str id) {
    // Str converts explicitly to int so the cases can be integer constants. Each
    // int(installstr::X) is a constant expression because those numbers are constexpr. Two names
    // sharing one number would not compile, since duplicate case labels are an error.
    switch (int(id)) {
    // Every text is a string literal, which lives for the whole run, so the returned view stays
    // valid however long a caller keeps it.
    case int(installstr::KlmrNameLine): return "the command-line tool of Kelmora Photo Collage";
    case int(installstr::KlmrDescription):
        // Adjacent literals are joined at compile time into one text with no line breaks in it.
        return "klmr works on Kelmora Photo Collage documents (.klmr) without a window: it lists their records, "
               "renders what the canvas shows, exports the page as a picture or a vector PDF and prints it into "
               "a PDF file. Every command prints one line when it succeeds and one clear line when it fails.";
    case int(installstr::KlmrCommandsHeading): return "Commands:";
    case int(installstr::KlmrOptionsHeading): return "Options:";
    // The escaped quotes put literal quotation marks around the two forms of the help command.
    case int(installstr::KlmrHelpHint): return "\"klmr help COMMAND\" or \"klmr COMMAND --help\" shows the options of a command.";
    case int(installstr::KlmrExitStatus):
        // The exit codes 0, 1 and 2 are wording only; this function neither sets nor checks them.
        return "0 when the command succeeded, 1 when it failed (a line on standard error says why), 2 when its "
               "arguments were not understood.";
    case int(installstr::KlmrUnknownCommand): return "unknown command";
    case int(installstr::ProgramCopyright): return "Copyright (C) 2026 the Kelmora developers.";
    case int(installstr::ProgramLicence):
        // The licence's three lines are separated by embedded line breaks but not ended by one;
        // versionText adds the final break.
        return "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.";
    // One summary sentence per command follows, each shown beside its command in the help.
    case int(installstr::KlmrInfoSummary): return "List the records of a document, one line each, then a summary.";
    case int(installstr::KlmrRenderSummary): return "Write what the canvas shows, one tile of it, as a PNG picture.";
    case int(installstr::KlmrExportSummary):
        return "Export the page as a picture, every card of a sheet drawn, or as a vector PDF for a print shop.";
    case int(installstr::KlmrPrintSummary):
        return "Print the page into a PDF file, rendered at the printer's resolution as a printer gets it.";
    case int(installstr::KlmrHelpSummary): return "Show the usage and the options of a command.";
    case int(installstr::KlmrTemplatesSummary): return "List the label and card products whose brand, part, description or size match the words.";
    case int(installstr::KlmrNewSummary): return "Write a new document, on the sheet of a product or of a design type.";
    case int(installstr::KlmrAddSummary): return "Add a text, line, rectangle, ellipse, picture or barcode to a document, as one saved change.";
    // The option texts start here. The ranges and defaults they state are text only, and nothing
    // in this function enforces them.
    case int(installstr::OptionJson): return "Print the records and the summary as JSON.";
    case int(installstr::OptionForce): return "Open a file whose signature is not Kelmora's anyway.";
    // The wording states that 1 means 100 %, so the zoom is read as a factor, not a percentage.
    case int(installstr::OptionZoom): return "The zoom, above 0 and at most 100 (1 is 100 %); the document's own zoom unless given.";
    case int(installstr::OptionTile): return "Which tile of 1600 x 1600 canvas pixels to write, counted from 0,0.";
    case int(installstr::OptionSmooth): return "Export with the \"Smooth\" filter (pictures only).";
    case int(installstr::OptionAreas):
        return "One character per card, row by row: \"x\" leaves that card out (printing and PDF files).";
    case int(installstr::OptionPdf): return "The PDF file to print into.";
    case int(installstr::OptionDpi): return "The printer's resolution in pixels per inch, 36 to 2400 (300 unless given).";
    case int(installstr::OptionCopies): return "The number of copies, 1 to 999.";
    case int(installstr::OptionHelp): return "Show this help and end.";
    case int(installstr::OptionVersion): return "Show the version and end.";
    case int(installstr::OptionCard): return "Export one card of a card design instead of the whole sheet (pictures only).";
    case int(installstr::OptionExportDpi):
        return "The picture's resolution in pixels per inch, 72 to 1200 (the screen's whole sheet unless given).";
    case int(installstr::OptionReport): return "Also print the count of products offered and not offered, by reason, and why each one was left out.";
    case int(installstr::OptionTemplate): return "The product's brand and part number, as klmr templates lists them.";
    case int(installstr::OptionDesignType): return "The design type, 1 to 11 (5 labels, 4 business cards, 2 postcards, 6 CD/DVD labels).";
    case int(installstr::OptionUnits): return "The measuring unit: mm, in or px.";
    case int(installstr::OptionItemX): return "The left edge, from the card's left edge, in the document's unit.";
    case int(installstr::OptionItemY): return "The top edge, from the card's top edge, in the document's unit.";
    case int(installstr::OptionItemWidth): return "The width, in the document's unit.";
    case int(installstr::OptionItemHeight): return "The height, in the document's unit.";
    // The doubled backslash makes the help show a backslash followed by n, the two characters the
    // option takes, rather than a line break.
    case int(installstr::OptionItemText): return "The text of a text item; the two characters \\n start a new line.";
    case int(installstr::OptionItemFont): return "The font of a text item.";
    // One text covers two uses of the option: the point size of a text and the W,H size of a
    // barcode.
    case int(installstr::OptionItemSize): return "The font size of a text item, in points; W,H: a barcode's width and height in the document's unit.";
    case int(installstr::OptionItemType): return "The symbology of a barcode item (see the list below).";
    case int(installstr::OptionItemData): return "The data a barcode item encodes.";
    case int(installstr::OptionItemAngle):
        // The literal continues onto the next line and joins into one sentence.
        return "The turn of a barcode item in degrees, counter-clockwise about its centre (0, 90, 180 and 270 "
               "keep every bar on whole pixels).";
    case int(installstr::OptionItemAt): return "X,Y: the left and top edges, as --x and --y.";
    case int(installstr::KlmrBarcodeTypesHeading): return "Barcode types (--type):";
    case int(installstr::OptionItemColour): return "The colour of the text or the outline, RRGGBB.";
    case int(installstr::OptionItemWeight): return "The font weight of a text (100 to 900), or the line weight in millimetres.";
    case int(installstr::OptionItemFill): return "The fill colour of a shape, RRGGBB.";
    case int(installstr::OptionItemPicture): return "The picture file of a picture item.";
    case int(installstr::OptionItemRound): return "Clip the picture to a circle.";
    case int(installstr::OptionPrintOffset):
        return "Move the page on the paper by X to the right and Y down, in the document's unit (the printer's "
               "print alignment).";
    // The collage command's summary and its options follow.
    case int(installstr::KlmrCollageSummary):
        return "Write a new document with the photos (files or folders) arranged on its page, none stretched.";
    case int(installstr::OptionPage): return "The page: A4 (unless given), A3, A5, Letter, Legal or W x H in the unit.";
    case int(installstr::OptionSpacing): return "The space between the photos, in the unit (3 mm unless given).";
    case int(installstr::OptionMargin): return "The margin around the collage, in the unit (5 mm unless given).";
    case int(installstr::OptionCorners):
        return "The radius of the photos' rounded corners, in the unit (square unless given).";
    case int(installstr::OptionSeed): return "The shuffle's seed: the same seed gives the same arrangement.";
    case int(installstr::OptionCollageUnits): return "The measuring unit of the page and lengths: mm (unless given), in or px.";
    case int(installstr::OptionTestSheet):
        return "Print the print alignment test sheet of the document's page setup instead of its page.";
    // The mail-merge command's summary and its options follow.
    case int(installstr::KlmrMergeSummary):
        return "Mail merge: one card per record of a CSV, TSV or vCard file, into a PDF of every sheet or one "
               "picture per record named from fields.";
    case int(installstr::OptionStartCard):
        return "Fill the first sheet from card N on (row by row), to use up a partly used sheet of labels.";
    case int(installstr::OptionRows):
        return "Only records A to B (counted from 1; A- to the last), to split a long job across machines.";
    // The escaped quotes show the generated column names in quotation marks.
    case int(installstr::OptionNoNames): return "The first row is a record too; the columns are \"Column 1\", \"Column 2\", ...";
    case int(installstr::OptionMergeDpi): return "Resolution of the PDF's coordinates and effects, or of the pictures (300).";
    // The desktop program's own command-line help follows.
    case int(installstr::KelmoraNameLine): return "Kelmora Photo Collage, a desktop design program";
    case int(installstr::KelmoraOptionOpen):
        return "Open the FILE given with it; the desktop starts the program as \"kelmora -open FILE\".";
    case int(installstr::KelmoraOptionScreenshot):
        return "Show FILE at 100 % and 200 %, save the main window as OUT-100.png and OUT-200.png, and end.";
    case int(installstr::KelmoraArgumentFile):
        return "A document (.klmr) or a picture to open. While the program runs, a later start hands its file "
               "to it and ends.";
    // $XDG_CONFIG_HOME and ~/.config appear here as plain text; this function reads no
    // environment.
    case int(installstr::KelmoraFilesSection):
        return "The settings and the custom lists: kelmora/settings.json in $XDG_CONFIG_HOME (~/.config unless "
               "set).";
    // Menu-entry and metainfo texts follow.
    case int(installstr::MenuGenericName): return "Photo Collage Designer";
    // A list of keywords separated by semicolons and ended by one, the form a desktop entry's
    // Keywords value takes.
    case int(installstr::MenuKeywords): return "collage;postcard;greeting card;business card;label;CD label;photo;print;";
    case int(installstr::MetainfoSummary): return "Design photo collages, cards and labels and print them";
    // Each description paragraph has its own number and comes back as a separate text.
    case int(installstr::MetainfoDescription1):
        return "Kelmora Photo Collage composes a page out of text, lines, shapes and pictures, whole or cut into "
               "rectangular and round clips, with colours, patterns, shadows, frames and a 3-D look.";
    case int(installstr::MetainfoDescription2):
        return "Page setups for postcards, greeting and business cards, labels, CD and DVD labels and case "
               "inserts, brochures and tent cards print one card design onto every card of a sheet. Pages "
               "export as pictures and as PDF files for a print shop, and every change can be undone.";
    case int(installstr::MetainfoScreenshotMain): return "A design with every kind of item";
    case int(installstr::MetainfoScreenshotLabels): return "A sheet of labels";
    case int(installstr::MetainfoScreenshotPreview): return "The print preview";
    // The release note for the first release.
    case int(installstr::MetainfoRelease010):
        return "The first release: designs of eleven kinds, printing and export, and the klmr command-line tool.";
    // Any number outside this block, or one without a case, gives an empty view rather than an
    // error.
    default: return {};
    }
}

std::string versionText(std::string_view program, std::string_view version) {
    return std::string(program) + ' ' + std::string(version) + '\n' + std::string(str(installstr::ProgramCopyright)) +
           '\n' + std::string(str(installstr::ProgramLicence)) + '\n';
}

} // namespace kelmora
