// Complora's files at the sizes of a large list: load and save of the completion list, and
// export and import of exchange files, all through real files of the host's file system.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "completion/CompletionExchange.h"
#include "completion/CompletionList.h"

#include "bench/BenchDevice.h"

namespace wordtools {
namespace {

// Distinct-looking lower-case words of 4 to 12 letters with weights 3..127, the same each run.
RowStore MakeList(std::size_t count) {
    std::mt19937 random(20240602);
    std::uniform_int_distribution<int> length(4, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> weight(kMinWeight, kMaxWeight);
    RowStore list;
    for (std::size_t i = 0; i < count; ++i) {
        // Nothing checks that words are unique. At 1'000'000 rows about 111'000 words have four
        // letters, out of 26^4 = 456'976 possible ones, so repeats do occur. The row count check
        // in BM_LoadCompletionList therefore relies on saving and loading to keep repeated words.
        Text word(static_cast<std::size_t>(length(random)), u'a');
        for (char16_t& unit : word)
            unit = static_cast<char16_t>(u'a' + letter(random));
        // The word is complete before the weight is drawn, so the order of draws is fixed: length,
        // letters, weight. The weight is stored as decimal text because the rows hold text in both
        // columns.
        list.AppendRow(word, DecimalText(weight(random)));
    }
    return list;
}

void BM_LoadCompletionList(benchmark::State& state) {
    BenchDevice device;
    Platform& platform = device.platform();
    const RowStore list = MakeList(static_cast<std::size_t>(state.range(0)));
    // Puts the file in place before timing starts. The double negation aborts on
    // SaveOutcome::failed alone; any other outcome lets the benchmark go on.
    if (!(SaveCompletionList(platform.files, platform.codePage, list).outcome !=
          SaveOutcome::failed))
        std::abort();
    for (auto _ : state) {
        RowStore loaded;
        LoadCompletionList(platform.files, platform.codePage, loaded);
        // Compares sizes in each pass, so that a load which drops or adds rows stops the program
        // instead of yielding a time. The comparison costs next to nothing beside the load.
        if (loaded.size() != list.size())
            std::abort();
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveCompletionList(benchmark::State& state) {
    BenchDevice device;
    Platform& platform = device.platform();
    const RowStore list = MakeList(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // As in the load benchmark, only a failed save aborts. The list is built before the loop,
        // so generating words is not part of the time.
        if (!(SaveCompletionList(platform.files, platform.codePage, list).outcome !=
              SaveOutcome::failed))
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ExportWordList(benchmark::State& state) {
    BenchDevice device;
    const RowStore list = MakeList(static_cast<std::size_t>(state.range(0)));
    const Text path = device.HostFile("list.cpx");
    for (auto _ : state) {
        // ExportWordList has no path parameter; the target reaches it through the prompter that
        // the device's platform was opened with. A choice is therefore queued before each export,
        // and queuing it is timed too.
        device.prompter().QueueFileChoice(path);
        if (ExportWordList(device.platform(), list).outcome != ExportOutcome::written) {
            std::abort();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImportWordList(benchmark::State& state) {
    BenchDevice device;
    const Text path = device.HostFile("list.cpx");
    // The export that creates the exchange file asks for a path as well, so it needs its own
    // queued choice, apart from those queued in the loop. It must run before the loop, as the
    // imports read the file it leaves at path.
    device.prompter().QueueFileChoice(path);
    ExportWordList(device.platform(), MakeList(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        RowStore imported;
        device.prompter().QueueFileChoice(path);
        // Any outcome other than imported aborts, so a cancelled or failed import can't pass for a
        // fast one.
        if (ImportWordList(device.platform(), imported).outcome != ImportOutcome::imported) {
            std::abort();
        }
        benchmark::DoNotOptimize(imported);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The three sizes span a factor of 100, each step ten times the one before, which shows where the
// cost per row starts to change.
BENCHMARK(BM_LoadCompletionList)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCompletionList)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportWordList)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWordList)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordtools
