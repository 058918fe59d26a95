#pragma once
// The one row order of the sorted controls, for bulk fills: ascending by text with letter case
// folded, rows that compare equal in the order they were given. Sorting a million rows this way
// compares folded prefixes of six units held side by side, so most comparisons never reach the
// texts; a large list is sorted in parts on the machine's cores and the parts merged.

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/text/Text.h"

namespace wordtools {

// The indexes 0..count-1 in row order of the texts keyOf(i). keyOf is called from several
// threads at once on large lists, so it must only read.
template <class KeyOf>
std::vector<std::uint32_t> SortOrderIgnoreCase(std::size_t count, KeyOf keyOf);

namespace detail {

// Folded units [from, from + n) of text, most significant first; shorter texts pad with zero.
inline std::uint64_t FoldedPrefix(TextView text, std::size_t from, std::size_t n) {
    std::uint64_t prefix = 0;
    for (std::size_t i = from; i < from + n; ++i)
        prefix = (prefix << 16) | (i < text.size() ? FoldCase(text[i]) : 0u);
    return prefix;
}

struct SortEntry {
    std::uint64_t head;   // folded units 0..3
    std::uint32_t tail;   // folded units 4..5
    std::uint32_t index;  // the row's place in the given order
};

// Below this many rows one thread sorts faster than several start.
inline constexpr std::size_t kParallelSortRows = std::size_t{1} << 15;

// How many parts to sort side by side: a power of two, at most the cores, 1 for small lists.
inline unsigned SortParts(std::size_t count) {
    if (count < kParallelSortRows)
        return 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    unsigned parts = 1;
    while (parts * 2 <= cores && parts < 16 && count / (parts * 2) >= kParallelSortRows / 2)
        parts *= 2;
    return parts;
}

// Runs work(k) for k in 0..n-1, on n threads (the calling one among them).
template <class Work>
void RunSideBySide(unsigned n, Work work) {
    std::vector<std::thread> threads;
    threads.reserve(n > 0 ? n - 1 : 0);
    for (unsigned k = 1; k < n; ++k)
        threads.emplace_back(work, k);
    if (n > 0)
        work(0u);
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace detail

template <class KeyOf>
std::vector<std::uint32_t> SortOrderIgnoreCase(std::size_t count, KeyOf keyOf) {
    using detail::SortEntry;
    // Prefix, then the whole folded text, then the given order: a total order, so a plain sort
    // of each part and a plain merge of the parts keep equal rows stable.
    const auto less = [&keyOf](const SortEntry& a, const SortEntry& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.tail != b.tail)
            return a.tail < b.tail;
        const int order = CompareIgnoreCase(keyOf(a.index), keyOf(b.index));
        if (order != 0)
            return order < 0;
        return a.index < b.index;
    };
    std::vector<SortEntry> entries(count);
    const unsigned parts = detail::SortParts(count);
    std::vector<std::size_t> bounds(parts + 1);
    for (unsigned k = 0; k <= parts; ++k)
        bounds[k] = count * k / parts;

    detail::RunSideBySide(parts, [&](unsigned k) {
        for (std::size_t i = bounds[k]; i < bounds[k + 1]; ++i) {
            const TextView key = keyOf(i);
            entries[i] = SortEntry{detail::FoldedPrefix(key, 0, 4),
                                   static_cast<std::uint32_t>(detail::FoldedPrefix(key, 4, 2)),
                                   static_cast<std::uint32_t>(i)};
        }
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(bounds[k]),
                  entries.begin() + static_cast<std::ptrdiff_t>(bounds[k + 1]), less);
    });

    // Merge neighbouring parts pairwise, each round on as many threads as pairs.
    if (parts > 1) {
        std::vector<SortEntry> merged(count);
        for (std::size_t width = 1; width < parts; width *= 2) {
            const unsigned pairs = static_cast<unsigned>(parts / (2 * width));
            detail::RunSideBySide(pairs, [&](unsigned j) {
                const auto at = [&](std::size_t part) {
                    return static_cast<std::ptrdiff_t>(bounds[part]);
                };
                const std::size_t first = 2 * width * j;
                std::merge(entries.begin() + at(first), entries.begin() + at(first + width),
                           entries.begin() + at(first + width),
                           entries.begin() + at(first + 2 * width), merged.begin() + at(first),
                           less);
            });
            entries.swap(merged);
        }
    }

    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = entries[i].index;
    return order;
}

}  // namespace wordtools
