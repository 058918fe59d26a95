#include "host/LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "core/controls/LargeBlocks.h"

namespace wordtools {

void AdviseLargePages(void* begin, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    // The size of a large page on the common systems; a wrong guess only wastes the hint.
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (from + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (from + bytes) & ~(kLargePage - 1);
    if (first < last) {
        // Only a hint: a system that refuses it keeps its small pages.
        (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#else
    (void)begin;
    (void)bytes;
#endif
}

void ReleaseSpentPages(void* begin, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    if (page == 0 || (page & (page - 1)) != 0)
        return;
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (from + page - 1) & ~(page - 1);
    const std::uintptr_t last = (from + bytes) & ~(page - 1);
    if (first < last) {
        // A refusal only keeps the memory a little longer.
        (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }
}

void UseLargePagesForLargeBlocks() {
    SetLargeBlockAdvice(&AdviseLargePages);
    SetSpentBlockRelease(&ReleaseSpentPages);
}

}  // namespace wordtools
