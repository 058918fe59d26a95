#pragma once
// The Phone Pad user dictionary \Windows\IntelliPad.udb as a format: UTF-16LE words one to a
// line, with an optional byte-order mark that a save keeps. Its word rule is defined here and
// nowhere else: the reader, Padlore's typed and imported words (its profile's character range)
// and wordtools all take it from kPhonePadWordRange. The byte layout and the reading rules are
// written down in doc/formats/phonepad-user-dictionary.md.

#include "core/format/FileFormat.h"
#include "core/text/Text.h"
#include "core/wordlist/WordLines.h"

namespace wordtools {

// A word of the file: at least 2 units, each from U+0021 to U+00FF, both included.
inline constexpr WordRange kPhonePadWordRange{0x0021, 0x00FF, 2};

// True iff word meets kPhonePadWordRange.
[[nodiscard]] bool AcceptsPhonePadWord(TextView word);

// Read: lines end at LF, with one CR before it dropped; a last line without a line end is read;
// empty lines are skipped. A line is a word as it stands when AcceptsPhonePadWord holds and it
// was not taken before (exact comparison); otherwise it is dropped. The text ends at the first
// zero unit; an odd last byte is ignored. Write: FF FE when the context's mark is present, then
// each word and CR LF, in UTF-16LE.
const FileFormat& PhonePadFormat();
// The same words as PhonePadFormat reads from bytes, as ReadWordLinesInListOrder gives them.
ByteOrderMark ReadPhonePadWordsInListOrder(std::string bytes, RowStore& rows);

}  // namespace wordtools
