#pragma once
// The plain word file (ANSI words separated by white space, written one a line with CR LF)
// read straight into the rows of a list and written from them, in parts side by side for a
// large file: the reading rules of the TouchPal plainWords layout and of the custom
// dictionary, with no string made per word. It touches no file and sorts nothing.

#include <string>
#include <string_view>

#include "core/controls/RowStore.h"
#include "core/text/CodePage.h"

namespace wordtools {

// Appends to rows (column 0), in file order, every run of bytes that are neither white space
// (0x09..0x0D, 0x20) nor 0x00, of any length, converted through codePage. Every run becomes a
// word, repeats included.
void ReadPlainWordRows(std::string_view bytes, const CodePage& codePage, RowStore& rows);

// The bytes for the rows' words (column 0) in row order: each word through codePage ('?' for a
// unit it lacks, and for U+0000), then CR LF.
std::string FormatPlainWordRows(const RowStore& rows, const CodePage& codePage);

}  // namespace wordtools
