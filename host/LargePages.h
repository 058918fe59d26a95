#pragma once
// The host's answer to the core's large-block hint (core/controls/LargeBlocks.h): the whole
// large pages inside a block are asked for, so that filling it faults once per large page
// instead of once per small one. Where the system has no large pages, nothing changes.

#include <cstddef>

namespace wordtools {

// Asks the system to back the whole large pages within [begin, begin + bytes) by large pages.
void AdviseLargePages(void* begin, std::size_t bytes);

// Installs AdviseLargePages as the core's large-block advice.
void UseLargePagesForLargeBlocks();

}  // namespace wordtools
