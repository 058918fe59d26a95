#include "MergeTables.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "completion/CompletionList.h"
#include "core/controls/SideBySide.h"
#include "core/text/FirstOccurrenceSet.h"

namespace wordtools {

namespace {

// The entries of a table by their first column with letter case folded.
using FoldedIndex = FirstOccurrenceSet<LetterCase::folded>;

// Calls each(i, hash) for every entry of table in order, the hashes made side by side a
// slice at a time: the hashes of a whole large table are not held at once.
template <class Each>
void ForEachHashed(const WordTable& table, Each each) {
    constexpr std::size_t kSlice = std::size_t{1} << 20;
    std::vector<std::uint64_t> hashes;
    for (std::size_t from = 0; from < table.size(); from += kSlice) {
        hashes.resize(std::min(kSlice, table.size() - from));
        FillSideBySide(hashes,
                       [&](std::size_t i) { return FoldedIndex::Hash(table.First(from + i)); });
        each(from, std::span<const std::uint64_t>(hashes));
    }
}

constexpr std::size_t kAhead = 16;

}  // namespace

MergeCounts MergeInto(WordTable& target, const WordTable& input, Prefer prefer) {
    MergeCounts counts;
    target.Reserve(input.size(), input.rows.liveUnits());
    FoldedIndex index(target.size() + input.size());
    const auto firstOf = [&target](std::size_t entry) { return target.First(entry); };
    // The target's own repeats stay as the file holds them; the first of them is the one an
    // input entry meets.
    ForEachHashed(target, [&](std::size_t from, std::span<const std::uint64_t> hashes) {
        for (std::size_t k = 0; k < hashes.size(); ++k) {
            if (k + kAhead < hashes.size())
                index.Prefetch(hashes[k + kAhead]);
            index.FindOrInsert(target.First(from + k), hashes[k],
                               static_cast<std::uint32_t>(from + k), firstOf);
        }
    });
    ForEachHashed(input, [&](std::size_t from, std::span<const std::uint64_t> hashes) {
        for (std::size_t k = 0; k < hashes.size(); ++k) {
            const std::size_t i = from + k;
            if (k + kAhead < hashes.size())
                index.Prefetch(hashes[k + kAhead]);
            const std::uint32_t found = index.FindOrInsert(
                input.First(i), hashes[k], static_cast<std::uint32_t>(target.size()), firstOf);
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
    });
    return counts;
}

}  // namespace wordtools
