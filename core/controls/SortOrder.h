#pragma once
// The one row order of the sorted controls, for bulk fills: ascending by text with letter case
// folded, rows that compare equal in the order they were given. Sorting a million rows this way
// compares folded prefixes of six units held side by side, so most comparisons never reach the
// texts; a large list is cut by those prefixes into buckets that the machine's cores sort side
// by side.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/controls/LargeBlocks.h"
#include "core/controls/SideBySide.h"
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

}  // namespace detail

template <class KeyOf>
std::vector<std::uint32_t> SortOrderIgnoreCase(std::size_t count, KeyOf keyOf) {
    using detail::SortEntry;
    // Prefix, then the whole folded text, then the given order: a total order, so plain sorts
    // keep equal rows stable, and entries that compare equal never exist.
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
    const unsigned parts = SideBySideParts(count);
    const auto entryOf = [&keyOf](std::size_t i) {
        const TextView key = keyOf(i);
        return SortEntry{detail::FoldedPrefix(key, 0, 4),
                         static_cast<std::uint32_t>(detail::FoldedPrefix(key, 4, 2)),
                         static_cast<std::uint32_t>(i)};
    };
    std::vector<std::uint32_t> order;
    order.reserve(count);
    AdviseLargeBlock(order.data(), count * sizeof(std::uint32_t));
    order.resize(count);
    if (parts == 1) {
        std::vector<SortEntry> entries(count);
        for (std::size_t i = 0; i < count; ++i)
            entries[i] = entryOf(i);
        std::sort(entries.begin(), entries.end(), less);
        for (std::size_t i = 0; i < count; ++i)
            order[i] = entries[i].index;
        return order;
    }

    // A sample sort on the folded prefixes: splitters from a sorted sample cut the rows into
    // one bucket per part, rows with equal prefixes always into the same bucket, so the
    // buckets stand in order. Each part counts and then places its rows straight into their
    // buckets, which are then sorted side by side: one array of entries, no merge.
    const auto prefixLess = [](const SortEntry& a, const SortEntry& b) {
        return a.head != b.head ? a.head < b.head : a.tail < b.tail;
    };
    constexpr std::size_t kSamplesPerPart = 64;
    std::vector<SortEntry> sample(parts * kSamplesPerPart);
    for (std::size_t i = 0; i < sample.size(); ++i)
        sample[i] = entryOf(i * count / sample.size());
    std::sort(sample.begin(), sample.end(), prefixLess);
    std::vector<SortEntry> splitters(parts - 1);
    for (unsigned b = 0; b + 1 < parts; ++b)
        splitters[b] = sample[(b + 1) * kSamplesPerPart];
    const auto bucketOf = [&](const SortEntry& entry) {
        return static_cast<std::size_t>(
            std::upper_bound(splitters.begin(), splitters.end(), entry, prefixLess) -
            splitters.begin());
    };

    const auto bound = [count, parts](unsigned k) { return count * k / parts; };
    // The counting pass keeps only each row's bucket; the placing pass makes the row's entry
    // again, which costs less than writing and reading back a second array of entries. The
    // counts and places of a part are kept in the part's own thread while it works: side by
    // side in one array, the parts would share cache lines at every row.
    std::unique_ptr<std::uint8_t[]> bucket = std::make_unique_for_overwrite<std::uint8_t[]>(count);
    static_assert(kMaxSideBySideParts <= 256, "a bucket number fits a byte");
    std::vector<std::size_t> counts(std::size_t{parts} * parts, 0);  // [part][bucket]
    RunSideBySide(parts, [&](unsigned k) {
        std::vector<std::size_t> mine(parts, 0);
        for (std::size_t i = bound(k); i < bound(k + 1); ++i) {
            const std::size_t b = bucketOf(entryOf(i));
            bucket[i] = static_cast<std::uint8_t>(b);
            ++mine[b];
        }
        std::copy(mine.begin(), mine.end(), counts.begin() + std::ptrdiff_t{k} * parts);
    });
    // Where each part's rows of each bucket go, and where each bucket starts.
    std::vector<std::size_t> next(std::size_t{parts} * parts);
    std::vector<std::size_t> bucketStart(parts + 1, 0);
    std::size_t at = 0;
    for (unsigned b = 0; b < parts; ++b) {
        bucketStart[b] = at;
        for (unsigned k = 0; k < parts; ++k) {
            next[k * parts + b] = at;
            at += counts[k * parts + b];
        }
    }
    bucketStart[parts] = at;

    // Left uninitialised: each thread touches the memory it fills first.
    std::unique_ptr<SortEntry[]> entries = std::make_unique_for_overwrite<SortEntry[]>(count);
    AdviseLargeBlock(entries.get(), count * sizeof(SortEntry));
    RunSideBySide(parts, [&](unsigned k) {
        std::vector<std::size_t> to(next.begin() + std::ptrdiff_t{k} * parts,
                                    next.begin() + std::ptrdiff_t{k + 1} * parts);
        for (std::size_t i = bound(k); i < bound(k + 1); ++i)
            entries[to[bucket[i]]++] = entryOf(i);
    });
    bucket.reset();
    RunSideBySide(parts, [&](unsigned b) {
        std::sort(entries.get() + bucketStart[b], entries.get() + bucketStart[b + 1], less);
        for (std::size_t i = bucketStart[b]; i < bucketStart[b + 1]; ++i)
            order[i] = entries[i].index;
    });
    return order;
}

}  // namespace wordtools
