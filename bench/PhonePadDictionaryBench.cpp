// Padlore's dictionary at the sizes of a large list: parse and format in memory, load and save
// through the host's file system, each beside its yardstick (bench/WordListBench.h).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/controls/SortOrder.h"
#include "phonepad/PhonePadDictionary.h"

#include "bench/WordListBench.h"
#include "tests/support/Rows.h"

namespace wordtools {
namespace {

using testing::RowsOfWords;

// Times the dictionary's work on generated lists whose length is the benchmark's argument: bytes
// to rows, rows to bytes, and both again through files on a BenchDevice. PhonePadBytes runs the
// real formatter over made words, so the parsers and the load read what the save side produces. It
// is also the template argument of the yardsticks, which therefore work on bytes made the same
// way. Input is prepared before each timed loop, and CountWords gets the byte size after it.
std::string PhonePadBytes(std::size_t count) {
    return FormatPhonePadDictionary(RowsOfWords(MakeWords(count)), ByteOrderMark::present);
}

void BM_ParsePhonePadDictionary(benchmark::State& state) {
    const std::string bytes = PhonePadBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // A fresh store for each pass, so none starts with the rows of the one before; making and
        // freeing it is part of the time.
        RowStore rows;
        benchmark::DoNotOptimize(ParsePhonePadDictionary(bytes, rows));
        benchmark::DoNotOptimize(rows.size());
    }
    CountWords(state, bytes.size());
}

// The rows of the list's open: read in file order, then sorted as the list sorts them.
void BM_ParseAndSortPhonePadDictionary(benchmark::State& state) {
    const std::string bytes = PhonePadBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        RowStore rows;
        benchmark::DoNotOptimize(ParsePhonePadDictionary(bytes, rows));
        // SortOrderOfRows works out the order and Permute then applies it to the rows, so both
        // steps are timed on top of the parse.
        rows.Permute(SortOrderOfRows(rows));
        benchmark::DoNotOptimize(rows.size());
    }
    CountWords(state, bytes.size());
}

// The same rows read straight in the list's order.
void BM_ParsePhonePadDictionaryInListOrder(benchmark::State& state) {
    const std::string bytes = PhonePadBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        RowStore rows;
        benchmark::DoNotOptimize(ReadPhonePadWordsInListOrder(bytes, rows));
        benchmark::DoNotOptimize(rows.size());
    }
    CountWords(state, bytes.size());
}

void BM_FormatPhonePadDictionary(benchmark::State& state) {
    const RowStore words = RowsOfWords(MakeWords(static_cast<std::size_t>(state.range(0))));
    // Kept outside the loop because the bytes die with each pass; the words don't change, so the
    // last size serves for the report.
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes = FormatPhonePadDictionary(words, ByteOrderMark::present);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    CountWords(state, size);
}

void BM_LoadPhonePadDictionary(benchmark::State& state) {
    BenchDevice device;
    const std::string bytes = PhonePadBytes(static_cast<std::size_t>(state.range(0)));
    // Written once, outside the timing. Without the file there would be nothing to load, so a
    // failure ends the run.
    if (WriteOrDeleteDeviceFile(device.files(), kPhonePadDictionaryPath, bytes,
                                ListContent::entries)
            .outcome != SaveOutcome::written)
        std::abort();
    for (auto _ : state) {
        PhonePadDictionary dictionary;
        RowStore words;
        if (LoadPhonePadDictionary(device.files(), dictionary, words).outcome != LoadOutcome::found)
            std::abort();
        benchmark::DoNotOptimize(words.size());
    }
    CountWords(state, bytes.size());
}

void BM_SavePhonePadDictionary(benchmark::State& state) {
    BenchDevice device;
    const RowStore words = RowsOfWords(MakeWords(static_cast<std::size_t>(state.range(0))));
    const PhonePadDictionary dictionary{true};
    for (auto _ : state) {
        if (SavePhonePadDictionary(device.files(), dictionary, words).outcome !=
            SaveOutcome::written)
            std::abort();
    }
    // The loop sees only the save's outcome, so the bytes are formatted once more, untimed, for
    // their size.
    CountWords(state, PhonePadBytes(words.size()).size());
}

// Each yardstick follows what it is set beside: the line split after the three parses, the copy
// after the format, the plain read and write after the load and the save.
BENCHMARK(BM_ParsePhonePadDictionary)->Apply(ListSizes);
BENCHMARK(BM_ParseAndSortPhonePadDictionary)->Apply(ListSizes);
BENCHMARK(BM_ParsePhonePadDictionaryInListOrder)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_SplitUtf16Lines, PhonePadBytes)->Apply(ListSizes);
BENCHMARK(BM_FormatPhonePadDictionary)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_CopyBytes, PhonePadBytes)->Apply(ListSizes);
BENCHMARK(BM_LoadPhonePadDictionary)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_ReadFileAsItIs, PhonePadBytes, kPhonePadDictionaryPath)->Apply(ListSizes);
BENCHMARK(BM_SavePhonePadDictionary)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_WriteFileAsItIs, PhonePadBytes, kPhonePadDictionaryPath)->Apply(ListSizes);

}  // namespace
}  // namespace wordtools
