#include "host/LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "core/controls/LargeBlocks.h"
#include "core/controls/SideBySide.h"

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

void FaultInSideBySide(void* begin, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    // Each thread takes a few large pages at least; a small block stays on the caller.
    constexpr std::size_t kBytesPerThread = std::size_t{8} << 20;
    const auto parts = static_cast<unsigned>(std::min<std::size_t>(
        std::min<std::size_t>(UsableCores(), kMaxSideBySideParts), bytes / kBytesPerThread));
    if (parts < 2)
        return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (from + page - 1) & ~(page - 1);
    const std::uintptr_t last = (from + bytes) & ~(page - 1);
    if (first >= last)
        return;
    RunSideBySide(parts, [&](unsigned k) {
        // Cut at large-page bounds, so no large page is shared by two threads.
        constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
        const auto cut = [&](unsigned at) {
            const std::uintptr_t p = first + (last - first) / parts * at;
            return at == 0 ? first : at == parts ? last : std::max(first, p & ~(kLargePage - 1));
        };
        const std::uintptr_t start = cut(k);
        const std::uintptr_t end = cut(k + 1);
        // Only a head start: a system without it faults the pages in as they are written.
        if (start < end)
            (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    });
#else
    (void)begin;
    (void)bytes;
#endif
}

void UseLargePagesForLargeBlocks() {
    SetLargeBlockAdvice(&AdviseLargePages);
    SetSpentBlockRelease(&ReleaseSpentPages);
    SetFreshBlockFaultIn(&FaultInSideBySide);
}

}  // namespace wordtools
