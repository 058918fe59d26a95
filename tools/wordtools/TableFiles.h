#pragma once
// Every kind of file as a WordTable, through the readers and writers of the tools that own the
// formats (completion/, autocorrect/, touchpal/, phonepad/, spellcheck/, core/exchange/) and
// wordtools' own text formats; and the rules that say what a kind can hold.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FileKind.h"
#include "WordTable.h"
#include "core/shell/Status.h"
#include "core/text/CodePage.h"

namespace wordtools {

// The word rule an exchange list is read under: a weighted list's is Complora's, the only
// program that reads weights; a plain list's is the widest of the importing programs' (not
// empty, no unit up to U+0020).
struct ExchangeWordRule {
    bool (*accepts)(TextView word);
    const char* rule;
};
ExchangeWordRule ExchangeRuleOf(FileKind kind);

// The entries of a file's bytes, read as the program that owns the kind reads them (exchange
// lists under ExchangeRuleOf).
// Corrupt, naming the line, only for the desktop text kinds.
Status ReadTable(std::string_view bytes, FileKind kind, const CodePage& codePage, WordTable* table);

// The bytes the owning program writes for these entries, in the table's order. The texts are
// moved out of the table. REQUIRES: the table has the kind's shape (FitToShape).
std::string FormatTable(WordTable& table, FileKind kind, const CodePage& codePage);

// Makes table the shape target holds: weights default to "3" or are dropped, a text table's
// second column becomes the weight or the correct word. InvalidArgument when the target would
// lose a column that matters (correct words into a word list, words into a dictionary of pairs).
// *dropped is set when a text table's second column with content was dropped.
Status FitToShape(WordTable& table, FileKind target, bool* dropped);

// What the target does to one entry it cannot hold as it is.
struct Refusal {
    enum class Effect { dropped, changed };
    Effect effect;
    std::string rule;
};

// Nothing when the target holds the entry as it is; otherwise what becomes of it and why.
std::optional<Refusal> RefusalOf(FileKind target, TextView first, TextView second,
                                 const CodePage& codePage);

// Sets the table's order to the suite's one sorted order: first column with letter case folded,
// equal entries in their order.
void SortTable(WordTable& table);

// Removes every entry but the first of each first column, exact comparison.
void DropExactRepeats(WordTable& table);

// The entries whose first column repeats an earlier entry's exactly with another second column
// (a word with another weight): what DropExactRepeats would lose. Each is the pair (entry, the
// earlier entry).
std::vector<std::pair<std::size_t, std::size_t>> ConflictingRepeats(const WordTable& table);

// "U+00E9 'é'"-style quoting of an entry for messages.
std::string Quote(TextView text);

}  // namespace wordtools
