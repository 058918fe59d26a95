#pragma once
// Every kind of file as a WordTable, through the kind's format (FileKind.h): the one read, with
// its findings, the one write, the rule of the target, and the table operations between them.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FileKind.h"
#include "WordTable.h"
#include "core/format/FileFormat.h"
#include "core/shell/Status.h"
#include "core/text/CodePage.h"

namespace wordtools {

// The entries of a file's bytes, read by the kind's format as the program that owns the kind
// reads them, each with its line (or record); findings (when not null) gets every entry the
// read dropped or changed, and the notes, from the same pass. Corrupt, naming the line, only
// for the desktop text kinds.
[[nodiscard]] Status ReadTable(std::string bytes, const FileKind& kind, const CodePage& codePage,
                               WordTable* table, std::vector<Finding>* findings);

// The bytes the kind's format writes for these entries, in the table's order (the table's
// rows are put in that order). REQUIRES: the table has the kind's shape (FitToShape) and the
// kind can be written.
std::string FormatTable(WordTable& table, const FileKind& kind, const CodePage& codePage);

// What a write takes besides the entries.
struct WriteSettings {
    // The bytes of the file being replaced, or empty: an archive keeps its other members, a
    // desktop word list its language.
    std::string_view previous;
    // The language to write (--locale); empty: the replaced file's, else the kind's default.
    std::string_view locale;
};

// As FormatTable, into *bytes; the format's message when the write fails as a whole (an
// archive it cannot rebuild, a locale it cannot hold), and then nothing is made.
[[nodiscard]] Status WriteTable(WordTable& table, const FileKind& kind, const CodePage& codePage,
                                const WriteSettings& settings, std::string* bytes);

// As WriteTable, into parts whose bytes, one after another, are the file's: a text table's rows
// in the parts they were formatted in side by side (no joined copy), any other kind in one.
[[nodiscard]] Status WriteTableParts(WordTable& table, const FileKind& kind,
                                     const CodePage& codePage, const WriteSettings& settings,
                                     std::vector<std::string>* parts);

// Makes table the shape target holds: weights default to "3" or are dropped, a text table's
// second column becomes the weight or the correct word. InvalidArgument when the target would
// lose a column that matters (correct words into a word list, words into a dictionary of pairs).
// *dropped is set when a text table's second column with content was dropped.
[[nodiscard]] Status FitToShape(WordTable& table, const FileKind& target, bool* dropped);

// Nothing when the target holds the entry as it is; otherwise what becomes of it and why (the
// target format's rule).
std::optional<Refusal> RefusalOf(const FileKind& target, TextView first, TextView second,
                                 const CodePage& codePage);

// The suite's one sorted order of the table's entries: first column with letter case folded,
// equal entries in their order.
std::vector<std::uint32_t> SortedOrder(const WordTable& table);
// Sets the table's order to SortedOrder's.
void SortTable(WordTable& table);

// For each entry, the first entry whose first column equals its own exactly (the entry itself
// when no earlier one does). Found side by side: in a sorted table from its order, where an
// exact repeat stands in the run of its word; otherwise in flat tables of the hashes.
std::vector<std::uint32_t> FirstOfEachEntry(const WordTable& table);

// Keeps the entries with keep[i], in their order. A sorted table keeps its order: its rows and
// lines are then put in that order, with no copy of the texts.
void KeepEntries(WordTable& table, const std::vector<bool>& keep);

// Whether each entry is the first of its first column (first[i] == i); first is
// FirstOfEachEntry(table).
std::vector<bool> FirstsOf(const std::vector<std::uint32_t>& first);

// The entries whose first column repeats an earlier entry's exactly with another second column
// (a word with another weight): what keeping the firsts alone would lose. Each is the pair (entry,
// the earlier entry), in the order of the entries; first is FirstOfEachEntry(table).
std::vector<std::pair<std::size_t, std::size_t>> ConflictingRepeats(
    const WordTable& table, const std::vector<std::uint32_t>& first);

}  // namespace wordtools
