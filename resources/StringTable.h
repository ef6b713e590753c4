#pragma once
// The program's numbered string table: every text a user sees comes from here.
// Texts are UTF-8; the UI converts them to QString at the edge.

#include <string_view>

namespace kelmora {

enum class Str : int {
    AppTitle = 1,

    // Units and length texts.
    UnitPixels = 100,
    UnitMillimeters = 101,
    UnitInches = 102,
    LengthNone = 110,
    LengthPixels = 111,
    LengthMm = 112,
    LengthInches = 113,

    // Document files.
    NotValidFile = 200,
    NewerVersion1 = 201,
    NewerVersion2 = 202,
    CannotFindFile = 203,
    ReplaceExistingFile = 204,
    CannotReadFile = 205,
    CannotWriteFile = 206,
};

// The text of a string table entry; an unknown number gives an empty text.
std::string_view str(Str id);

} // namespace kelmora
