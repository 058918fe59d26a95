#pragma once
// A big dictionary for the tests that kill a save: the same pairs in the saving helper and in
// the test that checks what the save left.

#include <cstddef>
#include <string>

#include "core/pairlist/PairBuffer.h"

namespace wordtools::testing {

// count pairs: the original word "w" + i, the correct word tag + " " + i.
inline PairBuffer GeneratedPairs(std::size_t count, const std::u16string& tag) {
    PairBuffer pairs;
    pairs.Reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string number;
        for (const char digit : std::to_string(i))
            number.push_back(static_cast<char16_t>(digit));
        pairs.Append(u"w" + number, tag + u" " + number);
    }
    return pairs;
}

}  // namespace wordtools::testing
