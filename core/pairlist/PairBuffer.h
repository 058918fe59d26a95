#pragma once
// Two parallel sequences of text of equal length, appended to in pairs and emptied together:
// the carrier of a two-column list between a file and the list control. Complora: words and
// weights as decimal text; Rectina: original and correct words.

#include <array>
#include <cstddef>
#include <vector>

#include "core/text/Text.h"

namespace wordtools {

class PairBuffer {
public:
    void Append(Text first, Text second);
    void Clear();
    void Reserve(std::size_t count);
    // Moves the pairs out, in order, and leaves the buffer empty.
    std::vector<std::array<Text, 2>> TakePairs();
    std::size_t size() const { return first_.size(); }
    bool empty() const { return first_.empty(); }
    const std::vector<Text>& first() const { return first_; }
    const std::vector<Text>& second() const { return second_; }
    bool operator==(const PairBuffer&) const = default;

private:
    std::vector<Text> first_;
    std::vector<Text> second_;
};

}  // namespace wordtools
