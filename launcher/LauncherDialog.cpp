/*
 * Builds the launcher's window from a fixed template and menu, fills it from the tool catalogue
 * and stretches it to the screen's width. A tab's position is the tool's place in the catalogue,
 * so the selection alone picks the sentence, the icon and the program to start. The template's
 * rectangles are saved before the first relayout, and every relayout computes from those saved
 * values rather than the current ones, so repeated screen changes do not add up.
 */
#include "launcher/LauncherDialog.h"

#include "core/controls/SimpleControls.h"
#include "core/shell/ShellOperations.h"

namespace wordtools {

// Both makers are static because they run as arguments of the base constructor, before catalogue_
// exists; that is why MakeMenuBar builds a catalogue of its own.
LauncherDialog::LauncherDialog(Platform& platform)
    : Dialog(platform, MakeTemplate(), MakeMenuBar()) {}

DialogTemplate LauncherDialog::MakeTemplate() {
    DialogTemplate t;
    t.caption = u"Lexidock";
    using K = ControlKind;
    // The icon must stay third in this list: its iconId is set by position, through controls[2].
    t.controls = {
        TemplateControl(kTitle, K::label, u"Lexidock", {3, 0, 131, 8}, TextAlignment::center),
        TemplateControl(kTabs, K::tabControl, u"", {3, 10, 131, 79}, TextAlignment::left, u"Tools"),
        TemplateControl(kIcon, K::icon, u"", {8, 26, 20, 20}, TextAlignment::left, u"Tool icon"),
        TemplateControl(kDescription, K::label, u"", {33, 26, 97, 59}, TextAlignment::left,
                        u"Description"),
        TemplateControl(kLaunch, K::pushButton, u"Launch", {4, 91, 42, 14}),
        TemplateControl(kAbout, K::pushButton, u"About", {48, 91, 42, 14}),
        TemplateControl(kExit, K::pushButton, u"Exit", {92, 91, 42, 14}),
    };
    // The template's icon is the first tool's.
    t.controls[2].iconId = 132;
    return t;
}

MenuBar LauncherDialog::MakeMenuBar() {
    // The Launch items are the catalogue's names and commands, in the order of the menu
    // resource (the catalogue's, with Glossly set apart).
    const ToolCatalogue tools = BuildToolCatalogue();
    std::vector<MenuItem> launch;
    // The separator goes in before the last tool, so six tools give seven items.
    for (int i = 0; i < kToolCount; ++i) {
        if (i == kToolCount - 1)
            launch.push_back(MenuSeparator());
        launch.push_back(MenuCommand(tools[i].name, tools[i].commandId));
    }
    MenuBar bar;
    bar.popups = {
        {u"Launch", 32771, std::move(launch)},
        {u"Menu",
         32781,
         {MenuCommand(u"About", kAbout), MenuSeparator(), MenuCommand(u"Exit", kExit)}},
    };
    return bar;
}

// Width 240 and left edge 6 give span 228, buttons of 228 / 3 - 1 = 75 and a gap of (0 + 3) / 2 =
// 1, so the buttons start at 6, 82 and 158. The row fills the span exactly when span mod 3 is 1;
// otherwise rounding leaves it one pixel short.
LauncherDialog::ButtonRow LauncherDialog::ButtonRowFor(int screenWidth, int tabLeft) {
    ButtonRow row;
    row.span = screenWidth - 2 * tabLeft;
    row.buttonWidth = row.span / 3 - 1;
    row.gap = (row.span % 3 + 3) / 2;
    row.launchX = tabLeft;
    row.aboutX = tabLeft + row.gap + row.buttonWidth;
    row.exitX = tabLeft + 2 * (row.gap + row.buttonWidth);
    return row;
}

void LauncherDialog::OnInitDialog() {
    programFolder_ = ProgramFolder(platform_.system);
    catalogue_ = BuildToolCatalogue();

    TabControl& tabs = ControlAs<TabControl>(kTabs);
    for (int i = 0; i < kToolCount; ++i)
        tabs.InsertTab(i, catalogue_[i].name);
    // Only the sentence is set here; the first tool's icon already stands in the template, so a
    // new first row in the catalogue needs the template's number changed too.
    FindControl(kDescription)->SetText(catalogue_[0].description);

    // The values are matched to DesignRects by position, so their order must follow its
    // declaration.
    design_ = DesignRects{ScreenRectOf(kExit), ScreenRectOf(kAbout),       ScreenRectOf(kLaunch),
                          ScreenRectOf(kTabs), ScreenRectOf(kDescription), ScreenRectOf(kTitle)};
    Relayout();
}

bool LauncherDialog::OnCommand(int commandId) {
    if (commandId == kLaunch) {
        LaunchTool(platform_, caption(), catalogue_, programFolder_, SelectedTab());
        return true;
    }
    if (commandId == kAbout) {
        ShowAboutText(platform_, caption(), AboutText(kVersion, AboutLineBreak::crLf));
        return true;
    }
    // Tool commands share their numbers with the dialog's own: 1007 is About, 1008 starts Orthex.
    // A tool given the number of Launch or About would never be reached, as those are tested
    // first.
    for (int i = 0; i < kToolCount; ++i) {
        if (commandId == catalogue_[i].commandId) {
            LaunchTool(platform_, caption(), catalogue_, programFolder_, i);
            return true;
        }
    }
    return false;
}

void LauncherDialog::OnNotify(int controlId, Notice notice, ScreenPoint) {
    if (controlId == kTabs && notice == Notice::selectionChange)
        ShowSelectedTool();
}

int LauncherDialog::SelectedTab() const {
    return ControlAs<TabControl>(kTabs).CurrentSelection();
}

void LauncherDialog::ShowSelectedTool() {
    const int index = SelectedTab();
    // The catalogue is a plain array without bounds checks, so a selection of -1 must stop here;
    // the last sentence and icon then stay up.
    if (index < 0 || index >= kToolCount)
        return;
    FindControl(kDescription)->SetText(catalogue_[index].description);
    ControlAs<IconControl>(kIcon).SetIcon(catalogue_[index].iconId);
}

void LauncherDialog::Relayout() {
    RecordScreenSize();
    const int width = recordedScreen().width;
    const int d = design_.tabs.left;
    const ButtonRow row = ButtonRowFor(width, d);

    // Each step also raises its control, so the title, icon and sentence end above the tabs.
    MoveControl(kExit, row.exitX, ClientY(design_.exit.top));
    ResizeControl(kExit, row.buttonWidth, design_.exit.height());
    RaiseControl(kExit);
    MoveControl(kAbout, row.aboutX, ClientY(design_.about.top));
    ResizeControl(kAbout, row.buttonWidth, design_.about.height());
    RaiseControl(kAbout);
    MoveControl(kLaunch, row.launchX, ClientY(design_.launch.top));
    ResizeControl(kLaunch, row.buttonWidth, design_.launch.height());
    RaiseControl(kLaunch);

    ResizeControl(kTabs, row.span, design_.tabs.height());
    RaiseControl(kTabs);
    // The sentence widens by as much as the tab control has grown.
    ResizeControl(
        kDescription,
        width - d - design_.description.left - design_.tabs.right + design_.description.right,
        design_.description.height());
    RaiseControl(kDescription);
    RaiseControl(kIcon);
    ResizeControl(kTitle, width, design_.title.height());
    RaiseControl(kTitle);
}

}  // namespace wordtools
