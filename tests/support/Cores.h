#pragma once
// The processors the calling thread may run on, for tests that hold it to a few of them.

#include <sched.h>

#include <cstddef>
#include <vector>

namespace wordtools::testing {

// The processors of mask, lowest first.
inline std::vector<int> CpusOf(const cpu_set_t& mask) {
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &mask))
            cpus.push_back(cpu);
    }
    return cpus;
}

// A mask of the first n of cpus. REQUIRES: n <= cpus.size().
inline cpu_set_t FirstCpus(const std::vector<int>& cpus, std::size_t n) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    for (std::size_t k = 0; k < n; ++k)
        CPU_SET(cpus[k], &mask);
    return mask;
}

}  // namespace wordtools::testing
