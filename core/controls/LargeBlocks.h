#pragma once
// A hint for the few large blocks a million-row list is built in (its texts, its records, the
// entries of its sort, a file's bytes). Touching fresh memory costs a fault per page, and at a
// million rows those faults are a good part of the start; a platform that can back a large
// block with large pages takes the hint, the core only gives it. By default nothing happens.
//
// The hint is given before the block is first written; it never changes what the block holds.

#include <cstddef>

namespace wordtools {

using LargeBlockAdvice = void (*)(void* begin, std::size_t bytes);

// Installs the platform's advice (nullptr: none). Called once at start, before any list fills.
void SetLargeBlockAdvice(LargeBlockAdvice advice);

// Gives the advice for [begin, begin + bytes) when the block is large enough to matter.
void AdviseLargeBlock(void* begin, std::size_t bytes);

}  // namespace wordtools
