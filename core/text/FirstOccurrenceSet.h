#pragma once
// The texts seen so far, for readers that keep the first occurrence of each text in order: an
// open-addressing table kept at most half full whose slots name entries by index, so a test
// is a probe or two and copies no text. The caller keeps the texts; the set asks for an
// entry's text through a key function when two hashes agree. Equality is exact (letter case
// significant) or with letter case folded as FoldCase does, by the template parameter.
//
// It removes nothing and knows no file: ForEachFirstOccurrence runs it over a whole list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/text/Text.h"

namespace wordtools {

enum class LetterCase { exact, folded };

template <LetterCase kCase>
class FirstOccurrenceSet {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // The hash the set files text under; equal texts (under kCase) hash alike.
    static std::uint64_t Hash(TextView text) {
        if constexpr (kCase == LetterCase::exact) {
            return std::hash<TextView>{}(text);
        } else {
            // The folded units four at a time, each group mixed in with one multiplication,
            // and the whole mixed once at the end (the probe uses the low bits): a unit at a
            // time, the multiplications of a long word wait for one another.
            const std::size_t n = text.size();
            std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ n;
            std::size_t i = 0;
            for (; i + 4 <= n; i += 4) {
                const std::uint64_t group = std::uint64_t{FoldCase(text[i])} |
                                            std::uint64_t{FoldCase(text[i + 1])} << 16 |
                                            std::uint64_t{FoldCase(text[i + 2])} << 32 |
                                            std::uint64_t{FoldCase(text[i + 3])} << 48;
                hash = (hash ^ group) * 0xFF51AFD7ED558CCDull;
                hash ^= hash >> 32;
            }
            std::uint64_t rest = 0;
            for (std::size_t shift = 0; i < n; ++i, shift += 16)
                rest |= std::uint64_t{FoldCase(text[i])} << shift;
            hash = (hash ^ rest) * 0xC4CEB9FE1A85EC53ull;
            return hash ^ (hash >> 33);
        }
    }

    // Room for expected entries before the table grows.
    explicit FirstOccurrenceSet(std::size_t expected = 0) { Resize(expected); }

    // Forgets every entry, with room for expected entries, in the table's own memory when it
    // is large enough: a reader that fills many small sets in turn faults its memory once.
    void Reset(std::size_t expected) {
        count_ = 0;
        if (2 * expected > slots_.size()) {
            // A larger table: made afresh, with nothing to move into it.
            slots_.clear();
            Resize(expected);
            return;
        }
        std::fill(slots_.begin(), slots_.end(), Slot{});
    }

    // Fetches the slot of hash early: a large table is larger than the caches, so a reader
    // prefetches the slot of an entry some entries ahead.
    void Prefetch(std::uint64_t hash) const {
        __builtin_prefetch(&slots_[static_cast<std::uint32_t>(hash) & mask_]);
    }

    // The entry whose text equals text, or kNone after adding index as the entry of text.
    // keyOf(entry) gives an entry's text. REQUIRES: hash == Hash(text), index < kNone. Only
    // the hash's low 32 bits are read, so a caller may keep just those.
    template <class KeyOf>
    std::uint32_t FindOrInsert(TextView text, std::uint64_t hash, std::uint32_t index,
                               KeyOf&& keyOf) {
        if (2 * (count_ + 1) > slots_.size()) {
            Resize(2 * (count_ + 1));
            Prefetch(hash);
        }
        const auto low = static_cast<std::uint32_t>(hash);
        for (std::size_t i = low & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.entry == 0) {
                slot = Slot{index + 1, low};
                ++count_;
                return kNone;
            }
            if (slot.low == low && Equal(keyOf(slot.entry - 1), text))
                return slot.entry - 1;
        }
    }

    // True iff no entry's text equals text; index is then the entry of text.
    template <class KeyOf>
    bool Insert(TextView text, std::uint64_t hash, std::uint32_t index, KeyOf&& keyOf) {
        return FindOrInsert(text, hash, index, keyOf) == kNone;
    }

    std::size_t size() const { return count_; }

private:
    struct Slot {
        std::uint32_t entry = 0;  // 1 + the entry's index; 0 marks a free slot
        // The hash's low half: it places the slot (also again when the table grows, without
        // the text) and spares most text comparisons of slots that do not match.
        std::uint32_t low = 0;
    };

    static bool Equal(TextView a, TextView b) {
        if constexpr (kCase == LetterCase::exact) {
            return a == b;
        } else {
            return EqualsIgnoreCase(a, b);
        }
    }

    void Resize(std::size_t entries) {
        // Entries are 32-bit indexes, so the low half of a hash can place every slot.
        std::size_t size = 16;
        while (size < 2 * entries)
            size *= 2;
        if (size <= slots_.size())
            return;
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        for (const Slot& slot : old) {
            if (slot.entry == 0)
                continue;
            std::size_t i = slot.low & mask_;
            while (slots_[i].entry != 0)
                i = (i + 1) & mask_;
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

// Calls keep(i), in order, for each i in 0..hashes.size()-1 whose text keyOf(i) equals no
// text before it, where hashes[i] is FirstOccurrenceSet<kCase>::Hash(keyOf(i)).
template <LetterCase kCase, class KeyOf, class Keep>
void ForEachFirstOccurrence(std::span<const std::uint64_t> hashes, KeyOf&& keyOf, Keep&& keep) {
    constexpr std::size_t kAhead = 16;
    FirstOccurrenceSet<kCase> seen(hashes.size());
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        if (i + kAhead < hashes.size())
            seen.Prefetch(hashes[i + kAhead]);
        if (seen.Insert(keyOf(i), hashes[i], static_cast<std::uint32_t>(i), keyOf))
            keep(i);
    }
}

// The same, hashing the texts first.
template <LetterCase kCase, class KeyOf, class Keep>
void ForEachFirstOccurrence(std::size_t count, KeyOf&& keyOf, Keep&& keep) {
    std::vector<std::uint64_t> hashes(count);
    for (std::size_t i = 0; i < count; ++i)
        hashes[i] = FirstOccurrenceSet<kCase>::Hash(keyOf(i));
    ForEachFirstOccurrence<kCase>(std::span<const std::uint64_t>(hashes), keyOf, keep);
}

}  // namespace wordtools
