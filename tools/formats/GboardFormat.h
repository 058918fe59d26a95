#pragma once
// Gboard's dictionary export: a zip archive holding dictionary.txt, UTF-8, the line
// "# Gboard Dictionary version:1", then a line "SHORTCUT<TAB>WORD<TAB>LOCALE" per entry. An
// entry with a shortcut is a pair (original: the shortcut, correct: its word), one without is a
// word alone; its row is (shortcut, word) or (word), one or two columns as in a TSV file. The
// locale ("en-US"; empty: all languages) is written the same on every line: --locale, else
// that of the first entry of the file replaced, else none. See doc/formats/gboard-dictionary.md.

#include "core/format/FileFormat.h"

namespace wordtools {

const FileFormat& GboardFormat();

inline constexpr char kGboardMember[] = "dictionary.txt";

// Appends the entries of a dictionary.txt, with their lines and findings, to out.
[[nodiscard]] Status ReadGboardText(std::string_view text, FileRows& out);

// The rows of a Gboard read for a list of words: the word of every entry, with or without a
// shortcut, in the same places.
void KeepGboardWords(RowStore& rows);

}  // namespace wordtools
