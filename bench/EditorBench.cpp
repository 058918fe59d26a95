// The editors on large lists: start-up (load and fill the rows) and the commands that
// touch one row (Add, Edit, Delete), on real files in a temporary device folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "autocorrect/AutoCorrectEditorDialog.h"
#include "autocorrect/DictionaryFiles.h"
#include "bench/BenchDevice.h"
#include "completion/CompletionEditorDialog.h"
#include "completion/CompletionList.h"

namespace wordtools {
namespace {

std::string MakeWord(std::mt19937& rng, int index) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
    std::string word;
    const int length = 4 + static_cast<int>(rng() % 8);
    for (int i = 0; i < length; ++i)
        word.push_back(kLetters[rng() % 26]);
    return word + std::to_string(index);  // unique
}

// The disk's part of a save, as a yardstick: bytes written to a new file beside target, flushed,
// renamed over target and the folder flushed, by plain system calls.
bool WriteFlushAndReplace(const std::filesystem::path& target, const std::string& bytes) {
    const std::filesystem::path temp = target.string() + ".yardstick";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return ok;
}

// Times the yardstick on the bytes of the host file, as the last save left them.
void TimeDiskPartOfSave(benchmark::State& state, const std::filesystem::path& host) {
    std::ifstream in(host, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (auto _ : state) {
        if (!WriteFlushAndReplace(host, bytes)) {
            state.SkipWithError("yardstick write failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// A device whose completion list holds `words` generated words with their weights.
class ListDevice : public BenchDevice {
public:
    explicit ListDevice(int words) {
        std::mt19937 rng(words);
        std::string bytes;
        for (int i = 0; i < words; ++i) {
            bytes.push_back(static_cast<char>(3 + rng() % 125));
            bytes += MakeWord(rng, i);
            bytes.push_back('\0');
        }
        if (!files().WriteFile(u"\\Windows\\dyncompdict.dat", bytes).ok())
            std::abort();
    }

    std::unique_ptr<CompletionEditorDialog> Start() {
        auto dialog = std::make_unique<CompletionEditorDialog>(platform());
        dialog->Initialize();
        return dialog;
    }
};

void BM_StartUp(benchmark::State& state) {
    ListDevice device(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto dialog = device.Start();
        benchmark::DoNotOptimize(dialog->list().ItemCount());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartUp)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Filling the list-view model alone: one bulk fill of n generated rows.
void BM_FillListView(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::mt19937 rng(count);
    std::vector<ListView::Cells> rows;
    for (int i = 0; i < count; ++i) {
        const std::string word = MakeWord(rng, i);
        rows.push_back({Text(word.begin(), word.end()), DecimalText(3 + rng() % 125)});
    }
    ListView list(1012);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ListView::Cells> copy = rows;
        state.ResumeTiming();
        list.ReplaceAllItems(std::move(copy));
        benchmark::DoNotOptimize(list.ItemCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FillListView)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

using Dlg = CompletionEditorDialog;

void BM_AddOnAMillionRows(benchmark::State& state) {
    ListDevice device(1'000'000);
    auto dialog = device.Start();
    int n = 0;
    for (auto _ : state) {
        dialog->FindControl(Dlg::kWordField)->SetText(u"zzadded" + DecimalText(n++));
        dialog->Command(Dlg::kAdd);
    }
    if (dialog->list().ItemCount() != 1'000'000 + n)
        state.SkipWithError("Add refused");
}
BENCHMARK(BM_AddOnAMillionRows)->Unit(benchmark::kMillisecond);

void BM_EditOnAMillionRows(benchmark::State& state) {
    ListDevice device(1'000'000);
    auto dialog = device.Start();
    int n = 0;
    for (auto _ : state) {
        dialog->list().TapRow(500'000);
        dialog->FindControl(Dlg::kWordField)->SetText(u"edited" + DecimalText(n++));
        dialog->Command(Dlg::kEdit);
    }
    if (!device.prompter().messages().empty())
        state.SkipWithError("Edit refused");
}
BENCHMARK(BM_EditOnAMillionRows)->Unit(benchmark::kMillisecond);

void BM_DeleteOnAMillionRows(benchmark::State& state) {
    ListDevice device(1'000'000);
    auto dialog = device.Start();
    for (auto _ : state) {
        dialog->list().TapRow(500'000);
        device.prompter().QueueAnswer(Answer::yes);
        dialog->Command(Dlg::kDelete);
    }
}
BENCHMARK(BM_DeleteOnAMillionRows)->Unit(benchmark::kMillisecond);

// Save of the whole list: answered yes, then no to the soft reset.
void BM_SaveOnAMillionRows(benchmark::State& state) {
    ListDevice device(1'000'000);
    auto dialog = device.Start();
    for (auto _ : state) {
        device.prompter().QueueAnswer(Answer::yes);
        device.prompter().QueueAnswer(Answer::no);
        dialog->Command(Dlg::kSave);
    }
    if (dialog->modified())
        state.SkipWithError("Save failed");
}
BENCHMARK(BM_SaveOnAMillionRows)->Unit(benchmark::kMillisecond);

// Save's yardstick: the same file's bytes, ready, written and flushed by plain system calls.
void BM_DiskPartOfSaveOnAMillionRows(benchmark::State& state) {
    ListDevice device(1'000'000);
    auto dialog = device.Start();
    device.prompter().QueueAnswer(Answer::yes);
    device.prompter().QueueAnswer(Answer::no);
    dialog->Command(Dlg::kSave);
    TimeDiskPartOfSave(state, device.folder() / "Windows" / "dyncompdict.dat");
}
BENCHMARK(BM_DiskPartOfSaveOnAMillionRows)->Unit(benchmark::kMillisecond);

// The formatting half of Save: the file's bytes from the rows, with no disk on the way (the
// write and its flush are the rest of BM_SaveOnAMillionRows).
void BM_FormatOfAMillionRows(benchmark::State& state) {
    ListDevice device(1'000'000);
    auto dialog = device.Start();
    for (auto _ : state) {
        const std::string bytes =
            FormatCompletionList(dialog->list().rows(), device.platform().codePage);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_FormatOfAMillionRows)->Unit(benchmark::kMillisecond);

// Find by typing: the first row that begins with a typed prefix of one to four letters, on a
// million sorted rows; the yardstick is one pass over the rows, as a find without order does.
void FindPrefixes(benchmark::State& state, bool binary) {
    ListDevice device(1'000'000);
    auto dialog = device.Start();
    const ListView& list = dialog->list();
    std::mt19937 rng(3);
    std::vector<Text> prefixes;
    for (int i = 0; i < 64; ++i) {
        const std::string word = MakeWord(rng, i).substr(0, 1 + i % 4);
        prefixes.emplace_back(word.begin(), word.end());
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const Text& prefix = prefixes[next++ % prefixes.size()];
        int row = -1;
        if (binary) {
            row = list.FindPrefix(prefix);
        } else {
            for (int r = 0; r < list.ItemCount() && row < 0; ++r) {
                if (StartsWithIgnoreCase(list.ItemView(r, 0), prefix))
                    row = r;
            }
        }
        benchmark::DoNotOptimize(row);
    }
}
void BM_FindByTypingOnAMillionRows(benchmark::State& state) {
    FindPrefixes(state, true);
}
void BM_FindByOnePassOnAMillionRows(benchmark::State& state) {
    FindPrefixes(state, false);
}
BENCHMARK(BM_FindByTypingOnAMillionRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByOnePassOnAMillionRows)->Unit(benchmark::kMicrosecond);

// Writes an auto-correction dictionary of `count` generated pairs into the device.
void WriteDictionary(BenchDevice& device, int count) {
    std::mt19937 rng(7);
    RowStore pairs;
    for (int i = 0; i < count; ++i) {
        const std::string original = MakeWord(rng, i);
        const std::string correct = MakeWord(rng, i);
        pairs.AppendRow(Text(original.begin(), original.end()),
                        Text(correct.begin(), correct.end()));
    }
    if (!device.files()
             .WriteFile(DictionaryPaths().dictionaryPath, FormatCorrectionFile(pairs))
             .ok())
        std::abort();
}

// Rectina's start-up: load the dictionary through its working copy and fill the rows, which
// keep a copy of the pairs in the buffer.
void BM_RectinaStartUp(benchmark::State& state) {
    BenchDevice device;
    WriteDictionary(device, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto dialog = std::make_unique<AutoCorrectEditorDialog>(device.platform());
        dialog->Initialize();
        benchmark::DoNotOptimize(dialog->list().ItemCount());
        state.PauseTiming();
        dialog->Destroy();
        dialog.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RectinaStartUp)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Rectina's Save of a million pairs from its rows: answered yes, then no to the soft reset.
void BM_RectinaSaveOnAMillionRows(benchmark::State& state) {
    BenchDevice device;
    WriteDictionary(device, 1'000'000);
    auto dialog = std::make_unique<AutoCorrectEditorDialog>(device.platform());
    dialog->Initialize();
    for (auto _ : state) {
        device.prompter().QueueAnswer(Answer::yes);
        device.prompter().QueueAnswer(Answer::no);
        dialog->Command(AutoCorrectEditorDialog::kSave);
    }
    if (dialog->modified())
        state.SkipWithError("Save failed");
    dialog->Destroy();
}
BENCHMARK(BM_RectinaSaveOnAMillionRows)->Unit(benchmark::kMillisecond);

// Rectina's Save's yardstick: its dictionary's bytes written and flushed by plain system calls.
void BM_RectinaDiskPartOfSaveOnAMillionRows(benchmark::State& state) {
    BenchDevice device;
    WriteDictionary(device, 1'000'000);
    TimeDiskPartOfSave(state, device.folder() / "Windows" / "autocorrect.txt");
}
BENCHMARK(BM_RectinaDiskPartOfSaveOnAMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordtools
