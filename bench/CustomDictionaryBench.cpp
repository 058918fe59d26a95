// Orthex's custom dictionary at the sizes of a large list: parse and format in memory, load and
// save through the host's file system, each beside its yardstick (bench/WordListBench.h).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "spellcheck/CustomDictionary.h"
#include "spellcheck/CustomDictionaryFormat.h"

#include "bench/WordListBench.h"
#include "tests/support/Rows.h"

namespace wordtools {
namespace {

using testing::RowsOfWords;

// Builds the file's bytes for count words. Besides preparing input here, it is passed as a
// template argument to the yardsticks at the end, so they get their bytes from the same builder as
// the benchmarks they stand beside. Keep its signature in step with what those templates call.
std::string CustomDictionaryBytes(std::size_t count) {
    return WriteRows(CustomDictionaryFormat(), RowsOfWords(MakeWords(count)),
                     FormatContext{CodePage::Windows1252()});
}

void BM_ParseCustomDictionary(benchmark::State& state) {
    const std::string bytes = CustomDictionaryBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        RowStore words;
        // The words go into a store created in this pass, so allocating and freeing the rows
        // counts towards the parse time.
        ReadRowsInto(CustomDictionaryFormat(), bytes, FormatContext{CodePage::Windows1252()},
                     words);
        benchmark::DoNotOptimize(words.size());
    }
    CountWords(state, bytes.size());
}

void BM_FormatCustomDictionary(benchmark::State& state) {
    // The rows are made once, ahead of the loop, which leaves only WriteRows and the life of its
    // result string to be timed.
    const RowStore words = RowsOfWords(MakeWords(static_cast<std::size_t>(state.range(0))));
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes =
            WriteRows(CustomDictionaryFormat(), words, FormatContext{CodePage::Windows1252()});
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    CountWords(state, size);
}

void BM_LoadCustomDictionary(benchmark::State& state) {
    BenchDevice device;
    const std::string bytes = CustomDictionaryBytes(static_cast<std::size_t>(state.range(0)));
    const CustomDictionary dictionary;
    // Stores the prepared bytes at the path that LoadCustomDictionary is later given through
    // dictionary. Anything but written aborts, since the loop needs the file to be there.
    if (WriteOrDeleteDeviceFile(device.files(), dictionary.path, bytes, ListContent::entries)
            .outcome != SaveOutcome::written)
        std::abort();
    for (auto _ : state) {
        RowStore words;
        // Requires found in each pass, so the time can't come from a load that met no dictionary.
        if (LoadCustomDictionary(device.files(), CodePage::Windows1252(), dictionary, words)
                .outcome != LoadOutcome::found)
            std::abort();
        benchmark::DoNotOptimize(words.size());
    }
    CountWords(state, bytes.size());
}

void BM_SaveCustomDictionary(benchmark::State& state) {
    BenchDevice device;
    const RowStore words = RowsOfWords(MakeWords(static_cast<std::size_t>(state.range(0))));
    const CustomDictionary dictionary;
    for (auto _ : state) {
        if (SaveCustomDictionary(device.files(), CodePage::Windows1252(), dictionary, words)
                .outcome != SaveOutcome::written)
            std::abort();
    }
    // The byte count comes from a list built anew for the same number of words. This happens after
    // the loop, so neither the generating nor the formatting is timed.
    CountWords(state, CustomDictionaryBytes(words.size()).size());
}

// Benchmarks run in the order they are registered, so each yardstick's result follows directly on
// the benchmark it belongs to: splitting for parse, copying for format, a plain read for load and
// a plain write for save. Keep the pairs together and on the same ListSizes, or the figures can't
// be compared line by line.
BENCHMARK(BM_ParseCustomDictionary)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_SplitAnsiWords, CustomDictionaryBytes)->Apply(ListSizes);
BENCHMARK(BM_FormatCustomDictionary)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_CopyBytes, CustomDictionaryBytes)->Apply(ListSizes);
BENCHMARK(BM_LoadCustomDictionary)->Apply(ListSizes);
// The file yardsticks take the device path as a second template argument, so it has to be a
// compile-time constant.
BENCHMARK_TEMPLATE(BM_ReadFileAsItIs, CustomDictionaryBytes, kDefaultCustomDictionaryPath)
    ->Apply(ListSizes);
BENCHMARK(BM_SaveCustomDictionary)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_WriteFileAsItIs, CustomDictionaryBytes, kDefaultCustomDictionaryPath)
    ->Apply(ListSizes);

}  // namespace
}  // namespace wordtools
