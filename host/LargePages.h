#pragma once
// The host's answer to the core's large-block hint (core/controls/LargeBlocks.h): the whole
// large pages inside a block are asked for, so that filling it faults once per large page
// instead of once per small one. Where the system has no large pages, nothing changes. And
// its answer to a spent block: the block's whole pages are handed back.

#include <cstddef>

namespace wordtools {

// Asks the system to back the whole large pages within [begin, begin + bytes) by large pages.
void AdviseLargePages(void* begin, std::size_t bytes);

// Gives the whole pages within [begin, begin + bytes) back to the system; they read as zeros
// after.
void ReleaseSpentPages(void* begin, std::size_t bytes);

// Faults in the pages of [begin, begin + bytes) on several threads before the block is first
// written, for a large block that is written whole at once (a file read into it): a fresh
// page costs a fault, and on one thread those faults take longer than the copy that follows.
// The block's contents are not touched. Where the system cannot, nothing happens.
void FaultInSideBySide(void* begin, std::size_t bytes);

// Installs AdviseLargePages as the core's large-block advice, ReleaseSpentPages as its
// release of spent blocks and FaultInSideBySide as its fault-in of fresh blocks.
void UseLargePagesForLargeBlocks();

}  // namespace wordtools
