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

// Appends the entries of input that target does not hold to target, in input order, and
// resolves the others by prefer. The two tables are merged in the sorted order (SortTable's),
// which target.order then holds for the merged table: a target whose order is already that
// is not sorted again. REQUIRES: both tables have the same shape; target.order is empty or
// SortTable's order of target.
MergeCounts MergeInto(WordTable& target, const WordTable& input, Prefer prefer);

}  // namespace wordtools
