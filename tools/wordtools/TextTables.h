#pragma once
// The desktop text formats of wordtools: UTF-8 text (one word a line), TSV and CSV (one or two
// columns), and the JSON that show prints. Lines end at LF, with one CR before it dropped, and
// empty lines are skipped, as in every text the suite reads. These are wordtools' own formats:
// the device formats are read and written by the tools' own functions (TableFiles).

#include <string>
#include <string_view>

#include "FileKind.h"
#include "WordTable.h"
#include "core/shell/Status.h"

namespace wordtools {

// The text of UTF-8 bytes, a byte-order mark included. Corrupt, naming the line, when the bytes
// are not UTF-8: a file in another encoding is refused rather than read with replacement
// characters.
Status DecodeUtf8Text(std::string_view bytes, Text* text);

// The entries of a text, tsv or csv file's UTF-8 bytes (an EF BB BF start dropped), with their
// lines. Corrupt, naming the line, for bytes that are not UTF-8, a line of more than two
// columns or an unterminated quote.
Status ReadTextBytes(std::string_view bytes, FileKind kind, WordTable* table);

// The UTF-8 bytes of table as kind (text, tsv or csv). Text holds the first column only; TSV
// and CSV hold the second column wherever the shape has one. REQUIRES: every entry passes
// RefusalOf for kind.
std::string FormatTextTable(const WordTable& table, FileKind kind);

// A JSON array with one object per entry, named after the shape's columns.
std::string FormatJson(const WordTable& table, FileKind source);

}  // namespace wordtools
