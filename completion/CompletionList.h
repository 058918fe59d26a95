#pragma once
// Complora's completion list file, \Windows\dyncompdict.dat: records of a weight byte, the
// word's bytes and a 0x00 byte, carried in memory as rows of words and decimal weight texts
// (a RowStore on the way to the list, or a PairBuffer). The byte layout and the reading rules are
// written down in doc/formats/completion-list.md.
//
// This file reads and writes the list as a whole. It does not sort, validate or remove
// duplicate words (the editor does), and it shows no message.

#include <string>
#include <string_view>

#include "core/controls/RowStore.h"
#include "core/pairlist/PairBuffer.h"
#include "core/shell/DeviceFile.h"
#include "core/shell/FileSystem.h"
#include "core/shell/Status.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"

namespace wordtools {

inline constexpr char16_t CompletionListPath[] = u"\\Windows\\dyncompdict.dat";

// The range of a stored weight; a weight outside it reads, and is written, as a value inside.
inline constexpr int kMinWeight = 3;
inline constexpr int kMaxWeight = 127;

// The read rule for a weight byte: 0x03..0x7F give "3".."127"; every other byte gives "3".
Text WeightFromByte(unsigned char byte);

// The write rule for a weight text: read the way atoi reads it (so " 42x" is 42 and "abc" is
// 0), then clamped to 3..127. The result is never 0x00, so a record always keeps its shape.
unsigned char WeightByteFromText(TextView weight);

// True iff word is not empty and every unit lies from U+0021 to U+007F, both included.
bool IsValidCompletionWord(TextView word);

// Appends one pair per complete record of bytes to out, in file order. Zero bytes where a
// weight is expected are skipped; zero bytes right after a weight are skipped and the weight
// carries over to the next bytes; an unterminated last record is dropped. Word bytes go
// through codePage, so every byte 0x01..0xFF comes back unchanged from FormatCompletionList.
void ParseCompletionRecords(std::string_view bytes, const CodePage& codePage, PairBuffer& out);
// The same, appending rows (word, weight text) straight to out in one pass over the bytes.
void ParseCompletionRecords(std::string_view bytes, const CodePage& codePage, RowStore& out);

// The file bytes for the pairs in buffer order. Word units that have no byte in codePage, and
// U+0000, are written as '?'. A pair with an empty word is not written: its record would
// merge with the next one on reading.
std::string FormatCompletionList(const PairBuffer& buffer, const CodePage& codePage);
// The same for rows (column 0 the word, column 1 the weight text), in row order.
std::string FormatCompletionList(const RowStore& rows, const CodePage& codePage);

// Reads CompletionListPath and appends its pairs to buffer. found: the file was read (also
// when it held no record); notFound or unreadable (with the file error): the buffer is
// unchanged.
LoadResult LoadCompletionList(FileSystem& files, const CodePage& codePage, PairBuffer& buffer);
// The same, appending rows straight to a store for the list.
LoadResult LoadCompletionList(FileSystem& files, const CodePage& codePage, RowStore& rows);

// Writes the buffer to CompletionListPath as a whole. A buffer with no record to write (empty,
// or empty words only) deletes the file instead: deleted, also when there was no file; a file
// that stays is failed. A failed write leaves the old file unchanged. Failures carry the file
// error.
SaveResult SaveCompletionList(FileSystem& files, const CodePage& codePage,
                              const PairBuffer& buffer);
// The same from the rows of the list, in row order.
SaveResult SaveCompletionList(FileSystem& files, const CodePage& codePage, const RowStore& rows);

}  // namespace wordtools
