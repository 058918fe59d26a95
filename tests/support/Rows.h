#pragma once
// Rows written as a list of words or of pairs, for tests and benchmarks: the rows to hand to a
// reader or writer, and the rows it gave back as words or pairs to compare and print.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/controls/RowStore.h"
#include "core/text/Text.h"
#include "core/wordlist/WordList.h"

namespace wordtools::testing {

using TextPairs = std::vector<std::pair<Text, Text>>;

// The words of rows (column 0), and rows of words (column 1 empty).
inline WordList WordsOfRows(const RowStore& rows) {
    WordList words;
    words.reserve(rows.size());
    for (int row = 0; row < rows.Count(); ++row)
        words.emplace_back(rows.View(row, 0));
    return words;
}

inline RowStore RowsOfWords(const WordList& words) {
    RowStore rows;
    for (const Text& word : words)
        rows.AppendRow(word);
    return rows;
}

inline RowStore RowsOfPairs(const TextPairs& pairs) {
    RowStore rows;
    for (const auto& [first, second] : pairs)
        rows.AppendRow(first, second);
    return rows;
}

inline TextPairs PairsOfRows(const RowStore& rows) {
    TextPairs pairs;
    pairs.reserve(rows.size());
    for (int row = 0; row < rows.Count(); ++row)
        pairs.emplace_back(Text(rows.View(row, 0)), Text(rows.View(row, 1)));
    return pairs;
}

// The texts of one column of rows, in row order.
inline std::vector<Text> ColumnOfRows(const RowStore& rows, int column) {
    std::vector<Text> texts;
    texts.reserve(rows.size());
    for (int row = 0; row < rows.Count(); ++row)
        texts.emplace_back(rows.View(row, column));
    return texts;
}

// The pairs one per line, so a failing comparison shows what was read.
inline std::string DescribePairs(const TextPairs& pairs) {
    std::string out;
    for (const auto& [first, second] : pairs)
        out.append("[").append(ToUtf8(first)).append("] -> [").append(ToUtf8(second)).append("]\n");
    return out.empty() ? "(no pairs)\n" : out;
}

}  // namespace wordtools::testing
