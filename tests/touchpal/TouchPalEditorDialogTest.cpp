// Keyweave's dialog on a real device folder with a real registry file: the install search at
// start, both layouts' bytes after a save, Keyweave's word rules and texts.

#include "touchpal/TouchPalEditorDialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestDevice.h"
#include "touchpal/TouchPalProfile.h"

namespace wordtools {
namespace {

using testing::TestDevice;
using testing::Utf16Le;
using Rows = std::vector<Text>;

// Runs the complete dialog the way a user would and checks its rows, its messages and the files on
// the device. A test first prepares the registry text, folders and dictionary files, then makes a
// KeyweaveRun, whose constructor initializes the dialog and so performs the search and the load.
// Words and commands go in through the dialog's controls, while the device's prompter gives the
// queued answers and records what was shown. The device has to outlive the run, which keeps a
// reference to it.
const std::string kUnicodeEntry =
    "[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek Cooperation TouchPal]\r\n"
    "\"InstallDir\"=\"\\\\Program Files\\\\TouchPal\"\r\n";
const std::string kPlainEntry =
    "[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek TouchPal]\r\n"
    "\"InstallDir\"=\"\\\\Program Files\\\\TouchPal\"\r\n";
const std::string kUnicodeFile = "\\Program Files\\TouchPal\\Surfaces\\english\\user_dic.txt";
const std::string kPlainFile = "\\Program Files\\TouchPal\\engdict_usr.txt";
constexpr char16_t kSaveQuestion[] = u"Are you sure you want to overwrite the custom dictionary?";

// Uses the older REGEDIT4 header, where the dictionary tests use the version 5.00 one. The entries
// follow the blank line and bring their own line ends.
std::string Registry(const std::string& entries) {
    return "REGEDIT4\r\n\r\n" + entries;
}

struct KeyweaveRun {
    explicit KeyweaveRun(TestDevice& device) : device(device), dialog(device.platform()) {
        // Files, folders and links must be in place before this call, since the dialog reads them
        // here.
        dialog.Initialize();
    }
    Rows RowTexts() const {
        Rows rows;
        for (int i = 0; i < dialog.list().Count(); ++i)
            rows.push_back(dialog.list().GetText(i));
        return rows;
    }
    // Goes through the same field and command as typing does, so the word rules apply and a
    // refused word gives a message instead of a row.
    void Add(const Text& word) {
        dialog.FindControl(WordListDialog::kWordField)->SetText(word);
        dialog.Command(WordListDialog::kAdd);
    }
    void Save() {
        // The answer is queued first because the command asks its question before it returns.
        device.prompter().QueueAnswer(Answer::yes);
        dialog.Command(WordListDialog::kSave);
    }
    TestDevice& device;
    TouchPalEditorDialog dialog;
};

// A TouchPal file that is another program's fixed file (here through a link) is not read as
// Keyweave's, nor replaced by its save.
TEST(KeyweaveEditor, AFileThatIsAnotherProgramsIsRefusedAndLeftAsItIs) {
    TestDevice device({}, Registry(kPlainEntry));
    // The hex escape ends before the h, which is no hex digit, so this is the byte 0x32 followed
    // by "hello".
    const std::string list = "\x32hello";
    device.WriteBytes("\\Windows\\dyncompdict.dat", list);
    std::filesystem::create_directories(device.HostPath("\\Program Files\\TouchPal"));
    // The target is relative to the link's own folder: two steps up from \Program Files\TouchPal
    // is the device root. The folder above must exist before the link can be made.
    std::filesystem::create_symlink("../../Windows/dyncompdict.dat", device.HostPath(kPlainFile));
    KeyweaveRun run(device);
    EXPECT_EQ(run.RowTexts(), Rows{});
    run.Add(u"word");
    // The overwrite question is answered with yes, so it is the refusal and not the answer that
    // must leave the file alone.
    run.Save();
    const std::vector<Text> shown = device.prompter().MessageTexts();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown[0].find(u"The registry names \\Program Files\\TouchPal\\engdict_usr.txt, "
                            u"which is Complora's word completion list, not a TouchPal "
                            u"dictionary; it is left as it is."),
              Text::npos)
        << ToUtf8(shown[0]);
    EXPECT_EQ(device.ReadBytes("\\Windows\\dyncompdict.dat"), list);
    device.prompter().QueueAnswer(Answer::no);
}

TEST(KeyweaveEditor, WithoutTheTouchPalEntriesRefusesToStartAndTouchesNothing) {
    // The plain entry's key without its InstallDir value does not count.
    TestDevice device({}, Registry("[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek TouchPal]\r\n"));
    // A dictionary in the usual place does not help: only the registry decides whether the program
    // starts.
    device.WriteBytes(kPlainFile, "hello\r\n");
    KeyweaveRun run(device);
    EXPECT_EQ(device.prompter().MessageTexts(),
              (std::vector<Text>{u"CooTek TouchPal is not installed in your device."}));
    EXPECT_TRUE(run.dialog.ended());
    EXPECT_EQ(run.dialog.endResult(), kIdCancel);
    EXPECT_EQ(run.dialog.list().Count(), 0);
    run.dialog.Destroy();
    // Destroying the refused dialog must not add a second message, such as a question about
    // saving.
    EXPECT_EQ(device.prompter().messages().size(), 1u);
    EXPECT_EQ(device.ReadBytes(kPlainFile), "hello\r\n");
}

TEST(KeyweaveEditor, TheUnicodeLayoutDropsTheWeightsAndWritesFourWithTheMarkAsRead) {
    for (const std::string mark : {"\xFF\xFE", ""}) {
        SCOPED_TRACE(mark.empty() ? "without mark" : "with mark");
        // Both entries: the first one's layout.
        TestDevice device({}, Registry(kUnicodeEntry + kPlainEntry));
        device.WriteBytes(kUnicodeFile, mark + Utf16Le(u"world 3\nhello 12\r\nx 5\nna\u00EFve 2\n"
                                                       u"new york 7\nhello 9\nlast 1"));
        device.WriteBytes(kPlainFile, "untouched\r\n");
        KeyweaveRun run(device);
        EXPECT_EQ(run.RowTexts(), (Rows{u"hello", u"last", u"world", u"x"}));
        run.Add(u"ab\u007F");
        run.Save();
        // Exactly one message: neither the dropped lines nor the added word caused another.
        EXPECT_EQ(device.prompter().MessageTexts(), (std::vector<Text>{kSaveQuestion}));
        // The save follows the list's order, not the file's, and the added word sorts first. "x"
        // is kept because it came from the file, although a single typed character is refused.
        EXPECT_EQ(device.ReadBytes(kUnicodeFile),
                  mark + Utf16Le(u"ab\u007F 4\nhello 4\nlast 4\nworld 4\nx 4\n"));
        EXPECT_EQ(device.ReadBytes(kPlainFile), "untouched\r\n");
    }
}

TEST(KeyweaveEditor, ThePlainLayoutKeepsEveryWordAndWritesCrLfLines) {
    TestDevice device({}, Registry(kPlainEntry));
    device.WriteBytes(kPlainFile, "apple banana\r\napple\r\n");
    KeyweaveRun run(device);
    EXPECT_EQ(run.RowTexts(), (Rows{u"apple", u"apple", u"banana"}));
    // Sorts after banana since letter case does not count; by code unit the capital C would come
    // first.
    run.Add(u"Cherry");
    run.Save();
    EXPECT_EQ(device.ReadBytes(kPlainFile), "apple\r\napple\r\nbanana\r\nCherry\r\n");

    // This answer is for the question that clearing asks; Save queues its own. Saving the emptied
    // list must then remove the file rather than leave an empty one.
    device.prompter().QueueAnswer(Answer::yes);
    run.dialog.Command(WordListDialog::kClear);
    run.Save();
    EXPECT_FALSE(device.Exists(kPlainFile));
}

TEST(KeyweaveEditor, AMissingUnicodeFileIsMadeWithoutTheMark) {
    TestDevice device({}, Registry(kUnicodeEntry));
    // The save does not make missing folders, so the file's folder has to be there beforehand.
    std::filesystem::create_directories(
        device.HostPath("\\Program Files\\TouchPal\\Surfaces\\english"));
    KeyweaveRun run(device);
    EXPECT_EQ(run.dialog.list().Count(), 0);
    // A missing dictionary is a normal start with an empty list, not something to report.
    EXPECT_TRUE(device.prompter().messages().empty());
    run.Add(u"hello");
    run.Save();
    EXPECT_EQ(device.ReadBytes(kUnicodeFile), Utf16Le(u"hello 4\n"));
}

TEST(KeyweaveEditor, TypedWordsFollowKeyweavesRules) {
    struct Case {
        Text typed;
        Text message;  // empty: added
    } cases[] = {
        {u"a", u"Please use words that are more than 1 character in length."},
        {u"ab", u""},
        {u"a\u007F", u""},
        {u"caf\u00E9", WordListDialog::kInvalidWord},
    };
    // One dialog serves all cases, so the record is cleared and the row count taken before each
    // word. Nothing is saved, so the dictionary's folder is not needed.
    TestDevice device({}, Registry(kUnicodeEntry));
    KeyweaveRun run(device);
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.typed));
        device.prompter().ClearRecord();
        const int before = run.dialog.list().Count();
        run.Add(c.typed);
        EXPECT_EQ(device.prompter().MessageTexts(),
                  c.message.empty() ? std::vector<Text>{} : std::vector<Text>{c.message});
        EXPECT_EQ(run.dialog.list().Count(), before + (c.message.empty() ? 1 : 0));
    }
}

TEST(KeyweaveEditor, CarriesKeyweavesNumbersAndTexts) {
    TestDevice device({}, Registry(kUnicodeEntry));
    KeyweaveRun run(device);
    EXPECT_EQ(run.dialog.caption(), u"Keyweave");
    run.dialog.Command(WordListDialog::kExport);  // cancelled
    run.dialog.Command(WordListDialog::kImport);  // cancelled
    // Cancelled dialogs are recorded as well: entry 0 is the export and entry 1 the import. They
    // share the filter but not the default extension.
    const auto& dialogs = device.prompter().fileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    const Text filter =
        u"Dictionary File (*.dic) |*.dic|Complora File (*.cpx) |*.cpx|Padlore File (*.pdl) "
        u"|*.pdl||";
    EXPECT_EQ(dialogs[0].filter, filter);
    EXPECT_EQ(dialogs[0].defaultExtension, u"*.dic");
    EXPECT_EQ(dialogs[0].defaultFileName, u"TouchPal");
    EXPECT_EQ(dialogs[1].filter, filter);
    EXPECT_EQ(dialogs[1].defaultExtension, u"*.cpx");

    run.dialog.Command(WordListDialog::kAbout);
    // The only message so far is the About box, so the two cancelled dialogs showed none.
    ASSERT_EQ(device.prompter().messages().size(), 1u);
    const Text about = device.prompter().messages()[0].text;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the version line.
    EXPECT_EQ(about.rfind(u"Version 0.3.0.1\r\n", 0), 0u);
    EXPECT_NE(about.find(Text(u"\r\n\r\nCooTek TouchPal:\r\n") + kTouchPalWebAddressLine),
              Text::npos);
    EXPECT_EQ(device.prompter().messages()[0].style, MessageStyle::okInformation);
}

}  // namespace
}  // namespace wordtools
