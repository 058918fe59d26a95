#pragma once
// The UTF-16LE device dictionaries of one word a line (Padlore's, Keyweave's first layout),
// read straight into the rows of a list and written from them. The file's buffer becomes the
// rows' text block, and no string is made per row: a read for the rows alone moves each word
// beside the one before it and gives the rest of the buffer back (a reported read leaves each
// word where the file holds it). A large file is read in parts side by side, cut after a line
// end.
//
// The line rules are those of the exchange reader (ForEachExchangeLine,
// core/exchange/ExchangeFile.h); what a line's word is, and whether it is taken, is the tool's
// rule (its format's WordLineRule). It touches no file and sorts nothing.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/controls/RowStore.h"
#include "core/format/FileFormat.h"
#include "core/text/Text.h"
#include "core/text/Utf16Le.h"

namespace wordtools {

// The order a load gives its rows in: the file's, or the sorted controls' (SortOrderIgnoreCase).
enum class RowOrder { file, list };

// The length of a line's word, which begins the line; 0 when the line gives no word. Called
// from several threads at once, so it must only read.
using LineWordLength = std::size_t (*)(TextView line);

// What a format of one word a line makes of each line.
struct WordLineRule {
    LineWordLength wordLength;
    // Why a line that gives no word is dropped, for the findings.
    std::string_view dropped = {};
    // True iff the next save writes the line of a word it keeps otherwise than the file holds
    // it (a weight it does not keep), and why; null when it never does. Only reads.
    bool (*changedOnSave)(TextView line, std::size_t wordLength) = nullptr;
    std::string_view changed = {};
};

// Replaces out by the words of a UTF-16LE file's bytes, read as below under rule, with
// out.mark. With ReadDetail::findings, out.lines and out.findings hold the line of each word,
// and each line the rule refuses, each repeat (naming the line it repeats), each line the next
// save changes, the line a zero unit cuts short and the text after that unit, in file order; an
// odd last byte is reported too. The bytes become the rows' text.
void ReadWordLines(std::string bytes, const WordLineRule& rule, ReadDetail detail, FileRows& out);

// Appends to rows (column 0) the words of a UTF-16LE file's bytes, in file order, and returns
// whether the bytes began with FF FE (the mark is not part of the text). The text ends at its
// first U+0000 unit, and when more than zeros follow that unit, the line it cuts short is a
// fragment and gives no word (as Import reads a file); an odd last byte is ignored. A line ends
// at LF or at the end of the text; one CR right before that end is not part of the line; empty
// lines are skipped. Per line the word is its first wordLength(line) units; a word that was
// taken before from these bytes (exact comparison) is skipped.
ByteOrderMark ReadWordLines(std::string bytes, LineWordLength wordLength, RowStore& rows);

// Replaces rows by the same words as the read above, in the sorted controls' order
// (SortOrderIgnoreCase's), for a list that takes them as they are. The rows are those the read
// above gives, sorted.
ByteOrderMark ReadWordLinesInListOrder(std::string bytes, LineWordLength wordLength,
                                       RowStore& rows);

// The bytes for the rows' words (column 0) in row order: FF FE when mark is present, then per
// row the word and lineEnd, in UTF-16LE.
std::string FormatWordLines(const RowStore& rows, TextView lineEnd, ByteOrderMark mark);

}  // namespace wordtools
