// Glossly on a generated acronym file of 100 thousand entries: reading the file's text into the
// table, against a yardstick in the same run (the same bytes cut up by a plain std::string find
// loop, with no decoding, references or duplicate test), and the viewer's start-up, which also
// fills the rows.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "acronyms/AcronymFile.h"
#include "acronyms/AcronymViewerDialog.h"
#include "bench/BenchDevice.h"

namespace wordtools {
namespace {

constexpr int kEntries = 100'000;

// An acronym file of count entries with unique acronyms in random order, one entry per line.
std::string MakeAcronymFile(int count) {
    std::mt19937 rng(count);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string bytes = "<?xml version=\"1.0\"?>\r\n<acronyms>\r\n";
    for (int i = 0; i < count; ++i) {
        std::string acronym;
        for (int k = 0, n = 2 + static_cast<int>(rng() % 4); k < n; ++k)
            acronym.push_back(kLetters[rng() % 26]);
        acronym += std::to_string(i);
        std::string meaning;
        for (int w = 0, n = 2 + static_cast<int>(rng() % 6); w < n; ++w) {
            if (w > 0)
                meaning.push_back(' ');
            for (int k = 0, m = 2 + static_cast<int>(rng() % 7); k < m; ++k)
                meaning.push_back(static_cast<char>('a' + rng() % 26));
        }
        bytes += "  <entry><acronym>" + acronym + "</acronym><definition>" + meaning +
                 "</definition></entry>\r\n";
    }
    return bytes + "</acronyms>\r\n";
}

const std::string& AcronymFile() {
    static const std::string bytes = MakeAcronymFile(kEntries);
    return bytes;
}

void BM_ParseAcronymText(benchmark::State& state) {
    const Text text = DecodeAcronymFile(AcronymFile(), CodePage::Windows1252());
    for (auto _ : state) {
        AcronymTable table;
        ParseAcronymText(text, table);
        benchmark::DoNotOptimize(table.count());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(AcronymFile().size()));
}
BENCHMARK(BM_ParseAcronymText)->Unit(benchmark::kMillisecond);

// The file's bytes as the program takes them: the code-page text read where it lies, in parts
// side by side on the usable cores, its fields converted.
void BM_ParseAcronymFile(benchmark::State& state) {
    for (auto _ : state) {
        AcronymTable table;
        ParseAcronymFile(AcronymFile(), CodePage::Windows1252(), table);
        benchmark::DoNotOptimize(table.count());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(AcronymFile().size()));
}
BENCHMARK(BM_ParseAcronymFile)->Unit(benchmark::kMillisecond);

// The same on the calling thread alone, as the yardstick runs.
void BM_ParseAcronymFileOnOneThread(benchmark::State& state) {
    for (auto _ : state) {
        AcronymTable table;
        ParseAcronymFileInParts(AcronymFile(), CodePage::Windows1252(), 1, table);
        benchmark::DoNotOptimize(table.count());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(AcronymFile().size()));
}
BENCHMARK(BM_ParseAcronymFileOnOneThread)->Unit(benchmark::kMillisecond);

// The yardstick: the same tags found in the same 8-bit bytes with std::string::find, the texts
// copied out, nothing else.
void BM_YardstickStringFindLoop(benchmark::State& state) {
    const std::string& bytes = AcronymFile();
    const auto between = [&bytes](std::size_t from, std::size_t to, const char* open,
                                  const char* close, std::string* out) {
        const std::size_t start = bytes.find(open, from);
        const std::size_t end = bytes.find(close, from);
        if (start == std::string::npos || end == std::string::npos || end > to || end <= start)
            return false;
        const std::size_t textStart = start + std::char_traits<char>::length(open);
        *out = bytes.substr(textStart, end - textStart);
        return true;
    };
    for (auto _ : state) {
        std::vector<std::string> acronyms;
        std::vector<std::string> meanings;
        std::size_t p = bytes.find("<entry>");
        std::size_t q = bytes.find("</entry>");
        std::string acronym;
        std::string meaning;
        while (p != std::string::npos && q != std::string::npos && q > p) {
            if (between(p, q, "<acronym>", "</acronym>", &acronym) &&
                between(p, q, "<definition>", "</definition>", &meaning)) {
                acronyms.push_back(acronym);
                meanings.push_back(meaning);
            }
            p = bytes.find("<entry>", q + 8);
            q = bytes.find("</entry>", q + 8);
        }
        benchmark::DoNotOptimize(acronyms.size());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}
BENCHMARK(BM_YardstickStringFindLoop)->Unit(benchmark::kMillisecond);

// Start-up as the user waits for it: read acronym.xml beside the program, parse, fill the
// rows (one sorted fill, each row with its meaning), lay out.
void BM_ViewerStartUp(benchmark::State& state) {
    BenchDevice device;
    // The bench device's program has no folder of its own: its file is \acronym.xml.
    if (!device.files().WriteFile(AcronymFilePath(u"\\"), AcronymFile()).ok())
        std::abort();
    for (auto _ : state) {
        auto dialog = std::make_unique<AcronymViewerDialog>(device.platform());
        dialog->Initialize();
        benchmark::DoNotOptimize(dialog->list().ItemCount());
        state.PauseTiming();
        if (dialog->list().ItemCount() != kEntries)
            state.SkipWithError("rows missing");
        dialog.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ViewerStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordtools
