#pragma once
// The one row order of the sorted controls, for bulk fills: ascending by text with letter case
// folded, rows that compare equal in the order they were given. Sorting a million rows this way
// compares folded prefixes of eight units held side by side, so most comparisons never reach the
// texts.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/text/Text.h"

namespace wordtools {

// The indexes 0..keys.size()-1 in row order of the texts keyOf(i).
template <class KeyOf>
std::vector<std::uint32_t> SortOrderIgnoreCase(std::size_t count, KeyOf keyOf);

namespace detail {
// Four folded units of text from position `from`, most significant first; shorter texts pad
// with zero.
inline std::uint64_t FoldedPrefix(TextView text, std::size_t from) {
    std::uint64_t prefix = 0;
    for (std::size_t i = from; i < from + 4; ++i) {
        prefix = (prefix << 16) | (i < text.size() ? FoldCase(text[i]) : 0u);
    }
    return prefix;
}
}  // namespace detail

template <class KeyOf>
std::vector<std::uint32_t> SortOrderIgnoreCase(std::size_t count, KeyOf keyOf) {
    struct Entry {
        std::uint64_t head;  // folded units 0..3
        std::uint64_t tail;  // folded units 4..7
        std::uint32_t index;
    };
    std::vector<Entry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TextView key = keyOf(i);
        entries[i] = Entry{detail::FoldedPrefix(key, 0), detail::FoldedPrefix(key, 4),
                           static_cast<std::uint32_t>(i)};
    }
    // Prefix, then the whole folded text, then the given order: a total order, so a plain sort
    // keeps equal rows stable.
    std::sort(entries.begin(), entries.end(), [&keyOf](const Entry& a, const Entry& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.tail != b.tail)
            return a.tail < b.tail;
        const int order = CompareIgnoreCase(keyOf(a.index), keyOf(b.index));
        if (order != 0)
            return order < 0;
        return a.index < b.index;
    });
    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = entries[i].index;
    return order;
}

}  // namespace wordtools
