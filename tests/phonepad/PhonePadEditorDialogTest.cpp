// Padlore's dialog on a real device folder: the install check, Padlore's word rules and texts,
// and the dictionary's bytes after the commands a user runs.

#include "phonepad/PhonePadEditorDialog.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/shell/ShellOperations.h"
#include "phonepad/PhonePadProfile.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
using testing::Utf16Le;
using Rows = std::vector<Text>;

constexpr char kDictionary[] = "\\Windows\\IntelliPad.udb";
constexpr char kMarker[] = "\\Windows\\IntelliPad.dll";
constexpr char16_t kSaveQuestion[] =
    u"Are you sure you want to overwrite the dictionary for PhonePad?";
// Neither byte is zero, so building the string from a literal keeps both.
const std::string kMark = "\xFF\xFE";

// Runs the dialog without a screen: a test prepares files on device_, starts the dialog, sends it
// commands by number, then checks the rows, the prompter's recorded messages and the bytes on
// disk. dialog_ is null until Start, so helpers that use it come after. It is declared after
// device_ and so is destroyed first, while the platform it was given still exists.
class PadloreEditor : public ::testing::Test {
protected:
    // Initialize does the install check and loads the dictionary, so the files a test needs must
    // be in place before this call. Calling it again replaces the dialog but keeps the device and
    // the prompter's record.
    PhonePadEditorDialog& Start() {
        dialog_ = std::make_unique<PhonePadEditorDialog>(device_.platform());
        dialog_->Initialize();
        return *dialog_;
    }
    PhonePadEditorDialog& StartInstalled() {
        device_.WriteBytes(kMarker, "");
        return Start();
    }
    Rows RowTexts() {
        Rows rows;
        for (int i = 0; i < dialog_->list().Count(); ++i)
            rows.push_back(dialog_->list().GetText(i));
        return rows;
    }
    // Goes through the word field and the Add command as a user would, so the word rules apply and
    // a refused word leaves a message instead of a row.
    void Add(const Text& word) {
        dialog_->FindControl(WordListDialog::kWordField)->SetText(word);
        dialog_->Command(WordListDialog::kAdd);
    }
    void Save() {
        // Queued before the command, because the command asks its overwrite question while it runs
        // and needs the answer waiting.
        device_.prompter().QueueAnswer(Answer::yes);
        dialog_->Command(WordListDialog::kSave);
    }
    std::vector<Text> Shown() { return device_.prompter().MessageTexts(); }

    TestDevice device_;
    std::unique_ptr<PhonePadEditorDialog> dialog_;
};

TEST_F(PadloreEditor, WithoutTheMarkerRefusesToStartAndTouchesNothing) {
    // A dictionary with a valid word is present, so the empty list below shows that the refusal
    // comes before loading, not that there was nothing to load.
    device_.WriteBytes(kDictionary, kMark + Utf16Le(u"hello\r\n"));
    Start();
    EXPECT_EQ(Shown(), (std::vector<Text>{u"HTC Phone Pad is not installed in your device."}));
    EXPECT_EQ(device_.prompter().messages()[0].caption, u"Padlore");
    EXPECT_TRUE(dialog_->ended());
    EXPECT_EQ(dialog_->list().Count(), 0);
    // Closing after the refusal must add no second message and write nothing, hence the count and
    // the bytes checked again.
    dialog_->Destroy();
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(device_.ReadBytes(kDictionary), kMark + Utf16Le(u"hello\r\n"));
}

// \Windows linked out of the device folder: whether Phone Pad is there cannot be told, and the
// message says why rather than that it is not installed.
TEST_F(PadloreEditor, AWindowsFolderLinkedOutOfTheDeviceIsSaidSoAndTouchesNothing) {
    // The folder outside holds both the marker and a dictionary, so a check that followed the link
    // would report Phone Pad as installed and load hello.
    const std::filesystem::path elsewhere = device_.outside() / "Windows";
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere / "IntelliPad.dll") << "";
    std::ofstream(elsewhere / "IntelliPad.udb", std::ios::binary) << Utf16Le(u"hello\r\n");
    // The device's own Windows folder has to be removed before a link can take its name.
    std::filesystem::remove_all(device_.root() / "Windows");
    std::filesystem::create_directory_symlink(elsewhere, device_.root() / "Windows");
    Start();
    EXPECT_EQ(Shown(),
              (std::vector<Text>{u"Padlore cannot tell whether its input method is installed.\r\n"
                                 u"Cannot look for \"\\Windows\\IntelliPad.dll\": it lies outside "
                                 u"the device folder."}));
    EXPECT_TRUE(dialog_->ended());
    EXPECT_EQ(dialog_->list().Count(), 0);
    dialog_->Destroy();
    EXPECT_EQ(Shown().size(), 1u);
    // Read through the host path, since the device refuses to look through the link.
    std::ifstream in(elsewhere / "IntelliPad.udb", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Utf16Le(u"hello\r\n"));
}

// The file's six lines give three rows: "a" is too short, "two words" holds a space and the second
// hello is a repeat. The rows stand in list order, not file order, and the save writes them that
// way.
TEST_F(PadloreEditor, LoadsTheRuleWordsOnceAndSavesThemInRowOrderWithTheMarkAsRead) {
    struct Case {
        std::string mark;
    } cases[] = {{kMark}, {""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark.empty() ? "without mark" : "with mark");
        device_.WriteBytes(kDictionary,
                           c.mark + Utf16Le(u"hello\r\na\r\ncaf\u00E9\r\ntwo words\r\nhello\r\n"
                                            u"Hello\r\n"));
        StartInstalled();
        EXPECT_EQ(RowTexts(), (Rows{u"caf\u00E9", u"hello", u"Hello"}));
        EXPECT_TRUE(Shown().empty());
        Add(u"zz");
        Save();
        EXPECT_EQ(device_.ReadBytes(kDictionary),
                  c.mark + Utf16Le(u"caf\u00E9\r\nhello\r\nHello\r\nzz\r\n"));
        // Exactly one message for the whole pass: loading and adding are silent, and saving asks
        // its question.
        EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion}));
        EXPECT_FALSE(dialog_->modified());
        // Without this the second pass would find the first pass's question where it expects no
        // messages after starting.
        device_.prompter().ClearRecord();
    }
}

TEST_F(PadloreEditor, AMissingDictionaryStartsEmptyAndIsMadeWithoutTheMark) {
    StartInstalled();
    EXPECT_EQ(dialog_->list().Count(), 0);
    EXPECT_TRUE(Shown().empty());
    // Typed in the opposite order to the one expected on disk: ab is written first because the
    // list places added words by its own order.
    Add(u"na\u00EFve");
    Add(u"ab");
    Save();
    EXPECT_EQ(device_.ReadBytes(kDictionary), Utf16Le(u"ab\r\nna\u00EFve\r\n"));

    // Emptied and saved: the file goes.
    device_.prompter().QueueAnswer(Answer::yes);
    // Clearing asks for confirmation too and uses up the answer queued just above; Save then
    // queues its own.
    dialog_->Command(WordListDialog::kClear);
    Save();
    EXPECT_FALSE(device_.Exists(kDictionary));
}

// The cases test both sides of the limits: one character is refused and two are accepted, U+00FF
// is accepted and U+0100 is refused. A word that is too short gets its own message, not the one
// for invalid characters.
TEST_F(PadloreEditor, TypedWordsFollowPadloresRules) {
    struct Case {
        Text typed;
        Text message;  // empty: added
    } cases[] = {
        {u"a", u"Please use words that are more than 1 character in length."},
        {u"ab", u""},
        {u"caf\u00E9", u""},
        {u"\u00FF\u00FF", u""},
        {u"\u0100x", WordListDialog::kInvalidWord},
        {u"two words", WordListDialog::kInvalidWord},
    };
    StartInstalled();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.typed));
        device_.prompter().ClearRecord();
        // Taken anew for each case, because accepted words stay in the list and it grows as the
        // loop runs.
        const int before = dialog_->list().Count();
        Add(c.typed);
        if (c.message.empty()) {
            EXPECT_TRUE(Shown().empty());
            EXPECT_EQ(dialog_->list().Count(), before + 1);
        } else {
            EXPECT_EQ(Shown(), (std::vector<Text>{c.message}));
            EXPECT_EQ(dialog_->list().Count(), before);
        }
    }
}

TEST_F(PadloreEditor, CarriesPadloresNumbersAndTexts) {
    StartInstalled();
    EXPECT_EQ(dialog_->caption(), u"Padlore");
    EXPECT_NE(dialog_->FindControl(1010), nullptr);
    EXPECT_EQ(dialog_->FindControl(1010)->text(), u"Word:");

    // No file is queued for either command, so both dialogs are cancelled, yet the prompter
    // records what they were opened with. Export comes first, which makes it dialogs[0] and import
    // dialogs[1].
    dialog_->Command(WordListDialog::kExport);  // cancelled
    dialog_->Command(WordListDialog::kImport);  // cancelled
    const auto& dialogs = device_.prompter().fileDialogs();
    // Asserted, because the checks below index both entries.
    ASSERT_EQ(dialogs.size(), 2u);
    const Text filter =
        u"Padlore File (*.pdl) |*.pdl|Complora File (*.cpx) |*.cpx|Dictionary File (*.dic) "
        u"|*.dic||";
    EXPECT_EQ(dialogs[0].filter, filter);
    EXPECT_EQ(dialogs[0].defaultExtension, u"*.pdl");
    EXPECT_EQ(dialogs[0].defaultFileName, u"IntelliPad");
    EXPECT_EQ(dialogs[1].filter, filter);
    EXPECT_EQ(dialogs[1].defaultExtension, u"*.pdl");
    // Export proposes a file name, while import leaves it for the user to choose.
    EXPECT_EQ(dialogs[1].defaultFileName, u"");

    dialog_->Command(WordListDialog::kAbout);
    // The About text is the sole message, so the two cancelled file dialogs reported nothing.
    EXPECT_EQ(Shown(), (std::vector<Text>{EditorAboutText(u"0.5.3.2")}));
    // rfind from position 0 can match only at the start, so this tests that the text begins with
    // the version line.
    EXPECT_EQ(Shown()[0].rfind(u"Version 0.5.3.2\r\n", 0), 0u);
}

}  // namespace
}  // namespace wordtools
