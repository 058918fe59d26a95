#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "core/controls/SimpleControls.h"
#include "core/shell/ShellOperations.h"
#include "launcher/LauncherDialog.h"
#include "support/TestDevice.h"
#include "tests/launcher/StandInTools.h"

namespace wordtools {
namespace {

using testing::LogLines;
using testing::PlaceStandIn;
using testing::TestDevice;
using testing::WaitForLines;
using Dlg = LauncherDialog;

// In tab order, so an index here is also a tab index and a catalogue index.
constexpr const char* kToolNames[] = {"Complora", "Padlore",  "Rectina",
                                      "Orthex",   "Keyweave", "Glossly"};

// The order matters, as the selected tab's index picks the catalogue entry. Command ids do not
// follow that order: the first tab has 1002 and the third 1000.
TEST(ToolCatalogue, HoldsTheSixToolsInTabOrderWithTheirIconsCommandsAndSentences) {
    struct Case {
        const char16_t* name;
        int iconId;
        int commandId;
    };
    const Case cases[] = {{u"Complora", 132, 1002},  {u"Padlore", 133, 1003},
                          {u"Rectina", 130, 1000},   {u"Orthex", 137, 1008},
                          {u"Keyweave", 145, 32784}, {u"Glossly", 131, 1001}};
    const ToolCatalogue catalogue = BuildToolCatalogue();
    for (int i = 0; i < kToolCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(catalogue[i].name, cases[i].name);
        EXPECT_EQ(catalogue[i].iconId, cases[i].iconId);
        EXPECT_EQ(catalogue[i].commandId, cases[i].commandId);
        // Searching backwards from position 0 tests for a prefix, so each sentence must open with
        // its own tool's name.
        EXPECT_EQ(catalogue[i].description.rfind(Text(cases[i].name) + u" is a program that "
                                                                       u"allows you to ",
                                                 0),
                  0u);
    }
    EXPECT_EQ(catalogue[2].description,
              u"Rectina is a program that allows you to modify the auto-correction dictionary "
              u"that is used in most text-based programs.");
    EXPECT_EQ(ToolProgramPath(u"\\Storage Card\\Tools", catalogue[2]),
              u"\\Storage Card\\Tools\\Rectina.exe");
}

// The span is the width less the tab control's left margin on both sides. In these cases the gap
// is 1 when the span divides by 3 and 2 otherwise, and a button is a third of what two gaps leave,
// rounded down. For width 240 and left 4: span 232, gap 2, button (232 - 4) / 3 = 76, so the
// buttons start at 4, 82 and 160.
TEST(LauncherButtonRow, SplitsTheWidthBetweenEqualMarginsIntoThreeButtons) {
    struct Case {
        int width, tabLeft, span, buttonWidth, gap, launchX, aboutX, exitX;
    };
    const Case cases[] = {
        {240, 4, 232, 76, 2, 4, 82, 160},    // ends at 236
        {480, 8, 464, 153, 2, 8, 163, 318},  // a high-resolution screen
        {240, 3, 234, 77, 1, 3, 81, 159},    // l mod 3 = 0: the narrow gap
        {320, 5, 310, 102, 2, 5, 109, 213},
    };
    for (const Case& c : cases) {
        // Joins both inputs into one number for the failure message: 240 and 4 show as 24004.
        SCOPED_TRACE(c.width * 100 + c.tabLeft);
        const Dlg::ButtonRow row = Dlg::ButtonRowFor(c.width, c.tabLeft);
        EXPECT_EQ(row.span, c.span);
        EXPECT_EQ(row.buttonWidth, c.buttonWidth);
        EXPECT_EQ(row.gap, c.gap);
        EXPECT_EQ(row.launchX, c.launchX);
        EXPECT_EQ(row.aboutX, c.aboutX);
        EXPECT_EQ(row.exitX, c.exitX);
    }
}

// The launcher on a temporary device, with stand-ins of the six tools in its program folder.
class Launcher : public ::testing::Test {
protected:
    explicit Launcher(ScreenSize screen = {240, 320}) : device_(ProfileWith(screen)) {
        programFolder_ = device_.programs();
        // Kept outside the device root, apart from the files the launcher works with.
        log_ = device_.outside() / "started.log";
        for (const char* name : kToolNames)
            PlaceStandIn(programFolder_, name, log_);
        // What the program's start does for the programs it starts.
        ::setenv("WORDTOOLS_DEVICE_ROOT", device_.root().c_str(), 1);
    }
    // The variable belongs to the whole process and would otherwise reach later tests with the
    // path of a device that is gone.
    ~Launcher() override { ::unsetenv("WORDTOOLS_DEVICE_ROOT"); }

    static DeviceProfile ProfileWith(ScreenSize screen) {
        DeviceProfile profile;
        profile.screen = screen;
        return profile;
    }

    // Has to run before the helpers below are used, since they read through dialog_. A second call
    // would replace the dialog.
    Dlg& Start() {
        dialog_ = std::make_unique<Dlg>(device_.platform());
        dialog_->Initialize();
        return *dialog_;
    }
    TabControl& Tabs() { return dialog_->ControlAs<TabControl>(Dlg::kTabs); }
    // Moves the selection first and then sends the notice a user's tap would cause. The notice
    // carries no index, so the dialog can learn the new tab from the control alone.
    void SelectTab(int index) {
        Tabs().SetCurrentSelection(index);
        dialog_->Notify(Dlg::kTabs, Notice::selectionChange);
    }
    const Text& Description() { return dialog_->FindControl(Dlg::kDescription)->text(); }
    int IconShown() { return dialog_->ControlAs<IconControl>(Dlg::kIcon).iconId(); }
    // The line a stand-in logs when the launcher starts it without arguments on this device.
    std::string StartedLine(const std::string& name) {
        // Ends with the device root, so a matching line also shows that the tool was started for
        // this test's device.
        return name + " 0 " + device_.root().string();
    }

    // Declared before dialog_ and therefore destroyed after it, because the dialog is built on
    // this device's platform.
    TestDevice device_;
    std::filesystem::path programFolder_;
    std::filesystem::path log_;
    // Null until Start.
    std::unique_ptr<Dlg> dialog_;
};

TEST_F(Launcher, StartsOnTheFirstTabWithComploraShownAndItsLaunchStartsComplora) {
    Start();
    ASSERT_EQ(Tabs().Count(), kToolCount);
    for (int i = 0; i < kToolCount; ++i)
        EXPECT_EQ(Tabs().TabText(i), FromUtf8(kToolNames[i]));
    EXPECT_EQ(Tabs().CurrentSelection(), 0);
    EXPECT_EQ(Description(), dialog_->catalogue()[0].description);
    EXPECT_EQ(IconShown(), 132);
    EXPECT_EQ(dialog_->FindControl(Dlg::kTitle)->text(), u"Lexidock");

    dialog_->Command(Dlg::kLaunch);
    // The tool writes its line some time after the command returns, hence the wait.
    EXPECT_EQ(WaitForLines(log_, 1), std::vector<std::string>{StartedLine("Complora")});
    // Starting a tool leaves the launcher open.
    EXPECT_FALSE(dialog_->ended());
    EXPECT_TRUE(device_.prompter().messages().empty());
}

TEST_F(Launcher, EachTabShowsItsOwnToolsSentenceAndIcon) {
    // Cases are in tab order and are looked up by tab index.
    struct Case {
        const char16_t* sentence;
        int iconId;
    };
    const Case cases[] = {
        {u"Complora is a program that allows you to modify the built-in word completion list "
         u"which is used by several SIPs (Soft Input Panel) such as Keyboard, Block Recogniser "
         u"and Letter Recogniser.",
         132},
        {u"Padlore is a program that allows you to modify the T9 dictionary for PhonePad which is "
         u"preinstalled in several HTC devices.",
         133},
        {u"Rectina is a program that allows you to modify the auto-correction dictionary that is "
         u"used in most text-based programs.",
         130},
        {u"Orthex is a program that allows you to modify the spell-checker dictionary that is used "
         u"in several word-processing applications.",
         137},
        {u"Keyweave is a program that allows you to modify the dictionary that is used by CooTek's "
         u"TouchPal.",
         145},
        {u"Glossly is a program that allows you to check out the meaning of some commonly used "
         u"acronyms.",
         131},
    };
    Start();
    // Each tab in turn, from the first to the last, then back from the last to the first: no
    // tab keeps the sentence or the icon of the tab shown before it.
    std::vector<int> order;
    for (int i = 0; i < kToolCount; ++i)
        order.push_back(i);
    // Starts at the tab before the last, so the last is not visited twice in a row: 0 to 5, then 4
    // to 0, eleven visits in all.
    for (int i = kToolCount - 2; i >= 0; --i)
        order.push_back(i);
    for (int tab : order) {
        SCOPED_TRACE(tab);
        SelectTab(tab);
        EXPECT_EQ(ToUtf8(Description()), ToUtf8(cases[tab].sentence));
        EXPECT_EQ(IconShown(), cases[tab].iconId);
    }
}

TEST_F(Launcher, LaunchStartsTheSelectedTabsToolWhileTheMenuItemsIgnoreTheTab) {
    Start();
    // Picks a tab other than the first, so that a launch which ignored the selection would start
    // the wrong tool.
    SelectTab(2);
    EXPECT_EQ(Description(), dialog_->catalogue()[2].description);
    EXPECT_EQ(IconShown(), 130);
    dialog_->Command(Dlg::kLaunch);
    ASSERT_EQ(WaitForLines(log_, 1), std::vector<std::string>{StartedLine("Rectina")});

    // Every Launch menu item, in the menu's order, with the third tab still selected.
    std::vector<std::string> expected = {StartedLine("Rectina")};
    // The first popup is the Launch menu. Its separator has no command to send and is skipped.
    for (const MenuItem& item : dialog_->menuBar()->popups[0].items) {
        if (item.kind == MenuItem::Kind::separator)
            continue;
        dialog_->Command(item.commandId);
        expected.push_back(StartedLine(ToUtf8(item.text)));
        // One at a time, so the log's order is the launches' order.
        ASSERT_EQ(WaitForLines(log_, expected.size()).size(), expected.size());
    }
    // Seven lines: one from the Launch button and one for each of the six menu items.
    EXPECT_EQ(LogLines(log_), expected);
    // A menu launch must not move the tab, or the Launch button would then start something else.
    EXPECT_EQ(Tabs().CurrentSelection(), 2);
    EXPECT_TRUE(device_.prompter().messages().empty());
}

TEST_F(Launcher, MissingAndUnstartableToolsAreReportedAndNothingStarts) {
    // Gone altogether, which gives the "cannot be found" message.
    std::filesystem::remove(programFolder_ / "Padlore");
    // Still there but without execute permission: the tool is found, and the start itself fails.
    std::filesystem::permissions(
        programFolder_ / "Rectina",
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Anything under the name counts as there: a folder is found, then cannot start.
    std::filesystem::remove(programFolder_ / "Orthex");
    std::filesystem::create_directory(programFolder_ / "Orthex");
    Start();

    dialog_->Command(1003);  // Padlore
    dialog_->Command(1000);  // Rectina
    dialog_->Command(1008);  // Orthex
    SelectTab(1);
    dialog_->Command(Dlg::kLaunch);  // Padlore again, from its tab

    const auto& shown = device_.prompter().messages();
    // Four failed launches give four boxes, none merged or dropped. The indexing below needs that
    // many.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, u"Padlore cannot be found!");
    EXPECT_EQ(shown[1].text, u"Rectina cannot be started!");
    EXPECT_EQ(shown[2].text, u"Orthex cannot be started!");
    EXPECT_EQ(shown[3].text, u"Padlore cannot be found!");
    for (const MessageRequest& message : shown) {
        EXPECT_EQ(message.caption, u"Lexidock");
        EXPECT_EQ(message.style, MessageStyle::ok);
    }
    EXPECT_FALSE(dialog_->ended());
    // A start that does happen afterwards is the only one logged.
    dialog_->Command(1001);
    // Had an earlier command started anything, its line would stand in the log as well.
    EXPECT_EQ(WaitForLines(log_, 1), std::vector<std::string>{StartedLine("Glossly")});
}

TEST_F(Launcher, DoesNotWaitForTheStartedTool) {
    // A Glossly that runs until the test lets it end: the launch returns while it still runs.
    const std::filesystem::path release = device_.outside() / "release";
    {
        std::ofstream out(programFolder_ / "Glossly", std::ios::trunc);
        // The script waits for the release file for at most 1000 rounds of 0.01 seconds, about ten
        // seconds, so it ends by itself even if the test stops early.
        out << "#!/bin/sh\necho begin >> '" << log_.string() << "'\n"
            << "i=0; while [ ! -e '" << release.string() << "' ] && [ $i -lt 1000 ]; do"
            << " sleep 0.01; i=$((i+1)); done\necho end >> '" << log_.string() << "'\n";
    }
    Start();
    dialog_->Command(1001);
    // The release file does not exist yet, so the tool is still waiting here although the launch
    // command has returned.
    EXPECT_EQ(WaitForLines(log_, 1), std::vector<std::string>{"begin"});
    // Creating the file is the signal; its content does not matter.
    std::ofstream(release).put('\n');
    EXPECT_EQ(WaitForLines(log_, 2), (std::vector<std::string>{"begin", "end"}));
}

TEST_F(Launcher, AnIndexOutsideTheCatalogueStartsNothingAndShowsNothing) {
    Start();
    // One below the first index, one past the last, and one far outside.
    for (int index : {-1, 6, 1000}) {
        // Called directly, because the dialog's own commands lead to tools in the catalogue.
        LaunchTool(device_.platform(), u"Lexidock", dialog_->catalogue(), dialog_->programFolder(),
                   index);
    }
    // A tab control that refuses a selection outside its tabs keeps the tool shown.
    Tabs().SetCurrentSelection(7);
    dialog_->Notify(Dlg::kTabs, Notice::selectionChange);
    // Still the first tool's icon, since the selection stayed at 0.
    EXPECT_EQ(IconShown(), 132);
    EXPECT_TRUE(device_.prompter().messages().empty());
    dialog_->Command(Dlg::kLaunch);
    EXPECT_EQ(WaitForLines(log_, 1), std::vector<std::string>{StartedLine("Complora")});
}

TEST_F(Launcher, AboutShowsItsVersionAndExitEndsWithoutAQuestion) {
    Start();
    dialog_->Command(Dlg::kAbout);
    ASSERT_EQ(device_.prompter().messages().size(), 1u);
    const MessageRequest& about = device_.prompter().messages()[0];
    EXPECT_EQ(about.caption, u"Lexidock");
    EXPECT_EQ(about.style, MessageStyle::okInformation);
    // The version line comes first, then the credit and the web address, with CR LF between the
    // lines and none at the end.
    EXPECT_EQ(about.text, Text(u"Version 0.8.6.1\r\n") + kCreditLine + u"\r\n" + kWebAddressLine);

    dialog_->Command(Dlg::kExit);
    EXPECT_TRUE(dialog_->ended());
    dialog_->Destroy();
    // Still the one About box: neither Exit nor the teardown asked anything.
    EXPECT_EQ(device_.prompter().messages().size(), 1u);
    EXPECT_TRUE(LogLines(log_).empty());
}

TEST_F(Launcher, TheMenuBarHoldsTheLaunchItemsAndTheMenu) {
    Start();
    const MenuBar& bar = *dialog_->menuBar();
    // The popups are indexed below, so their number is checked first.
    ASSERT_EQ(bar.popups.size(), 2u);
    EXPECT_EQ(bar.popups[0].label, u"Launch");
    EXPECT_EQ(bar.popups[1].label, u"Menu");
    std::vector<std::pair<Text, int>> launch;
    // A separator is noted as -1 with its empty text, so the comparison covers its position as
    // well as the items.
    for (const MenuItem& item : bar.popups[0].items)
        launch.emplace_back(item.text,
                            item.kind == MenuItem::Kind::separator ? -1 : item.commandId);
    // Glossly stands apart from the other tools, below the separator, although it is simply the
    // sixth tab.
    EXPECT_EQ(launch, (std::vector<std::pair<Text, int>>{{u"Complora", 1002},
                                                         {u"Padlore", 1003},
                                                         {u"Rectina", 1000},
                                                         {u"Orthex", 1008},
                                                         {u"Keyweave", 32784},
                                                         {u"", -1},
                                                         {u"Glossly", 1001}}));
    std::vector<std::pair<Text, int>> menu;
    for (const MenuItem& item : bar.popups[1].items)
        menu.emplace_back(item.text, item.kind == MenuItem::Kind::separator ? -1 : item.commandId);
    EXPECT_EQ(menu, (std::vector<std::pair<Text, int>>{{u"About", 1007}, {u"", -1}, {u"Exit", 2}}));
}

// The id must belong to one of the dialog's controls.
Rect RectOf(const Dlg& dialog, int id) {
    return dialog.FindControl(id)->rect();
}

TEST_F(Launcher, RelayoutFollowsTheScreenWhenItTurnsAndOnlyThen) {
    Start();
    // 240 wide, tab control at x 5: l = 230, buttons 75 wide, 2 apart.
    EXPECT_EQ(RectOf(*dialog_, Dlg::kLaunch), (Rect{5, 148, 80, 171}));
    EXPECT_EQ(RectOf(*dialog_, Dlg::kAbout), (Rect{82, 148, 157, 171}));
    EXPECT_EQ(RectOf(*dialog_, Dlg::kExit), (Rect{159, 148, 234, 171}));
    // The right edge keeps the same margin as the left: 240 - 5 = 235.
    EXPECT_EQ(RectOf(*dialog_, Dlg::kTabs), (Rect{5, 16, 235, 144}));
    EXPECT_EQ(RectOf(*dialog_, Dlg::kDescription), (Rect{58, 42, 229, 138}));
    EXPECT_EQ(RectOf(*dialog_, Dlg::kIcon), (Rect{14, 42, 49, 75}));
    // The title is as wide as the screen and starts at the tab control's left edge, so it ends at
    // 5 + 240 = 245.
    EXPECT_EQ(RectOf(*dialog_, Dlg::kTitle), (Rect{5, 0, 245, 13}));

    // Changing the screen moves nothing by itself; the dialog lays itself out again when Size is
    // called.
    device_.SetScreen({320, 240});
    dialog_->Size();
    // At width 320 the span is 310 and the gap 2, so a button is (310 - 4) / 3 = 102 wide and the
    // row starts at 5, 109 and 213. The vertical positions stay the same.
    EXPECT_EQ(RectOf(*dialog_, Dlg::kLaunch), (Rect{5, 148, 107, 171}));
    EXPECT_EQ(RectOf(*dialog_, Dlg::kAbout), (Rect{109, 148, 211, 171}));
    EXPECT_EQ(RectOf(*dialog_, Dlg::kExit), (Rect{213, 148, 315, 171}));
    EXPECT_EQ(RectOf(*dialog_, Dlg::kTabs), (Rect{5, 16, 315, 144}));
    // Left edge and height stay, and the right edge follows the tab control at a distance of 6:
    // 235 - 229 before, 315 - 309 now.
    EXPECT_EQ(RectOf(*dialog_, Dlg::kDescription), (Rect{58, 42, 309, 138}));
    EXPECT_EQ(RectOf(*dialog_, Dlg::kTitle), (Rect{5, 0, 325, 13}));

    // One dimension alone changing does not move anything.
    device_.SetScreen({320, 320});
    dialog_->Size();
    EXPECT_EQ(RectOf(*dialog_, Dlg::kExit), (Rect{213, 148, 315, 171}));

    // The title, icon and sentence lie above the tab control.
    std::vector<int> order;
    for (const Control* control : dialog_->drawingOrder())
        order.push_back(control->id());
    // Later entries are drawn over earlier ones. The tab control must come before the sentence,
    // icon and title, or it would cover them.
    EXPECT_EQ(order, (std::vector<int>{Dlg::kExit, Dlg::kAbout, Dlg::kLaunch, Dlg::kTabs,
                                       Dlg::kDescription, Dlg::kIcon, Dlg::kTitle}));
}

}  // namespace
}  // namespace wordtools
