// The single-column editor on a temporary device, with a small tool of its own: a plain word
// file (\Windows\words.txt, ANSI words separated by white space) and a profile whose rules
// differ from every real tool's, so that the dialog can be seen to take them from the profile.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/exchange/ExchangeFile.h"
#include "core/shell/ShellOperations.h"
#include "core/text/WhiteSpaceWords.h"
#include "core/wordlist/WordListDialog.h"
#include "support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
using testing::Utf16Le;
using Dlg = WordListDialog;
using Rows = std::vector<Text>;

// Runs the word list dialog on a temporary device and checks the rows, field, messages, change
// flag and file bytes after each command. The fixture builds a dialog from the test profile and
// hooks; starting it loads the device file through the hooks, and saving goes back through them.
// Answers and file choices must be queued before the command that asks for them. Device, message
// record and after-save counter outlive a restarted dialog, so looping tests clear the record
// between rounds.
constexpr char kWordFile[] = "\\Windows\\words.txt";
constexpr char16_t kSaveQuestion[] = u"Overwrite the word file?";
constexpr char16_t kLengthMessage[] =
    u"Please use words that are more than 2 characters in length.";

// The word range runs from 0x21 up to and including 0xFF, so a space or tab inside a word and
// U+0100 are refused while U+007F and U+00FF pass. A minimum length of 3 matches the message's
// "more than 2". Import and export get different default extensions, so a dialog that mixed up the
// two would show it.
WordListProfile TestProfile() {
    WordListProfile p;
    p.caption = u"Wordy";
    p.wordRange = {0x21, 0xFF, 1};
    p.minWordLength = 3;
    p.lengthMessage = kLengthMessage;
    p.saveQuestion = kSaveQuestion;
    p.notInstalledMessage = u"Wordy's input method is not installed.";
    p.deviceFileName = u"The word file";
    p.filter = u"Word File (*.wds) |*.wds||";
    p.exportDefaultExtension = u"*.wds";
    p.exportDefaultFileName = u"words";
    p.importDefaultExtension = u"*.cpx";
    p.version = u"1.2.3.4";
    return p;
}

// The tool: plain words in the device's code page, an install switch, and a count of the
// after-save steps.
class TestHooks : public WordListHooks {
public:
    // The counter belongs to the fixture, not to the hooks, so a test can still read it after the
    // dialog that owns these hooks is gone.
    TestHooks(Platform& platform, bool installed, int* afterSaves)
        : platform_(platform), installed_(installed), afterSaves_(afterSaves) {}
    bool IsInstalled() override { return installed_; }
    // Appends the words in file order and leaves the sorting to the dialog. The read's result is
    // handed back as it is, since the dialog decides from it whether to report a failure and
    // whether a later Save may replace the file.
    LoadResult LoadDeviceFile(RowStore& rows) override {
        std::string bytes;
        const LoadResult result = ReadDeviceFile(platform_.files, FromUtf8(kWordFile), &bytes);
        for (std::string_view word : SplitWhiteSpaceWords(bytes))
            rows.AppendRow(platform_.codePage.ToWide(word));
        return result;
    }
    // Writes one converted row per line, in the order of the rows it is given.
    SaveResult SaveDeviceFile(const RowStore& rows) override {
        const std::string bytes = FormatPlainLines(
            rows.size(), [&](std::size_t i) { return rows.View(static_cast<int>(i), 0); },
            platform_.codePage);
        // Emptiness is passed on explicitly: a list without rows makes the file go away instead of
        // leaving one of zero bytes, which ClearThenSaveDeletesTheFile relies on.
        return WriteOrDeleteDeviceFile(platform_.files, FromUtf8(kWordFile), bytes,
                                       rows.empty() ? ListContent::empty : ListContent::entries);
    }
    void AfterSave(WordListDialog&) override { ++*afterSaves_; }

private:
    Platform& platform_;
    bool installed_;
    int* afterSaves_;
};

// Members are destroyed in reverse order of declaration, so the dialog goes before the device
// whose platform it and its hooks refer to. Keep the device declared first.
class WordListEditor : public ::testing::Test {
protected:
    explicit WordListEditor(DeviceProfile profile = {}) : device_(profile) {}

    // Can be called again within one test: the new dialog is constructed first, then replaces the
    // old one, and any reference returned earlier dangles from then on. Initialize does the
    // loading, so the device file has to be in place by this call.
    Dlg& Start(bool installed = true) {
        dialog_ = std::make_unique<Dlg>(
            device_.platform(), TestProfile(),
            std::make_unique<TestHooks>(device_.platform(), installed, &afterSaves_));
        dialog_->Initialize();
        return *dialog_;
    }
    // Writes the file first because the dialog reads it while starting. Each call also resets the
    // file, so a round of a loop does not see what the round before saved.
    Dlg& StartWith(const std::string& fileBytes) {
        device_.WriteBytes(kWordFile, fileBytes);
        return Start();
    }

    // Needs a started dialog; there is no check for a null pointer.
    Control& Field() { return *dialog_->FindControl(Dlg::kWordField); }
    Rows RowTexts() {
        Rows rows;
        for (int i = 0; i < dialog_->list().Count(); ++i)
            rows.push_back(dialog_->list().GetText(i));
        return rows;
    }
    int Selected() { return dialog_->list().CurrentSelection(); }
    void Type(const Text& text) { Field().SetText(text); }
    // A tap on a row: the list box selects it and sends its notice.
    void Tap(int row) {
        // The selection has to be set before the notice goes out, because the notice carries no
        // row and the dialog must find it in the list.
        dialog_->list().SetCurrentSelection(row);
        dialog_->Notify(Dlg::kList, Notice::selectionChange);
    }
    // Questions are recorded along with plain messages, in the order shown since the last Forget.
    // A save that fails therefore yields two texts: the question, then the error.
    std::vector<Text> Shown() { return device_.prompter().MessageTexts(); }
    void Forget() { device_.prompter().ClearRecord(); }
    Text Outside(const std::string& name) { return FromUtf8((device_.outside() / name).string()); }
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the dialog opens the file. Binary mode and the string's own length keep line ends and
    // zero bytes as given.
    void WriteOutside(const std::string& name, const std::string& bytes) {
        std::ofstream(device_.outside() / name, std::ios::binary) << bytes;
    }
    // A file that cannot be opened gives no value, so a comparison with expected bytes tells a
    // file never written from an empty one.
    std::optional<std::string> ReadOutside(const std::string& name) {
        std::ifstream in(device_.outside() / name, std::ios::binary);
        if (!in)
            return std::nullopt;
        // Stream buffer iterators take each byte as it is; formatted reading would skip the line
        // ends under test.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The choice is queued first because the command opens the file dialog and takes its answer at
    // once.
    void Import(const std::string& name) {
        device_.prompter().QueueFileChoice(Outside(name));
        dialog_->Command(Dlg::kImport);
    }

    TestDevice device_;
    std::unique_ptr<Dlg> dialog_;
    int afterSaves_ = 0;
};

// The numbers are written out instead of using the dialog's constants, so that renumbering a
// constant fails here.
TEST_F(WordListEditor, TemplateAndMenuCarryTheirNumbers) {
    Start();
    const DialogTemplate& t = dialog_->dialogTemplate();
    EXPECT_EQ(t.caption, u"Wordy");
    std::vector<int> ids;
    for (const ControlTemplate& c : t.controls)
        ids.push_back(c.id);
    // The order is that of the template. The entry with id 0 is the label, which other tests reach
    // by its index 4 since it cannot be found by a number of its own.
    EXPECT_EQ(ids, (std::vector<int>{1002, 1003, 1005, 1001, 0, 1006}));
    EXPECT_EQ(dialog_->FindControl(1001)->kind(), ControlKind::listBox);

    const MenuBar& bar = *dialog_->menuBar();
    ASSERT_EQ(bar.popups.size(), 2u);
    EXPECT_EQ(bar.popups[0].label, u"Tools");
    EXPECT_EQ(bar.popups[0].buttonCommandId, 32771);
    EXPECT_EQ(bar.popups[1].label, u"Menu");
    EXPECT_EQ(bar.popups[1].buttonCommandId, 32774);
    auto items = [](const MenuPopup& popup) {
        std::vector<std::pair<Text, int>> out;
        for (const MenuItem& item : popup.items)
            out.emplace_back(item.text, item.commandId);
        return out;
    };
    // Items with an empty text and command 0 are the separators between groups.
    EXPECT_EQ(items(bar.popups[0]), (std::vector<std::pair<Text, int>>{{u"Clear", 1009},
                                                                       {u"", 0},
                                                                       {u"Save", 1000},
                                                                       {u"", 0},
                                                                       {u"Import", 1004},
                                                                       {u"Export", 1007}}));
    EXPECT_EQ(items(bar.popups[1]),
              (std::vector<std::pair<Text, int>>{{u"About", 1008}, {u"", 0}, {u"Exit", 2}}));
}

// The right edge keeps a 7 px margin: 240 - 7 = 233. The buttons are 56 px wide with 6 px between
// them, so they are placed from the right: Delete at 233 - 56 = 177, Edit at 177 - 62 = 115, Add
// at 115 - 62 = 53.
TEST_F(WordListEditor, RelayoutFitsTheScreenAndRunsOnlyWhenBothSidesChange) {
    Start();
    // 240 x 320: list at 4,25 DLU = 7,41 px; the field's top 2 DLU = 3 px is the bottom margin.
    EXPECT_EQ(dialog_->list().rect(), (Rect{7, 41, 233, 265}));
    EXPECT_EQ(dialog_->FindControl(Dlg::kDelete)->rect(), (Rect{177, 23, 233, 39}));
    EXPECT_EQ(dialog_->FindControl(Dlg::kEdit)->rect(), (Rect{115, 23, 171, 39}));
    EXPECT_EQ(dialog_->FindControl(Dlg::kAdd)->rect(), (Rect{53, 23, 109, 39}));
    EXPECT_EQ(Field().rect(), (Rect{47, 3, 233, 19}));
    const Rect label = dialog_->controls()[4]->rect();

    // Both sides change here, so everything tied to the right or bottom edge moves. The list ends
    // 55 px above the screen's bottom as before (320 - 265, now 240 - 185), and Delete starts at
    // 313 - 56 = 257. The label keeps its place.
    device_.SetScreen({320, 240});
    dialog_->Size();
    EXPECT_EQ(dialog_->list().rect(), (Rect{7, 41, 313, 185}));
    EXPECT_EQ(dialog_->FindControl(Dlg::kDelete)->rect().left, 257);
    EXPECT_EQ(dialog_->FindControl(Dlg::kEdit)->rect().left, 195);
    EXPECT_EQ(dialog_->FindControl(Dlg::kAdd)->rect().left, 133);
    EXPECT_EQ(Field().rect().width(), 320 - 47 - 7);
    EXPECT_EQ(dialog_->controls()[4]->rect(), label);

    // Only the height changes: nothing moves.
    device_.SetScreen({320, 320});
    // A relayout for this height would have moved the list's bottom to 320 - 55 = 265; it staying
    // at 185 shows that none ran.
    dialog_->Size();
    EXPECT_EQ(dialog_->list().rect(), (Rect{7, 41, 313, 185}));
}

// "Cherry" comes last only with case ignored: by code unit its capital C would sort before both
// other words. Loading and sorting must not count as a change, or closing an untouched list would
// ask to save.
TEST_F(WordListEditor, StartShowsTheFileSortedWithCaseIgnored) {
    StartWith("banana Cherry\r\napple\r\n");
    EXPECT_EQ(RowTexts(), (Rows{u"apple", u"banana", u"Cherry"}));
    EXPECT_EQ(Field().text(), u"");
    EXPECT_EQ(Selected(), -1);
    EXPECT_FALSE(dialog_->modified());
    EXPECT_TRUE(Shown().empty());
}

// The file holds a word so that a load would show up as a row. Destroy is called too, to check
// that tearing down the dialog neither asks to save nor writes the empty list over the file.
TEST_F(WordListEditor, NotInstalledSaysSoAndClosesWithoutTouchingTheFile) {
    device_.WriteBytes(kWordFile, "apple\r\n");
    Start(false);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"Wordy's input method is not installed."}));
    EXPECT_EQ(device_.prompter().messages()[0].style, MessageStyle::ok);
    EXPECT_EQ(device_.prompter().messages()[0].caption, u"Wordy");
    EXPECT_TRUE(dialog_->ended());
    EXPECT_EQ(dialog_->endResult(), kIdCancel);
    EXPECT_EQ(dialog_->list().Count(), 0);
    dialog_->Destroy();
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(device_.ReadBytes(kWordFile), "apple\r\n");
}

// A file that does not exist is no read error, so Save stays allowed and creates it. Compare the
// next test, where a failed read blocks Save.
TEST_F(WordListEditor, AMissingFileIsAnEmptyListAndSaveMakesIt) {
    Start();
    EXPECT_TRUE(Shown().empty());
    Type(u"hello");
    dialog_->Command(Dlg::kAdd);
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kSave);
    EXPECT_EQ(device_.ReadBytes(kWordFile), "hello\r\n");
}

TEST_F(WordListEditor, AFileThatCannotBeReadIsReportedAndNeverSavedOver) {
    // A folder under the file's name makes the path exist and yet be unreadable as a file, which
    // separates this case from a missing file.
    std::filesystem::create_directories(device_.HostPath(kWordFile));
    Start();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0],
              u"The word file could not be read, so the list starts empty. Save will "
              u"not replace the file while this program runs.\r\nCannot read "
              u"\"\\Windows\\words.txt\": it is a folder.");
    Type(u"hello");
    dialog_->Command(Dlg::kAdd);
    Forget();
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kSave);
    // The save question still comes first and is answered yes; the refusal follows as the second
    // message. The flag stays set and the after-save step is skipped, since nothing was written.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1],
              u"The word file could not be read at start, so it is not replaced.\r\n"
              u"Cannot read \"\\Windows\\words.txt\": it is a folder.");
    EXPECT_TRUE(dialog_->modified());
    EXPECT_EQ(afterSaves_, 0);
    EXPECT_TRUE(std::filesystem::is_directory(device_.HostPath(kWordFile)));
}

TEST_F(WordListEditor, CheckEntryAnswersEachKindOfWordInTheOrderOfItsTests) {
    struct Case {
        Text typed;
        Text message;     // empty: accepted
        Text fieldAfter;  // what the Word field shows afterwards
        bool flagAfter;
    } cases[] = {
        {u"", Dlg::kInvalidWord, u"", false},
        {u"   ", Dlg::kInvalidWord, u"", false},
        {u"hi there", Dlg::kInvalidWord, u"hi there", false},
        {u"tab\there", Dlg::kInvalidWord, u"tab\there", false},
        {u"\u0100ber", Dlg::kInvalidWord, u"\u0100ber", false},
        // Both rules broken: the character rule speaks first.
        {u"a b", Dlg::kInvalidWord, u"a b", false},
        {u"ab", kLengthMessage, u"ab", false},
        {u"  x\u00FF  ", kLengthMessage, u"x\u00FF", false},
        {u"APPLE", Dlg::kDuplicateWord, u"", true},
        {u"  caf\u00E9  ", u"", u"", true},
        {u"!~\u007F", u"", u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.typed));
        // A fresh dialog for each case, so that a flag set or a row added by one case cannot hide
        // a failure in the next.
        StartWith("apple\r\n");
        Type(c.typed);
        dialog_->Command(Dlg::kAdd);
        if (c.message.empty()) {
            EXPECT_TRUE(Shown().empty());
            // Two rows are the loaded "apple" and the accepted word.
            EXPECT_EQ(dialog_->list().Count(), 2);
        } else {
            EXPECT_EQ(Shown(), (std::vector<Text>{c.message}));
            EXPECT_EQ(device_.prompter().messages()[0].style, MessageStyle::ok);
            EXPECT_EQ(dialog_->focusedControlId(), Dlg::kWordField);
            EXPECT_EQ(RowTexts(), (Rows{u"apple"}));
        }
        EXPECT_EQ(Field().text(), c.fieldAfter);
        EXPECT_EQ(dialog_->modified(), c.flagAfter);
        Forget();
    }
}

// The word lands at row 1 between "apple" and "cherry" although it is typed with a capital,
// because the place is found with case ignored. Its own letter case is kept.
TEST_F(WordListEditor, AddPutsTheTrimmedWordAtItsPlaceSelectsItAndEmptiesTheField) {
    StartWith("apple cherry");
    Type(u"  Banana  ");
    dialog_->Command(Dlg::kAdd);
    EXPECT_EQ(RowTexts(), (Rows{u"apple", u"Banana", u"cherry"}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Field().text(), u"");
    EXPECT_TRUE(dialog_->modified());
}

TEST_F(WordListEditor, SelectingARowShowsItInTheField) {
    StartWith("apple banana");
    Tap(1);
    EXPECT_EQ(Field().text(), u"banana");
    EXPECT_FALSE(dialog_->modified());
}

// The duplicate test also covers the row being edited, so retyping its word, or changing only its
// letter case, is refused. With no row selected Edit adds the word, but unlike Add it leaves the
// text in the field. In the move case "apple" at row 0 becomes "yak", which belongs after "hello",
// so the selection follows it to row 1.
TEST_F(WordListEditor, EditReplacesTheSelectedRowOrRefusesAsADuplicate) {
    struct Case {
        const char* name;
        int tapped;  // -1: no row selected
        Text typed;
        Rows rows;
        int selected;
        Text fieldAfter;
        std::vector<Text> shown;
    } cases[] = {
        {"changed", 1, u"help", {u"apple", u"help", u"zebra"}, 1, u"help", {}},
        {"moves to its sorted place", 0, u"yak", {u"hello", u"yak", u"zebra"}, 1, u"yak", {}},
        {"unchanged", 1, u"hello", {u"apple", u"hello", u"zebra"}, 1, u"", {Dlg::kDuplicateWord}},
        {"case only", 1, u"Hello", {u"apple", u"hello", u"zebra"}, 1, u"", {Dlg::kDuplicateWord}},
        {"no selection adds",
         -1,
         u"mango",
         {u"apple", u"hello", u"mango", u"zebra"},
         2,
         u"mango",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given out of order on purpose: the tapped index counts sorted rows, so 0 is "apple" and
        // 1 is "hello".
        StartWith("zebra hello apple");
        if (c.tapped >= 0)
            Tap(c.tapped);
        Type(c.typed);
        dialog_->Command(Dlg::kEdit);
        EXPECT_EQ(RowTexts(), c.rows);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(Field().text(), c.fieldAfter);
        EXPECT_EQ(Shown(), c.shown);
        // Holds for the refused duplicates too: the flag is set although the rows stay the same.
        EXPECT_TRUE(dialog_->modified());
        Forget();
    }
}

// Loading keeps both spellings, so two rows match with case ignored. Looking up the row to replace
// by its text could hit row 0 instead; the edit has to go by the selected index.
TEST_F(WordListEditor, EditChangesTheSelectedRowNotAnotherThatEqualsItWithCaseIgnored) {
    StartWith("Apple apple");
    ASSERT_EQ(RowTexts(), (Rows{u"Apple", u"apple"}));
    Tap(1);
    Type(u"banana");
    dialog_->Command(Dlg::kEdit);
    EXPECT_EQ(RowTexts(), (Rows{u"Apple", u"banana"}));
    EXPECT_EQ(Selected(), 1);
}

// With no answer queued, the prompter answers a question with No. The three steps cover no
// selection, a refusal and a consent.
TEST_F(WordListEditor, DeleteAsksForTheSelectedWord) {
    StartWith("apple banana");
    dialog_->Command(Dlg::kDelete);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"No Word Selected!"}));
    EXPECT_FALSE(dialog_->modified());
    Forget();

    Tap(0);
    dialog_->Command(Dlg::kDelete);  // answered No
    EXPECT_EQ(Shown(), (std::vector<Text>{u"Are you sure you want to delete the word 'apple'?"}));
    EXPECT_EQ(device_.prompter().messages()[0].style, MessageStyle::yesNoQuestion);
    EXPECT_EQ(RowTexts(), (Rows{u"apple", u"banana"}));
    EXPECT_FALSE(dialog_->modified());

    // No second tap is needed: the selection survives the refused question.
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kDelete);
    EXPECT_EQ(RowTexts(), (Rows{u"banana"}));
    EXPECT_EQ(Field().text(), u"");
    EXPECT_TRUE(dialog_->modified());
}

// Nothing is forgotten between the steps, so the record holds the clear question twice, for No and
// for Yes, and then the save question. Clearing alone only changes the rows and the flag; the file
// goes when the empty list is saved.
TEST_F(WordListEditor, ClearThenSaveDeletesTheFile) {
    StartWith("apple banana");
    dialog_->Command(Dlg::kClear);  // No
    EXPECT_EQ(dialog_->list().Count(), 2);
    EXPECT_FALSE(dialog_->modified());
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kClear);
    EXPECT_EQ(dialog_->list().Count(), 0);
    EXPECT_TRUE(dialog_->modified());
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kSave);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"Are you sure you want to clear all the words in the "
                                          u"list?",
                                          u"Are you sure you want to clear all the words in the "
                                          u"list?",
                                          kSaveQuestion}));
    EXPECT_FALSE(device_.Exists(kWordFile));
    EXPECT_FALSE(dialog_->modified());
}

// The original bytes use a space and no line end, unlike what Save writes, so the first check
// would notice even a rewrite of the same words. The after-save step runs once, for the confirmed
// save only.
TEST_F(WordListEditor, SaveWritesTheRowsInTheirOrderOnlyAfterYes) {
    StartWith("cherry apple");
    Type(u"Banana");
    dialog_->Command(Dlg::kAdd);
    dialog_->Command(Dlg::kSave);  // No
    EXPECT_EQ(device_.ReadBytes(kWordFile), "cherry apple");
    EXPECT_TRUE(dialog_->modified());
    EXPECT_EQ(afterSaves_, 0);

    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kSave);
    EXPECT_EQ(device_.ReadBytes(kWordFile), "apple\r\nBanana\r\ncherry\r\n");
    EXPECT_FALSE(dialog_->modified());
    EXPECT_EQ(afterSaves_, 1);
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kSaveQuestion}));
}

// The file can still be read, so the dialog starts normally and the failure comes from the write
// alone. The flag has to stay set so that closing offers the save again.
TEST_F(WordListEditor, AFailedSaveIsReportedKeepsTheFlagAndSkipsTheAfterSaveStep) {
    StartWith("apple\r\n");
    std::filesystem::permissions(device_.HostPath(kWordFile), std::filesystem::perms::owner_read);
    Type(u"banana");
    dialog_->Command(Dlg::kAdd);
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kSave);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1],
              u"The word file could not be saved.\r\nCannot write "
              u"\"\\Windows\\words.txt\": the file is read-only.");
    EXPECT_TRUE(dialog_->modified());
    EXPECT_EQ(afterSaves_, 0);
    EXPECT_EQ(device_.ReadBytes(kWordFile), "apple\r\n");

    // Closing runs Save again; it fails again, so the dialog stays open with its rows.
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(kIdCancel);
    EXPECT_FALSE(dialog_->ended());
    EXPECT_EQ(dialog_->list().Count(), 2);
}

// One recorded question after Command and Destroy together shows that tearing down does not ask
// again. On No the file keeps "apple" without a line end, which proves it was not rewritten.
TEST_F(WordListEditor, ClosingWithChangesAsksTheSaveQuestion) {
    struct Case {
        Answer answer;
        std::string file;
    } cases[] = {{Answer::no, "apple"}, {Answer::yes, "apple\r\nhello\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == Answer::yes ? "yes" : "no");
        StartWith("apple");
        Type(u"hello");
        dialog_->Command(Dlg::kAdd);
        device_.prompter().QueueAnswer(c.answer);
        dialog_->Command(kIdCancel);
        EXPECT_TRUE(dialog_->ended());
        dialog_->Destroy();
        EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion}));
        EXPECT_EQ(device_.ReadBytes(kWordFile), c.file);
        EXPECT_EQ(afterSaves_, c.answer == Answer::yes ? 1 : 0);
        // The counter belongs to the fixture and would otherwise carry over into the next round.
        afterSaves_ = 0;
        Forget();
    }
}

// Closing through OK asks just as Cancel does. The rows are unchanged here, so the question can
// only come from the flag the refused duplicate set.
TEST_F(WordListEditor, ADuplicateRefusedStillCountsAsAChangeOnClose) {
    StartWith("hello");
    Type(u"Hello");
    dialog_->Command(Dlg::kAdd);
    EXPECT_EQ(Field().text(), u"");
    dialog_->Command(kIdOk);
    EXPECT_EQ(Shown(), (std::vector<Text>{Dlg::kDuplicateWord, kSaveQuestion}));
}

TEST_F(WordListEditor, ClosingWithoutChangesAsksNothing) {
    StartWith("apple");
    dialog_->Command(kIdOk);
    dialog_->Destroy();
    EXPECT_TRUE(Shown().empty());
}

// The exact extension .cpx selects the weighted form, where the word ends before " (". Elsewhere
// the whole line is the word, so "apple (5)" is refused for its space. The character range applies
// to imports, but the minimum length does not. Only exact repeats are dropped, so "Apple" stays
// beside "apple", which Add would refuse.
TEST_F(WordListEditor, ImportReadsTheWordOfEveryLineAsTheFileHoldsIt) {
    // Two details of the literals matter. The UTF-8 text is split after its mark because a hex
    // escape would swallow the letters "caf" as further digits. Strings holding zero bytes are
    // given their length, 20 and 14, since construction from a plain literal stops at the first
    // zero.
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        Rows rows;
    } cases[] = {
        {"weighted lines", "words.cpx", "apple (5)\r\nbanana (3)\r\n", {u"apple", u"banana"}},
        {"weighted bytes in a plain file", "words.dic", "apple (5)\r\nbanana (3)\r\n", {}},
        {"capital .CPX is plain", "WORDS.CPX", "apple (5)\r\n", {}},
        {"a line without ( is whole", "w.cpx", "kiwi\r\nplum (9)\r\n", {u"kiwi", u"plum"}},
        {"repeats once, case kept",
         "w.dic",
         "apple\r\napple\r\nApple\r\npear\r\n",
         {u"apple", u"Apple", u"pear"}},
        {"last line without line end", "w.dic", "apple\r\npear", {u"apple", u"pear"}},
        {"leading and inner empty lines",
         "w.dic",
         "\r\napple\r\n\r\npear\r\n",
         {u"apple", u"pear"}},
        {"LF only", "w.pdl", "apple\npear\n", {u"apple", u"pear"}},
        {"shorter than typed words may be", "w.dic", "ok\r\nx\r\n", {u"ok", u"x"}},
        {"code page", "w.dic", "caf\xE9\r\n\x80uro\r\n", {u"caf\u00E9"}},
        {"UTF-8 with its mark",
         "w.dic",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\r\nna\xC3\xAFve\r\n",
         {u"caf\u00E9", u"na\u00EFve"}},
        {"UTF-16 with its mark",
         "w.dic",
         "\xFF\xFE" + Utf16Le(u"caf\u00E9\r\n\u0100x\r\nzoo"),
         {u"caf\u00E9", u"zoo"}},
        {"UTF-16 big-endian with its mark",
         "w.dic",
         std::string("\xFE\xFF\0c\0a\0f\0\xE9\0\r\0\n\0z\0o\0o", 20),
         {u"caf\u00E9", u"zoo"}},
        {"text ends at a zero byte, the line it cuts with it",
         "w.dic",
         std::string("apple\r\np\0ear\r\n", 14),
         {u"apple"}},
        {"empty file", "w.dic", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old row must be missing afterwards, which shows that an import replaces the list
        // instead of adding to it. That holds even when no line is accepted: the list ends up
        // empty, flagged as changed, and without a message.
        StartWith("old");
        WriteOutside(c.file, c.bytes);
        Type(u"typed");
        Import(c.file);
        EXPECT_EQ(RowTexts(), c.rows);
        EXPECT_EQ(Field().text(), u"");
        EXPECT_TRUE(dialog_->modified());
        EXPECT_TRUE(Shown().empty());
    }
}

// No file choice is queued, so the dialog counts as cancelled while its request is still recorded.
// Cancelling must leave both rows and flag alone.
TEST_F(WordListEditor, ImportAsksWithTheProfilesSettings) {
    StartWith("old");
    dialog_->Command(Dlg::kImport);  // cancelled
    ASSERT_EQ(device_.prompter().fileDialogs().size(), 1u);
    const FileDialogRequest& request = device_.prompter().fileDialogs()[0];
    EXPECT_EQ(request.kind, FileDialogKind::open);
    EXPECT_EQ(request.filter, u"Word File (*.wds) |*.wds||");
    EXPECT_EQ(request.defaultExtension, u"*.cpx");
    EXPECT_EQ(request.defaultFileName, u"");
    EXPECT_TRUE(request.hideReadOnly);
    EXPECT_EQ(RowTexts(), (Rows{u"old"}));
    EXPECT_FALSE(dialog_->modified());
}

// A failed read must not reach the step that replaces the rows, unlike an empty file, which is
// read successfully and empties the list.
TEST_F(WordListEditor, ImportOfAFileThatCannotBeReadSaysSoAndKeepsTheRows) {
    StartWith("old");
    std::filesystem::create_directories(device_.outside() / "folder.dic");
    struct Case {
        const char* name;
        Text reason;
    } cases[] = {{"missing.dic", u"No such file or directory."},
                 {"folder.dic", u"it is a folder."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Import(c.name);
        EXPECT_EQ(Shown(), (std::vector<Text>{u"The file could not be imported.\r\nCannot read \"" +
                                              Outside(c.name) + u"\": " + c.reason}));
        EXPECT_EQ(RowTexts(), (Rows{u"old"}));
        EXPECT_FALSE(dialog_->modified());
        Forget();
    }
}

// The extension that makes an import expect weights has no effect here: both names get the same
// plain lines. Exporting is not saving, so the change flag stays as it was.
TEST_F(WordListEditor, ExportWritesPlainLinesInRowOrderWhateverTheKind) {
    StartWith("banana Apple cherry");
    for (const char* name : {"out.cpx", "out.dic"}) {
        SCOPED_TRACE(name);
        device_.prompter().QueueFileChoice(Outside(name));
        dialog_->Command(Dlg::kExport);
        EXPECT_EQ(ReadOutside(name), "Apple\r\nbanana\r\ncherry\r\n");
    }
    const FileDialogRequest& request = device_.prompter().fileDialogs()[0];
    EXPECT_EQ(request.kind, FileDialogKind::save);
    EXPECT_EQ(request.filter, u"Word File (*.wds) |*.wds||");
    EXPECT_EQ(request.defaultExtension, u"*.wds");
    EXPECT_EQ(request.defaultFileName, u"words");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_FALSE(dialog_->modified());
    EXPECT_TRUE(Shown().empty());

    dialog_->Command(Dlg::kExport);  // cancelled
    EXPECT_FALSE(dialog_->modified());
    EXPECT_TRUE(Shown().empty());
}

// The missing parent folder makes the write fail after a path was chosen; the folder is not
// created for the user.
TEST_F(WordListEditor, ExportToAPathThatCannotBeWrittenSaysSo) {
    StartWith("apple");
    device_.prompter().QueueFileChoice(Outside("no such folder/out.dic"));
    dialog_->Command(Dlg::kExport);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"The list could not be exported.\r\nCannot write \"" +
                                          Outside("no such folder/out.dic") +
                                          u"\": its folder does not exist."}));
    EXPECT_FALSE(dialog_->modified());
}

TEST_F(WordListEditor, AboutShowsTheVersionLines) {
    Start();
    dialog_->Command(Dlg::kAbout);
    ASSERT_EQ(device_.prompter().messages().size(), 1u);
    EXPECT_EQ(device_.prompter().messages()[0].text, EditorAboutText(u"1.2.3.4"));
    EXPECT_EQ(device_.prompter().messages()[0].style, MessageStyle::okInformation);
}

// Differs from the base fixture only in the device profile, whose code page 1251 lacks some
// letters that the profile's word range lets through.
class WordListEditorOnCyrillicDevice : public WordListEditor {
protected:
    WordListEditorOnCyrillicDevice() : WordListEditor(DeviceProfile{{5, 1}, {240, 320}, 1251}) {}
};

// The typed words are accepted because the range goes by code unit, and the loss appears only on
// conversion. U+00E9 and U+00EF do not exist in code page 1251 and become '?', while "plain" fits,
// so the message counts 2 of the 3 words. The file is written all the same.
TEST_F(WordListEditorOnCyrillicDevice, ExportSaysHowManyWordsTheCodePageCouldNotHold) {
    Start();
    for (const char16_t* word : {u"caf\u00E9", u"na\u00EFve", u"plain"}) {
        Type(word);
        dialog_->Command(Dlg::kAdd);
    }
    device_.prompter().QueueFileChoice(Outside("out.dic"));
    dialog_->Command(Dlg::kExport);
    EXPECT_EQ(ReadOutside("out.dic"), "caf?\r\nna?ve\r\nplain\r\n");
    EXPECT_EQ(Shown(), (std::vector<Text>{u"2 words hold letters that the device's code page "
                                          u"cannot store; they were exported as '?'."}));
}

}  // namespace
}  // namespace wordtools
