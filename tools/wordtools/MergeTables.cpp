#include "MergeTables.h"

#include <unordered_map>

#include "completion/CompletionList.h"

namespace wordtools {

namespace {

struct FoldedHash {
    std::size_t operator()(TextView text) const {
        std::size_t hash = 1469598103934665603ull;
        for (char16_t c : text)
            hash = (hash ^ FoldCase(c)) * 1099511628211ull;
        return hash;
    }
};

struct FoldedEqual {
    bool operator()(TextView a, TextView b) const { return EqualsIgnoreCase(a, b); }
};

}  // namespace

MergeCounts MergeInto(WordTable& target, const WordTable& input, Prefer prefer) {
    MergeCounts counts;
    // Keys are views into the first column; reserving first keeps them valid while it grows.
    target.Reserve(target.size() + input.size());
    std::unordered_map<TextView, std::size_t, FoldedHash, FoldedEqual> index;
    index.reserve(target.size() + input.size());
    for (std::size_t i = 0; i < target.size(); ++i)
        index.emplace(target.first[i], i);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto found = index.find(input.first[i]);
        if (found == index.end()) {
            target.Append(input.first[i], input.second[i], input.lines[i]);
            index.emplace(target.first.back(), target.size() - 1);
            ++counts.added;
            continue;
        }
        Text& value = target.second[found->second];
        bool take = false;
        switch (prefer) {
            case Prefer::rule:
                if (target.shape == Shape::weighted)
                    take = WeightByteFromText(input.second[i]) > WeightByteFromText(value);
                else
                    take = true;
                break;
            case Prefer::oldEntry:
                break;
            case Prefer::newEntry:
                take = true;
                break;
        }
        if (take && value != input.second[i]) {
            value = input.second[i];
            ++counts.updated;
        } else {
            ++counts.unchanged;
        }
    }
    return counts;
}

}  // namespace wordtools
