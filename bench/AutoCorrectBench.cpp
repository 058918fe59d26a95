// Rectina's dictionary files at the sizes a large dictionary reaches: parse and format in
// memory, and load, save, import and export through the host's file system.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "autocorrect/DictionaryFiles.h"
#include "host/ScriptedPrompter.h"

#include "bench/BenchDevice.h"

namespace wordtools {
namespace {

// Rows of two lower-case words of 3 to 12 letters, the same for every run.
RowStore MakePairs(std::size_t count) {
    // The fixed seed gives the same raw numbers everywhere, but how uniform_int_distribution turns
    // them into lengths and letters is left to the standard library. Byte counts are therefore
    // comparable between runs of one build, not always between toolchains.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    // Each call draws the length first and then one number per letter from the shared generator,
    // so a changed range or an extra draw alters every later word as well.
    auto word = [&] {
        Text text(static_cast<std::size_t>(length(random)), u'a');
        for (char16_t& unit : text)
            unit = static_cast<char16_t>(u'a' + letter(random));
        return text;
    };
    RowStore rows;
    for (std::size_t i = 0; i < count; ++i) {
        // The first word is drawn in a statement of its own because the order in which C++
        // evaluates function arguments is unspecified. With two word() calls in AppendRow, the
        // columns could swap between compilers.
        const Text original = word();
        rows.AppendRow(original, word());
    }
    return rows;
}

// Turns the totals into rates: items are rows, and bytes is the size of the file for one pass.
// Call it after the timing loop, when iterations() is final. With 100'000 rows and 20 passes it
// reports 2'000'000 items.
void Count(benchmark::State& state, std::size_t bytes) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void BM_ParseCorrectionBytes(benchmark::State& state) {
    const RowStore pairs = MakePairs(static_cast<std::size_t>(state.range(0)));
    const std::string bytes = FormatCorrectionFile(pairs);
    for (auto _ : state) {
        // A new store in each pass keeps the rows of earlier passes out of the result. Its growth
        // and its destruction are part of the measured time.
        RowStore read;
        benchmark::DoNotOptimize(ParseCorrectionBytes(bytes, read));
        benchmark::DoNotOptimize(read.size());
    }
    Count(state, bytes.size());
}

void BM_FormatCorrectionFile(benchmark::State& state) {
    const RowStore pairs = MakePairs(static_cast<std::size_t>(state.range(0)));
    // Declared outside the loop because bytes ends with each pass while Count needs the size
    // afterwards. The pairs don't change, so the last pass's size holds for all of them.
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes = FormatCorrectionFile(pairs);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    Count(state, size);
}

void BM_LoadDictionary(benchmark::State& state) {
    BenchDevice device;
    const DictionaryPaths paths;
    const std::string bytes =
        FormatCorrectionFile(MakePairs(static_cast<std::size_t>(state.range(0))));
    // The file is written once, before the clock starts, so that only loading is timed. After
    // SkipWithError the function must return by itself, since the call only marks the run as
    // failed.
    if (!device.files().WriteFile(paths.dictionaryPath, bytes).ok()) {
        state.SkipWithError("cannot write the dictionary");
        return;
    }
    for (auto _ : state) {
        RowStore pairs;
        benchmark::DoNotOptimize(LoadDictionary(device.files(), paths, pairs));
    }
    Count(state, bytes.size());
}

void BM_SaveDictionary(benchmark::State& state) {
    BenchDevice device;
    const DictionaryPaths paths;
    const RowStore pairs = MakePairs(static_cast<std::size_t>(state.range(0)));
    // One device serves all passes: the first save meets a fresh folder, later ones meet the files
    // that earlier saves left.
    for (auto _ : state) {
        if (SaveDictionary(device.files(), paths, pairs).outcome != SaveOutcome::written) {
            state.SkipWithError("save failed");
            return;
        }
    }
    Count(state, FormatCorrectionFile(pairs).size());
}

// Export: the pairs formatted and written to the chosen file.
void BM_Export(benchmark::State& state) {
    BenchDevice device;
    const Text target = device.HostFile("autocorrect.rtn");
    const RowStore pairs = MakePairs(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Formatting stays inside the loop on purpose, since an export covers both steps. The call
        // after the loop formats once more only to learn the size, outside the measured time.
        if (!device.files().WriteFile(target, FormatCorrectionFile(pairs)).ok()) {
            state.SkipWithError("export failed");
            return;
        }
    }
    Count(state, FormatCorrectionFile(pairs).size());
}

// Import: the chosen file copied to the working copy and read from there.
void BM_Import(benchmark::State& state) {
    BenchDevice device;
    const DictionaryPaths paths;
    const Text source = device.HostFile("autocorrect.rtn");
    const std::string bytes =
        FormatCorrectionFile(MakePairs(static_cast<std::size_t>(state.range(0))));
    if (!device.files().WriteFile(source, bytes).ok()) {
        state.SkipWithError("cannot write the exchange file");
        return;
    }
    for (auto _ : state) {
        // The copy must come first in each pass, because ReadCorrectionFile is given paths but not
        // source. Both steps are timed.
        device.files().CopyFile(source, paths.workingCopyPath, false);
        RowStore pairs;
        benchmark::DoNotOptimize(ReadCorrectionFile(device.files(), paths, pairs));
    }
    Count(state, bytes.size());
}

// Apply calls this once for each benchmark registered below, and each Arg becomes a separate run
// that reads its size through range(0). With ten times the rows, a time well over ten times as
// long points to a step that grows faster than the list.
void Sizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ParseCorrectionBytes)->Apply(Sizes);
BENCHMARK(BM_FormatCorrectionFile)->Apply(Sizes);
BENCHMARK(BM_LoadDictionary)->Apply(Sizes);
BENCHMARK(BM_SaveDictionary)->Apply(Sizes);
BENCHMARK(BM_Export)->Apply(Sizes);
BENCHMARK(BM_Import)->Apply(Sizes);

}  // namespace
}  // namespace wordtools
