// wordtools against the programs on seeded random device files of every kind: each file is
// opened and saved by its program's dialog on a real device folder, and converted to the same
// kind by the wordtools executable. The saved bytes agree byte for byte, check counts the
// entries the program shows, and convert refuses exactly the files whose reading check says
// drops something.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "autocorrect/AutoCorrectEditorDialog.h"
#include "completion/CompletionEditorDialog.h"
#include "phonepad/PhonePadEditorDialog.h"
#include "spellcheck/SpellCheckEditorDialog.h"
#include "tests/support/TestDevice.h"
#include "touchpal/TouchPalEditorDialog.h"

namespace wordtools {
namespace {

namespace fs = std::filesystem;
using testing::TestDevice;

constexpr int kSeeds = 25;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Ran {
    int code = -1;
    std::string out;
};

Ran Wordtools(const fs::path& dir, const std::string& args) {
    const std::string command = "cd '" + dir.string() + "' && '" WORDTOOLS_EXECUTABLE "' " + args +
                                " </dev/null >.out 2>.err";
    const int status = std::system(command.c_str());
    Ran run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(dir / ".out");
    return run;
}

// Random bytes shaped like one kind of file, with the faults its reader meets.
class Maker {
public:
    explicit Maker(unsigned seed) : random_(seed) {}

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // A word of letters the readers treat differently: space, TAB, CR, Latin-1, beyond.
    std::u16string Word() {
        static const char16_t letters[] = u"abcAB!9 \t\r\u00e9\u00ff\u0100\u007f";
        std::u16string word;
        const int length = Pick(5);
        for (int i = 0; i < length; ++i)
            word += letters[Pick(sizeof letters / sizeof letters[0] - 1)];
        return word;
    }

    // A word taken before, now and then, so that readers meet repeats.
    std::u16string WordOrRepeat() {
        if (!words_.empty() && Pick(4) == 0)
            return words_[static_cast<std::size_t>(Pick(static_cast<int>(words_.size())))];
        words_.push_back(Word());
        return words_.back();
    }

    std::string Utf16Lines(const std::function<std::u16string()>& line) {
        std::u16string text = Pick(2) == 0 ? u"\uFEFF" : u"";
        const int lines = Pick(8);
        for (int i = 0; i < lines; ++i) {
            text += line();
            text += Pick(3) == 0 ? u"\n" : u"\r\n";
            if (Pick(20) == 0)
                text += Pick(2) == 0 ? std::u16string(1, u'\0') : u"\0tail";
        }
        std::string bytes = testing::Utf16Le(text);
        if (Pick(10) == 0)
            bytes += 'x';
        return bytes;
    }

    std::string Completion() {
        std::string bytes;
        const int records = Pick(8);
        for (int i = 0; i < records; ++i) {
            static const int weights[] = {3, 5, 127, 0x80, 0xFF, 1, 0};
            bytes += static_cast<char>(weights[Pick(7)]);
            bytes += Ansi(WordOrRepeat());
            if (Pick(12) != 0)
                bytes += '\0';
        }
        return bytes;
    }

    std::string PlainWords() {
        static const char bytes[] = "ab\xE9\x81 \t\r\n\n";
        std::string file;
        const int length = Pick(40);
        for (int i = 0; i < length; ++i)
            file += Pick(25) == 0 ? '\0' : bytes[Pick(sizeof bytes - 1)];
        return file;
    }

    std::u16string Correction() {
        std::u16string line = WordOrRepeat();
        if (Pick(5) != 0)
            line += u"\t" + Word();
        return line;
    }
    std::u16string TouchPalLine() {
        static const char16_t* const weights[] = {u" 4", u" 12", u"", u" x"};
        return WordOrRepeat() + weights[Pick(4)];
    }

private:
    // The word's units as bytes where they have one, for the ANSI files.
    static std::string Ansi(const std::u16string& word) {
        std::string bytes;
        for (const char16_t c : word)
            bytes += static_cast<char>(c < 0x100 ? c : '?');
        return bytes;
    }

    std::mt19937 random_;
    std::vector<std::u16string> words_;
};

const std::string kTouchPalUnicode =
    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek Cooperation TouchPal]\r\n"
    "\"InstallDir\"=\"\\\\Program Files\\\\TouchPal\"\r\n";
const std::string kTouchPalPlain =
    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek TouchPal]\r\n"
    "\"InstallDir\"=\"\\\\Program Files\\\\TouchPal\"\r\n";

// One kind: where its program keeps it, how to make one, and how the program saves it.
struct Kind {
    const char* name;
    std::string devicePath;
    std::string registry;
    std::function<std::string(Maker&)> make;
    // Opens the program on the device, saves, and returns the rows it showed.
    std::function<int(TestDevice&)> openAndSave;
};

template <class Dialog>
int OpenAndSave(TestDevice& device, int saveCommand) {
    Dialog dialog(device.platform());
    dialog.Initialize();
    device.prompter().QueueAnswer(Answer::yes);  // save
    device.prompter().QueueAnswer(Answer::no);   // no soft reset, where one is offered
    dialog.Command(saveCommand);
    if constexpr (requires { dialog.list().ItemCount(); })
        return dialog.list().ItemCount();
    else
        return dialog.list().Count();
}

std::vector<Kind> Kinds() {
    return {
        {"completion", "\\Windows\\dyncompdict.dat", "", [](Maker& m) { return m.Completion(); },
         [](TestDevice& d) {
             return OpenAndSave<CompletionEditorDialog>(d, CompletionEditorDialog::kSave);
         }},
        {"autocorrect", "\\Windows\\autocorrect.txt", "",
         [](Maker& m) { return m.Utf16Lines([&] { return m.Correction(); }); },
         [](TestDevice& d) {
             return OpenAndSave<AutoCorrectEditorDialog>(d, AutoCorrectEditorDialog::kSave);
         }},
        {"phonepad", "\\Windows\\IntelliPad.udb", "",
         [](Maker& m) { return m.Utf16Lines([&] { return m.WordOrRepeat(); }); },
         [](TestDevice& d) {
             d.WriteBytes("\\Windows\\IntelliPad.dll", "");
             return OpenAndSave<PhonePadEditorDialog>(d, WordListDialog::kSave);
         }},
        {"touchpal", "\\Program Files\\TouchPal\\Surfaces\\english\\user_dic.txt", kTouchPalUnicode,
         [](Maker& m) { return m.Utf16Lines([&] { return m.TouchPalLine(); }); },
         [](TestDevice& d) { return OpenAndSave<TouchPalEditorDialog>(d, WordListDialog::kSave); }},
        {"touchpal-plain", "\\Program Files\\TouchPal\\engdict_usr.txt", kTouchPalPlain,
         [](Maker& m) { return m.PlainWords(); },
         [](TestDevice& d) { return OpenAndSave<TouchPalEditorDialog>(d, WordListDialog::kSave); }},
        {"custom", "\\Windows\\custom.dic", "", [](Maker& m) { return m.PlainWords(); },
         [](TestDevice& d) {
             return OpenAndSave<SpellCheckEditorDialog>(d, WordListDialog::kSave);
         }},
    };
}

TEST(AgreementTest, WordtoolsSavesWhatEveryProgramSavesAndCountsWhatItShows) {
    const fs::path dir =
        fs::temp_directory_path() / ("wordtools-agreement-" + std::to_string(::getpid()));
    for (const Kind& kind : Kinds()) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            SCOPED_TRACE(std::string(kind.name) + " seed " + std::to_string(seed));
            Maker maker(static_cast<unsigned>(seed));
            const std::string bytes = kind.make(maker);

            TestDevice device({}, kind.registry);
            device.WriteBytes(kind.devicePath, bytes);
            const int shown = kind.openAndSave(device);
            const std::optional<std::string> saved = device.ReadBytes(kind.devicePath);

            fs::remove_all(dir);
            fs::create_directories(dir / "out");
            std::ofstream(dir / "in.dev", std::ios::binary) << bytes;
            const std::string as = std::string(" --kind ") + kind.name + " --to " + kind.name;
            const Ran forced = Wordtools(dir, "convert --force" + as + " in.dev out/file");
            const std::optional<std::string> converted =
                fs::exists(dir / "out/file") ? std::optional(ReadAll(dir / "out/file"))
                                             : std::nullopt;
            // An empty list is no file, for the program and for wordtools alike.
            EXPECT_EQ(converted, saved) << forced.code;

            const Ran check = Wordtools(dir, std::string("check --kind ") + kind.name + " in.dev");
            const std::string counts = ": " + std::string(kind.name) + ", " +
                                       std::to_string(shown) +
                                       (shown == 1 ? " entry" : " entries") + " kept";
            EXPECT_NE(check.out.find(counts), std::string::npos) << check.out;
            const bool dropsOnReading = check.out.find(": dropped: ") != std::string::npos;
            const Ran plain = Wordtools(dir, "convert" + as + " in.dev out/again");
            if (shown > 0) {
                EXPECT_EQ(plain.code, dropsOnReading ? 1 : 0) << check.out;
            }
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wordtools
