#pragma once
// The one row order of the sorted controls, for bulk fills: ascending by text with letter case
// folded, rows that compare equal in the order they were given. Sorting a million rows this way
// compares keys of the folded texts' first units held side by side, so most comparisons never
// reach the texts; a large list is cut by those keys into buckets that the machine's cores sort
// side by side.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/controls/LargeBlocks.h"
#include "core/controls/RowStore.h"
#include "core/controls/SideBySide.h"
#include "core/text/Text.h"

namespace wordtools {

// The indexes 0..count-1 in row order of the texts keyOf(i). keyOf is called from several
// threads at once on large lists, so it must only read.
template <class KeyOf>
std::vector<std::uint32_t> SortOrderIgnoreCase(std::size_t count, KeyOf keyOf);

// The same for the rows of a store, by their first column: the order a sorted control shows
// them in.
inline std::vector<std::uint32_t> SortOrderOfRows(const RowStore& rows) {
    return SortOrderIgnoreCase(
        rows.size(), [&rows](std::size_t i) { return rows.View(static_cast<int>(i), 0); });
}

namespace detail {

// A row's sort key: its folded text's first units as one 95-bit number (head, then the top 31
// bits of tail), so that comparing keys compares texts as CompareIgnoreCase does as far as the
// keys reach. Each folded unit below 0x7E takes 7 bits (the unit plus one), any other 23 bits
// (0x7F, then the unit), and the text's end 7 zero bits: an order-keeping code in which a list
// of plain letters gets thirteen units into the key. Tail's last bit is set when the key holds
// the text's end, so two such equal keys are texts equal with case folded.
struct SortEntry {
    std::uint64_t head;
    std::uint32_t tail;
    std::uint32_t index;  // the row's place in the given order
};

inline constexpr unsigned kKeyBits = 95;

// Puts the n low bits of code at bit place at of the key (0 = head's top bit).
inline void PutKeyBits(SortEntry& entry, unsigned at, std::uint32_t code, unsigned n) {
    if (at + n <= 64) {
        entry.head |= std::uint64_t{code} << (64 - at - n);
    } else if (at >= 64) {
        entry.tail |= code << (96 - at - n);
    } else {
        const unsigned inHead = 64 - at;
        entry.head |= std::uint64_t{code} >> (n - inHead);
        const unsigned rest = n - inHead;
        entry.tail |= (code & ((1u << rest) - 1)) << (32 - rest);
    }
}

inline SortEntry EntryOfAnyUnits(TextView text, std::size_t index) {
    SortEntry entry{0, 0, static_cast<std::uint32_t>(index)};
    unsigned at = 0;
    for (std::size_t i = 0;; ++i) {
        std::uint32_t code = 0;  // the end
        unsigned n = 7;
        if (i < text.size()) {
            const char16_t unit = FoldCase(text[i]);
            if (unit < 0x7E) {
                code = unit + 1u;
            } else {
                code = (0x7Fu << 16) | unit;
                n = 23;
            }
        }
        if (at + n > kKeyBits) {
            // What fits of this unit's code; the key ends before the text does.
            PutKeyBits(entry, at, code >> (n - (kKeyBits - at)), kKeyBits - at);
            return entry;
        }
        PutKeyBits(entry, at, code, n);
        at += n;
        if (i >= text.size()) {
            entry.tail |= 1;
            return entry;
        }
    }
}

// The same key, made at once when the units the key reaches (fourteen, the last in part) are
// all below 0x7E, as in most lists: each then takes 7 bits at a fixed place.
inline SortEntry EntryOf(TextView text, std::size_t index) {
    constexpr std::size_t kReach = 14;
    const std::size_t n = std::min(text.size(), kReach);
    if (n == 0)
        return SortEntry{0, 1, static_cast<std::uint32_t>(index)};  // the end, in the key
    std::uint64_t code[kReach];
    std::uint64_t high = 0;
    for (std::size_t i = 0; i < kReach; ++i) {
        // A fixed count of steps without a branch (lists mix letter cases and lengths at
        // random): places past the text read its last unit and are set to zero, the end.
        const std::uint64_t unit = text[std::min(i, n - 1)];
        const std::uint64_t in = i < n ? 1 : 0;
        high |= in & (unit >= 0x7E ? 1 : 0);
        code[i] = in * (unit + (std::uint64_t{unit - u'A' < 26} << 5) + 1);
    }
    const bool plain = high == 0;
    if (!plain)
        return EntryOfAnyUnits(text, index);
    const std::uint64_t head = code[0] << 57 | code[1] << 50 | code[2] << 43 | code[3] << 36 |
                               code[4] << 29 | code[5] << 22 | code[6] << 15 | code[7] << 8 |
                               code[8] << 1 | code[9] >> 6;
    const std::uint64_t tail = (code[9] & 63) << 26 | code[10] << 19 | code[11] << 12 |
                               code[12] << 5 | (code[13] >> 3) << 1 |
                               (text.size() * 7 + 7 <= kKeyBits ? 1u : 0u);
    return SortEntry{head, static_cast<std::uint32_t>(tail), static_cast<std::uint32_t>(index)};
}

inline bool KeyLess(const SortEntry& a, const SortEntry& b) {
    return a.head != b.head ? a.head < b.head : a.tail < b.tail;
}

// The number of splitters (sorted by KeyLess) that are not above entry, found without a
// branch on the keys: every row is sent to its bucket this way, and keys are random.
inline std::size_t BucketOf(const std::vector<SortEntry>& splitters, const SortEntry& entry) {
    const auto notAbove = [&entry](const SortEntry& splitter) -> std::size_t {
        return (splitter.head < entry.head) |
               ((splitter.head == entry.head) & (splitter.tail <= entry.tail));
    };
    std::size_t low = 0;
    std::size_t n = splitters.size();
    while (n > 1) {
        const std::size_t half = n / 2;
        low += notAbove(splitters[low + half - 1]) * half;
        n -= half;
    }
    return n == 0 ? 0 : low + notAbove(splitters[low]);
}

// The bits of head that split entries, all of whose heads lie in [low, high], into up to 2^bits
// runs in key order: the bits below those all their heads share.
inline unsigned SubShift(std::uint64_t low, std::uint64_t high, unsigned bits) {
    const unsigned shared = low == high ? 64 : static_cast<unsigned>(std::countl_zero(low ^ high));
    return shared + bits >= 64 ? 0 : 64 - shared - bits;
}

// Sorts entries [first, last) by less: many entries are first cut by the bits of head their
// keys do not share into runs in key order, in place, and each run is sorted the same way, so
// the comparison sort only sees short runs. The letters of a list use few of a code's values,
// so one cut leaves runs of hundreds of entries: they are cut again, by fewer bits.
template <class Less>
void SortBucket(SortEntry* first, SortEntry* last, const Less& less) {
    constexpr std::ptrdiff_t kRadixRows = 64;
    constexpr unsigned kMaxSubBits = 11;
    constexpr std::size_t kMaxRuns = std::size_t{1} << kMaxSubBits;
    const std::ptrdiff_t count = last - first;
    if (count < kRadixRows) {
        std::sort(first, last, less);
        return;
    }
    std::uint64_t low = first->head;
    std::uint64_t high = first->head;
    for (const SortEntry* e = first; e != last; ++e) {
        low = std::min(low, e->head);
        high = std::max(high, e->head);
    }
    if (low == high) {
        std::sort(first, last, less);  // the heads tell them no further apart
        return;
    }
    // About eight entries a run, were the bits' values all used.
    const unsigned bits = std::clamp<unsigned>(
        static_cast<unsigned>(std::bit_width(static_cast<std::size_t>(count))) - 3, 3, kMaxSubBits);
    const std::size_t runs = std::size_t{1} << bits;
    const unsigned shift = SubShift(low, high, bits);
    const auto runOf = [shift, runs](const SortEntry& e) {
        return static_cast<std::size_t>((e.head >> shift) & (runs - 1));
    };
    // A run's places fit 32 bits: a list has fewer rows than that.
    std::array<std::uint32_t, kMaxRuns> next;
    std::array<std::uint32_t, kMaxRuns> end;
    std::fill_n(next.begin(), runs, 0u);
    for (const SortEntry* e = first; e != last; ++e)
        ++next[runOf(*e)];
    std::uint32_t at = 0;
    for (std::size_t r = 0; r < runs; ++r) {
        const std::uint32_t rows = next[r];
        next[r] = at;
        at += rows;
        end[r] = at;
    }
    // Rounds over the runs not yet filled: each entry looked at is swapped with the next
    // unfilled place of its run, which it fills for good. The places swapped with are random
    // and each step's loads do not wait on the one before (as following one cycle of moves
    // would), so many misses are under way at once. What a swap brings back waits for the
    // next round.
    std::array<std::uint16_t, kMaxRuns> open;
    std::size_t opened = 0;
    for (std::size_t r = 0; r < runs; ++r) {
        if (next[r] < end[r])
            open[opened++] = static_cast<std::uint16_t>(r);
    }
    while (opened != 0) {
        std::size_t stillOpen = 0;
        for (std::size_t o = 0; o < opened; ++o) {
            const std::uint16_t r = open[o];
            for (std::uint32_t place = next[r], stop = end[r]; place < stop; ++place)
                std::swap(first[place], first[next[runOf(first[place])]++]);
            if (next[r] < end[r])
                open[stillOpen++] = r;
        }
        opened = stillOpen;
    }
    std::uint32_t begin = 0;
    for (std::size_t r = 0; r < runs; ++r) {
        if (end[r] - begin > 1)
            SortBucket(first + begin, first + end[r], less);
        begin = end[r];
    }
}

}  // namespace detail

template <class KeyOf>
std::vector<std::uint32_t> SortOrderIgnoreCase(std::size_t count, KeyOf keyOf) {
    using detail::SortEntry;
    // Key, then the whole folded text (unless both keys hold their texts' ends), then the
    // given order: a total order, so plain sorts keep equal rows stable, and entries that
    // compare equal never exist.
    const auto less = [&keyOf](const SortEntry& a, const SortEntry& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.tail != b.tail)
            return a.tail < b.tail;
        if ((a.tail & 1) == 0) {
            const int order = CompareIgnoreCase(keyOf(a.index), keyOf(b.index));
            if (order != 0)
                return order < 0;
        }
        return a.index < b.index;
    };
    const unsigned parts = SideBySideParts(count);
    // A large list is sorted half of its rows at a time, so only that many entries are held
    // at once, in memory the second half uses again. Each group's placing reads the texts
    // again to make its rows' keys: more groups would hold fewer entries but read more.
    constexpr unsigned kGroups = 2;
    constexpr std::size_t kGroupedRows = std::size_t{1} << 16;
    const unsigned groups = count >= kGroupedRows ? kGroups : 1;
    const auto entryOf = [&keyOf](std::size_t i) { return detail::EntryOf(keyOf(i), i); };
    std::vector<std::uint32_t> order;
    order.reserve(count);
    AdviseLargeBlock(order.data(), count * sizeof(std::uint32_t));
    order.resize(count);
    if (parts * groups == 1) {
        std::vector<SortEntry> entries(count);
        for (std::size_t i = 0; i < count; ++i)
            entries[i] = entryOf(i);
        detail::SortBucket(entries.data(), entries.data() + count, less);
        for (std::size_t i = 0; i < count; ++i)
            order[i] = entries[i].index;
        return order;
    }

    // A sample sort on the keys: splitters from a sorted sample cut the rows into buckets,
    // rows with equal keys always into the same bucket, so the buckets stand in order. A group
    // is one bucket per part; group by group, each part places its rows of the group straight
    // into their buckets, which are then sorted side by side: no merge.
    const unsigned buckets = parts * groups;
    constexpr std::size_t kSamplesPerBucket = 64;
    std::vector<SortEntry> sample(buckets * kSamplesPerBucket);
    for (std::size_t i = 0; i < sample.size(); ++i)
        sample[i] = entryOf(i * count / sample.size());
    std::sort(sample.begin(), sample.end(), detail::KeyLess);
    std::vector<SortEntry> splitters(buckets - 1);
    for (unsigned b = 0; b + 1 < buckets; ++b)
        splitters[b] = sample[(b + 1) * kSamplesPerBucket];
    const auto bucketOf = [&splitters](const SortEntry& entry) {
        return detail::BucketOf(splitters, entry);
    };
    // Most rows' buckets follow from their keys' top bits, the codes of their first two units
    // when these are plain: the bucket of all keys with the same top bits, or kSeveral where a
    // splitter lies among them.
    constexpr unsigned kLeadBits = 14;
    constexpr std::uint8_t kSeveral = 255;
    std::vector<std::uint8_t> bucketOfLead(std::size_t{1} << kLeadBits);
    for (std::uint64_t lead = 0; lead < bucketOfLead.size(); ++lead) {
        const SortEntry low{lead << (64 - kLeadBits), 0, 0};
        const SortEntry high{low.head | (~std::uint64_t{0} >> kLeadBits), ~std::uint32_t{0}, 0};
        const std::size_t b = bucketOf(low);
        bucketOfLead[lead] = b == bucketOf(high) ? static_cast<std::uint8_t>(b) : kSeveral;
    }
    const auto bucketOfRow = [&](std::size_t i) {
        const auto& key = keyOf(i);  // may be a text made for the call: kept while read
        const TextView text(key);
        const std::uint64_t unit0 = text.empty() ? 0 : text[0];
        const std::uint64_t unit1 = text.size() < 2 ? 0 : text[1];
        if (unit0 < 0x7E) {
            // A unit's code, and the top 7 bits of a wider unit's code (0x7F); the end is 0.
            const auto codeOf = [](std::uint64_t unit, bool in) -> std::uint64_t {
                return !in            ? 0
                       : unit >= 0x7E ? 0x7F
                                      : unit + (std::uint64_t{unit - u'A' < 26} << 5) + 1;
            };
            const std::uint8_t b =
                bucketOfLead[codeOf(unit0, !text.empty()) << 7 | codeOf(unit1, text.size() >= 2)];
            if (b != kSeveral)
                return std::size_t{b};
        }
        return bucketOf(entryOf(i));
    };

    const auto bound = [count, parts](unsigned k) { return count * k / parts; };
    // The counting pass keeps only each row's bucket; the placing passes make the row's entry
    // again, which costs less than writing and reading back a second array of entries. The
    // counts and places of a part are kept in the part's own thread while it works: side by
    // side in one array, the parts would share cache lines at every row.
    std::unique_ptr<std::uint8_t[]> bucket = std::make_unique_for_overwrite<std::uint8_t[]>(count);
    static_assert(kMaxSideBySideParts * kGroups < 255, "a bucket number fits a byte");
    std::vector<std::size_t> counts(std::size_t{parts} * buckets, 0);  // [part][bucket]
    RunSideBySide(parts, [&](unsigned k) {
        std::vector<std::size_t> mine(buckets, 0);
        for (std::size_t i = bound(k); i < bound(k + 1); ++i) {
            const std::size_t b = bucketOfRow(i);
            bucket[i] = static_cast<std::uint8_t>(b);
            ++mine[b];
        }
        std::copy(mine.begin(), mine.end(), counts.begin() + std::ptrdiff_t{k} * buckets);
    });
    // Where each part's rows of each bucket go, and where each bucket starts.
    std::vector<std::size_t> next(std::size_t{parts} * buckets);
    std::vector<std::size_t> bucketStart(buckets + 1, 0);
    std::size_t at = 0;
    for (unsigned b = 0; b < buckets; ++b) {
        bucketStart[b] = at;
        for (unsigned k = 0; k < parts; ++k) {
            next[k * buckets + b] = at;
            at += counts[k * buckets + b];
        }
    }
    bucketStart[buckets] = at;
    std::size_t largest = 0;
    for (unsigned g = 0; g < groups; ++g)
        largest = std::max(largest, bucketStart[(g + 1) * parts] - bucketStart[g * parts]);

    // Left uninitialised: each thread touches the memory it fills first.
    std::unique_ptr<SortEntry[]> entries = std::make_unique_for_overwrite<SortEntry[]>(largest);
    AdviseLargeBlock(entries.get(), largest * sizeof(SortEntry));
    for (unsigned g = 0; g < groups; ++g) {
        const std::size_t first = g * parts;
        const std::size_t base = bucketStart[first];
        RunSideBySide(parts, [&](unsigned k) {
            std::vector<std::size_t> to(next.begin() + std::ptrdiff_t(k * buckets + first),
                                        next.begin() + std::ptrdiff_t(k * buckets + first + parts));
            for (std::size_t i = bound(k); i < bound(k + 1); ++i) {
                const std::size_t b = std::size_t{bucket[i]} - first;
                if (b < parts)
                    entries[to[b]++ - base] = entryOf(i);
            }
        });
        RunSideBySide(parts, [&](unsigned j) {
            const std::size_t b = first + j;
            SortEntry* const begin = entries.get() + (bucketStart[b] - base);
            SortEntry* const end = entries.get() + (bucketStart[b + 1] - base);
            detail::SortBucket(begin, end, less);
            for (const SortEntry* e = begin; e != end; ++e)
                order[bucketStart[b] + static_cast<std::size_t>(e - begin)] = e->index;
        });
    }
    return order;
}

}  // namespace wordtools
