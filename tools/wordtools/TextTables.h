#pragma once
// The desktop text formats of wordtools: UTF-8 text (one word a line), TSV and CSV (one or two
// columns), and the JSON that show prints. Lines end at LF, with one CR before it dropped, and
// empty lines are skipped, as in every text the suite reads. These are wordtools' own formats,
// the kinds no program opens.

#include <string>
#include <string_view>
#include <vector>

#include "WordTable.h"
#include "core/shell/Status.h"

namespace wordtools {

// The text of UTF-8 bytes, a byte-order mark included. Corrupt, naming the line, when the bytes
// are not UTF-8: a file in another encoding is refused rather than read with replacement
// characters.
Status DecodeUtf8Text(std::string_view bytes, Text* text);

enum class TextKind { text, tsv, csv };

// The entries of a text, tsv or csv file's UTF-8 bytes (an EF BB BF start dropped), with their
// lines. Corrupt, naming the line, for bytes that are not UTF-8, a line of more than two
// columns or an unterminated quote.
Status ReadTextBytes(std::string_view bytes, TextKind kind, WordTable* table);

// The UTF-8 bytes of rows of this shape as kind, in row order (an empty second column written
// as emptySecond). Text holds the first column only; TSV and CSV hold the second column
// wherever the shape has one. REQUIRES: every entry passes the kind's Refuse.
std::string FormatTextRows(const RowStore& rows, Shape shape, TextView emptySecond, TextKind kind);
// The same bytes in the parts they were formatted in side by side, to be written one after
// another: no joined copy of the text is made.
std::vector<std::string> FormatTextRowParts(const RowStore& rows, Shape shape, TextView emptySecond,
                                            TextKind kind);

// The names of a table's columns, as JSON's keys and a header row name them: word (and
// weight), original and correct (an acronym file's acronym and meaning); second is null for a
// table of words.
struct ColumnNames {
    const char* first;
    const char* second;
};
ColumnNames NamesOfColumns(const WordTable& table, bool acronyms);

// The header row of table as kind (TSV or CSV) writes it: the names of the columns that
// FormatTextRows writes, with its line end.
std::string FormatHeaderRow(const WordTable& table, bool acronyms, TextKind kind);

// A JSON array with one object per entry, in the table's order, named after the shape's columns
// (an acronym file's pairs as acronym and meaning).
std::string FormatJson(const WordTable& table, bool acronyms);

// The three text kinds as formats (IsDeviceKind false); their Read is ReadTextBytes, their
// Write FormatTextRows with the context's row shape.
const FileFormat& TextFormat();
const FileFormat& TsvFormat();
const FileFormat& CsvFormat();

}  // namespace wordtools
