// Padlore's dialog on large lists, on real files in a temporary device folder: Import and Export
// with 100 thousand and a million words, and Add and Edit on a million rows (the dictionary's
// own load and save are PhonePadDictionaryBench's). Each has a yardstick measured in the same
// run, so the figures read as ratios to it:
//   Import, Export   against reading or writing the same bytes whole (ReadExchangeBytes /
//                    WriteExchangeBytes): the cost above the file system's own;
//   Add, Edit        against one pass over the million rows that compares each with the word,
//                    case ignored (ScanRows): what a linear command would cost.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/BenchDevice.h"
#include "core/exchange/ExchangeFile.h"
#include "phonepad/PhonePadDictionary.h"
#include "phonepad/PhonePadEditorDialog.h"
#include "tests/support/Rows.h"

namespace wordtools {
namespace {

using testing::RowsOfWords;

using D = WordListDialog;

constexpr char16_t kDictionary[] = u"\\Windows\\IntelliPad.udb";

// n distinct words of 4 to 11 letters and a number, one in sixteen with an accented letter.
WordList MakeWords(int n) {
    static const char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyz\u00E9\u00EF";
    std::mt19937 rng(static_cast<unsigned>(n));
    WordList words;
    words.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Text word;
        const int length = 4 + static_cast<int>(rng() % 8);
        for (int k = 0; k < length; ++k)
            word.push_back(kLetters[rng() % (k == 1 && rng() % 16 == 0 ? 28 : 26)]);
        words.push_back(word + DecimalText(i));
    }
    return words;
}

class PadloreDevice : public BenchDevice {
public:
    explicit PadloreDevice(int words) : words_(MakeWords(words)) {
        bytes_ = FormatPhonePadDictionary(RowsOfWords(words_), ByteOrderMark::present);
        if (!files().WriteFile(u"\\Windows\\IntelliPad.dll", "").ok() ||
            !files().WriteFile(kDictionary, bytes_).ok())
            std::abort();
    }
    const WordList& words() const { return words_; }
    // The words as a plain exchange list in the device's code page.
    std::string ExchangeBytes() {
        return FormatPlainLines(
            words_.size(), [&](std::size_t i) -> TextView { return words_[i]; },
            platform().codePage);
    }
    const std::string& bytes() const { return bytes_; }

    std::unique_ptr<PhonePadEditorDialog> Start() {
        auto dialog = std::make_unique<PhonePadEditorDialog>(platform());
        dialog->Initialize();
        return dialog;
    }

private:
    WordList words_;
    std::string bytes_;
};

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

// --- Import and Export through the dialog (file dialog answered at once) ---

void BM_ReadExchangeBytes(benchmark::State& state) {
    PadloreDevice device(static_cast<int>(state.range(0)));
    const Text file = device.HostFile("words.pdl");
    if (!device.files().WriteFile(file, device.ExchangeBytes()).ok())
        std::abort();
    std::string bytes;
    for (auto _ : state) {
        if (!device.files().ReadFile(file, &bytes).ok())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadExchangeBytes)->Apply(Sizes);

// Reads the file, takes its words once each and fills the rows with them (one sort).
void BM_Import(benchmark::State& state) {
    PadloreDevice device(static_cast<int>(state.range(0)));
    const Text file = device.HostFile("words.pdl");
    if (!device.files().WriteFile(file, device.ExchangeBytes()).ok())
        std::abort();
    auto dialog = device.Start();
    for (auto _ : state) {
        device.prompter().QueueFileChoice(file);
        dialog->Command(D::kImport);
    }
    if (dialog->list().Count() != state.range(0) || !device.prompter().messages().empty())
        state.SkipWithError("import lost words");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Import)->Apply(Sizes);

void BM_WriteExchangeBytes(benchmark::State& state) {
    PadloreDevice device(static_cast<int>(state.range(0)));
    const Text file = device.HostFile("out.pdl");
    const std::string bytes = device.ExchangeBytes();
    for (auto _ : state) {
        if (!device.files().WriteFile(file, bytes).ok())
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteExchangeBytes)->Apply(Sizes);

// Collects the rows, converts them to the code page and writes the file whole.
void BM_Export(benchmark::State& state) {
    PadloreDevice device(static_cast<int>(state.range(0)));
    const Text file = device.HostFile("out.pdl");
    auto dialog = device.Start();
    for (auto _ : state) {
        device.prompter().QueueFileChoice(file);
        dialog->Command(D::kExport);
    }
    if (!device.prompter().messages().empty())
        state.SkipWithError("export failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Export)->Apply(Sizes);

// --- Add and Edit on a million rows ---

void BM_ScanRows(benchmark::State& state) {
    PadloreDevice device(1'000'000);
    auto dialog = device.Start();
    int n = 0;
    for (auto _ : state) {
        const Text word = u"zzabsent" + DecimalText(n++);
        const ListBox& rows = dialog->list();
        int found = -1;
        for (int row = 0; row < rows.Count() && found < 0; ++row) {
            if (EqualsIgnoreCase(rows.GetView(row), word))
                found = row;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ScanRows)->Unit(benchmark::kMillisecond);

void BM_AddOnAMillionRows(benchmark::State& state) {
    PadloreDevice device(1'000'000);
    auto dialog = device.Start();
    int n = 0;
    for (auto _ : state) {
        dialog->FindControl(D::kWordField)->SetText(u"added" + DecimalText(n++));
        dialog->Command(D::kAdd);
    }
    if (dialog->list().Count() != 1'000'000 + n)
        state.SkipWithError("Add refused");
}
BENCHMARK(BM_AddOnAMillionRows)->Unit(benchmark::kMillisecond);

void BM_EditOnAMillionRows(benchmark::State& state) {
    PadloreDevice device(1'000'000);
    auto dialog = device.Start();
    int n = 0;
    for (auto _ : state) {
        dialog->list().SetCurrentSelection(500'000);
        dialog->FindControl(D::kWordField)->SetText(u"edited" + DecimalText(n++));
        dialog->Command(D::kEdit);
    }
    if (!device.prompter().messages().empty())
        state.SkipWithError("Edit refused");
}
BENCHMARK(BM_EditOnAMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordtools
