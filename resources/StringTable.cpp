/*
 * Turns each string table number into its English UTF-8 text with a single switch, so a lookup
 * needs no table and allocates nothing.
 */
#include "resources/StringTable.h"

namespace kelmora {

std::string_view str(Str id) {
    switch (id) {
    case Str::AppTitle: return "Kelmora Photo Collage";
    case Str::UnitPixels: return "Pixels";
    case Str::UnitMillimeters: return "Millimeters";
    case Str::UnitInches: return "Inches";
    case Str::LengthNone: return "None";
    case Str::LengthPixels: return "Pixels";
    case Str::LengthMm: return "mm";
    case Str::LengthInches: return "Inches";
    case Str::NotValidFile: return "Not a valid Kelmora file. Attempt to open it anyway?";
    case Str::NewerVersion1: return "This file was created on a newer version of Kelmora software.";
    case Str::NewerVersion2: return "Update your software. Otherwise, this file might not display correctly.";
    case Str::CannotFindFile: return "Cannot find the file.";
    case Str::ReplaceExistingFile: return "Replace the existing file?";
    case Str::CannotReadFile: return "Cannot read the file.";
    case Str::CannotWriteFile: return "Cannot write the file.";
    }
    // Any number without a case above leaves the switch and gets an empty view, whether it is
    // named in the enum or built as Str{n}. Each view that is returned points at a string literal,
    // so it stays valid for the whole run.
    return {};
}

} // namespace kelmora
