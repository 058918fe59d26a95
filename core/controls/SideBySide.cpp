#include "core/controls/SideBySide.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace wordtools {

unsigned UsableCores() {
#if defined(__linux__)
    // Asked on every call (a system call of well under a microsecond), so a mask changed while
    // the process runs is followed.
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int cores = CPU_COUNT(&mask);
        if (cores > 0)
            return static_cast<unsigned>(cores);
    }
    // A mask wider than cpu_set_t (machines of more than 1024 cores) falls through.
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace wordtools
