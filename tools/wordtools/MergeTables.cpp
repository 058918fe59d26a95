#include "MergeTables.h"

#include <cstdint>
#include <vector>

#include "completion/CompletionList.h"

namespace wordtools {

namespace {

std::uint64_t FoldedHash(TextView text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (char16_t c : text)
        hash = (hash ^ FoldCase(c)) * 1099511628211ull;
    return hash ^ (hash >> 29);
}

std::vector<std::uint64_t> HashesOf(const WordTable& table) {
    std::vector<std::uint64_t> hashes(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        hashes[i] = FoldedHash(table.First(i));
    return hashes;
}

// The entries of a table by their first column with letter case folded: open addressing in a
// table at most half full, whose slots name entries. A million entries make it larger than the
// caches, so callers prefetch the slot of an entry some entries ahead.
class FoldedIndex {
public:
    FoldedIndex(const WordTable& table, std::size_t capacity) : table_(table) {
        std::size_t size = 16;
        while (size < capacity * 2)
            size *= 2;
        slots_.resize(size);
        mask_ = size - 1;
    }

    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & mask_]); }

    // The entry equal to text, or insert at as its entry and return nothing (kNone).
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t FindOrInsert(TextView text, std::uint64_t hash, std::size_t at) {
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.entry == 0) {
                slot = {hash, at + 1};
                return kNone;
            }
            if (slot.hash == hash && EqualsIgnoreCase(table_.First(slot.entry - 1), text))
                return slot.entry - 1;
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t entry = 0;  // 1 + the entry's index; 0 marks a free slot
    };
    const WordTable& table_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

constexpr std::size_t kAhead = 16;

}  // namespace

MergeCounts MergeInto(WordTable& target, const WordTable& input, Prefer prefer) {
    MergeCounts counts;
    target.Reserve(input.size(), input.rows.liveUnits());
    FoldedIndex index(target, target.size() + input.size());
    // The target's own repeats stay as the file holds them; the first of them is the one an
    // input entry meets.
    {
        const std::vector<std::uint64_t> hashes = HashesOf(target);
        for (std::size_t i = 0; i < hashes.size(); ++i) {
            if (i + kAhead < hashes.size())
                index.Prefetch(hashes[i + kAhead]);
            index.FindOrInsert(target.First(i), hashes[i], i);
        }
    }
    const std::vector<std::uint64_t> hashes = HashesOf(input);
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (i + kAhead < hashes.size())
            index.Prefetch(hashes[i + kAhead]);
        const std::size_t found = index.FindOrInsert(input.First(i), hashes[i], target.size());
        if (found == FoldedIndex::kNone) {
            target.Append(input.First(i), input.Second(i), input.lines[i]);
            ++counts.added;
            continue;
        }
        const TextView value = target.Second(found);
        const TextView offered = input.Second(i);
        bool take = false;
        switch (prefer) {
            case Prefer::rule:
                // A higher weight wins; a correction wins unless the input gives none.
                take = target.shape == Shape::weighted
                           ? WeightByteFromText(offered) > WeightByteFromText(value)
                           : !offered.empty();
                break;
            case Prefer::oldEntry:
                break;
            case Prefer::newEntry:
                take = true;
                break;
        }
        if (take && value != offered) {
            target.rows.SetText(static_cast<int>(found), 1, offered);
            ++counts.updated;
        } else {
            ++counts.unchanged;
        }
    }
    return counts;
}

}  // namespace wordtools
