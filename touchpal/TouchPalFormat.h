#pragma once
// Keyweave's two layouts of the TouchPal user dictionary as formats: UTF-16LE lines of a word
// and a weight (user_dic.txt), and ANSI words (engdict_usr.txt, the plain word file). The word
// rule of the UTF-16 layout, which is also the rule of Keyweave's typed and imported words, is
// defined here and nowhere else. The byte layouts and the reading rules are written down in
// doc/formats/touchpal-user-dictionary.md.

#include "core/format/FileFormat.h"
#include "core/text/Text.h"
#include "core/wordlist/WordLines.h"

namespace wordtools {

// A word of a UTF-16 dictionary, typed or imported: not empty, every unit U+0021..U+007F.
inline constexpr WordRange kTouchPalWordRange{0x0021, 0x007F, 1};

// The weight every line of a UTF-16 dictionary is written with; the weights read are dropped.
inline constexpr char16_t kTouchPalWrittenWeight[] = u"4";

// True iff word meets kTouchPalWordRange.
[[nodiscard]] bool AcceptsTouchPalWord(TextView word);

// The word of a UTF-16 line: the line cut at its last space when that lies at position 1 or
// later, else the whole line. The weight after the space is not kept.
[[nodiscard]] TextView TouchPalWordOfLine(TextView line);

// The UTF-16 layout. Read: lines end at LF, with one CR before it dropped; a last line without a
// line end is read; empty lines are skipped; a line's word (TouchPalWordOfLine) is kept when
// AcceptsTouchPalWord holds and it was not taken before (exact comparison). The text ends at the
// first zero unit; an odd last byte is ignored. A weight other than 4 is a finding: the save
// writes 4. Write: FF FE when the context's mark is present, then per word the word, " 4" and
// LF, in UTF-16LE.
const FileFormat& TouchPalUnicodeFormat();
// The same words as TouchPalUnicodeFormat reads from bytes, as ReadWordLinesInListOrder gives
// them.
ByteOrderMark ReadTouchPalWordsInListOrder(std::string bytes, RowStore& rows);

// The ANSI layout: the plain word file (core/wordlist/PlainWordFile.h).
const FileFormat& TouchPalPlainFormat();

}  // namespace wordtools
