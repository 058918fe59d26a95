// Orthex's dialog on a real device folder with a real registry file: where the dictionary is
// found, its words loaded without any rule, Orthex's typed-word rules, and the soft-reset offer
// after a save that worked, from the menu and while closing.

#include "spellcheck/SpellCheckEditorDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/shell/ShellOperations.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
using Rows = std::vector<Text>;
using D = WordListDialog;

constexpr char kDefaultFile[] = "\\Windows\\custom.dic";
constexpr char16_t kSaveQuestion[] = u"Are you sure you want to overwrite the custom dictionary?";
constexpr char16_t kResetQuestion[] = u"Do you want to soft reset now to apply the changes?";

// The value is put in as .reg syntax, so the caller supplies the quotes and doubled backslashes of
// a string, or a hex(1) list for text given as raw bytes.
std::string Registry(const std::string& userDict) {
    return "Windows Registry Editor Version "
           "5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Spell Check]\r\n"
           "\"User_Dict\"=" +
           userDict + "\r\n";
}

// Tests drive the dialog by commands and read the boxes back from the prompter. An empty registry
// text sets up a device without a registry file; derived fixtures pass their own text.
class OrthexEditor : public ::testing::Test {
protected:
    explicit OrthexEditor(const std::string& registry = "") : device_({}, registry) {}

    // Can be called again in one test to act as the next start of the program: the new dialog
    // reads the device afresh, and the assignment then destroys the old one.
    SpellCheckEditorDialog& Start() {
        dialog_ = std::make_unique<SpellCheckEditorDialog>(device_.platform());
        dialog_->Initialize();
        return *dialog_;
    }
    Rows RowTexts() {
        Rows rows;
        for (int i = 0; i < dialog_->list().Count(); ++i)
            rows.push_back(dialog_->list().GetText(i));
        return rows;
    }
    // Does what typing a word and pressing Add would do. It returns nothing; a refusal is seen in
    // Shown() or in the rows.
    void Add(const Text& word) {
        dialog_->FindControl(D::kWordField)->SetText(word);
        dialog_->Command(D::kAdd);
    }
    std::vector<Text> Shown() { return device_.prompter().MessageTexts(); }
    // The parameter's type is written with its namespace because this method hides the name. In
    // the tests Answer(Answer::yes) still works, since a name before :: is looked up among types
    // and namespaces, not functions.
    void Answer(wordtools::Answer a) { device_.prompter().QueueAnswer(a); }

    // Must stay above dialog_: members are destroyed in reverse order, so the dialog goes before
    // the device whose platform it was given.
    TestDevice device_;
    std::unique_ptr<SpellCheckEditorDialog> dialog_;
};

TEST_F(OrthexEditor, LoadsEveryTokenUnfilteredAndWritesThemBackAsLines) {
    device_.WriteBytes(kDefaultFile,
                       "apple\r\nbanana pear\r\nok\tok caf\xE9\x0B"
                       "zz");
    Start();
    // Blank, tab, vertical tab and CR LF all part words here. Both two-letter ok entries stay, and
    // the rows are sorted, unlike the file.
    EXPECT_EQ(RowTexts(), (Rows{u"apple", u"banana", u"caf\u00E9", u"ok", u"ok", u"pear", u"zz"}));
    EXPECT_TRUE(Shown().empty());
    Add(u"abcd");
    // Yes to the save, then No to the soft reset that a successful save offers.
    Answer(Answer::yes);
    Answer(Answer::no);
    dialog_->Command(D::kSave);
    EXPECT_EQ(device_.ReadBytes(kDefaultFile),
              "abcd\r\napple\r\nbanana\r\ncaf\xE9\r\nok\r\nok\r\npear\r\nzz\r\n");
}

// Another writer (wordtools, another program, a text editor) changed the dictionary after the
// start: Save does not replace those words unasked. No, then Yes reads the file again; Yes
// replaces it; No and No again leave both the file and the unsaved rows as they are.
TEST_F(OrthexEditor, ASaveOverAFileChangedSinceItWasReadAsksAndCanReadItAgain) {
    constexpr char16_t kChanged[] =
        u"The custom dictionary was changed on the device after this program read it. Do you "
        u"want to replace it with this list?";
    constexpr char16_t kReload[] =
        u"Do you want to read the file again instead? The changes made here are lost.";
    device_.WriteBytes(kDefaultFile, "apple\r\n");
    Start();
    Add(u"mine");
    // Written behind the dialog's back: its rows are now apple and mine, and the file has apple
    // and theirs.
    device_.WriteBytes(kDefaultFile, "apple\r\ntheirs\r\n");

    Answer(Answer::yes);  // save
    Answer(Answer::no);   // do not replace
    Answer(Answer::no);   // do not read again
    dialog_->Command(D::kSave);
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kChanged, kReload}));
    EXPECT_EQ(device_.ReadBytes(kDefaultFile), "apple\r\ntheirs\r\n");
    // Turning down both offers must leave the list marked as unsaved, so that a later save or
    // close still knows of the change.
    EXPECT_TRUE(dialog_->modified());
    EXPECT_EQ(RowTexts(), (Rows{u"apple", u"mine"}));

    device_.prompter().ClearRecord();
    Answer(Answer::yes);  // save
    Answer(Answer::no);   // do not replace
    Answer(Answer::yes);  // read again
    dialog_->Command(D::kSave);
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kChanged, kReload}));
    // Reading again brings in theirs and drops mine, and the list then counts as unmodified
    // because it equals the file.
    EXPECT_EQ(RowTexts(), (Rows{u"apple", u"theirs"}));
    EXPECT_FALSE(dialog_->modified());
    EXPECT_EQ(device_.ReadBytes(kDefaultFile), "apple\r\ntheirs\r\n");

    // The file read again is the one a save now compares with; a later change asks again.
    Add(u"mine");
    device_.prompter().ClearRecord();
    Answer(Answer::yes);  // save
    Answer(Answer::no);   // no soft reset
    dialog_->Command(D::kSave);
    // No question about a changed file this time: the comparison uses the file as it was read
    // again, not as it was at the start.
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kResetQuestion}));
    EXPECT_EQ(device_.ReadBytes(kDefaultFile), "apple\r\nmine\r\ntheirs\r\n");

    Add(u"more");
    device_.WriteBytes(kDefaultFile, "other\r\n");
    device_.prompter().ClearRecord();
    Answer(Answer::yes);  // save
    Answer(Answer::yes);  // replace
    Answer(Answer::no);   // no soft reset
    dialog_->Command(D::kSave);
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kChanged, kResetQuestion}));
    // Yes replaces the whole file and does not merge: the word other, written from outside, is
    // gone.
    EXPECT_EQ(device_.ReadBytes(kDefaultFile), "apple\r\nmine\r\nmore\r\ntheirs\r\n");
}

// A file that another program holds open (here a helper process) is never opened a second time:
// the start says which program has it and ends, and nothing is written.
TEST_F(OrthexEditor, AFileAnotherProgramHoldsIsReportedAndTheDialogEnds) {
    device_.WriteBytes(kDefaultFile, "apple\r\n");
    const std::filesystem::path output = device_.outside() / "holder.txt";
    // The helper is given the device's root, so it holds the same file this dialog will look for.
    // What it prints goes to the host file that the wait below watches.
    testing::ChildProcess holder(testing::Executables() / "run_helper",
                                 {"hold-file", "Keyweave", kDefaultFile}, device_.root(), output);
    ASSERT_TRUE(holder.started());
    // The helper says when it holds the file; a bounded wait, not a timing assertion.
    for (int i = 0; i < 500 && std::filesystem::file_size(output) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // ASSERT, because if the file were not held yet, the dialog would open normally and the checks
    // below would mean nothing. The wait gives up after 500 rounds of 10 ms, about 5 seconds.
    ASSERT_GT(std::filesystem::file_size(output), 0u);

    Start();
    // The message names the running executable, run_helper, and not the Keyweave argument it was
    // started with.
    EXPECT_EQ(Shown(), (std::vector<Text>{u"\\Windows\\custom.dic is open in run_helper on this "
                                          u"device; close it first."}));
    // The dialog has already ended when Start() returns; no command was needed.
    EXPECT_TRUE(dialog_->ended());
    EXPECT_EQ(device_.ReadBytes(kDefaultFile), "apple\r\n");
}

TEST_F(OrthexEditor, TypedWordsFollowOrthexsRulesButImportedOnesNeedOnlyTheRange) {
    Start();
    // The limit lies between abc with 3 characters and abcd with 4. U+007F is accepted within a
    // word of four characters, while U+00E9 is refused with a different message from the one for
    // short words.
    struct Case {
        Text typed;
        Text message;  // empty: added
    } cases[] = {
        {u"abc", u"Please use words that are more than 3 characters in length."},
        {u"abcd", u""},
        {u"ab\u007Fc", u""},
        {u"caf\u00E9", D::kInvalidWord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.typed));
        // The record is cleared for each word, so a message can come just from the word being
        // tried.
        device_.prompter().ClearRecord();
        Add(c.typed);
        EXPECT_EQ(Shown(), c.message.empty() ? std::vector<Text>{} : std::vector<Text>{c.message});
    }
    // The two accepted words remain, with abcd first: in the third place c is 0x63 and comes
    // before 0x7F.
    EXPECT_EQ(RowTexts(), (Rows{u"abcd", u"ab\u007Fc"}));

    const auto file = device_.outside() / "short.dic";
    std::ofstream(file, std::ios::binary) << "ok\r\n";
    device_.prompter().QueueFileChoice(FromUtf8(file.string()));
    dialog_->Command(D::kImport);
    // The two-letter word comes in through the file although typing it would be refused, and the
    // import replaces the typed rows.
    EXPECT_EQ(RowTexts(), (Rows{u"ok"}));
}

TEST_F(OrthexEditor, SaveOffersTheSoftResetAndNoKeepsTheProgramRunning) {
    device_.WriteBytes(kDefaultFile, "apple\r\n");
    Start();
    Add(u"pear");
    Answer(Answer::yes);
    Answer(Answer::no);
    dialog_->Command(D::kSave);
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kResetQuestion}));
    // Message 0 is the save question and message 1 the reset offer, as compared just above.
    EXPECT_EQ(device_.prompter().messages()[1].style, MessageStyle::yesNoQuestion);
    EXPECT_FALSE(dialog_->ended());
    // The save itself is done, so declining the reset must not leave the list marked as changed.
    EXPECT_FALSE(dialog_->modified());
    EXPECT_EQ(device_.host().system().softResetCount(), 0);

    // Nothing unsaved: closing asks nothing.
    device_.prompter().ClearRecord();
    // The record was cleared before the close, so the empty list below covers both this command
    // and Destroy().
    dialog_->Command(kIdCancel);
    dialog_->Destroy();
    EXPECT_TRUE(Shown().empty());
}

// There is no dictionary file at the start, so this save also has to create it. The end of the
// dialog carries kIdOk as its result.
TEST_F(OrthexEditor, YesToTheSoftResetEndsTheProgramAndRecordsTheReset) {
    Start();
    Add(u"pear");
    Answer(Answer::yes);
    Answer(Answer::yes);
    dialog_->Command(D::kSave);
    EXPECT_TRUE(dialog_->ended());
    EXPECT_EQ(dialog_->endResult(), kIdOk);
    EXPECT_EQ(device_.host().system().softResetCount(), 1);
    // The test device leaves a file in its root as a trace of the reset, in addition to the
    // counter.
    EXPECT_TRUE(std::filesystem::exists(device_.root() / "softreset.log"));
    EXPECT_EQ(device_.ReadBytes(kDefaultFile), "pear\r\n");
    // Destroying the dialog after it has ended must not ask again: the record still holds just the
    // two questions.
    dialog_->Destroy();
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kResetQuestion}));
}

TEST_F(OrthexEditor, ClosingWithChangesAsksTheSaveAndThenTheResetQuestion) {
    Start();
    Add(u"pear");
    Answer(Answer::yes);
    Answer(Answer::yes);
    // No Save command is sent: the close finds the unsaved word and goes through the same two
    // questions as the menu's save.
    dialog_->Command(kIdOk);
    EXPECT_TRUE(dialog_->ended());
    dialog_->Destroy();
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kResetQuestion}));
    EXPECT_EQ(device_.host().system().softResetCount(), 1);
    EXPECT_EQ(device_.ReadBytes(kDefaultFile), "pear\r\n");
}

TEST_F(OrthexEditor, NoResetIsOfferedAfterASaveThatFailedOrWasDeclined) {
    device_.WriteBytes(kDefaultFile, "apple\r\n");
    // Read permission alone: the start can load the word, but the save cannot write the file.
    std::filesystem::permissions(device_.HostPath(kDefaultFile),
                                 std::filesystem::perms::owner_read);
    Start();
    Add(u"pear");
    // No answer is queued for this one, and the prompter then answers No, so the save is declined.
    dialog_->Command(D::kSave);  // No
    Answer(Answer::yes);
    dialog_->Command(D::kSave);
    // Three boxes: the declined question, the question answered with Yes, and the failure. A reset
    // offer after either attempt would make it four. ASSERT guards the access to the third entry.
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_EQ(Shown()[2],
              u"The custom dictionary could not be saved.\r\nCannot write "
              u"\"\\Windows\\custom.dic\": the file is read-only.");
    // After a failed save the word is still unsaved, and the dialog has to go on treating it so.
    EXPECT_TRUE(dialog_->modified());
    EXPECT_EQ(device_.host().system().softResetCount(), 0);
    EXPECT_EQ(device_.ReadBytes(kDefaultFile), "apple\r\n");
}

TEST_F(OrthexEditor, AnEmptiedListDeletesTheFileAndTheNextStartIsEmpty) {
    device_.WriteBytes(kDefaultFile, "apple\r\n");
    Start();
    Answer(Answer::yes);
    // Clear asks first and uses the Yes queued above; the next two answers are for the save and
    // the reset offer.
    dialog_->Command(D::kClear);
    Answer(Answer::yes);
    Answer(Answer::no);
    dialog_->Command(D::kSave);
    EXPECT_FALSE(device_.Exists(kDefaultFile));
    // A second start on the same device finds no file and must give an empty list.
    Start();
    EXPECT_EQ(dialog_->list().Count(), 0);
}

TEST_F(OrthexEditor, CarriesOrthexsNumbersAndTexts) {
    Start();
    EXPECT_EQ(dialog_->caption(), u"Orthex");
    EXPECT_FALSE(dialog_->ended());  // no install check
    // With no file choice queued the dialog counts as cancelled, yet the prompter still records
    // what it was asked to show.
    dialog_->Command(D::kExport);    // cancelled
    dialog_->Command(D::kImport);    // cancelled
    const auto& dialogs = device_.prompter().fileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    // The filter is made of pairs, a description and its pattern, parted by bars and closed by a
    // double bar. Entry 0 is the export, entry 1 the import, in the order of the commands above;
    // their default extensions differ.
    EXPECT_EQ(dialogs[0].filter,
              u"Dictionary File (*.dic) |*.dic|Complora File (*.cpx) |*.cpx|Padlore File (*.pdl) "
              u"|*.pdl||");
    EXPECT_EQ(dialogs[0].defaultExtension, u"*.dic");
    EXPECT_EQ(dialogs[0].defaultFileName, u"custom");
    EXPECT_EQ(dialogs[1].defaultExtension, u"*.cpx");
    dialog_->Command(D::kAbout);
    // The About box is the only message, so the two cancelled file dialogs said nothing.
    EXPECT_EQ(Shown(), (std::vector<Text>{EditorAboutText(u"0.4.2.2")}));
}

// A registry value that names another program's fixed file (by its name in any spelling, or
// through a link) is refused: the list starts empty with the reason, Save refuses, and the
// other program's file keeps its bytes.
TEST(OrthexRegistryPath, AnotherProgramsFileIsRefusedAndLeftAsItIs) {
    // registryPath is a quoted value in .reg form. The second one reads \WINDOWS\\DynCompDict.dat,
    // with other capitals and a doubled backslash, and must still be recognised; the message
    // repeats the path as the registry spells it.
    struct Case {
        const char* registryPath;
        const char* message;
    } cases[] = {
        {"\"\\\\Windows\\\\dyncompdict.dat\"",
         "The registry names \\Windows\\dyncompdict.dat, which is Complora's word completion "
         "list, not a custom dictionary; it is left as it is."},
        {"\"\\\\WINDOWS\\\\\\\\DynCompDict.dat\"",
         "The registry names \\WINDOWS\\\\DynCompDict.dat, which is Complora's word completion "
         "list, not a custom dictionary; it is left as it is."},
        {"\"\\\\My Documents\\\\words.dic\"",
         "The registry names \\My Documents\\words.dic, which is Padlore's Phone Pad "
         "dictionary, not a custom dictionary; it is left as it is."},
        {"\"\\\\registry.reg\"",
         "The registry names \\registry.reg, which is the device's registry, not a custom "
         "dictionary; it is left as it is."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registryPath);
        TestDevice device({}, Registry(c.registryPath));
        const std::string list = "\x32hello";
        device.WriteBytes("\\Windows\\dyncompdict.dat", list);
        device.WriteBytes("\\Windows\\IntelliPad.udb", "udb");
        // The target is relative to the folder of the link, so from My Documents it leads to the
        // file in Windows. This is the case where the name alone gives nothing away and the link
        // has to be followed.
        std::filesystem::create_symlink("../Windows/IntelliPad.udb",
                                        device.root() / "My Documents" / "words.dic");
        // A copy of the registry's bytes taken before the dialog starts, to be compared after the
        // save attempt.
        const std::string registry = *device.ReadBytes("\\registry.reg");
        SpellCheckEditorDialog dialog(device.platform());
        dialog.Initialize();
        EXPECT_EQ(dialog.list().Count(), 0);
        // Adds a valid word, so that the save has a changed list to write and its refusal is
        // really put to the test.
        dialog.FindControl(D::kWordField)->SetText(u"word");
        dialog.Command(D::kAdd);
        device.prompter().QueueAnswer(Answer::yes);
        dialog.Command(D::kSave);
        const std::vector<Text> shown = device.prompter().MessageTexts();
        // The first box comes from the start and the other two follow later; ASSERT makes sure
        // there is a first one to compare.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0],
                  u"The custom dictionary could not be read, so the list starts empty. Save will "
                  u"not replace the file while this program runs.\r\n" +
                      FromUtf8(c.message));
        // All three files are checked in each case, not just the one that the registry names.
        EXPECT_EQ(device.ReadBytes("\\Windows\\dyncompdict.dat"), list);
        EXPECT_EQ(device.ReadBytes("\\Windows\\IntelliPad.udb"), "udb");
        EXPECT_EQ(device.ReadBytes("\\registry.reg"), registry);
        device.prompter().QueueAnswer(Answer::no);
    }
}

// The device is built in the base constructor, so the registry text has to be passed up there; by
// the time Start() runs, the value is in place.
class OrthexOnStorageCard : public OrthexEditor {
protected:
    OrthexOnStorageCard() : OrthexEditor(Registry("\"\\\\Storage Card\\\\mine.dic\"")) {}
};

TEST_F(OrthexOnStorageCard, LoadsAndSavesTheFileTheRegistryNames) {
    device_.WriteBytes("\\Storage Card\\mine.dic", "card\r\n");
    device_.WriteBytes(kDefaultFile, "default\r\n");
    Start();
    EXPECT_EQ(RowTexts(), (Rows{u"card"}));
    Add(u"more");
    Answer(Answer::yes);
    Answer(Answer::no);
    dialog_->Command(D::kSave);
    // The save goes to the file the words came from. The default file was given other content, so
    // both a wrong read and a wrong write would show.
    EXPECT_EQ(device_.ReadBytes("\\Storage Card\\mine.dic"), "card\r\nmore\r\n");
    EXPECT_EQ(device_.ReadBytes(kDefaultFile), "default\r\n");
}

class OrthexWithAPathOutsideTheCodePage : public OrthexEditor {
protected:
    // U+011F is not in Windows-1252.
    OrthexWithAPathOutsideTheCodePage()
        : OrthexEditor(Registry("hex(1):5c,00,1f,01,2e,00,64,00,69,00,63,00,00,00")) {}
};

TEST_F(OrthexWithAPathOutsideTheCodePage, KeepsTheDefaultFile) {
    device_.WriteBytes(kDefaultFile, "default\r\n");
    Start();
    // The unusable path falls back to the default file, whose word is loaded as if the registry
    // had named nothing.
    EXPECT_EQ(RowTexts(), (Rows{u"default"}));
}

}  // namespace
}  // namespace wordtools
