/*
 * Drives the word completion editor dialog the way a user would and checks what it shows, asks and
 * writes. A test first prepares the device (list file bytes, permissions, screen size), then
 * starts the dialog, which loads the list. Commands and notices go straight to the dialog, while
 * answers to questions, menus and file dialogs are queued in the device's prompter before the
 * command that needs them. Results are read from the list rows, the entry fields, the recorded
 * messages and the raw bytes of the files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "completion/CompletionEditorDialog.h"
#include "core/controls/SimpleControls.h"
#include "core/shell/ShellOperations.h"
#include "support/FaultyFileSystem.h"
#include "support/TestDevice.h"

namespace wordtools {
namespace {

using testing::Bytes;
using testing::TestDevice;
using Dlg = CompletionEditorDialog;

// A device path held as narrow text, because the device helpers take it that way. Where the code
// under test wants Text it goes through FromUtf8.
constexpr char kListFile[] = "\\Windows\\dyncompdict.dat";
// The same question appears for the Save command and for closing with unsaved changes, so tests of
// both compare against this text.
constexpr char16_t kSaveQuestion[] =
    u"Are you sure you want to overwrite the word completion list?";
// Asked after a save that succeeded. A test that lets a save go through therefore queues two
// answers, first for overwriting and then for this one.
constexpr char16_t kResetQuestion[] = u"Do you want to soft reset now to apply the changes?";

// A record of the list file: weight byte, word, 0x00.
std::string Record(int weight, const std::string& word) {
    // The terminator is built as a one-character string because appending the literal "\0" would
    // add nothing. Record(50, "hello") gives 0x32, the five letters and 0x00.
    return std::string(1, static_cast<char>(weight)) + word + std::string(1, '\0');
}

// Owns one device and at most one dialog. The dialog is not started by the fixture, so that each
// test can arrange the device first. Whatever must be seen by the loading code has to be in place
// before Start().
class CompletionEditor : public ::testing::Test {
protected:
    // The device is built here, before the test body runs, so a test fixture that needs another
    // profile has to pass it through this constructor.
    explicit CompletionEditor(DeviceProfile profile = {}) : device_(profile) {}

    // Starts the dialog on the device as it is now.
    Dlg& Start() { return Start(device_.platform()); }
    // A second call replaces the dialog. The new one is constructed before the old one is
    // destroyed, but initialized after that, and all references taken from the old dialog are then
    // invalid.
    Dlg& Start(Platform& platform) {
        dialog_ = std::make_unique<Dlg>(platform);
        dialog_->Initialize();
        return *dialog_;
    }

    // The lookup result is dereferenced unchecked, so the id must belong to a control of a dialog
    // that has been started.
    Control& Field(int id) { return *dialog_->FindControl(id); }
    Slider& WeightSlider() { return dialog_->ControlAs<Slider>(Dlg::kSlider); }
    ListView& List() { return dialog_->list(); }
    // Gives the rows in display order as (word, weight) pairs. Weights are compared as the text
    // shown, so a weight of 5 is u"5".
    std::vector<std::pair<Text, Text>> Rows() {
        std::vector<std::pair<Text, Text>> rows;
        for (int i = 0; i < List().ItemCount(); ++i) {
            rows.emplace_back(List().ItemText(i, 0), List().ItemText(i, 1));
        }
        return rows;
    }
    // Setting the slider in code is followed by a scroll notice, which lets the dialog bring the
    // weight label up to date. Position 50 gives the label 53. Leaving the position out moves the
    // slider to 0, so a following Add or Edit uses weight 3 and not the weight shown before.
    void Type(const Text& word, int sliderPosition = 0) {
        Field(Dlg::kWordField).SetText(word);
        WeightSlider().SetPosition(sliderPosition);
        dialog_->Notify(Dlg::kSlider, Notice::scroll);
    }
    // Two steps are needed: the list control takes the tap and selects the row, then the click
    // notice lets the dialog copy that row into the entry fields.
    void Tap(int row) {
        List().TapRow(row);
        dialog_->Notify(Dlg::kList, Notice::click);
    }
    // Message texts in the order shown since the last ClearRecord(), questions included. A save
    // that fails thus leaves two entries, the question and the error.
    std::vector<Text> Shown() { return device_.prompter().MessageTexts(); }

    // Declared before dialog_ so that it is destroyed after it, since the dialog works on this
    // device's platform.
    TestDevice device_;
    std::unique_ptr<Dlg> dialog_;
};

TEST_F(CompletionEditor, StartsWithTheDeviceListSortedAndTheEntryFieldsReset) {
    // The file is deliberately out of order. "Hello" must land between "apple" and "world", which
    // shows that sorting ignores case: by character code the capital H would come first.
    device_.WriteBytes(kListFile, Record(50, "world") + Record(3, "Hello") + Record(127, "apple"));
    Start();
    EXPECT_EQ(Rows(), (std::vector<std::pair<Text, Text>>{
                          {u"apple", u"127"}, {u"Hello", u"3"}, {u"world", u"50"}}));
    // The weight is the slider position plus 3, so positions 0 to 124 stand for the weights 3 to
    // 127. That is why the label reads 3 on a fresh dialog.
    EXPECT_EQ(WeightSlider().minimum(), 0);
    EXPECT_EQ(WeightSlider().maximum(), 124);
    EXPECT_EQ(Field(Dlg::kWeightLabel).text(), u"3");
    EXPECT_EQ(dialog_->focusedControlId(), Dlg::kList);
    // Filling the list from the file does not count as a change.
    EXPECT_FALSE(dialog_->modified());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CompletionEditor, RowsWithTheSameWordKeepTheirOwnWeights) {
    // Loading keeps repeated words, although Add refuses them. A sort that looked weights up by
    // word would give both "xenon" rows the same weight, so the two differ here.
    device_.WriteBytes(kListFile, Record(10, "xenon") + Record(20, "yodel") + Record(30, "xenon"));
    Start();
    EXPECT_EQ(Rows(), (std::vector<std::pair<Text, Text>>{
                          {u"xenon", u"10"}, {u"xenon", u"30"}, {u"yodel", u"20"}}));
    // Answers are used up in the order queued, so these two must match the order of the questions.
    device_.prompter().QueueAnswer(Answer::yes);  // save
    device_.prompter().QueueAnswer(Answer::no);   // no soft reset
    dialog_->Command(Dlg::kSave);
    // The file takes the sorted order of the list, not the order it had when loaded.
    EXPECT_EQ(device_.ReadBytes(kListFile),
              Record(10, "xenon") + Record(30, "xenon") + Record(20, "yodel"));
}

TEST_F(CompletionEditor, ColumnWidthsFollowTheScreen) {
    // 640x480 expects the same widths as 480x640, so the columns do not simply grow with the
    // screen width.
    struct Case {
        ScreenSize screen;
        int word, weight;
    } cases[] = {{{240, 320}, 150, 60},
                 {{320, 320}, 199, 79},
                 {{480, 640}, 300, 120},
                 {{640, 480}, 300, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        // The size is set before Start() because a fresh dialog is laid out for each case.
        device_.SetScreen(c.screen);
        Start();
        ASSERT_EQ(List().columns().size(), 2u);
        EXPECT_EQ(List().columns()[0].title, u"Word");
        EXPECT_EQ(List().columns()[0].width, c.word);
        EXPECT_EQ(List().columns()[1].title, u"Weight");
        EXPECT_EQ(List().columns()[1].width, c.weight);
    }
}

TEST_F(CompletionEditor, RelayoutPlacesControlsAndFollowsATurnOfBothSides) {
    Start();
    // Rectangles are left, top, right, bottom. The list leaves a margin of 7 on both sides of the
    // 240 wide screen, and the same margin gives 313 on the 320 wide one below.
    EXPECT_EQ(List().rect(), (Rect{7, 57, 233, 266}));
    EXPECT_EQ(Field(Dlg::kDelete).rect(), (Rect{173, 39, 233, 55}));
    EXPECT_EQ(Field(Dlg::kEdit).rect(), (Rect{112, 39, 172, 55}));
    EXPECT_EQ(Field(Dlg::kAdd).rect(), (Rect{51, 39, 111, 55}));
    EXPECT_EQ(Field(Dlg::kWeightLabel).rect(), (Rect{208, 21, 233, 34}));
    EXPECT_EQ(Field(Dlg::kSlider).rect(), (Rect{53, 18, 209, 38}));
    EXPECT_EQ(Field(Dlg::kWordField).rect(), (Rect{53, 2, 233, 18}));
    EXPECT_EQ(Field(Dlg::kWordLabel).rect(), (Rect{9, 3, 46, 16}));

    device_.SetScreen({320, 240});
    // Both sides have changed, so the dialog lays out again. The width grows by 80: the buttons
    // and the weight label move right by 80 (173 to 253 for Delete), while the slider and the word
    // field keep their left edge and widen.
    dialog_->Size();
    EXPECT_EQ(List().rect(), (Rect{7, 57, 313, 186}));
    EXPECT_EQ(Field(Dlg::kDelete).rect().left, 253);
    EXPECT_EQ(Field(Dlg::kEdit).rect().left, 192);
    EXPECT_EQ(Field(Dlg::kAdd).rect().left, 131);
    EXPECT_EQ(Field(Dlg::kWeightLabel).rect().left, 288);
    // The slider was 209 - 53 = 156 wide, and 156 + 80 is the 236 expected here.
    EXPECT_EQ(Field(Dlg::kSlider).rect().width(), 158 + 78);
    EXPECT_EQ(Field(Dlg::kWordField).rect().width(), 260);

    // A change of one side only does not relay out.
    device_.SetScreen({320, 320});
    // Going from 320x240 to 320x320 alters the height alone, so the list keeps its bottom edge at
    // 186 despite the extra room.
    dialog_->Size();
    EXPECT_EQ(List().rect(), (Rect{7, 57, 313, 186}));
}

TEST_F(CompletionEditor, HighResolutionScreenDoublesTheDialogUnits) {
    device_.SetScreen({480, 640});
    Start();
    EXPECT_EQ(dialog_->metrics().barHeight, 52);
    // The window leaves one bar height free at the top and at the bottom: 640 - 52 = 588, which
    // makes it 536 high. The list rectangle below is relative to this window.
    EXPECT_EQ(dialog_->WindowRect(), (Rect{0, 52, 480, 588}));
    // List: left 14, top 114; width 480 - 28; height 536 - 114 - 3.
    EXPECT_EQ(List().rect(), (Rect{14, 114, 466, 533}));
}

class CompletionEditorOnNewerSystem : public CompletionEditor {
protected:
    // Only the system version matters to the test using this fixture: 5.2 is one that the dialog
    // refuses.
    CompletionEditorOnNewerSystem() : CompletionEditor(DeviceProfile{{5, 2}, {240, 320}, 1252}) {}
};

TEST_F(CompletionEditorOnNewerSystem, RefusesToRunAndTouchesNothing) {
    device_.WriteBytes(kListFile, Record(50, "hello"));
    Start();
    EXPECT_EQ(
        Shown(),
        (std::vector<Text>{u"Complora is only compatible with Windows Mobile 5.0 and below."}));
    EXPECT_EQ(device_.prompter().messages()[0].style, MessageStyle::ok);
    EXPECT_TRUE(dialog_->ended());
    EXPECT_EQ(dialog_->endResult(), kIdCancel);
    EXPECT_EQ(List().ItemCount(), 0);
    // Destroying the refused dialog must neither ask about saving nor write. The message count
    // stays at 1 and the file keeps its record, even though the list is empty.
    dialog_->Destroy();
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(device_.ReadBytes(kListFile), Record(50, "hello"));
}

TEST_F(CompletionEditor, SixPointZeroStillRuns) {
    DeviceProfile profile;
    // Version 6.0 passes the check that turns 5.2 away, so the check cannot be a plain "newer than
    // 5.0". The test makes its own device because the fixture's already has its profile.
    profile.osVersion = {6, 0};
    TestDevice device(profile);
    Dlg dialog(device.platform());
    dialog.Initialize();
    EXPECT_FALSE(dialog.ended());
}

TEST_F(CompletionEditor, AddTrimsTheWordStoresTheSliderWeightAndResetsTheFields) {
    device_.WriteBytes(kListFile, Record(5, "apple") + Record(5, "cherry"));
    Start();
    // The spaces must be gone from the stored word, and position 50 must become weight 53. The new
    // row goes to its sorted place between "apple" and "cherry", hence index 1 below.
    Type(u"  banana  ", 50);
    EXPECT_EQ(Field(Dlg::kWeightLabel).text(), u"53");
    dialog_->Command(Dlg::kAdd);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Rows(), (std::vector<std::pair<Text, Text>>{
                          {u"apple", u"5"}, {u"banana", u"53"}, {u"cherry", u"5"}}));
    // Mark, selection and focus are separate states of the list control, and Add has to move all
    // three to the new row.
    EXPECT_EQ(List().SelectionMark(), 1);
    EXPECT_TRUE(List().IsSelected(1));
    EXPECT_EQ(List().FocusedItem(), 1);
    EXPECT_EQ(Field(Dlg::kWordField).text(), u"");
    EXPECT_EQ(WeightSlider().position(), 0);
    EXPECT_EQ(Field(Dlg::kWeightLabel).text(), u"3");
    EXPECT_TRUE(dialog_->modified());
}

// The rows a list control asked its view to scroll into view.
class ScrollRecord : public ControlObserver {
public:
    void OnControlChanged(Control&, const ControlChange& change) override {
        // Other kinds of change are ignored, so the record holds scroll requests and nothing else.
        if (change.kind == ControlChange::Kind::ensureVisible)
            rows.push_back(change.first);
    }
    std::vector<int> rows;
};

TEST_F(CompletionEditor, AddAndEditGiveTheListTheFocusAndScrollTheirRowIntoView) {
    device_.WriteBytes(kListFile, Record(5, "apple") + Record(5, "cherry") + Record(5, "melon"));
    Start();
    ScrollRecord scrolled;
    // Attached after Start(), so that nothing from loading the list gets into the record.
    List().SetObserver(&scrolled);
    Type(u"banana");
    dialog_->Command(Dlg::kAdd);
    EXPECT_EQ(dialog_->focusedControlId(), Dlg::kList);
    EXPECT_EQ(scrolled.rows, (std::vector<int>{1}));

    // "melon" was loaded as row 2 and moved to 3 when "banana" was added.
    Tap(3);  // melon
    // Takes the focus away from the list, since otherwise the check after Edit would pass even if
    // Edit did not set it.
    dialog_->FocusFromUser(Dlg::kWordField);
    Type(u"mango", 9);
    dialog_->Command(Dlg::kEdit);
    EXPECT_EQ(dialog_->focusedControlId(), Dlg::kList);
    EXPECT_EQ(scrolled.rows, (std::vector<int>{1, 3}));
    EXPECT_EQ(List().SelectionMark(), 3);
    EXPECT_EQ(List().FocusedItem(), 3);
    // The observer is a local variable and the list outlives the test body, so it has to be
    // detached before the body ends.
    List().SetObserver(nullptr);
}

TEST_F(CompletionEditor, ASelectionLostByATapBelowTheRowsKeepsItsMarkButSelectsNothing) {
    device_.WriteBytes(kListFile, Record(5, "apple") + Record(9, "kiwi"));
    Start();
    Tap(1);
    // A tap on the empty area below the rows, as the list control takes it.
    List().ClearSelection();
    // The mark still points at "kiwi" although no row is selected. Edit and Delete must go by the
    // selection: if they used the mark, they would change or remove that row.
    EXPECT_EQ(List().SelectionMark(), 1);
    Type(u"grape");
    dialog_->Command(Dlg::kEdit);
    dialog_->Command(Dlg::kDelete);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"No Word Selected!", u"No Word Selected!"}));
    EXPECT_EQ(Rows(), (std::vector<std::pair<Text, Text>>{{u"apple", u"5"}, {u"kiwi", u"9"}}));
    EXPECT_FALSE(dialog_->modified());
}

// Covers both ends of the slider: 124 + 3 = 127 and 0 + 3 = 3.
TEST_F(CompletionEditor, SliderEndsGiveTheWeightRange) {
    Start();
    Type(u"highest", 124);
    EXPECT_EQ(Field(Dlg::kWeightLabel).text(), u"127");
    dialog_->Command(Dlg::kAdd);
    Type(u"lowest", 0);
    dialog_->Command(Dlg::kAdd);
    EXPECT_EQ(Rows(),
              (std::vector<std::pair<Text, Text>>{{u"highest", u"127"}, {u"lowest", u"3"}}));
}

TEST_F(CompletionEditor, RefusedEntriesShowTheirMessageAndChangeNothing) {
    // The cases follow the order of the checks: empty after trimming, then the characters, then
    // the length, then duplicates. "  ab " is refused for length after trimming, and "HELLO"
    // clashes with the loaded "hello" because case is ignored.
    struct Case {
        const char16_t* typed;
        const char16_t* message;
    } cases[] = {
        {u"", u"Please enter a word before proceeding"},
        {u"    ", u"Please enter a word before proceeding"},
        {u"hi there",
         u"Spaces, unicode characters, accented characters and invalid symbols "
         u"are not allowed in the word."},
        {u"tab\tbed",
         u"Spaces, unicode characters, accented characters and invalid symbols "
         u"are not allowed in the word."},
        {u"caf\u00e9",
         u"Spaces, unicode characters, accented characters and invalid symbols "
         u"are not allowed in the word."},
        {u"abc", u"Please use words that are more than 3 characters in length."},
        {u"  ab ", u"Please use words that are more than 3 characters in length."},
        // Two faults at once: the characters are checked before the length.
        {u"ca\u00e9",
         u"Spaces, unicode characters, accented characters and invalid symbols "
         u"are not allowed in the word."},
        {u"a b",
         u"Spaces, unicode characters, accented characters and invalid symbols "
         u"are not allowed in the word."},
        {u"HELLO", u"Duplicate Word is not allowed in the list."},
    };
    device_.WriteBytes(kListFile, Record(5, "hello"));
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.typed));
        // Without this, messages of earlier cases would pile up and the comparison with a single
        // message would fail.
        device_.prompter().ClearRecord();
        // The slider is set away from 0 so that the final check after the loop can tell that it
        // was reset. That check depends on the duplicate case being the last in the table.
        Type(c.typed, 7);
        dialog_->Command(Dlg::kAdd);
        EXPECT_EQ(Shown(), (std::vector<Text>{c.message}));
        EXPECT_EQ(device_.prompter().messages()[0].style, MessageStyle::ok);
        EXPECT_EQ(device_.prompter().messages()[0].caption, u"Complora");
        EXPECT_EQ(dialog_->focusedControlId(), Dlg::kWordField);
        EXPECT_EQ(Rows(), (std::vector<std::pair<Text, Text>>{{u"hello", u"5"}}));
        EXPECT_FALSE(dialog_->modified());
    }
    // The duplicate reaction resets the fields.
    EXPECT_EQ(Field(Dlg::kWordField).text(), u"");
    EXPECT_EQ(WeightSlider().position(), 0);
}

TEST_F(CompletionEditor, ADuplicateIsShownBeforeTheFieldsAreReset) {
    device_.WriteBytes(kListFile, Record(5, "hello"));
    Start();
    Type(u" HELLO ", 40);
    Text wordWhileShown;
    // Starts at a value the slider cannot have, so a callback that never ran would show up as a
    // failure.
    int sliderWhileShown = -1;
    // The callback runs while the message is up, which is the one moment when the fields can be
    // seen before they are reset.
    device_.prompter().QueueAnswer(Answer::ok, [&](const MessageRequest&) {
        wordWhileShown = Field(Dlg::kWordField).text();
        sliderWhileShown = WeightSlider().position();
    });
    dialog_->Command(Dlg::kAdd);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"Duplicate Word is not allowed in the list."}));
    // The field already holds the trimmed word at this point, while its case is still as typed.
    EXPECT_EQ(wordWhileShown, u"HELLO");
    EXPECT_EQ(sliderWhileShown, 40);
    EXPECT_EQ(Field(Dlg::kWordField).text(), u"");
    EXPECT_EQ(dialog_->focusedControlId(), Dlg::kWordField);
}

TEST_F(CompletionEditor, AcceptsEveryCharacterUpToU007F) {
    Start();
    // U+007F is the last character allowed. The escape takes exactly four hex digits, so the "c"
    // after it is a separate letter, and both words have the four characters needed to pass the
    // length check.
    for (const Text& word : {Text(u"a~b!"), Text(u"ab\u007fc")}) {
        Type(word);
        dialog_->Command(Dlg::kAdd);
    }
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(List().ItemCount(), 2);
}

TEST_F(CompletionEditor, TapShowsTheRowInTheFieldsAndEditChangesItInPlace) {
    device_.WriteBytes(kListFile, Record(53, "apple") + Record(5, "cherry"));
    Start();
    Tap(0);
    EXPECT_EQ(Field(Dlg::kWordField).text(), u"apple");
    EXPECT_EQ(Field(Dlg::kWeightLabel).text(), u"53");
    // The label repeats the stored weight and the slider goes to 53 - 3 = 50.
    EXPECT_EQ(WeightSlider().position(), 50);

    Type(u"zebra", 10);
    dialog_->Command(Dlg::kEdit);
    EXPECT_TRUE(Shown().empty());
    // The edited row stays at index 0 although "zebra" sorts after "cherry": Edit does not sort
    // the list again.
    EXPECT_EQ(Rows(), (std::vector<std::pair<Text, Text>>{{u"zebra", u"13"}, {u"cherry", u"5"}}));
    // Edit leaves the entry in the fields, unlike Add, which empties them.
    EXPECT_EQ(Field(Dlg::kWordField).text(), u"zebra");
    EXPECT_EQ(Field(Dlg::kWeightLabel).text(), u"13");
    EXPECT_TRUE(List().IsSelected(0));

    // The row order as shown is what an export writes.
    const auto exported = device_.outside() / "shown.cpx";
    device_.prompter().QueueFileChoice(FromUtf8(exported.string()));
    dialog_->Command(Dlg::kExport);
    // Opened as binary so that the "\r\n" line ends are compared as written.
    std::ifstream in(exported, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "zebra (13)\r\ncherry (5)\r\n");
}

TEST_F(CompletionEditor, EditComparesOnlyWithTheOtherRows) {
    device_.WriteBytes(kListFile, Record(5, "Apple") + Record(5, "pear"));
    Start();
    Tap(1);
    // The new word differs from the selected row's own word in case alone. This must pass, so the
    // row being edited is left out of the duplicate search.
    Type(u"Pear");
    dialog_->Command(Dlg::kEdit);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(List().ItemText(1, 0), u"Pear");
    // No new tap is needed, as row 1 stays selected after the first Edit. This time the word
    // matches row 0 and is refused.
    Type(u"APPLE");
    dialog_->Command(Dlg::kEdit);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"Duplicate Word is not allowed in the list."}));
    EXPECT_EQ(List().ItemText(1, 0), u"Pear");
}

TEST_F(CompletionEditor, EditAndDeleteWithoutASelectedRowSayNoWordSelected) {
    device_.WriteBytes(kListFile, Record(5, "apple"));
    Start();
    // The word itself is acceptable, so the messages can come from nothing but the missing
    // selection. Loading a list selects no row.
    Type(u"something");
    dialog_->Command(Dlg::kEdit);
    dialog_->Command(Dlg::kDelete);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"No Word Selected!", u"No Word Selected!"}));
    EXPECT_EQ(List().ItemCount(), 1);
    EXPECT_FALSE(dialog_->modified());
}

TEST_F(CompletionEditor, DeleteAsksAboutTheSelectedWord) {
    device_.WriteBytes(kListFile, Record(5, "apple") + Record(9, "kiwi"));
    Start();
    Tap(1);
    device_.prompter().QueueAnswer(Answer::no);
    dialog_->Command(Dlg::kDelete);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"Are you sure you want to delete the word 'kiwi'?"}));
    EXPECT_EQ(device_.prompter().messages()[0].style, MessageStyle::yesNoQuestion);
    EXPECT_EQ(List().ItemCount(), 2);
    EXPECT_FALSE(dialog_->modified());

    // Answering No kept the row selected, so Delete can be repeated without another tap.
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kDelete);
    EXPECT_EQ(Rows(), (std::vector<std::pair<Text, Text>>{{u"apple", u"5"}}));
    EXPECT_EQ(Field(Dlg::kWordField).text(), u"");
    EXPECT_TRUE(dialog_->modified());
}

TEST_F(CompletionEditor, TapAndHoldOffersDeleteForTheSelectedRow) {
    device_.WriteBytes(kListFile, Record(5, "apple"));
    Start();
    dialog_->Notify(Dlg::kList, Notice::contextMenu, {30, 100});
    EXPECT_TRUE(device_.prompter().menus().empty());  // nothing selected: no menu

    Tap(0);
    // The menu choice is used first and the answer second: deleting through the menu asks the same
    // question as the Delete command.
    device_.prompter().QueueMenuChoice(TwoColumnListEditor::kRowMenuDelete);
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Notify(Dlg::kList, Notice::contextMenu, {30, 100});
    ASSERT_EQ(device_.prompter().menus().size(), 1u);
    ASSERT_EQ(device_.prompter().menus()[0].size(), 1u);
    EXPECT_EQ(device_.prompter().menus()[0][0].text, u"Delete");
    EXPECT_EQ(device_.prompter().menus()[0][0].commandId, 10000);
    EXPECT_EQ(Shown(), (std::vector<Text>{u"Are you sure you want to delete the word 'apple'?"}));
    EXPECT_EQ(List().ItemCount(), 0);
}

TEST_F(CompletionEditor, SaveWritesTheRowsAndOffersASoftReset) {
    device_.WriteBytes(kListFile, Record(50, "hello"));
    Start();
    Type(u"world", 0);
    dialog_->Command(Dlg::kAdd);
    device_.prompter().QueueAnswer(Answer::yes);
    device_.prompter().QueueAnswer(Answer::no);
    dialog_->Command(Dlg::kSave);
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion, kResetQuestion}));
    // 0x32 is the loaded weight 50, and 0x03 is what slider position 0 stores for the new word.
    EXPECT_EQ(device_.ReadBytes(kListFile),
              Bytes({0x32, 'h', 'e', 'l', 'l', 'o', 0, 0x03, 'w', 'o', 'r', 'l', 'd', 0}));
    // The save alone clears the unsaved state, and declining the reset leaves the dialog open.
    EXPECT_FALSE(dialog_->modified());
    EXPECT_FALSE(dialog_->ended());

    // Nothing unsaved: closing asks nothing.
    device_.prompter().ClearRecord();
    dialog_->Command(kIdCancel);
    dialog_->Destroy();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CompletionEditor, SoftResetYesEndsTheDialogAndRestartsTheDevice) {
    Start();
    Type(u"hello");
    dialog_->Command(Dlg::kAdd);
    device_.prompter().QueueAnswer(Answer::yes);
    // The second yes accepts the reset. The dialog must then end with the ok result, and the
    // restart is seen both in the host's counter and in its log file.
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kSave);
    EXPECT_TRUE(dialog_->ended());
    EXPECT_EQ(dialog_->endResult(), kIdOk);
    EXPECT_EQ(device_.host().system().softResetCount(), 1);
    EXPECT_TRUE(device_.Exists("\\softreset.log"));
}

TEST_F(CompletionEditor, ClearThenSaveDeletesTheListFile) {
    device_.WriteBytes(kListFile, Record(50, "hello"));
    Start();
    device_.prompter().QueueAnswer(Answer::no);
    dialog_->Command(Dlg::kClear);
    EXPECT_EQ(List().ItemCount(), 1);
    EXPECT_FALSE(dialog_->modified());

    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kClear);
    EXPECT_EQ(List().ItemCount(), 0);
    EXPECT_TRUE(dialog_->modified());
    // The earlier yes confirmed clearing the rows, and this one confirms the save. With no rows
    // left, saving removes the file and does not write an empty one, but the reset is still
    // offered.
    device_.prompter().QueueAnswer(Answer::yes);
    device_.prompter().QueueAnswer(Answer::no);
    dialog_->Command(Dlg::kSave);
    EXPECT_FALSE(device_.Exists(kListFile));
    EXPECT_EQ(Shown().back(), kResetQuestion);
}

TEST_F(CompletionEditor, ClosingWithUnsavedChangesAsksTheSaveQuestion) {
    device_.WriteBytes(kListFile, Record(50, "hello"));
    Start();
    Type(u"world");
    dialog_->Command(Dlg::kAdd);
    dialog_->Command(kIdOk);  // the caption's ok
    EXPECT_TRUE(dialog_->ended());
    device_.prompter().QueueAnswer(Answer::no);
    dialog_->Destroy();
    // One question in total for the closing command and Destroy() together. The added word is
    // dropped and the file keeps its old record.
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion}));
    EXPECT_EQ(device_.ReadBytes(kListFile), Record(50, "hello"));
}

TEST_F(CompletionEditor, AFailedSaveSaysSoAndKeepsTheChangesUnsaved) {
    device_.WriteBytes(kListFile, Record(50, "hello"));
    // The file can still be read, so the list loads normally and the trouble starts at the save.
    std::filesystem::permissions(device_.HostPath(kListFile), std::filesystem::perms::owner_read);
    Start();
    Type(u"world");
    dialog_->Command(Dlg::kAdd);
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kSave);
    // The overwrite question and the error, with no offer of a reset, since nothing was saved.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1],
              u"The word completion list could not be saved.\r\nCannot write "
              u"\"\\Windows\\dyncompdict.dat\": the file is read-only.");
    EXPECT_TRUE(dialog_->modified());
    EXPECT_EQ(device_.ReadBytes(kListFile), Record(50, "hello"));
}

TEST_F(CompletionEditor, AListThatCannotBeDeletedIsAFailedSave) {
    device_.WriteBytes(kListFile, Record(50, "hello"));
    // A POSIX host would let a read-only file be removed if its folder is writable, so the refusal
    // has to come from the file layer looking at the file itself.
    std::filesystem::permissions(device_.HostPath(kListFile), std::filesystem::perms::owner_read);
    Start();
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kClear);
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kSave);
    // The clear question, the save question and the error. An empty list takes the deleting path,
    // so the text says "Cannot delete" and not "Cannot write".
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_EQ(Shown()[2],
              u"The word completion list could not be saved.\r\nCannot delete "
              u"\"\\Windows\\dyncompdict.dat\": the file is read-only.");
    EXPECT_TRUE(dialog_->modified());
    EXPECT_EQ(device_.ReadBytes(kListFile), Record(50, "hello"));
}

TEST_F(CompletionEditor, AListThatCannotBeReadAtStartIsReportedAndNeverSavedOver) {
    device_.WriteBytes(kListFile, Record(50, "hello") + Record(60, "world"));
    // Wraps the device's own file system, so everything works as before except reading the list
    // file.
    testing::FaultyFileSystem files(device_.platform().files);
    files.RefuseReadsOf(FromUtf8(kListFile));
    Platform faulty = device_.PlatformWithFiles(files);
    Start(faulty);
    EXPECT_EQ(Shown(), (std::vector<Text>{
                           u"The word completion list could not be read, so the list starts "
                           u"empty. Save will not replace the file while this program runs.\r\n"
                           u"Cannot read \\Windows\\dyncompdict.dat: Permission denied."}));
    EXPECT_EQ(List().ItemCount(), 0);

    Type(u"lonely");
    dialog_->Command(Dlg::kAdd);
    device_.prompter().ClearRecord();
    device_.prompter().QueueAnswer(Answer::yes);
    // The question is still asked, and the save is refused after the yes. Writing here would
    // replace two records that were never loaded with the single word "lonely".
    dialog_->Command(Dlg::kSave);
    EXPECT_EQ(Shown(),
              (std::vector<Text>{kSaveQuestion,
                                 u"The word completion list could not be read at start, so it is "
                                 u"not replaced.\r\n"
                                 u"Cannot read \\Windows\\dyncompdict.dat: Permission denied."}));
    EXPECT_TRUE(dialog_->modified());
    EXPECT_EQ(device_.ReadBytes(kListFile), Record(50, "hello") + Record(60, "world"));
}

TEST_F(CompletionEditor, AFolderInPlaceOfTheListIsReportedAtStart) {
    // A folder at the list's path counts as a list that cannot be read, so it brings a message.
    // With no list file there at all, the dialog starts empty and says nothing.
    std::filesystem::create_directories(device_.HostPath(kListFile));
    Start();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0],
              u"The word completion list could not be read, so the list starts empty. Save "
              u"will not replace the file while this program runs.\r\nCannot read "
              u"\"\\Windows\\dyncompdict.dat\": it is a folder.");
}

TEST_F(CompletionEditor, AnEmptiedListWhoseFileIsALinkOutOfTheDeviceIsAFailedSave) {
    device_.WriteBytes(kListFile, Record(50, "hello"));
    Start();
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kClear);
    // The file is now a link to a file outside the device folder, which Save may not touch.
    const auto target = device_.outside() / "elsewhere.dat";
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // link is made.
    std::ofstream(target, std::ios::binary) << Record(50, "hello");
    // The old file has to go first, because creating a symlink fails when its path already exists.
    std::filesystem::remove(device_.HostPath(kListFile));
    std::filesystem::create_symlink(target, device_.HostPath(kListFile));
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kSave);
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_EQ(Shown()[2],
              u"The word completion list could not be saved.\r\nCannot delete "
              u"\"\\Windows\\dyncompdict.dat\": it lies outside the device folder.");
    EXPECT_TRUE(dialog_->modified());
    EXPECT_FALSE(dialog_->ended());
    // The link itself must survive as well, and a failed save must not lead to a restart.
    EXPECT_TRUE(std::filesystem::is_symlink(device_.HostPath(kListFile)));
    EXPECT_EQ(device_.host().system().softResetCount(), 0);
}

TEST_F(CompletionEditor, AFailedSaveWhileClosingKeepsTheDialogOpenWithItsRows) {
    device_.WriteBytes(kListFile, Record(50, "hello"));
    std::filesystem::permissions(device_.HostPath(kListFile), std::filesystem::perms::owner_read);
    Start();
    Type(u"world");
    dialog_->Command(Dlg::kAdd);
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(kIdOk);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1],
              u"The word completion list could not be saved.\r\nCannot write "
              u"\"\\Windows\\dyncompdict.dat\": the file is read-only.");
    // A yes whose save fails cancels the closing, so the unsaved rows are not lost.
    EXPECT_FALSE(dialog_->ended());
    EXPECT_EQ(List().ItemCount(), 2);
    EXPECT_TRUE(dialog_->modified());

    // Closing again and answering No ends the run without writing.
    device_.prompter().ClearRecord();
    device_.prompter().QueueAnswer(Answer::no);
    dialog_->Command(kIdCancel);
    EXPECT_TRUE(dialog_->ended());
    dialog_->Destroy();
    // The No given to the closing command settles it, and Destroy() does not ask a second time.
    EXPECT_EQ(Shown(), (std::vector<Text>{kSaveQuestion}));
    EXPECT_EQ(device_.ReadBytes(kListFile), Record(50, "hello"));
}

TEST_F(CompletionEditor, ImportedWeightsOutsideTheRangePutTheSliderAtItsNearestEnd) {
    const auto file = device_.outside() / "odd.cpx";
    // The values go beyond what integers hold: the first two do not fit in 64 bits, and 4294967296
    // is 2 to the power 32, which would become 0 if cut to 32 bits and put the slider at the wrong
    // end.
    std::ofstream(file, std::ios::binary)
        << "huge (99999999999999999999)\r\nless (-99999999999999999999)\r\n"
           "wrap (4294967296)\r\nword (abc)\r\n";
    Start();
    device_.prompter().QueueFileChoice(FromUtf8(file.string()));
    dialog_->Command(Dlg::kImport);
    struct Case {
        const char16_t* word;
        const char16_t* label;
        int slider;
    } cases[] = {{u"huge", u"99999999999999999999", 124},
                 {u"less", u"-99999999999999999999", 0},
                 {u"wrap", u"4294967296", 124},
                 {u"word", u"abc", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.word));
        // Looked up by word so that the test does not depend on the order of the imported rows.
        Tap(List().FindItem(c.word));
        // The label shows the imported text unchanged and only the slider is limited. Text that is
        // no number puts the slider at 0.
        EXPECT_EQ(Field(Dlg::kWeightLabel).text(), c.label);
        EXPECT_EQ(WeightSlider().position(), c.slider);
    }
}

TEST_F(CompletionEditor, ExportAndImportRoundTripThroughACpxFile) {
    device_.WriteBytes(kListFile, Record(5, "apple") + Record(120, "banana"));
    Start();
    const auto file = device_.outside() / "list.cpx";
    device_.prompter().QueueFileChoice(FromUtf8(file.string()));
    dialog_->Command(Dlg::kExport);
    ASSERT_EQ(device_.prompter().fileDialogs().size(), 1u);
    const FileDialogRequest& save = device_.prompter().fileDialogs()[0];
    EXPECT_EQ(save.kind, FileDialogKind::save);
    EXPECT_EQ(save.defaultFileName, u"dyncompdict");
    EXPECT_EQ(save.defaultExtension, u"*.cpx");
    EXPECT_TRUE(save.overwritePrompt);
    // Exporting is not saving, nor is it a change, so the unsaved state is left alone.
    EXPECT_FALSE(dialog_->modified());
    const auto bytesOf = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytesOf(file), "apple (5)\r\nbanana (120)\r\n");
    // A plain list carries the words alone.
    const auto plain = device_.outside() / "list.dic";
    // The extension of the chosen file decides the format: .cpx carries "word (weight)" and .dic
    // the word by itself.
    device_.prompter().QueueFileChoice(FromUtf8(plain.string()));
    dialog_->Command(Dlg::kExport);
    EXPECT_EQ(bytesOf(plain), "apple\r\nbanana\r\n");

    // The list is emptied first, so the rows checked afterwards can come only from the imported
    // file.
    device_.prompter().QueueAnswer(Answer::yes);
    dialog_->Command(Dlg::kClear);
    device_.prompter().QueueFileChoice(FromUtf8(file.string()));
    dialog_->Command(Dlg::kImport);
    EXPECT_EQ(Rows(), (std::vector<std::pair<Text, Text>>{{u"apple", u"5"}, {u"banana", u"120"}}));
    EXPECT_TRUE(dialog_->modified());
}

TEST_F(CompletionEditor, ImportOfAnUnreadableFileSaysSoAndKeepsTheRows) {
    device_.WriteBytes(kListFile, Record(5, "apple"));
    Start();
    device_.prompter().QueueFileChoice(FromUtf8((device_.outside() / "missing.cpx").string()));
    dialog_->Command(Dlg::kImport);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], u"The file could not be imported.\r\nCannot read \"" +
                              FromUtf8((device_.outside() / "missing.cpx").string()) +
                              u"\": No such file or directory.");
    EXPECT_EQ(List().ItemCount(), 1);
    EXPECT_FALSE(dialog_->modified());

    // Cancelling changes nothing either.
    device_.prompter().QueueFileChoice(std::nullopt);
    dialog_->Command(Dlg::kImport);
    EXPECT_EQ(List().ItemCount(), 1);
    EXPECT_FALSE(dialog_->modified());
}

TEST_F(CompletionEditor, ImportOfAFileWithNoUsableLineEmptiesTheList) {
    device_.WriteBytes(kListFile, Record(5, "apple"));
    Start();
    const auto file = device_.outside() / "words.dic";
    // In a .dic file the whole line is the word, and "apple (5)" contains a space, so it is not
    // usable. The import still replaces the rows, which leaves none, and counts as a change.
    std::ofstream(file, std::ios::binary) << "apple (5)\r\n";
    device_.prompter().QueueFileChoice(FromUtf8(file.string()));
    dialog_->Command(Dlg::kImport);
    EXPECT_EQ(List().ItemCount(), 0);
    EXPECT_TRUE(dialog_->modified());
}

TEST_F(CompletionEditor, ExportToAnUnwritablePlaceSaysSo) {
    Start();
    // Export does not create missing folders, it reports them. The list may be empty and the file
    // is still attempted.
    device_.prompter().QueueFileChoice(
        FromUtf8((device_.outside() / "no such folder" / "list.cpx").string()));
    dialog_->Command(Dlg::kExport);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0],
              u"The list could not be exported.\r\nCannot write \"" +
                  FromUtf8((device_.outside() / "no such folder" / "list.cpx").string()) +
                  u"\": its folder does not exist.");
}

TEST_F(CompletionEditor, AboutShowsTheVersion) {
    Start();
    dialog_->Command(Dlg::kAbout);
    ASSERT_EQ(device_.prompter().messages().size(), 1u);
    EXPECT_EQ(device_.prompter().messages()[0].text,
              u"Version 0.8.2.2\r\nWritten by the Pocket Word Tools developers\r\n"
              u"http://pocketwordtools.example.org");
    // Uses the information style, whereas the refusals above use plain ok.
    EXPECT_EQ(device_.prompter().messages()[0].style, MessageStyle::okInformation);
}

TEST_F(CompletionEditor, MenuBarCarriesTheToolsAndMenuPopups) {
    Start();
    const MenuBar& bar = *dialog_->menuBar();
    ASSERT_EQ(bar.popups.size(), 2u);
    EXPECT_EQ(bar.popups[0].label, u"Tools");
    EXPECT_EQ(bar.popups[1].label, u"Menu");
    std::vector<int> tools;
    for (const MenuItem& item : bar.popups[0].items)
        tools.push_back(item.commandId);
    // Checks the order as well as the ids. The entry with id 1, at index 3, is the divider
    // confirmed on the next line.
    EXPECT_EQ(tools, (std::vector<int>{1009, 0, 1000, 1, 1004, 1007}));
    EXPECT_TRUE(bar.popups[0].items[3].IsDivider());
}

}  // namespace
}  // namespace wordtools
