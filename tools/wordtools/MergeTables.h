#pragma once
// Adds entries to a device file's entries without duplicates under the editors' rule: two
// first columns are the same entry when they are equal with letter case ignored. The target's
// own entries all stay, in place; an input entry that matches one updates it or is left out.

#include <cstddef>

#include "WordTable.h"

namespace wordtools {

enum class Prefer {
    rule,  // a repeated word keeps the higher weight, a repeated original the newer correction
           // (an input without one keeps the old)
    oldEntry,
    newEntry,
};

struct MergeCounts {
    std::size_t added = 0;
    std::size_t updated = 0;
    std::size_t unchanged = 0;
};

// Appends the entries of input that target does not hold to target, and resolves the others by
// prefer. REQUIRES: both tables have the same shape. Linear in the entries (one hash table).
MergeCounts MergeInto(WordTable& target, const WordTable& input, Prefer prefer);

}  // namespace wordtools
