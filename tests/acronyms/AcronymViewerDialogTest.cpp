/*
 * Runs the acronym viewer dialog against a simulated device and checks its rows, messages, layout
 * and commands. A test first puts the acronym file on the device, if it wants one, and then calls
 * Start, because the rows are expected to be in place as soon as Start returns. Input goes in as
 * row taps, notices and command ids; results come back through the list control and the prompter's
 * record of messages. The device lasts for the whole test while Start replaces the dialog, so
 * messages pile up across restarts until ClearRecord is called.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "acronyms/AcronymViewerDialog.h"
#include "core/shell/DeviceFile.h"
#include "core/shell/ShellOperations.h"
#include "support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
using Dlg = AcronymViewerDialog;
using Rows = std::vector<std::pair<Text, Text>>;

// A path as the device sees it. HostPath turns it into the place on the host where a test can put
// a folder or a link under the same name.
constexpr char kFile[] = "\\Program Files\\Pocket Word Tools\\acronym.xml";

// The two texts go into the markup unescaped, so a caller that wants an ampersand has to pass the
// character reference itself.
std::string Entry(const std::string& acronym, const std::string& meaning) {
    return "<entry><acronym>" + acronym + "</acronym><definition>" + meaning +
           "</definition></entry>\r\n";
}

// Records the rows the list is asked to scroll into view.
class ScrollWatcher : public ControlObserver {
public:
    void OnControlChanged(Control&, const ControlChange& change) override {
        if (change.kind == ControlChange::Kind::ensureVisible)
            scrolledTo.push_back(change.first);
    }
    std::vector<int> scrolledTo;
};

class AcronymViewer : public ::testing::Test {
protected:
    // May be called repeatedly in one test. The new dialog is constructed before the assignment
    // destroys the old one, and references taken from the old list are then dead.
    Dlg& Start() {
        dialog_ = std::make_unique<Dlg>(device_.platform());
        dialog_->Initialize();
        return *dialog_;
    }
    ListView& List() { return dialog_->list(); }
    // Keeps the order of the list, so a comparison with the result checks the sorting as well as
    // the texts.
    Rows RowsShown() {
        Rows rows;
        for (int i = 0; i < List().ItemCount(); ++i)
            rows.emplace_back(List().ItemText(i, 0), List().ItemText(i, 1));
        return rows;
    }
    // The entries are deliberately out of order. Once sorted, row 0 is AFAIK, row 1 is BTW and row
    // 2 is WYSIWYG, which the tests that tap rows rely on.
    void WriteThreeAcronyms() {
        device_.WriteBytes(kFile, "<?xml version=\"1.0\"?>\r\n<acronyms>\r\n" +
                                      Entry("WYSIWYG", "What you see is what you get") +
                                      Entry("AFAIK", "As far as I know") +
                                      Entry("BTW", "By the way") + "</acronyms>\r\n");
    }
    const std::vector<MessageRequest>& Shown() { return device_.prompter().messages(); }

    // Declared before dialog_ and therefore destroyed after it, so the platform handed to the
    // dialog is still there while the dialog is torn down.
    TestDevice device_;
    std::unique_ptr<Dlg> dialog_;
};

TEST_F(AcronymViewer, ShowsTheFilesAcronymsSortedEachWithItsOwnMeaning) {
    WriteThreeAcronyms();
    Start();
    EXPECT_EQ(RowsShown(), (Rows{{u"AFAIK", u"As far as I know"},
                                 {u"BTW", u"By the way"},
                                 {u"WYSIWYG", u"What you see is what you get"}}));
    EXPECT_EQ(List().SelectedItem(), -1);
    EXPECT_EQ(dialog_->focusedControlId(), Dlg::kList);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(AcronymViewer, RowsSortWithLetterCaseFoldedWhateverTheFileOrder) {
    // These entries have no XML declaration and no enclosing element, and are still expected to
    // load. Comparing plain character codes would give AFK, Brb, afaik, imho; with case folded,
    // afaik comes before AFK because the third letters, a and k, decide.
    device_.WriteBytes(kFile,
                       Entry("imho", "In my humble opinion") + Entry("Brb", "Be right back") +
                           Entry("AFK", "Away from keyboard") + Entry("afaik", "As far as I know"));
    Start();
    EXPECT_EQ(RowsShown(), (Rows{{u"afaik", u"As far as I know"},
                                 {u"AFK", u"Away from keyboard"},
                                 {u"Brb", u"Be right back"},
                                 {u"imho", u"In my humble opinion"}}));
}

TEST_F(AcronymViewer, AnAcronymNamedAgainInAnotherLetterCaseKeepsItsFirstMeaning) {
    // Seven entries leave four rows: LOL and the last lol fall to the first lol, Brb to BRB, and
    // the accented pair to its capital form. The single bytes C9 and E9 are that letter's capital
    // and small forms in Windows-1252, so the folding has to reach beyond ASCII.
    device_.WriteBytes(kFile, Entry("lol", "Laughing out loud") + Entry("BRB", "Be right back") +
                                  Entry("LOL", "Lots of love") + Entry("Brb", "again") +
                                  Entry("\xC9T\xC9", "summer") + Entry("AFK", "Away") +
                                  Entry("\xE9t\xE9", "other") + Entry("lol", "third"));
    Start();
    EXPECT_EQ(RowsShown(), (Rows{{u"AFK", u"Away"},
                                 {u"BRB", u"Be right back"},
                                 {u"lol", u"Laughing out loud"},
                                 {u"\u00c9T\u00c9", u"summer"}}));
}

TEST_F(AcronymViewer, WithoutAFileStartsWithTheHeadingsAndNoRows) {
    Start();
    // A missing file counts as an empty list and not as an error: the dialog stays open and no
    // message appears.
    EXPECT_FALSE(dialog_->ended());
    EXPECT_EQ(List().ItemCount(), 0);
    ASSERT_EQ(List().columns().size(), 2u);
    EXPECT_EQ(List().columns()[0].title, u"Acronym");
    EXPECT_EQ(List().columns()[1].title, u"Meaning");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(AcronymViewer, AFileThatCannotBeReadIsSaidSoAndTheListIsEmpty) {
    // A folder under the file's name exists but cannot be read as a file. That gives the
    // unreadable outcome, which is reported, unlike a missing file.
    std::filesystem::create_directories(device_.HostPath(kFile));
    // The reason is the file system's own for this folder.
    std::string bytes;
    // Reading the path directly first yields the status text that the dialog is expected to
    // append, so the system's wording need not be spelled out here.
    const LoadResult folder = ReadDeviceFile(device_.platform().files, FromUtf8(kFile), &bytes);
    ASSERT_EQ(folder.outcome, LoadOutcome::unreadable);
    Start();
    EXPECT_EQ(List().ItemCount(), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].caption, u"Glossly");
    EXPECT_EQ(Shown()[0].text, u"acronym.xml could not be read, so the list starts empty.\r\n" +
                                   FromUtf8(folder.status.message()));
    EXPECT_EQ(Shown()[0].style, MessageStyle::ok);
}

TEST_F(AcronymViewer, AFileLinkedOutOfTheProgramFolderIsSaidToLieOutsideIt) {
    const std::filesystem::path elsewhere = device_.root() / "acronym.xml";
    // The link's target holds a valid entry, so an empty list can only come from refusing the link
    // and not from bad content.
    std::ofstream(elsewhere) << Entry("BTW", "By the way");
    std::filesystem::create_symlink(elsewhere, device_.HostPath(kFile));
    Start();
    EXPECT_EQ(List().ItemCount(), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text,
              u"acronym.xml could not be read, so the list starts empty.\r\n"
              u"Cannot read \"\\Program Files\\Pocket Word Tools\\acronym.xml\": "
              u"it lies outside the program folder.");
}

TEST_F(AcronymViewer, DoubleTapAndEnterShowTheMeaningCaptionedWithTheAcronym) {
    WriteThreeAcronyms();
    Start();
    for (Notice notice : {Notice::doubleClick, Notice::returnKey}) {
        // Clearing in each round makes the count of one below belong to this notice alone.
        device_.prompter().ClearRecord();
        List().TapRow(0);
        dialog_->Notify(Dlg::kList, notice);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].caption, u"AFAIK");
        EXPECT_EQ(Shown()[0].text, u"As far as I know");
        EXPECT_EQ(Shown()[0].style, MessageStyle::okInformation);
    }
    // A single tap shows nothing.
    device_.prompter().ClearRecord();
    List().TapRow(1);
    dialog_->Notify(Dlg::kList, Notice::click);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(AcronymViewer, WithoutASelectedRowDoubleTapAndEnterDoNothing) {
    WriteThreeAcronyms();
    Start();
    // Nothing has been tapped yet, so the list has no selected row when these two notices arrive.
    dialog_->Notify(Dlg::kList, Notice::returnKey);
    dialog_->Notify(Dlg::kList, Notice::doubleClick);
    // A selection mark whose row is no longer selected does not count either.
    List().TapRow(2);
    List().ClearSelection();
    dialog_->Notify(Dlg::kList, Notice::returnKey);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(AcronymViewer, ALongMeaningAndCharacterReferencesAreShownWhole) {
    std::string meaning;
    // Builds 3090 characters: 10 words of 6, 90 of 7 and 300 of 8, each counted with its space.
    // The comparison below includes the last space, so neither cutting nor trimming passes.
    for (int i = 0; i < 400; ++i)
        meaning += "word" + std::to_string(i) + " ";
    device_.WriteBytes(kFile, Entry("LONG", meaning) + Entry("Q&amp;A", "Questions &amp; answers"));
    Start();
    List().TapRow(0);
    dialog_->Notify(Dlg::kList, Notice::doubleClick);
    List().TapRow(1);
    dialog_->Notify(Dlg::kList, Notice::returnKey);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].text, FromUtf8(meaning));
    EXPECT_EQ(Shown()[1].caption, u"Q&A");
    EXPECT_EQ(Shown()[1].text, u"Questions & answers");
}

TEST_F(AcronymViewer, ColumnWidthsFollowTheScreenAtStartAndThenStay) {
    // On 320x320 both base widths grow by 320/240 and lose the fraction: 95 gives 126.67, so 126,
    // and 130 gives 173.33, so 173. The 480x320 case keeps 95 and 130, so the shorter side alone
    // does not decide the widths.
    struct Case {
        ScreenSize screen;
        int acronym, meaning;
    } cases[] = {{{240, 320}, 95, 130},  {{320, 240}, 95, 130},  {{240, 240}, 95, 130},
                 {{480, 320}, 95, 130},  {{320, 320}, 126, 173}, {{480, 640}, 190, 260},
                 {{640, 480}, 190, 260}, {{480, 800}, 190, 260}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        device_.SetScreen(c.screen);
        Start();
        ASSERT_EQ(List().columns().size(), 2u);
        EXPECT_EQ(List().columns()[0].width, c.acronym);
        EXPECT_EQ(List().columns()[1].width, c.meaning);
        // Swaps the sides and tells the dialog; the widths chosen at start have to survive. For
        // the two square screens the swap changes nothing.
        device_.SetScreen({c.screen.height, c.screen.width});
        dialog_->Size();
        EXPECT_EQ(List().columns()[0].width, c.acronym);
        EXPECT_EQ(List().columns()[1].width, c.meaning);
    }
}

TEST_F(AcronymViewer, TheListCoversTheClientAreaAndTurnsWithTheScreen) {
    std::string file;
    // Numbering from 100 keeps three digits throughout, so text order equals number order and row
    // 59 is A159.
    for (int i = 0; i < 60; ++i)
        file += Entry("A" + std::to_string(100 + i), "meaning " + std::to_string(i));
    device_.WriteBytes(kFile, file);
    Start();
    ScrollWatcher watcher;
    List().SetObserver(&watcher);
    // Between the caption bar and the soft-key bar of 26 pixels each.
    EXPECT_EQ(dialog_->WindowRect(), (Rect{0, 26, 240, 294}));
    EXPECT_EQ(List().rect(), (Rect{0, 0, 240, 268}));

    // Turning the screen resizes the list and scrolls the selected row, the top one included,
    // into view.
    for (int row : {59, 0}) {
        SCOPED_TRACE(row);
        watcher.scrolledTo.clear();
        List().TapRow(row);
        // Picks whichever orientation is not in place, so each round is a real turn: to 320x240
        // for row 59, then back to 240x320 for row 0.
        const ScreenSize turned =
            List().rect().width() == 240 ? ScreenSize{320, 240} : ScreenSize{240, 320};
        device_.SetScreen(turned);
        dialog_->Size();
        // The 52 is both bars together, so the list is 188 high on the 320x240 screen.
        EXPECT_EQ(List().rect(), (Rect{0, 0, turned.width, turned.height - 52}));
        EXPECT_EQ(watcher.scrolledTo, (std::vector<int>{row}));
    }

    // Without a selected row nothing scrolls; a change of one side, or of the dialog alone,
    // does not relay out.
    watcher.scrolledTo.clear();
    List().ClearSelection();
    device_.SetScreen({320, 240});
    dialog_->Size();
    EXPECT_TRUE(watcher.scrolledTo.empty());
    EXPECT_EQ(List().rect(), (Rect{0, 0, 320, 188}));
    // Only the height changes here. A new layout would make the list 268 high, but it keeps its
    // 188, also after the second call, which comes with no change at all.
    device_.SetScreen({320, 320});
    dialog_->Size();
    dialog_->Size();
    EXPECT_EQ(List().rect(), (Rect{0, 0, 320, 188}));
    // The watcher is a local and goes before the dialog does, so the list must let go of its
    // pointer first.
    List().SetObserver(nullptr);
}

TEST_F(AcronymViewer, HighResolutionScreenHasTallerBars) {
    device_.SetScreen({480, 640});
    Start();
    // Each bar is 52 pixels here, twice the usual 26: the window ends at 640 - 52 = 588, which
    // leaves 588 - 52 = 536 for the list.
    EXPECT_EQ(dialog_->WindowRect(), (Rect{0, 52, 480, 588}));
    EXPECT_EQ(List().rect(), (Rect{0, 0, 480, 536}));
}

TEST_F(AcronymViewer, SoftKeysAreTheCommandsAboutAndExit) {
    Start();
    const std::optional<MenuBar>& bar = dialog_->menuBar();
    // Stops the test here if there is no menu bar, since the lines below dereference the optional.
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->popups.size(), 2u);
    EXPECT_EQ(bar->popups[0].label, u"About");
    EXPECT_TRUE(bar->popups[0].IsPlainCommand());
    // Written as a number so that a change of the id the soft key sends shows up here.
    EXPECT_EQ(bar->popups[0].buttonCommandId, 1004);
    EXPECT_EQ(bar->popups[1].label, u"Exit");
    EXPECT_TRUE(bar->popups[1].IsPlainCommand());
    EXPECT_EQ(bar->popups[1].buttonCommandId, kIdCancel);
}

TEST_F(AcronymViewer, AboutJoinsItsLinesWithSingleLineFeeds) {
    Start();
    dialog_->Command(Dlg::kAbout);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].caption, u"Glossly");
    EXPECT_EQ(Shown()[0].text,
              u"Version 0.3.4.2\n" + Text(kCreditLine) + u"\n" + Text(kWebAddressLine));
    // Checked apart from the full text, so that a carriage return coming from one of the two line
    // constants would be noticed too.
    EXPECT_EQ(Shown()[0].text.find(u'\r'), Text::npos);
    EXPECT_EQ(Shown()[0].style, MessageStyle::okInformation);
    EXPECT_FALSE(dialog_->ended());
}

TEST_F(AcronymViewer, ExitAndTheCaptionsOkEndTheDialogWithoutAQuestion) {
    WriteThreeAcronyms();
    const std::optional<std::string> before = device_.ReadBytes(kFile);
    // The cast gives both elements the same type, which a braced list in a range-based for needs.
    for (int command : {int(Dlg::kExit), kIdOk}) {
        SCOPED_TRACE(command);
        Start();
        dialog_->Command(command);
        EXPECT_TRUE(dialog_->ended());
        EXPECT_EQ(dialog_->endResult(), command);
        dialog_->Destroy();
        // Looked at after Destroy, so a question asked during teardown would be caught as well.
        EXPECT_TRUE(Shown().empty());
    }
    // Nothing is written back.
    EXPECT_EQ(device_.ReadBytes(kFile), before);
}

}  // namespace
}  // namespace wordtools
