#pragma once
// The plain word file: ANSI words separated by white space, written one per line with CR LF.
// Two device dictionaries are this format (the TouchPal plainWords layout and the spell
// checker's custom dictionary); both tools read and write it through these two functions. The
// byte layout and the reading rules are written down in doc/formats/custom-dictionary.md.
//
// This is the format alone: it touches no file, applies no word rule and removes no repeat.

#include <string>
#include <string_view>

#include "core/controls/RowStore.h"
#include "core/text/CodePage.h"
#include "core/wordlist/WordList.h"

namespace wordtools {

// Appends the words of bytes to words, in file order: every run of bytes that are neither white
// space (0x09..0x0D, 0x20) nor 0x00, of any length, converted through codePage. A 0x00 byte
// parts words as white space does. Every run becomes a word, repeats included.
void ParsePlainWordFile(std::string_view bytes, const CodePage& codePage, WordList& words);

// The bytes for words in their order: each word through codePage ('?' for a unit it lacks, and
// for U+0000), then CR LF.
std::string FormatPlainWordFile(const WordList& words, const CodePage& codePage);

// The same two for the rows of a list (column 0), with no string made per word; a large file
// is read in parts side by side, and the rows are written side by side.
void ParsePlainWordFile(std::string_view bytes, const CodePage& codePage, RowStore& rows);
std::string FormatPlainWordFile(const RowStore& rows, const CodePage& codePage);

}  // namespace wordtools
