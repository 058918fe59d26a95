#pragma once
// Lexidock's one dialog: a title line, a tab per tool, the selected tool's icon and sentence on
// the tab's page, the buttons Launch, About and Exit, and the "Launch" and "Menu" pop-ups, whose
// Launch items start a tool whatever tab is selected. It changes no files and asks nothing on
// close. It does not draw.

#include "core/shell/Dialog.h"
#include "launcher/ToolCatalogue.h"

namespace wordtools {

class LauncherDialog : public Dialog {
public:
    // Control and command numbers of the dialog and its menu.
    enum : int {
        kTitle = 1011,
        kTabs = 1010,
        kIcon = 1005,
        kDescription = 1004,
        kLaunch = 1006,
        kAbout = 1007,
        kExit = kIdCancel,
        kProgramIcon = 128,
    };
    static constexpr char16_t kVersion[] = u"0.8.6.1";

    explicit LauncherDialog(Platform& platform);

    static DialogTemplate MakeTemplate();
    static MenuBar MakeMenuBar();

    // The button row of the relayout, for a screen width and the tab control's left edge d:
    // the row spans l = width - 2d, each button is l / 3 - 1 wide, with gaps of
    // (l mod 3 + 3) / 2 between them.
    struct ButtonRow {
        int span = 0;
        int buttonWidth = 0;
        int gap = 0;
        int launchX = 0;
        int aboutX = 0;
        int exitX = 0;
    };
    static ButtonRow ButtonRowFor(int screenWidth, int tabLeft);

    const ToolCatalogue& catalogue() const { return catalogue_; }
    const Text& programFolder() const { return programFolder_; }

protected:
    void OnInitDialog() override;
    bool OnCommand(int commandId) override;
    void OnNotify(int controlId, Notice notice, ScreenPoint point) override;
    void Relayout() override;

private:
    struct DesignRects {
        Rect exit, about, launch, tabs, description, title;
    };

    void ShowSelectedTool();
    int SelectedTab() const;

    ToolCatalogue catalogue_;
    Text programFolder_;
    DesignRects design_;
};

}  // namespace wordtools
