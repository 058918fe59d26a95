#include "MergeTables.h"

#include <cstdint>
#include <vector>

#include "completion/CompletionList.h"
#include "core/controls/SideBySide.h"
#include "core/text/FirstOccurrenceSet.h"

namespace wordtools {

namespace {

// The entries of a table by their first column with letter case folded.
using FoldedIndex = FirstOccurrenceSet<LetterCase::folded>;

std::vector<std::uint64_t> HashesOf(const WordTable& table) {
    const std::size_t count = table.size();
    std::vector<std::uint64_t> hashes(count);
    const unsigned parts = SideBySideParts(count);
    RunSideBySide(parts, [&](unsigned k) {
        for (std::size_t i = PartStart(count, parts, k); i < PartStart(count, parts, k + 1); ++i)
            hashes[i] = FoldedIndex::Hash(table.First(i));
    });
    return hashes;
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
    {
        const std::vector<std::uint64_t> hashes = HashesOf(target);
        for (std::size_t i = 0; i < hashes.size(); ++i) {
            if (i + kAhead < hashes.size())
                index.Prefetch(hashes[i + kAhead]);
            index.FindOrInsert(target.First(i), hashes[i], static_cast<std::uint32_t>(i), firstOf);
        }
    }
    const std::vector<std::uint64_t> hashes = HashesOf(input);
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (i + kAhead < hashes.size())
            index.Prefetch(hashes[i + kAhead]);
        const std::uint32_t found = index.FindOrInsert(
            input.First(i), hashes[i], static_cast<std::uint32_t>(target.size()), firstOf);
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
