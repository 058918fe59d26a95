#pragma once
// Hunspell's personal dictionary (hunspell -p FILE, ~/.hunspell_LANG): UTF-8, one word a line.
// A line "word/model" adds word with the affixes of model; the part from the first '/' on is
// not a letter of the word. A line starting with '*' forbids the word: it is reported and never
// taken as a word. See doc/formats/hunspell-personal-dictionary.md.

#include "core/format/FileFormat.h"

namespace wordtools {

const FileFormat& HunspellFormat();

}  // namespace wordtools
