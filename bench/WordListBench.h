#pragma once
// What the single-column editors' file benchmarks share: a generated word list, and the
// yardsticks each reader and writer is measured against in the same run. A yardstick does the
// least work that the operation cannot avoid on the same bytes (copy them, split them with no
// rule, read or write the file as it is), so that the ratio of the two times says what the
// format's rules cost, whatever the machine.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/DeviceFile.h"
#include "core/text/WhiteSpaceWords.h"
#include "core/wordlist/WordList.h"

#include "bench/BenchDevice.h"

namespace wordtools {

// The list sizes every benchmark runs at: BENCHMARK(...)->Apply(ListSizes).
inline void ListSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

// Lower-case words of 4 to 12 letters, the same for every run.
inline WordList MakeWords(std::size_t count) {
    std::mt19937 random(20240603);
    std::uniform_int_distribution<int> length(4, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    WordList words;
    words.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Text word(static_cast<std::size_t>(length(random)), u'a');
        for (char16_t& unit : word)
            unit = static_cast<char16_t>(u'a' + letter(random));
        words.push_back(std::move(word));
    }
    return words;
}

inline void CountWords(benchmark::State& state, std::size_t bytes) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// The file bytes of a list of n generated words, in one format.
using BytesOfList = std::string (*)(std::size_t count);

// Yardstick of a writer: a new buffer holding a copy of the bytes it writes.
template <BytesOfList MakeBytes>
void BM_CopyBytes(benchmark::State& state) {
    const std::string bytes = MakeBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string copy(bytes.size(), '\0');
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    CountWords(state, bytes.size());
}

// Yardstick of a UTF-16 line reader: the units of every LF-ended line as a text, no rule.
template <BytesOfList MakeBytes>
void BM_SplitUtf16Lines(benchmark::State& state) {
    const std::string bytes = MakeBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        WordList lines;
        std::size_t start = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            if (bytes[i] == '\n' && bytes[i + 1] == '\0') {
                Text line((i - start) / 2, u'\0');
                std::memcpy(line.data(), bytes.data() + start, i - start);
                lines.push_back(std::move(line));
                start = i + 2;
            }
        }
        benchmark::DoNotOptimize(lines.data());
    }
    CountWords(state, bytes.size());
}

// Yardstick of an ANSI word reader: every white-space-separated run as a byte string, no
// conversion.
template <BytesOfList MakeBytes>
void BM_SplitAnsiWords(benchmark::State& state) {
    const std::string bytes = MakeBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> words;
        ForEachWhiteSpaceWord(bytes, [&](std::string_view word) { words.emplace_back(word); });
        benchmark::DoNotOptimize(words.data());
    }
    CountWords(state, bytes.size());
}

// Yardstick of a load: reading the same file whole, as it is.
template <BytesOfList MakeBytes, const char16_t* kPath>
void BM_ReadFileAsItIs(benchmark::State& state) {
    BenchDevice device;
    const std::string bytes = MakeBytes(static_cast<std::size_t>(state.range(0)));
    if (WriteOrDeleteDeviceFile(device.files(), kPath, bytes, ListContent::entries).outcome !=
        SaveOutcome::written)
        std::abort();
    for (auto _ : state) {
        std::string read;
        if (ReadDeviceFile(device.files(), kPath, &read).outcome != LoadOutcome::found)
            std::abort();
        benchmark::DoNotOptimize(read.data());
    }
    CountWords(state, bytes.size());
}

// Yardstick of a save: writing the same bytes to the same file, as they are.
template <BytesOfList MakeBytes, const char16_t* kPath>
void BM_WriteFileAsItIs(benchmark::State& state) {
    BenchDevice device;
    const std::string bytes = MakeBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        if (WriteOrDeleteDeviceFile(device.files(), kPath, bytes, ListContent::entries).outcome !=
            SaveOutcome::written)
            std::abort();
    }
    CountWords(state, bytes.size());
}

}  // namespace wordtools
