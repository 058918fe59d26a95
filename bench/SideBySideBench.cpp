// One side-by-side step, the unit every large list's work is cut into (a reader's parts, the
// sort's rounds, a permutation), on the kept helper threads of RunSideBySide, beside its
// yardstick in the same run: the same step on threads started and joined for it, as each
// step was run before the helpers were kept. The step's work is a small share of a million
// rows (summing a part of them), so what is timed is mostly starting and waiting.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <thread>
#include <vector>

#include "core/controls/SideBySide.h"

namespace wordtools {
namespace {

constexpr std::size_t kRows = 1'000'000;

const std::vector<std::uint32_t>& Rows() {
    static const std::vector<std::uint32_t> rows = [] {
        std::vector<std::uint32_t> made(kRows);
        std::iota(made.begin(), made.end(), 0u);
        return made;
    }();
    return rows;
}

// Sums part k of parts of the rows into sums[k].
void SumPart(unsigned k, unsigned parts, std::vector<std::uint64_t>& sums) {
    const std::vector<std::uint32_t>& rows = Rows();
    std::uint64_t sum = 0;
    for (std::size_t i = PartStart(kRows, parts, k); i < PartStart(kRows, parts, k + 1); ++i)
        sum += rows[i];
    sums[k] = sum;
}

void BM_StepOnKeptThreads(benchmark::State& state) {
    const unsigned parts = SideBySideParts(kRows);
    std::vector<std::uint64_t> sums(parts);
    for (auto _ : state) {
        RunSideBySide(parts, [&](unsigned k) { SumPart(k, parts, sums); });
        benchmark::DoNotOptimize(sums.data());
    }
    state.counters["parts"] = parts;
}

void BM_StepOnFreshThreads(benchmark::State& state) {
    const unsigned parts = SideBySideParts(kRows);
    std::vector<std::uint64_t> sums(parts);
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (unsigned k = 1; k < parts; ++k)
            threads.emplace_back([&, k] { SumPart(k, parts, sums); });
        SumPart(0, parts, sums);
        for (std::thread& thread : threads)
            thread.join();
        benchmark::DoNotOptimize(sums.data());
    }
    state.counters["parts"] = parts;
}

BENCHMARK(BM_StepOnKeptThreads)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StepOnFreshThreads)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace wordtools
