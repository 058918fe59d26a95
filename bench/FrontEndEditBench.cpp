// Add, Edit and Delete on a list of a million rows, through the real widgets of each program
// on Qt's offscreen platform: the word typed into the field, a click on the button, and the
// wait until the list has painted the change. Each program's time is set beside Complora's,
// whose report view is the yardstick, doing the same command on as many rows in the same run:
// the counters add_x, edit_x and delete_x are the ratios (program / Complora) over the run.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "autocorrect/AutoCorrectEditorDialog.h"
#include "bench/BenchDevice.h"
#include "completion/CompletionEditorDialog.h"
#include "core/text/Utf16Le.h"
#include "phonepad/PhonePadEditorDialog.h"
#include "qt/DeviceFrame.h"
#include "spellcheck/SpellCheckEditorDialog.h"
#include "touchpal/TouchPalEditorDialog.h"

namespace wordtools {
namespace {

constexpr int kRows = 1'000'000;

// Lower-case words of 5 to 12 letters, the same for every run.
std::vector<std::string> MakeWords(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> words;
    words.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::string word(5 + random() % 8, 'a');
        for (char& c : word)
            c = static_cast<char>('a' + random() % 26);
        words.push_back(std::move(word));
    }
    return words;
}

void WriteHostFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Utf16Lines(const std::vector<std::string>& lines, const char* end) {
    std::u16string text;
    for (const std::string& line : lines)
        text += FromUtf8(line + end);
    return EncodeUtf16Le(text, ByteOrderMark::present);
}

// The widget ids of one program's dialog.
struct Ids {
    int list;
    int word;
    int second;  // Rectina's correct word; 0 elsewhere
    int add;
    int edit;
    int del;
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints() const { return paints_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints_;
        return false;
    }

private:
    int paints_ = 0;
};

// One program started on a device of a million rows, shown on the offscreen platform.
class Editor {
public:
    template <class MakeDialog>
    Editor(Ids ids, MakeDialog make) : ids_(ids) {
        dialog_ = make(device_);
        frame_ = std::make_unique<DeviceFrame>(*dialog_, device_.host().system());
        frame_->Initialize();
        frame_->show();
        frame_->activateWindow();
        if (!QTest::qWaitForWindowExposed(frame_.get()))
            std::abort();
        list_ = qobject_cast<QAbstractItemView*>(frame_->WidgetFor(ids.list));
        word_ = qobject_cast<QLineEdit*>(frame_->WidgetFor(ids.word));
        if (list_ == nullptr || word_ == nullptr || list_->model()->rowCount() < kRows * 9 / 10)
            Fail("the program did not start with its rows");
        rows_ = list_->model()->rowCount();
        paints_ = std::make_unique<PaintCounter>(list_->viewport());
        Settle();
    }

    BenchDevice& device() { return device_; }

    // Seconds from the click on Add with a new word to the list's paint.
    double Add() {
        const std::string word = NextWord();
        SetFields(word);
        const double seconds = ClickAndWaitForPaint(ids_.add);
        ExpectSelected(rows_ + 1, word);
        return seconds;
    }
    // The same for Edit of the selected row (the one just added) into another new word.
    double Edit() {
        const std::string word = NextWord();
        SetFields(word);
        const double seconds = ClickAndWaitForPaint(ids_.edit);
        ExpectSelected(rows_ + 1, word);
        return seconds;
    }
    // The same for Delete of the selected row, its question answered Yes.
    double Delete() {
        if (device_.prompter().AllAnswersUsed())
            device_.prompter().QueueAnswer(Answer::yes);
        const double seconds = ClickAndWaitForPaint(ids_.del);
        if (list_->model()->rowCount() != rows_)
            Fail("Delete did not remove the row");
        return seconds;
    }

private:
    // New words sort into the middle of the list.
    std::string NextWord() {
        std::string word = "mzq";
        for (int n = next_++; n > 0 || word.size() < 8; n /= 26)
            word.push_back(static_cast<char>('a' + n % 26));
        return word;
    }

    [[noreturn]] void Fail(const char* what) {
        std::fprintf(stderr, "front_end_edit_bench: %s\n", what);
        for (const Text& message : device_.prompter().MessageTexts())
            std::fprintf(stderr, "  shown: %s\n", ToUtf8(message).c_str());
        std::abort();
    }

    // The command left rows rows, the selected one showing word.
    void ExpectSelected(int rows, const std::string& word) {
        const QModelIndexList selected = list_->selectionModel()->selectedRows();
        if (list_->model()->rowCount() != rows || selected.size() != 1 ||
            selected.first().data().toString() != QString::fromStdString(word))
            Fail("the command did not show its row");
    }

    void SetFields(const std::string& word) {
        word_->setText(QString::fromStdString(word));
        if (ids_.second != 0)
            qobject_cast<QLineEdit*>(frame_->WidgetFor(ids_.second))->setText(QStringLiteral("x"));
    }

    double ClickAndWaitForPaint(int button) {
        Settle();
        const int before = paints_->paints();
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(qobject_cast<QPushButton*>(frame_->WidgetFor(button)), Qt::LeftButton);
        const auto deadline = start + std::chrono::seconds(10);
        while (paints_->paints() == before && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const auto end = std::chrono::steady_clock::now();
        if (paints_->paints() == before)
            Fail("the list did not paint");
        return std::chrono::duration<double>(end - start).count();
    }

    // Makes the window the active one, as the user's click would, and lets every pending
    // layout and paint run, so a command starts on a quiet list.
    void Settle() {
        if (!frame_->isActiveWindow()) {
            frame_->activateWindow();
            if (!QTest::qWaitForWindowActive(frame_.get()))
                Fail("the window did not become active");
        }
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    BenchDevice device_;
    Ids ids_;
    std::unique_ptr<Dialog> dialog_;
    std::unique_ptr<DeviceFrame> frame_;
    QAbstractItemView* list_ = nullptr;
    QLineEdit* word_ = nullptr;
    std::unique_ptr<PaintCounter> paints_;
    int rows_ = 0;
    int next_ = 1;
};

std::unique_ptr<Editor> StartComplora() {
    using D = CompletionEditorDialog;
    return std::make_unique<Editor>(
        Ids{D::kList, D::kWordField, 0, D::kAdd, D::kEdit, D::kDelete}, [](BenchDevice& device) {
            std::string bytes;
            for (const std::string& word : MakeWords(kRows, 1))
                bytes += char(3 + word.size()) + word + '\0';
            WriteHostFile(device.folder() / "Windows" / "dyncompdict.dat", bytes);
            return std::make_unique<D>(device.platform());
        });
}

std::unique_ptr<Editor> StartRectina() {
    using D = AutoCorrectEditorDialog;
    return std::make_unique<Editor>(
        Ids{D::kList, D::kOriginalField, D::kCorrectField, D::kAdd, D::kEdit, D::kDelete},
        [](BenchDevice& device) {
            std::vector<std::string> pairs = MakeWords(kRows, 2);
            for (std::string& pair : pairs)
                pair += "\t" + pair + "s";
            WriteHostFile(device.folder() / "Windows" / "autocorrect.txt",
                          Utf16Lines(pairs, "\r\n"));
            return std::make_unique<D>(device.platform());
        });
}

using WL = WordListDialog;
constexpr Ids kWordListIds{WL::kList, WL::kWordField, 0, WL::kAdd, WL::kEdit, WL::kDelete};

std::unique_ptr<Editor> StartPadlore() {
    return std::make_unique<Editor>(kWordListIds, [](BenchDevice& device) {
        WriteHostFile(device.folder() / "Windows" / "IntelliPad.dll", "");
        WriteHostFile(device.folder() / "Windows" / "IntelliPad.udb",
                      Utf16Lines(MakeWords(kRows, 3), "\r\n"));
        return std::make_unique<PhonePadEditorDialog>(device.platform());
    });
}

std::unique_ptr<Editor> StartKeyweave() {
    return std::make_unique<Editor>(kWordListIds, [](BenchDevice& device) {
        WriteHostFile(device.folder() / "registry.reg",
                      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek TouchPal]\r\n"
                      "\"InstallDir\"=\"\\\\Program Files\\\\TouchPal\"\r\n");
        std::string bytes;
        for (const std::string& word : MakeWords(kRows, 4))
            bytes += word + "\r\n";
        WriteHostFile(device.folder() / "Program Files" / "TouchPal" / "engdict_usr.txt", bytes);
        return std::make_unique<TouchPalEditorDialog>(device.platform());
    });
}

std::unique_ptr<Editor> StartOrthex() {
    return std::make_unique<Editor>(kWordListIds, [](BenchDevice& device) {
        std::string bytes;
        for (const std::string& word : MakeWords(kRows, 5))
            bytes += word + "\r\n";
        WriteHostFile(device.folder() / "Windows" / "custom.dic", bytes);
        return std::make_unique<SpellCheckEditorDialog>(device.platform());
    });
}

// Complora, the yardstick, started once for every benchmark of the run.
Editor& Yardstick() {
    static std::unique_ptr<Editor> complora = StartComplora();
    return *complora;
}

// One Add, Edit and Delete per iteration in the program and in Complora, taking turns; the
// iteration's time is the program's.
void RunEdits(benchmark::State& state, std::unique_ptr<Editor> (*start)()) {
    Editor& yardstick = Yardstick();
    const std::unique_ptr<Editor> editor = start();
    double add = 0, edit = 0, del = 0, yardAdd = 0, yardEdit = 0, yardDelete = 0;
    for (auto _ : state) {
        const double a = editor->Add();
        yardAdd += yardstick.Add();
        const double e = editor->Edit();
        yardEdit += yardstick.Edit();
        const double d = editor->Delete();
        yardDelete += yardstick.Delete();
        add += a;
        edit += e;
        del += d;
        state.SetIterationTime(a + e + d);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["add_ms"] = 1e3 * add / n;
    state.counters["edit_ms"] = 1e3 * edit / n;
    state.counters["delete_ms"] = 1e3 * del / n;
    state.counters["add_x"] = add / yardAdd;
    state.counters["edit_x"] = edit / yardEdit;
    state.counters["delete_x"] = del / yardDelete;
}

void BM_EditsRectina(benchmark::State& state) {
    RunEdits(state, StartRectina);
}
void BM_EditsPadlore(benchmark::State& state) {
    RunEdits(state, StartPadlore);
}
void BM_EditsKeyweave(benchmark::State& state) {
    RunEdits(state, StartKeyweave);
}
void BM_EditsOrthex(benchmark::State& state) {
    RunEdits(state, StartOrthex);
}
void BM_EditsComplora(benchmark::State& state) {
    RunEdits(state, StartComplora);
}

// A few iterations are enough for commands of milliseconds; each starts a program anew.
#define WORDTOOLS_EDITS(name) \
    BENCHMARK(name)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond)
WORDTOOLS_EDITS(BM_EditsComplora);
WORDTOOLS_EDITS(BM_EditsRectina);
WORDTOOLS_EDITS(BM_EditsPadlore);
WORDTOOLS_EDITS(BM_EditsKeyweave);
WORDTOOLS_EDITS(BM_EditsOrthex);

}  // namespace
}  // namespace wordtools

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
