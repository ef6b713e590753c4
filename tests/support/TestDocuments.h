#pragma once
// Documents built in code for the tests, the benchmarks and the fuzz seed corpus.

#include "core/ItemRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmora::testdocs {

// A header for a page of `widthUnits` x `heightUnits` in `units`, with one gridlines record whose
// gridlines are spaced at `gridSpacing` units.
itemRec_t* addHeader(ItemList& doc, std::int32_t units = 2, double widthUnits = 210, double heightUnits = 297,
                     double gridSpacing = 50);
itemRec_t* addGridlines(ItemList& doc, double gridSpacing);

// A document that holds every record kind the file format knows: header, gridlines, a text of several
// lines, every shape kind with points, a line, clips (whole and round) with their picture source, a
// group, a pattern definition. When `withHistory` is set it also holds what is never saved: hidden
// items, a deletion marker, an empty text and an unused picture source.
ItemList documentWithEveryKind(bool withHistory, const ScreenResolution& screen = {});

// A document of `count` items of mixed kinds (texts, lines, shapes with points).
ItemList largeDocument(std::size_t count, const ScreenResolution& screen = {});

std::vector<std::uint8_t> bytesOf(ItemList& doc);
std::string tempPath(const std::string& name);
// The names in a folder, sorted: what a writer left behind.
std::vector<std::string> folderEntries(const std::string& folder);

} // namespace kelmora::testdocs
