#pragma once
// The entries of one file on their way through wordtools: one or two columns of text, in the
// order they were read, with the line (or record) each came from. The texts live in a row
// store (a few large blocks), so a million entries cost little more than their text. What the
// second column means is the table's shape: a weight, a correct word, a meaning, or (from a
// spreadsheet) whatever the target makes of it.

#include <cstdint>
#include <vector>

#include "core/controls/RowStore.h"
#include "core/format/FileFormat.h"
#include "core/text/Text.h"
#include "core/text/Utf16Le.h"

namespace wordtools {

struct WordTable {
    Shape shape = Shape::words;
    // Column 0 the first text, column 1 the second (empty for a words table).
    RowStore rows;
    // The 1-based line (or record) of each entry in its file.
    std::vector<std::uint32_t> lines;
    // Whether a UTF-16 file began with FF FE.
    ByteOrderMark mark = ByteOrderMark::absent;
    // The order to write the entries in, as indexes; empty: as they stand. Set last, by
    // SortTable: a change of the entries after it leaves it stale.
    std::vector<std::uint32_t> order;
    // What an empty second column reads as: a weighted table made from a list without weights
    // reads "3" there without a copy of its rows. (The completion list's writer reads the empty
    // text itself as 3 too.)
    TextView emptySecond;

    std::size_t size() const { return rows.size(); }
    // The texts of entry i; valid until the table next changes.
    TextView First(std::size_t i) const { return rows.View(static_cast<int>(i), 0); }
    TextView Second(std::size_t i) const {
        const TextView second = rows.View(static_cast<int>(i), 1);
        return second.empty() ? emptySecond : second;
    }
    // The index of the k-th entry to write.
    std::size_t At(std::size_t k) const { return order.empty() ? k : order[k]; }

    void Append(TextView a, TextView b, std::uint32_t line) {
        rows.AppendRow(a, b);
        lines.push_back(line);
    }
    // Room for count more entries of units code units in all.
    void Reserve(std::size_t count, std::size_t units) {
        rows.Reserve(count, units);
        lines.reserve(lines.size() + count);
    }
    // A table of the same shape and mark, without entries.
    WordTable EmptyCopy() const {
        WordTable table;
        table.shape = shape;
        table.mark = mark;
        table.emptySecond = emptySecond;
        return table;
    }
};

}  // namespace wordtools
