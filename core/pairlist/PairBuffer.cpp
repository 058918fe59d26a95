/*
 * Holds two columns in parallel vectors that grow and empty together, so one index names the same
 * pair in both.
 */
#include "core/pairlist/PairBuffer.h"

namespace wordtools {

void PairBuffer::Append(Text first, Text second) {
    first_.push_back(std::move(first));
    second_.push_back(std::move(second));
}

void PairBuffer::Clear() {
    first_.clear();
    second_.clear();
}

void PairBuffer::Reserve(std::size_t count) {
    first_.reserve(count);
    second_.reserve(count);
}

std::vector<std::array<Text, 2>> PairBuffer::TakePairs() {
    std::vector<std::array<Text, 2>> pairs;
    pairs.reserve(first_.size());
    for (std::size_t i = 0; i < first_.size(); ++i) {
        pairs.push_back({std::move(first_[i]), std::move(second_[i])});
    }
    // The loop leaves moved-from texts behind at full count; clearing them brings size() back to
    // zero.
    Clear();
    return pairs;
}

}  // namespace wordtools
