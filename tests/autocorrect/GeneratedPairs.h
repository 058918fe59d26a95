#pragma once
// A big dictionary for the tests that kill a save: the same rows in the saving helper and in
// the test that checks what the save left.

#include <cstddef>
#include <string>

#include "core/controls/RowStore.h"

namespace wordtools::testing {

// count rows: the original word "w" + i, the correct word tag + " " + i.
inline RowStore GeneratedPairs(std::size_t count, const std::u16string& tag) {
    RowStore rows;
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string number;
        for (const char digit : std::to_string(i))
            number.push_back(static_cast<char16_t>(digit));
        rows.AppendRow(u"w" + number, tag + u" " + number);
    }
    return rows;
}

}  // namespace wordtools::testing
