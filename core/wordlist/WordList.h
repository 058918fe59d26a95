#pragma once
// The words of a single-column editor on their way between a file and the list control, in
// order.

#include <vector>

#include "core/controls/RowStore.h"
#include "core/text/Text.h"

namespace wordtools {

using WordList = std::vector<Text>;

// The words of rows (column 0), and rows of words, for callers that keep a word list.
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

}  // namespace wordtools
