#pragma once
// The entries of one file on their way through wordtools: one or two columns of text, in the
// order they were read, with the line (or record) each came from. What the second column means
// is the table's shape: a weight, a correct word, a meaning, or (from a spreadsheet) whatever
// the target makes of it.

#include <cstdint>
#include <vector>

#include "core/text/Text.h"
#include "core/text/Utf16Le.h"

namespace wordtools {

enum class Shape {
    words,     // one column
    weighted,  // word and weight text
    pairs,     // original and correct word (or acronym and meaning)
    columns,   // one or two columns of a text table, read as the target needs
};

struct WordTable {
    Shape shape = Shape::words;
    std::vector<Text> first;
    // One text per entry; empty texts for a words table.
    std::vector<Text> second;
    // The 1-based line (or record) of each entry in its file.
    std::vector<std::uint32_t> lines;
    // Whether a UTF-16 file began with FF FE.
    ByteOrderMark mark = ByteOrderMark::absent;
    // The order to write the entries in, as indexes; empty: as they stand. Set last, by
    // SortTable: a change of the entries after it leaves it stale.
    std::vector<std::uint32_t> order;

    // The index of the k-th entry to write.
    std::size_t At(std::size_t k) const { return order.empty() ? k : order[k]; }

    std::size_t size() const { return first.size(); }
    void Append(Text a, Text b, std::uint32_t line) {
        first.push_back(std::move(a));
        second.push_back(std::move(b));
        lines.push_back(line);
    }
    void Reserve(std::size_t count) {
        first.reserve(count);
        second.reserve(count);
        lines.reserve(count);
    }
};

}  // namespace wordtools
