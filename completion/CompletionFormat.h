#pragma once
// Complora's two kinds of file as formats: the completion list \Windows\dyncompdict.dat
// (records of a weight byte, the word's bytes and a 0x00 byte; doc/formats/completion-list.md)
// and the weighted exchange list as Complora reads it (doc/formats/exchange-word-list.md). The
// weight range, its read and write rules and Complora's word rule are defined here and nowhere
// else. Rows: column 0 the word, column 1 the weight as decimal text.
//
// The formats touch no file and show nothing; CompletionList reads and writes the device file
// through them.

#include <string>
#include <string_view>

#include "core/controls/RowStore.h"
#include "core/exchange/ExchangeFormat.h"
#include "core/format/FileFormat.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"

namespace wordtools {

// The range of a stored weight; a weight outside it reads, and is written, as a value inside.
inline constexpr int kMinWeight = 3;
inline constexpr int kMaxWeight = 127;

// The weight of an imported line that carries none.
inline constexpr char16_t kImportDefaultWeight[] = u"3";

// The rule of a word that is typed or imported into Complora: not empty, every unit from
// U+0021 to U+007F. (The completion list's own reader applies none.)
inline constexpr WordRange kCompletionWordRange{0x0021, 0x007F, 1};

// The read rule for a weight byte: 0x03..0x7F give "3".."127"; every other byte gives "3".
[[nodiscard]] Text WeightFromByte(unsigned char byte);

// The write rule for a weight text: read the way atoi reads it (so " 42x" is 42 and "abc" is
// 0), then clamped to 3..127. The result is never 0x00, so a record always keeps its shape.
[[nodiscard]] unsigned char WeightByteFromText(TextView weight);

// True iff word meets kCompletionWordRange.
[[nodiscard]] bool IsValidCompletionWord(TextView word);

// The completion list. Read: every complete record, in file order; zero bytes where a weight is
// expected are skipped; zero bytes right after a weight are skipped and the weight carries over
// to the next bytes (a finding); an unterminated last record is dropped (a finding); a weight
// byte outside 3..127 reads as 3 (a finding). Word bytes go through the code page, so every
// byte 0x01..0xFF comes back unchanged from Write. Write: a row with an empty word is not
// written (its record would merge with the next one); word units the code page lacks, and
// U+0000, are written as '?'; an empty weight is written as 3.
const FileFormat& CompletionListFormat();

// The weighted exchange list (.cpx) as Complora reads it: its word rule, weights taken as they
// stand ("3" where a line has none) and stored through WeightByteFromText.
const ExchangeListFormat& WeightedExchangeFormat();
// The plain lists (.pdl, .dic) as Complora's Import reads them: its word rule, weight 3.
const ExchangeListFormat& CompletionPlainExchangeFormat();

// Appends rows (word, weight text) for the complete records of bytes to out, in file order,
// as CompletionListFormat reads them.
void ParseCompletionRecords(std::string_view bytes, const CodePage& codePage, RowStore& out);
// The same, giving the bytes back as the records are read (bytes is left empty): the file
// and all its rows are then not held at once.
void ParseCompletionRecords(std::string&& bytes, const CodePage& codePage, RowStore& out);

// The file bytes for the rows (column 0 the word, column 1 the weight text), in row order, as
// CompletionListFormat writes them.
std::string FormatCompletionList(const RowStore& rows, const CodePage& codePage);

}  // namespace wordtools
