// Keyweave's dictionary in both layouts at the sizes of a large list: parse and format in
// memory, load and save through the host's file system, each beside its yardstick
// (bench/WordListBench.h).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "touchpal/TouchPalDictionary.h"
#include "touchpal/TouchPalFormat.h"

#include "bench/WordListBench.h"
#include "tests/support/Rows.h"

namespace wordtools {
namespace {

using testing::RowsOfWords;

// Runs the same set of benchmarks over two layouts of a word list: UTF-16 lines of a word, a space
// and a weight, and plain words in Windows-1252. A byte maker turns generated words into a file's
// contents, which the parse and load benchmarks read, while format and save start from rows. Load
// and save are templates over the byte maker, the path and the file kind, so one body serves both
// layouts and the three arguments must describe the same one. Sizes are reported through
// CountWords after the timed loop.
constexpr char16_t kUnicodePath[] = u"\\Windows\\user_dic.txt";
constexpr char16_t kPlainPath[] = u"\\Windows\\engdict_usr.txt";

// The UTF-16 layout as the input method writes it: real weights, not Keyweave's 4.
std::string UnicodeWeightedBytes(std::size_t count) {
    // The byte order mark U+FEFF in little-endian order, once, ahead of the first word.
    std::string bytes("\xFF\xFE", 2);
    std::size_t weight = 0;
    for (const Text& word : MakeWords(count)) {
        AppendUtf16Le(word, bytes);
        // The weights run from 3 to 127 and start over: the first word gets 3, the 125th gets 127
        // and the 126th gets 3 again, so the numbers a parser meets have one to three digits.
        AppendUtf16Le(u" " + DecimalText(static_cast<long long>(3 + weight++ % 125)) + u"\n",
                      bytes);
    }
    return bytes;
}

std::string PlainWordsBytes(std::size_t count) {
    return WriteRows(TouchPalPlainFormat(), RowsOfWords(MakeWords(count)),
                     FormatContext{CodePage::Windows1252()});
}

TouchPalDictionary DictionaryAt(const char16_t* path, TouchPalFileKind kind) {
    TouchPalDictionary dictionary;
    dictionary.location = {path, kind};
    // Follows from the kind: UnicodeWeightedBytes and WrittenUnicodeWeightedBytes both make their
    // bytes with a mark, and the plain layout is treated as having none.
    dictionary.hadByteOrderMark = kind == TouchPalFileKind::unicodeWeighted;
    return dictionary;
}

void BM_ParseUnicodeWeightedWords(benchmark::State& state) {
    const std::string bytes = UnicodeWeightedBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        RowStore words;
        benchmark::DoNotOptimize(ParseUnicodeWeightedWords(bytes, words));
        benchmark::DoNotOptimize(words.size());
    }
    CountWords(state, bytes.size());
}

void BM_FormatUnicodeWeightedWords(benchmark::State& state) {
    const RowStore words = RowsOfWords(MakeWords(static_cast<std::size_t>(state.range(0))));
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes = FormatUnicodeWeightedWords(words, ByteOrderMark::present);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    CountWords(state, size);
}

// The formatter's own output, for the yardsticks of format and save. UnicodeWeightedBytes would
// not do there, since its weights are made up here and its size need not be that of what is
// written.
std::string WrittenUnicodeWeightedBytes(std::size_t count) {
    return FormatUnicodeWeightedWords(RowsOfWords(MakeWords(count)), ByteOrderMark::present);
}

void BM_ParsePlainWords(benchmark::State& state) {
    const std::string bytes = PlainWordsBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        RowStore words;
        // The general row reader, steered by the format object. The code page has to be the one
        // PlainWordsBytes encoded with, or accented letters could come back as others.
        ReadRowsInto(TouchPalPlainFormat(), bytes, FormatContext{CodePage::Windows1252()}, words);
        benchmark::DoNotOptimize(words.size());
    }
    CountWords(state, bytes.size());
}

void BM_FormatPlainWords(benchmark::State& state) {
    const RowStore words = RowsOfWords(MakeWords(static_cast<std::size_t>(state.range(0))));
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes =
            WriteRows(TouchPalPlainFormat(), words, FormatContext{CodePage::Windows1252()});
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    CountWords(state, size);
}

// kPath is a pointer as a template argument, so it has to name an array with static storage, as
// the two paths at the top are; a string literal can't be passed directly.
template <BytesOfList MakeBytes, const char16_t* kPath, TouchPalFileKind kKind>
void BM_LoadTouchPalDictionary(benchmark::State& state) {
    BenchDevice device;
    const std::string bytes = MakeBytes(static_cast<std::size_t>(state.range(0)));
    if (WriteOrDeleteDeviceFile(device.files(), kPath, bytes, ListContent::entries).outcome !=
        SaveOutcome::written)
        std::abort();
    for (auto _ : state) {
        // Made anew for each load, like the rows, so nothing one load leaves in them reaches the
        // next.
        TouchPalDictionary dictionary = DictionaryAt(kPath, kKind);
        RowStore words;
        if (LoadTouchPalDictionary(device.files(), CodePage::Windows1252(), dictionary, words)
                .outcome != LoadOutcome::found)
            std::abort();
        benchmark::DoNotOptimize(words.size());
    }
    CountWords(state, bytes.size());
}

template <BytesOfList MakeBytes, const char16_t* kPath, TouchPalFileKind kKind>
void BM_SaveTouchPalDictionary(benchmark::State& state) {
    BenchDevice device;
    const RowStore words = RowsOfWords(MakeWords(static_cast<std::size_t>(state.range(0))));
    // One dictionary and one device serve all passes, so each later save meets the file the one
    // before it wrote.
    const TouchPalDictionary dictionary = DictionaryAt(kPath, kKind);
    for (auto _ : state) {
        if (SaveTouchPalDictionary(device.files(), CodePage::Windows1252(), dictionary, words)
                .outcome != SaveOutcome::written)
            std::abort();
    }
    // Made again, untimed, because the loop sees only the outcome. The size is right only if
    // MakeBytes gives what the save writes, which is why the UTF-16 save is registered with
    // WrittenUnicodeWeightedBytes.
    CountWords(state, MakeBytes(words.size()).size());
}

// Short names for the registrations below, where the template arguments become part of the
// benchmark's printed name.
constexpr TouchPalFileKind kUnicode = TouchPalFileKind::unicodeWeighted;
constexpr TouchPalFileKind kPlain = TouchPalFileKind::plainWords;

BENCHMARK(BM_ParseUnicodeWeightedWords)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_SplitUtf16Lines, UnicodeWeightedBytes)->Apply(ListSizes);
BENCHMARK(BM_FormatUnicodeWeightedWords)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_CopyBytes, WrittenUnicodeWeightedBytes)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_LoadTouchPalDictionary, UnicodeWeightedBytes, kUnicodePath, kUnicode)
    ->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_ReadFileAsItIs, UnicodeWeightedBytes, kUnicodePath)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_SaveTouchPalDictionary, WrittenUnicodeWeightedBytes, kUnicodePath, kUnicode)
    ->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_WriteFileAsItIs, WrittenUnicodeWeightedBytes, kUnicodePath)->Apply(ListSizes);

// One byte maker is enough for the plain layout, in both directions, because PlainWordsBytes is
// already the formatter's output.
BENCHMARK(BM_ParsePlainWords)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_SplitAnsiWords, PlainWordsBytes)->Apply(ListSizes);
BENCHMARK(BM_FormatPlainWords)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_CopyBytes, PlainWordsBytes)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_LoadTouchPalDictionary, PlainWordsBytes, kPlainPath, kPlain)
    ->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_ReadFileAsItIs, PlainWordsBytes, kPlainPath)->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_SaveTouchPalDictionary, PlainWordsBytes, kPlainPath, kPlain)
    ->Apply(ListSizes);
BENCHMARK_TEMPLATE(BM_WriteFileAsItIs, PlainWordsBytes, kPlainPath)->Apply(ListSizes);

}  // namespace
}  // namespace wordtools
