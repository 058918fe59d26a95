/*
 * Runs the auto-correction editor dialog on a simulated device through loading, editing, saving,
 * importing, exporting and closing. A test writes the dictionary, starts the dialog, fills the
 * fields or taps rows, sends commands, and then compares the rows, the recorded messages and the
 * bytes left in the files. Answers and file choices are queued before the command that asks for
 * them and are used up in that order, so the queue must match the order of the questions. Several
 * tests also watch two side files: the working copy in the temporary folder and the backup that a
 * save may make of the old dictionary.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "autocorrect/AutoCorrectEditorDialog.h"
#include "core/shell/ShellOperations.h"
#include "support/FaultyFileSystem.h"
#include "support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
using testing::Utf16Le;
using Dlg = AutoCorrectEditorDialog;
using Rows = std::vector<std::pair<Text, Text>>;

// The name without a locale part. It is the file read and saved unless the device has one under
// the locale name.
constexpr char kDictionary[] = "\\Windows\\autocorrect.txt";
// The tests look only at whether this file exists: it should be gone after a start, is there after
// an import, and is gone again once the dialog is destroyed.
constexpr char kWorkingCopy[] = "\\Temp\\autocorrect.txt";
constexpr char16_t kSaveQuestion[] =
    u"Are you sure you want to overwrite the auto-correction dictionary?";
constexpr char16_t kResetQuestion[] = u"Do you want to soft reset now to apply the changes?";

// The bytes of an auto-correction file holding these pairs.
std::string CorrectionFile(const Rows& pairs) {
    // The byte order mark comes first, then one line per pair in the order given, without sorting.
    // The pair teh, the takes 1 + 3 + 1 + 3 + 2 = 10 UTF-16 units, or 20 bytes. An empty list
    // gives the mark alone. The words themselves must hold no TAB or line break, as nothing is
    // escaped.
    Text text = u"\ufeff";
    for (const auto& [original, correct] : pairs)
        text += original + u"\t" + correct + u"\r\n";
    return Utf16Le(text);
}

class AutoCorrectEditor : public ::testing::Test {
protected:
    explicit AutoCorrectEditor(DeviceProfile profile = {}) : device_(profile) {
        // Puts an empty file into the temporary folder so that the folder is there before the
        // dialog needs it for its working copy.
        device_.WriteBytes("\\Temp\\.keep", "");
    }

    Dlg& Start() { return Start(device_.platform()); }
    // For tests that bring a device of their own or a file system made to fail. Shown() still
    // reads the fixture's device, so a test with its own device has to ask that device's prompter.
    Dlg& Start(Platform& platform) {
        dialog_ = std::make_unique<Dlg>(platform);
        dialog_->Initialize();
        return *dialog_;
    }
    // Dereferences the lookup without a check, so the id must belong to a control of the started
    // dialog.
    Control& Field(int id) { return *dialog_->FindControl(id); }
    ListView& List() { return dialog_->list(); }
    Rows ListRows() {
        Rows rows;
        for (int i = 0; i < List().ItemCount(); ++i) {
            rows.emplace_back(List().ItemText(i, 0), List().ItemText(i, 1));
        }
        return rows;
    }
    // Replaces the whole text of both fields and sends no notice. Nothing reaches the list until a
    // command such as Add or Edit follows.
    void Type(const Text& original, const Text& correct) {
        Field(Dlg::kOriginalField).SetText(original);
        Field(Dlg::kCorrectField).SetText(correct);
    }
    // Selecting the row is not enough: the click notice is what the dialog hears, and after it the
    // row's words stand in the two fields. Edit and Delete then act on that row.
    void Tap(int row) {
        List().TapRow(row);
        dialog_->Notify(Dlg::kList, Notice::click);
    }
    std::vector<Text> Shown() { return device_.prompter().MessageTexts(); }
    // Names a host file beyond the simulated device's own tree, where the files for import and
    // export are kept.
    Text OutsidePath(const std::string& name) {
        return FromUtf8((device_.outside() / name).string());
    }

    // Declared ahead of dialog_, so the dialog is destroyed first and the device is still there at
    // that moment.
    TestDevice device_;
    std::unique_ptr<Dlg> dialog_;
};

// Rectina reads its dictionary through a working copy; a save still compares with the
// dictionary as it was read, and reading it again takes up the words written since.
TEST_F(AutoCorrectEditor, ADictionaryChangedSinceTheStartIsReplacedOnlyWhenTheUserSaysSo) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}}));
    Start();
    Type(u"adn", u"and");
    dialog_->Command(Dlg::kAdd);
    const std::string theirs = CorrectionFile({{u"teh", u"the"}, {u"wierd", u"weird"}});
    // Acts as another program that writes the dictionary after the dialog has read it. Its version
    // keeps teh and adds wierd, so it differs both from what was read and from the list with adn.
    device_.WriteBytes(kDictionary, theirs);
    device_.prompter().ClearRecord();
    device_.prompter().QueueAnswer(Answer::yes);  // save
    device_.prompter().QueueAnswer(Answer::no);   // do not replace
    device_.prompter().QueueAnswer(Answer::yes);  // read again
    dialog_->Command(Dlg::kSave);
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion,
                                          u"The auto-correction dictionary was changed on the "
                                          u"device after this program read it. Do you want to "
                                          u"replace it with this list?",
                                          u"Do you want to read the file again instead? The "
                                          u"changes made here are lost."}));
    // Answering No to the replacement leaves the other program's bytes as they are.
    EXPECT_EQ(device_.ReadBytes(kDictionary), theirs);
    // The added adn is gone, as the last question warned. The rows match the file again, so
    // nothing counts as modified.
    EXPECT_EQ(ListRows(), (Rows{{u"teh", u"the"}, {u"wierd", u"weird"}}));
    EXPECT_FALSE(dialog_->modified());
}

TEST_F(AutoCorrectEditor, StartsWithTheDictionarySortedAndLeavesNoWorkingCopy) {
    // Written in reverse order, so the sorted rows below cannot come from simply keeping the
    // file's order.
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}, {u"adn", u"and"}}));
    Start();
    EXPECT_EQ(ListRows(), (Rows{{u"adn", u"and"}, {u"teh", u"the"}}));
    EXPECT_FALSE(device_.Exists(kWorkingCopy));
    EXPECT_FALSE(dialog_->modified());
    EXPECT_GE(device_.prompter().waitCursorShows(), 1);
    // A depth of zero means that each showing of the wait cursor was matched by a hiding, so it
    // does not stay on after the start.
    EXPECT_EQ(device_.prompter().waitCursorDepth(), 0);
}

TEST_F(AutoCorrectEditor, ColumnWidthsFollowTheScreen) {
    // The widths grow with the screen and lose the fraction. On 320x320, 100 * 320 / 240 = 133.33
    // gives 133 and 110 * 320 / 240 = 146.67 gives 146; both 480 by 640 orientations double the
    // base widths.
    struct Case {
        ScreenSize screen;
        int original, correct;
    } cases[] = {{{240, 320}, 100, 110},
                 {{320, 320}, 133, 146},
                 {{480, 640}, 200, 220},
                 {{640, 480}, 200, 220}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        device_.SetScreen(c.screen);
        Start();
        EXPECT_EQ(List().columns()[0].title, u"Original Word");
        EXPECT_EQ(List().columns()[0].width, c.original);
        EXPECT_EQ(List().columns()[1].title, u"Correct Word");
        EXPECT_EQ(List().columns()[1].width, c.correct);
    }
}

TEST_F(AutoCorrectEditor, RelayoutLinesTheButtonsUpWithTheListsRightEdge) {
    Start();
    // The list's height takes the original field's top (2) four times: 268 - 8 - 62.
    EXPECT_EQ(List().rect(), (Rect{7, 62, 233, 260}));
    // Laid out from the list's right edge leftwards: each button is 61 wide with a gap of 3.
    // Delete spans 172 to 233, Edit ends at 169, and Add starts at 108 - 3 - 61 = 44.
    EXPECT_EQ(Field(Dlg::kDelete).rect(), (Rect{172, 44, 233, 60}));
    EXPECT_EQ(Field(Dlg::kEdit).rect(), (Rect{108, 44, 169, 60}));
    EXPECT_EQ(Field(Dlg::kAdd).rect().left, 44);
    EXPECT_EQ(Field(Dlg::kOriginalField).rect(), (Rect{61, 2, 233, 22}));
    EXPECT_EQ(Field(Dlg::kCorrectField).rect(), (Rect{61, 23, 233, 43}));

    device_.SetScreen({320, 240});
    dialog_->Size();
    // The right margin stays 7, so the edge moves to 320 - 7 = 313. The client area is now 188
    // high, and 188 - 8 - 62 = 118 puts the bottom at 180.
    EXPECT_EQ(List().rect(), (Rect{7, 62, 313, 180}));
    // Delete keeps its width, so its left side is 313 - 61 = 252. The original field starts at 61
    // and stretches to the same edge, which makes its width 252 too.
    EXPECT_EQ(Field(Dlg::kDelete).rect().left, 252);
    EXPECT_EQ(Field(Dlg::kOriginalField).rect().width(), 252);
}

// A fixture class of its own because TEST_F constructs the fixture without arguments, so a test
// cannot pass the device profile itself.
class AutoCorrectEditorOnNewerSystem : public AutoCorrectEditor {
protected:
    AutoCorrectEditorOnNewerSystem() : AutoCorrectEditor(DeviceProfile{{5, 2}, {240, 320}, 1252}) {}
};

TEST_F(AutoCorrectEditorOnNewerSystem, UsesTheLocaleNamesWhenTheDeviceHasThem) {
    // The two files hold different pairs, so the rows show which of them was read.
    device_.WriteBytes(kDictionary, CorrectionFile({{u"old", u"plain"}}));
    device_.WriteBytes("\\Windows\\autocorrect.0409.txt", CorrectionFile({{u"teh", u"the"}}));
    Start();
    EXPECT_EQ(ListRows(), (Rows{{u"teh", u"the"}}));
    Type(u"adn", u"and");
    dialog_->Command(Dlg::kAdd);
    device_.prompter().QueueAnswer(Answer::yes);
    device_.prompter().QueueAnswer(Answer::no);
    dialog_->Command(Dlg::kSave);
    EXPECT_EQ(device_.ReadBytes("\\Windows\\autocorrect.0409.txt"),
              CorrectionFile({{u"adn", u"and"}, {u"teh", u"the"}}));
    // The save went back to the locale file it was read from; the file with the plain name keeps
    // its old content.
    EXPECT_EQ(device_.ReadBytes(kDictionary), CorrectionFile({{u"old", u"plain"}}));
}

TEST_F(AutoCorrectEditor, EntryChecksTrimTheFieldsAndSayWhatIsWrong) {
    constexpr const char16_t* kNoCutters =
        u"Tabs, line breaks and null characters are not allowed in the words";
    // White space at the ends is trimmed before the checks, so a field of one TAB and a space
    // counts as empty and not as a forbidden TAB. The texts with a null character pass their
    // length of 3, because a view made from the pointer alone would end at the null.
    struct Case {
        TextView original;
        TextView correct;
        const char16_t* message;  // null: accepted
    } cases[] = {
        {u"  ", u"the", u"Please fill in both fields before proceeding"},
        {u"teh", u"\t ", u"Please fill in both fields before proceeding"},
        {u"new yrok", u"New York", u"Spaces are not allowed in the original word"},
        // Two faults at once: an empty field is checked before a space, a space before a TAB.
        {u"new yrok", u" ", u"Please fill in both fields before proceeding"},
        {u"a b", u"x\ty", u"Spaces are not allowed in the original word"},
        {u"ab\tcd", u"x", kNoCutters},
        {u"yz", u"y\nz", kNoCutters},
        // U+0000 would end the file for its reader, losing every entry after it.
        {TextView(u"a\0b", 3), u"x", kNoCutters},
        {u"yz", TextView(u"y\0z", 3), kNoCutters},
        {u"  nyc ", u"  New York City ", nullptr},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.original));
        // Each round starts with an empty record, so the comparison sees only the message of this
        // case.
        device_.prompter().ClearRecord();
        Type(Text(c.original), Text(c.correct));
        dialog_->Command(Dlg::kAdd);
        if (c.message != nullptr) {
            EXPECT_EQ(Shown(), (std::vector<Text>{c.message}));
            // A refused entry stays in the fields, trimmed, for the user to correct. Only an
            // accepted one empties them.
            EXPECT_EQ(Field(Dlg::kOriginalField).text(), TrimWhiteSpace(c.original));
            EXPECT_EQ(Field(Dlg::kCorrectField).text(), TrimWhiteSpace(c.correct));
        } else {
            EXPECT_TRUE(Shown().empty());
        }
    }
    // Of all the cases only the last reaches the list. Its outer spaces are gone, while the spaces
    // inside the correct word are allowed and kept.
    EXPECT_EQ(ListRows(), (Rows{{u"nyc", u"New York City"}}));
    EXPECT_EQ(Field(Dlg::kOriginalField).text(), u"");
    EXPECT_EQ(Field(Dlg::kCorrectField).text(), u"");
    EXPECT_TRUE(dialog_->modified());
}

TEST_F(AutoCorrectEditor, ADuplicateOriginalEmptiesBothFieldsAndFocusesTheOriginal) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}}));
    Start();
    // Differs from the stored teh in letter case alone, which is enough to count as a duplicate.
    Type(u"TEH", u"THE");
    // The fields are emptied and the focus moved before the message is shown.
    Rows whileShown;
    int focusWhileShown = 0;
    // The callback runs while the message is up and so catches the state the user would see behind
    // it. The checks after the command could not tell whether the fields were emptied before or
    // after the message.
    device_.prompter().QueueAnswer(Answer::ok, [&](const MessageRequest&) {
        whileShown = {{Field(Dlg::kOriginalField).text(), Field(Dlg::kCorrectField).text()}};
        focusWhileShown = dialog_->focusedControlId();
    });
    dialog_->Command(Dlg::kAdd);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"Duplicate word is not allowed in the list"}));
    EXPECT_EQ(whileShown, (Rows{{u"", u""}}));
    EXPECT_EQ(focusWhileShown, Dlg::kOriginalField);
    EXPECT_EQ(Field(Dlg::kOriginalField).text(), u"");
    EXPECT_EQ(Field(Dlg::kCorrectField).text(), u"");
    EXPECT_EQ(dialog_->focusedControlId(), Dlg::kOriginalField);
    // A refused word leaves the list as it was, so closing would have nothing to save.
    EXPECT_FALSE(dialog_->modified());
}

TEST_F(AutoCorrectEditor, EditKeepsTheRowInPlaceAndSaveWritesTheRowsOrder) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"adn", u"and"}, {u"teh", u"the"}}));
    Start();
    Tap(0);
    EXPECT_EQ(Field(Dlg::kOriginalField).text(), u"adn");
    EXPECT_EQ(Field(Dlg::kCorrectField).text(), u"and");
    // The new word would sort behind teh, so its staying in row 0 shows that Edit does not sort
    // again.
    Type(u"zz", u"sleep");
    dialog_->Command(Dlg::kEdit);
    EXPECT_EQ(ListRows(), (Rows{{u"zz", u"sleep"}, {u"teh", u"the"}}));
    // Edit leaves its words in the fields, whereas Add empties them.
    EXPECT_EQ(Field(Dlg::kOriginalField).text(), u"zz");

    // Answers the question about overwriting; the answer queued further down goes to the offer of
    // a soft reset.
    device_.prompter().QueueAnswer(Answer::yes);
    // The dictionary is written and the flag cleared before the soft reset is offered.
    bool modifiedWhileAsked = true;
    std::optional<std::string> writtenWhileAsked;
    device_.prompter().QueueAnswer(Answer::no, [&](const MessageRequest&) {
        modifiedWhileAsked = dialog_->modified();
        writtenWhileAsked = device_.ReadBytes(kDictionary);
    });
    dialog_->Command(Dlg::kSave);
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kResetQuestion}));
    EXPECT_FALSE(modifiedWhileAsked);
    EXPECT_EQ(writtenWhileAsked, CorrectionFile({{u"zz", u"sleep"}, {u"teh", u"the"}}));
    EXPECT_EQ(device_.ReadBytes(kDictionary),
              CorrectionFile({{u"zz", u"sleep"}, {u"teh", u"the"}}));
    EXPECT_FALSE(dialog_->modified());
}

TEST_F(AutoCorrectEditor, SavingAnEmptyListDeletesTheDictionaryAndCountsAsASave) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}}));
    Start();
    // Taps the only row; deleting it leaves the list empty but asks for confirmation first.
    Tap(0);
    device_.prompter().QueueAnswer(Answer::yes);  // delete
    dialog_->Command(Dlg::kDelete);
    device_.prompter().QueueAnswer(Answer::yes);  // save
    device_.prompter().QueueAnswer(Answer::yes);  // soft reset
    dialog_->Command(Dlg::kSave);
    // An empty list removes the file instead of leaving one that holds nothing but the byte order
    // mark.
    EXPECT_FALSE(device_.Exists(kDictionary));
    EXPECT_EQ(Shown().back(), kResetQuestion);
    EXPECT_FALSE(dialog_->modified());
    // Yes to the soft reset both ends the dialog and resets the device, once.
    EXPECT_TRUE(dialog_->ended());
    EXPECT_EQ(device_.host().system().softResetCount(), 1);
}

TEST_F(AutoCorrectEditor, AReadOnlyDictionaryIsMovedAsideAndWrittenAnew) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}}));
    // Leaves the owner nothing but the right to read, which makes the dictionary read-only on the
    // device.
    std::filesystem::permissions(device_.HostPath(kDictionary), std::filesystem::perms::owner_read);
    Start();
    Type(u"adn", u"and");
    dialog_->Command(Dlg::kAdd);
    device_.prompter().QueueAnswer(Answer::yes);
    device_.prompter().QueueAnswer(Answer::no);
    dialog_->Command(Dlg::kSave);
    // No error and no extra question appears: moving the old file aside is part of a normal save.
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kResetQuestion}));
    EXPECT_EQ(device_.ReadBytes(kDictionary), CorrectionFile({{u"adn", u"and"}, {u"teh", u"the"}}));
    // The backup holds the dictionary as it was before the save, without adn.
    EXPECT_EQ(device_.ReadBytes("\\Windows\\autocorrect2.txt"), CorrectionFile({{u"teh", u"the"}}));
}

TEST_F(AutoCorrectEditor, AFailedSaveShowsTheFileErrorAndKeepsTheChangesUnsaved) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}}));
    std::filesystem::permissions(device_.HostPath(kDictionary), std::filesystem::perms::owner_read);
    // The backup name is taken by a folder, so the dictionary cannot be moved aside.
    std::filesystem::create_directories(device_.HostPath("\\Windows\\autocorrect2.txt"));
    Start();
    Type(u"adn", u"and");
    dialog_->Command(Dlg::kAdd);
    // One answer is enough, because a save that fails must not go on to offer a soft reset.
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kSave);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0], kSaveQuestion);
    EXPECT_EQ(
        Shown()[1],
        u"The auto-correction dictionary could not be saved.\r\nCannot rename "
        u"\"\\Windows\\autocorrect.txt\" to \"\\Windows\\autocorrect2.txt\": the file already "
        u"exists.");
    // The flag stays set, so the added word can still be saved later or asked about on closing.
    EXPECT_TRUE(dialog_->modified());
    EXPECT_EQ(device_.ReadBytes(kDictionary), CorrectionFile({{u"teh", u"the"}}));
}

TEST_F(AutoCorrectEditor, AFolderOrPipeInPlaceOfTheDictionaryIsAFailedSaveAndStaysWhereItIs) {
    // Each lambda captures nothing and can therefore be stored as a plain function pointer. It
    // also returns void, which ASSERT_EQ needs in the function that contains it.
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
        const char16_t* reason;
    } cases[] = {
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); },
         u"it is a folder."},
        {"pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         u"it is not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh device in each round keeps the folder made in the first from standing in the way
        // of the pipe in the second.
        TestDevice device;
        device.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}}));
        Start(device.platform());
        // Something else takes the dictionary's name while the program runs.
        std::filesystem::remove(device.HostPath(kDictionary));
        c.make(device.HostPath(kDictionary));
        // Remembers what stands there before the save. Asking for the status does not open the
        // pipe, which could otherwise wait for a partner at its other end.
        const auto type = std::filesystem::symlink_status(device.HostPath(kDictionary)).type();
        Type(u"adn", u"and");
        dialog_->Command(Dlg::kAdd);
        // Queued on this round's own device; the fixture's prompter is not the one this dialog
        // asks.
        device.prompter().QueueAnswer(Answer::yes);
        dialog_->Command(Dlg::kSave);
        EXPECT_EQ(device.prompter().MessageTexts(),
                  (std::vector<Text>{kSaveQuestion,
                                     u"The auto-correction dictionary could not be saved.\r\n"
                                     u"Cannot write \"\\Windows\\autocorrect.txt\": " +
                                         Text(c.reason)}));
        EXPECT_TRUE(dialog_->modified());
        EXPECT_EQ(std::filesystem::symlink_status(device.HostPath(kDictionary)).type(), type);
        // Moving aside is meant for a read-only dictionary. A folder or pipe is not the program's
        // to rename, so no backup may appear.
        EXPECT_FALSE(device.Exists("\\Windows\\autocorrect2.txt"));
        // The device ends with this round, so the dialog built on it has to go first; otherwise it
        // would live on until the next Start.
        dialog_.reset();
    }
}

TEST_F(AutoCorrectEditor, AMissingDictionaryWithABackupStartsFromTheBackupAndSaysSo) {
    // What a save killed between moving the old dictionary aside and putting the new one in
    // place leaves behind.
    device_.WriteBytes("\\Windows\\autocorrect2.txt", CorrectionFile({{u"teh", u"the"}}));
    Start();
    EXPECT_EQ(Shown(), (std::vector<Text>{u"The auto-correction dictionary was missing, so the "
                                          u"list was read from its backup "
                                          u"\\Windows\\autocorrect2.txt. Save writes it back as "
                                          u"the dictionary."}));
    EXPECT_EQ(ListRows(), (Rows{{u"teh", u"the"}}));
    // Set although the user has changed nothing, because the list is not yet stored under the
    // dictionary's own name. Without it, closing would not offer the save.
    EXPECT_TRUE(dialog_->modified());

    // Closing offers the save; Yes puts the list back under the dictionary's name.
    device_.prompter().ClearRecord();
    // Yes goes to the save question and the No after it to the soft reset.
    device_.prompter().QueueAnswer(Answer::yes);
    device_.prompter().QueueAnswer(Answer::no);
    dialog_->Command(kIdCancel);
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kResetQuestion}));
    EXPECT_EQ(device_.ReadBytes(kDictionary), CorrectionFile({{u"teh", u"the"}}));
}

TEST_F(AutoCorrectEditor, ADictionaryThatCannotBeDeletedIsAFailedSave) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}}));
    // A read-only file can be replaced by moving it aside, but an empty list asks for a deletion,
    // and that is refused here.
    std::filesystem::permissions(device_.HostPath(kDictionary), std::filesystem::perms::owner_read);
    Start();
    Tap(0);
    device_.prompter().QueueAnswer(Answer::yes);  // delete the row
    dialog_->Command(Dlg::kDelete);
    device_.prompter().QueueAnswer(Answer::yes);  // save
    dialog_->Command(Dlg::kSave);
    // The three messages are the question about the row, the question about the save, and the
    // error, so the error has index 2.
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_EQ(Shown()[2],
              u"The auto-correction dictionary could not be saved.\r\nCannot delete "
              u"\"\\Windows\\autocorrect.txt\": the file is read-only.");
    EXPECT_TRUE(dialog_->modified());
    EXPECT_EQ(device_.ReadBytes(kDictionary), CorrectionFile({{u"teh", u"the"}}));
    // The failed deletion did not fall back on renaming the file.
    EXPECT_FALSE(device_.Exists("\\Windows\\autocorrect2.txt"));
}

TEST_F(AutoCorrectEditor, ADictionaryThatCannotBeReadAtStartIsReportedAndNeverSavedOver) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}, {u"adn", u"and"}}));
    // Wraps the device's real file system and refuses reads of this one path. The dictionary is
    // thus present and intact but unreadable, which must not be mistaken for a missing one.
    testing::FaultyFileSystem files(device_.platform().files);
    files.RefuseReadsOf(FromUtf8(kDictionary));
    Platform faulty = device_.PlatformWithFiles(files);
    Start(faulty);
    EXPECT_EQ(Shown(), (std::vector<Text>{
                           u"The auto-correction dictionary could not be read, so the list starts "
                           u"empty. Save will not replace the file while this program runs.\r\n"
                           u"Cannot read \\Windows\\autocorrect.txt: Permission denied."}));
    EXPECT_TRUE(ListRows().empty());

    Type(u"omw", u"on my way");
    dialog_->Command(Dlg::kAdd);
    device_.prompter().ClearRecord();
    // Even a clear Yes must not replace the file: the list started empty, so saving it would wipe
    // out entries the user was never shown.
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kSave);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1],
              u"The auto-correction dictionary could not be read at start, so it is not "
              u"replaced.\r\nCannot read \\Windows\\autocorrect.txt: Permission denied.");
    EXPECT_TRUE(dialog_->modified());
    // Read through the device and not through the faulty wrapper, so the refused path can still be
    // compared.
    EXPECT_EQ(device_.ReadBytes(kDictionary), CorrectionFile({{u"teh", u"the"}, {u"adn", u"and"}}));
}

TEST_F(AutoCorrectEditor, AFailedSaveWhileClosingKeepsTheDialogOpen) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}}));
    Start();
    Type(u"adn", u"and");
    dialog_->Command(Dlg::kAdd);
    // The dictionary's folder is replaced by a file: neither a write nor a move-aside can work.
    std::filesystem::remove_all(device_.HostPath("\\Windows"));
    device_.WriteBytes("\\Windows", "not a folder");
    // Closing with changes asks first; Yes starts the save that is bound to fail.
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(kIdCancel);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1],
              u"The auto-correction dictionary could not be saved.\r\nCannot write "
              u"\"\\Windows\\autocorrect.txt\": its folder does not exist.");
    // Ending here would lose the added word, so the failed save cancels the closing and the rows
    // stay.
    EXPECT_FALSE(dialog_->ended());
    EXPECT_EQ(ListRows(), (Rows{{u"adn", u"and"}, {u"teh", u"the"}}));
}

TEST_F(AutoCorrectEditor, ClosingWithChangesAsksAndNoLeavesTheDictionaryButRemovesTheWorkingCopy) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}}));
    const Text file = OutsidePath("more.rtn");
    std::ofstream(device_.outside() / "more.rtn", std::ios::binary)
        << CorrectionFile({{u"adn", u"and"}});
    Start();
    device_.prompter().QueueFileChoice(file);
    dialog_->Command(Dlg::kImport);
    // The imported file is read through the working copy, which stays while the dialog is open.
    // This confirms there is something for the closing to remove.
    EXPECT_TRUE(device_.Exists(kWorkingCopy));
    dialog_->Command(kIdCancel);
    device_.prompter().QueueAnswer(Answer::no);
    dialog_->Destroy();
    // One question in all: closing and then destroying the dialog does not ask twice.
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion}));
    EXPECT_EQ(device_.ReadBytes(kDictionary), CorrectionFile({{u"teh", u"the"}}));
    EXPECT_FALSE(device_.Exists(kWorkingCopy));
}

TEST_F(AutoCorrectEditor, ImportReplacesTheRowsWithTheFilesPairs) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}}));
    std::ofstream(device_.outside() / "list.rtn", std::ios::binary)
        << CorrectionFile({{u"wiht", u"with"}, {u"adn", u"and"}});
    Start();
    device_.prompter().QueueFileChoice(OutsidePath("list.rtn"));
    dialog_->Command(Dlg::kImport);
    // Throws if no file dialog was opened, which fails the test at this point.
    const FileDialogRequest& open = device_.prompter().fileDialogs().at(0);
    EXPECT_EQ(open.kind, FileDialogKind::open);
    EXPECT_EQ(open.filter, u"Rectina File (*.rtn) |*.rtn||");
    EXPECT_TRUE(open.hideReadOnly);
    // The old teh is gone, so an import replaces the list and does not merge into it; the new
    // pairs are sorted, although the file has them the other way round.
    EXPECT_EQ(ListRows(), (Rows{{u"adn", u"and"}, {u"wiht", u"with"}}));
    EXPECT_TRUE(dialog_->modified());
}

TEST_F(AutoCorrectEditor, ASecondImportReadsItsOwnFileAfterAReadOnlyOne) {
    Start();
    std::ofstream(device_.outside() / "a.rtn", std::ios::binary)
        << CorrectionFile({{u"aaa", u"A"}});
    std::ofstream(device_.outside() / "b.rtn", std::ios::binary)
        << CorrectionFile({{u"bbb", u"B"}});
    // Only the first file is read-only. If the working copy took over that mark, the second import
    // could not overwrite it and would fail or show the first file's pair again.
    std::filesystem::permissions(device_.outside() / "a.rtn", std::filesystem::perms::owner_read);
    device_.prompter().QueueFileChoice(OutsidePath("a.rtn"));
    dialog_->Command(Dlg::kImport);
    device_.prompter().QueueFileChoice(OutsidePath("b.rtn"));
    dialog_->Command(Dlg::kImport);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(ListRows(), (Rows{{u"bbb", u"B"}}));
}

TEST_F(AutoCorrectEditor, ImportOfAFileWithoutEntriesSaysSoAndKeepsTheEdits) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"teh", u"the"}}));
    // A byte order mark and one line without a TAB: readable, but with no pair in it.
    std::ofstream(device_.outside() / "empty.rtn", std::ios::binary)
        << Utf16Le(u"\ufeffnothing\r\n");
    Start();
    Type(u"adn", u"and");
    dialog_->Command(Dlg::kAdd);
    device_.prompter().QueueFileChoice(OutsidePath("empty.rtn"));
    dialog_->Command(Dlg::kImport);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"The file holds no auto-correction entry."}));
    // The file is judged before the rows are touched, so the unsaved adn survives.
    EXPECT_EQ(ListRows(), (Rows{{u"adn", u"and"}, {u"teh", u"the"}}));

    device_.prompter().ClearRecord();
    // A choice that does not exist takes the other way of failing, with the system's reason in the
    // message, and again keeps both rows.
    device_.prompter().QueueFileChoice(OutsidePath("missing.rtn"));
    dialog_->Command(Dlg::kImport);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], u"The file could not be imported.\r\nCannot read \"" +
                              OutsidePath("missing.rtn") + u"\": No such file or directory.");
    EXPECT_EQ(ListRows().size(), 2u);
}

TEST_F(AutoCorrectEditor, ExportWritesTheRtnFormatAndReportsAnUnwritablePath) {
    // Without a dictionary on the device the list starts empty, and that is what the first export
    // writes.
    Start();
    device_.prompter().QueueFileChoice(OutsidePath("empty.rtn"));
    dialog_->Command(Dlg::kExport);
    const FileDialogRequest& save = device_.prompter().fileDialogs().at(0);
    EXPECT_EQ(save.defaultExtension, u"*.rtn");
    EXPECT_EQ(save.defaultFileName, u"autocorrect");
    EXPECT_TRUE(save.overwritePrompt);
    std::ifstream in(device_.outside() / "empty.rtn", std::ios::binary);
    // The bytes FF FE are the byte order mark in little-endian order; an empty list exports as the
    // mark alone.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\xff\xfe");

    device_.prompter().QueueFileChoice(OutsidePath("missing folder/x.rtn"));
    dialog_->Command(Dlg::kExport);
    // One message in all, so the first export went through without any.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], u"The list could not be exported.\r\nCannot write \"" +
                              OutsidePath("missing folder/x.rtn") +
                              u"\": its folder does not exist.");
    // Exporting does not change the list, so neither the successful nor the failed attempt sets
    // the flag.
    EXPECT_FALSE(dialog_->modified());
}

TEST_F(AutoCorrectEditor, ExportWritesTheRowsAsTheyStandAndImportsBackWhole) {
    device_.WriteBytes(kDictionary, CorrectionFile({{u"adn", u"and"}, {u"teh", u"the"}}));
    Start();
    // An edited row stays in place, out of order, and is exported there.
    Tap(0);
    Type(u"zz", u"sleep");
    dialog_->Command(Dlg::kEdit);
    Type(u"wiht", u"with");
    dialog_->Command(Dlg::kAdd);
    // Taken from the list instead of being spelled out, so the comparison holds wherever Add has
    // put the new row.
    const Rows shown = ListRows();
    device_.prompter().QueueFileChoice(OutsidePath("rows.rtn"));
    dialog_->Command(Dlg::kExport);
    std::ifstream in(device_.outside() / "rows.rtn", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), CorrectionFile(shown));

    device_.prompter().QueueFileChoice(OutsidePath("rows.rtn"));
    dialog_->Command(Dlg::kImport);
    // The import sorts, so zz moves from the first row to the last; no pair is lost on the way out
    // and back.
    EXPECT_EQ(ListRows(), (Rows{{u"teh", u"the"}, {u"wiht", u"with"}, {u"zz", u"sleep"}}));
}

TEST_F(AutoCorrectEditor, AboutShowsTheVersion) {
    Start();
    dialog_->Command(Dlg::kAbout);
    // The lines are joined with a carriage return and a line feed here, while the acronym viewer's
    // About text uses a line feed alone.
    EXPECT_EQ(Shown(), (std::vector<Text>{u"Version 0.6.3.2\r\nWritten by the Pocket Word Tools "
                                          u"developers\r\nhttp://pocketwordtools.example.org"}));
}

}  // namespace
}  // namespace wordtools
