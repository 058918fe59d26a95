#include "MergeTables.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "TableFiles.h"
#include "completion/CompletionList.h"
#include "core/controls/SideBySide.h"

namespace wordtools {

namespace {

constexpr std::uint32_t kNone = ~std::uint32_t{0};
// Marks an entry of a part's order that is the part's k-th added word (kAdded | k), whose
// row is only known once the added words are appended.
constexpr std::uint32_t kAdded = std::uint32_t{1} << 31;

// The first four units of a word with letter case folded, the first in the top bits, and
// zeros past its end: two words whose leads differ compare as their leads do
// (CompareIgnoreCase), and equal leads leave the order to the words.
std::uint64_t LeadOf(TextView word) {
    std::uint64_t lead = 0;
    for (std::size_t i = 0; i < 4; ++i)
        lead = lead << 16 | (i < word.size() ? FoldCase(word[i]) : 0u);
    return lead;
}

// The order of two words, from their leads where these differ.
int CompareWords(std::uint64_t leadA, TextView a, std::uint64_t leadB, TextView b) {
    if (leadA != leadB)
        return leadA < leadB ? -1 : 1;
    return CompareIgnoreCase(a, b);
}

// A run of a sorted order with each entry's word and lead, found a window ahead of the walk:
// the rows' places of a window in one short loop, so that many of its loads (of rows in no
// order in memory) are under way at once, and their texts asked for while the walk goes
// through the window before.
class WordRun {
public:
    WordRun(const WordTable& table, const std::vector<std::uint32_t>& sorted, std::size_t first,
            std::size_t last)
        : table_(table), sorted_(sorted), at_(first), last_(last), end_(first) {
        Ask(first);
        Fill();
    }
    bool Done() const { return at_ == last_; }
    // REQUIRES: !Done().
    TextView Word() const { return words_[at_ - (end_ - kWindow)]; }
    std::uint64_t Lead() const { return leads_[at_ - (end_ - kWindow)]; }
    std::uint32_t Entry() const { return sorted_[at_]; }
    void Next() {
        if (++at_ == end_)
            Fill();
    }

private:
    static constexpr std::size_t kWindow = 32;
    void Ask(std::size_t first) {
        // The records of the window after this one, whose texts the next Ask asks for.
        if (first + kWindow < last_) {
            const std::size_t next = std::min(kWindow, last_ - first - kWindow);
            for (std::size_t k = 0; k < next; ++k)
                table_.rows.Prefetch(static_cast<int>(sorted_[first + kWindow + k]));
        }
        const std::size_t n = std::min(kWindow, last_ - first);
        for (std::size_t k = 0; k < n; ++k)
            ahead_[k] = table_.First(sorted_[first + k]);
        for (std::size_t k = 0; k < n; ++k)
            __builtin_prefetch(ahead_[k].data());
    }
    void Fill() {
        const std::size_t n = std::min(kWindow, last_ - at_);
        std::copy(ahead_, ahead_ + n, words_);
        for (std::size_t k = 0; k < n; ++k)
            leads_[k] = LeadOf(words_[k]);
        end_ = at_ + kWindow;
        if (end_ < last_)
            Ask(end_);
    }
    const WordTable& table_;
    const std::vector<std::uint32_t>& sorted_;
    std::size_t at_;
    std::size_t last_;
    std::size_t end_;  // of the window at hand, which starts kWindow before
    TextView words_[kWindow];
    std::uint64_t leads_[kWindow];
    TextView ahead_[kWindow];
};

// What one part of the sorted orders makes of its words, without changing the target.
struct MergedPart {
    MergeCounts counts;
    // Target entries whose second column becomes an input entry's: (entry, input entry).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> updates;
    // The words of the input no target entry holds, in sorted order: (the word's first input
    // entry, the input entry whose second column it takes).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> added;
    // The code units the added entries hold.
    std::size_t addedUnits = 0;
    // The part's piece of the merged sorted order.
    std::vector<std::uint32_t> order;
};

// Merges the target entries sorted[tFirst, tLast) with the input entries sortedInput[iFirst,
// iLast): the two runs hold the same range of words. Each input entry meets the first target
// entry of its word (the sort keeps equal words in entry order), or else the first input
// entry of its word, which is added; each entry after it meets the value the ones before it
// left.
void MergePart(const WordTable& target, const std::vector<std::uint32_t>& sorted,
               std::size_t tFirst, std::size_t tLast, const WordTable& input,
               const std::vector<std::uint32_t>& sortedInput, std::size_t iFirst, std::size_t iLast,
               Prefer prefer, MergedPart& part) {
    // An input's second column as the target reads it once it holds it.
    const auto asTarget = [&target](TextView stored) {
        return stored.empty() ? target.emptySecond : stored;
    };
    const auto takes = [&](TextView value, TextView offered) {
        switch (prefer) {
            case Prefer::rule:
                // A higher weight wins; a correction wins unless the input gives none.
                return target.shape == Shape::weighted
                           ? WeightByteFromText(offered) > WeightByteFromText(value)
                           : !offered.empty();
            case Prefer::oldEntry:
                return false;
            case Prefer::newEntry:
                return true;
        }
        return false;
    };
    // The word being resolved: a target entry (added false) or an added input entry, its
    // word and value now, and the input entry that gave that value (kNone: its own).
    bool open = false;
    bool added = false;
    std::uint32_t head = 0;
    TextView headWord;
    std::uint64_t headLead = 0;
    TextView value;
    std::uint32_t winner = kNone;
    const auto close = [&] {
        if (!open)
            return;
        if (added) {
            part.added.emplace_back(head, winner);
            part.addedUnits += input.First(head).size() + input.Second(winner).size();
        } else if (winner != kNone) {
            part.updates.emplace_back(head, winner);
        }
        open = false;
    };
    const auto meet = [&](std::uint32_t i) {
        const TextView offered = input.Second(i);
        if (takes(value, offered) && value != offered) {
            value = asTarget(offered);
            winner = i;
            ++part.counts.updated;
        } else {
            ++part.counts.unchanged;
        }
    };
    // Room for the most there can be: pages not written are never touched.
    part.order.reserve(tLast - tFirst + (iLast - iFirst));
    part.updates.reserve(iLast - iFirst);
    part.added.reserve(iLast - iFirst);
    WordRun t(target, sorted, tFirst, tLast);
    for (WordRun k(input, sortedInput, iFirst, iLast); !k.Done(); k.Next()) {
        const TextView word = k.Word();
        const std::uint64_t lead = k.Lead();
        const std::uint32_t i = k.Entry();
        int order = 1;  // the target's word at t against word; 1 when none is left
        while (!t.Done() && (order = CompareWords(t.Lead(), t.Word(), lead, word)) < 0) {
            part.order.push_back(t.Entry());
            t.Next();
            order = 1;
        }
        if (order == 0) {
            if (!open || added || head != t.Entry()) {
                close();
                open = true;
                added = false;
                head = t.Entry();
                value = target.Second(head);
                winner = kNone;
            }
            meet(i);
            continue;
        }
        // Another input entry of the added word, or the next word.
        if (open && added && headLead == lead && EqualsIgnoreCase(headWord, word)) {
            meet(i);
            continue;
        }
        close();
        open = true;
        added = true;
        head = i;
        headWord = word;
        headLead = lead;
        value = asTarget(input.Second(i));
        winner = i;
        part.order.push_back(kAdded | static_cast<std::uint32_t>(part.added.size()));
        ++part.counts.added;
    }
    close();
    for (; !t.Done(); t.Next())
        part.order.push_back(t.Entry());
}

}  // namespace

MergeCounts MergeInto(WordTable& target, const WordTable& input, Prefer prefer) {
    std::vector<std::uint32_t> sorted = std::move(target.order);
    target.order.clear();
    if (sorted.size() != target.size())
        sorted = SortedOrder(target);
    const std::vector<std::uint32_t> sortedInput = SortedOrder(input);

    // The target's order cut between words, and the input's at the same words: each part
    // then holds every entry of its words, and the parts are merged side by side.
    const auto targetWord = [&](std::size_t k) { return target.First(sorted[k]); };
    const std::vector<std::size_t> bounds = CutIntoParts(
        0, sorted.size(), SideBySideParts(sorted.size() + sortedInput.size()),
        [&](std::size_t k) { return !EqualsIgnoreCase(targetWord(k - 1), targetWord(k)); });
    const std::size_t parts = bounds.size() - 1;
    std::vector<std::size_t> inputBounds(parts + 1, sortedInput.size());
    inputBounds[0] = 0;
    for (std::size_t p = 1; p < parts; ++p) {
        const TextView cut = targetWord(bounds[p]);
        inputBounds[p] = static_cast<std::size_t>(
            std::lower_bound(sortedInput.begin(), sortedInput.end(), cut,
                             [&](std::uint32_t i, TextView word) {
                                 return CompareIgnoreCase(input.First(i), word) < 0;
                             }) -
            sortedInput.begin());
    }
    std::vector<MergedPart> merged(parts);
    RunSideBySide(static_cast<unsigned>(parts), [&](unsigned p) {
        MergePart(target, sorted, bounds[p], bounds[p + 1], input, sortedInput, inputBounds[p],
                  inputBounds[p + 1], prefer, merged[p]);
    });
    sorted = {};

    MergeCounts counts;
    std::size_t added = 0;
    std::size_t addedUnits = 0;
    for (const MergedPart& part : merged) {
        counts.added += part.counts.added;
        counts.updated += part.counts.updated;
        counts.unchanged += part.counts.unchanged;
        added += part.added.size();
        addedUnits += part.addedUnits;
    }
    // The updates in entry order, so that the rows changed lie one after another in memory.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> updates;
    for (MergedPart& part : merged) {
        updates.insert(updates.end(), part.updates.begin(), part.updates.end());
        part.updates = {};
    }
    std::sort(updates.begin(), updates.end());
    for (const auto& [entry, from] : updates)
        target.rows.SetText(static_cast<int>(entry), 1, input.Second(from));
    updates = {};
    // The added words are appended in input order: each word's place among them, by the
    // input entry it starts at (in the input's order, no longer needed), and the entry whose
    // second column it takes, which the row it is appended as then replaces.
    std::vector<std::uint32_t> addedAt = std::move(sortedInput);
    std::fill(addedAt.begin(), addedAt.end(), kNone);
    std::vector<std::uint32_t> rowOf;
    rowOf.reserve(added);
    for (const MergedPart& part : merged) {
        for (const auto& [first, winner] : part.added) {
            addedAt[first] = static_cast<std::uint32_t>(rowOf.size());
            rowOf.push_back(winner);
        }
    }
    target.Reserve(added, addedUnits);
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (addedAt[i] == kNone)
            continue;
        std::uint32_t& row = rowOf[addedAt[i]];
        const TextView second = input.Second(row);
        row = static_cast<std::uint32_t>(target.size());
        target.Append(input.First(i), second, input.lines[i]);
    }
    addedAt = {};

    std::vector<std::uint32_t> order;
    order.reserve(target.size());
    std::size_t before = 0;  // the added words of the parts before
    for (MergedPart& part : merged) {
        for (const std::uint32_t entry : part.order)
            order.push_back((entry & kAdded) != 0 ? rowOf[before + (entry & ~kAdded)] : entry);
        before += part.added.size();
        part = {};
    }
    target.order = std::move(order);
    return counts;
}

}  // namespace wordtools
