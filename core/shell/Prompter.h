#pragma once
// The modal boxes of the device: message boxes, the open-file and save-file dialogs, the
// row pop-up menu and the wait cursor. Every call blocks until the user answers, as on the
// device.

#include <optional>
#include <vector>

#include "core/text/Text.h"

namespace wordtools {

enum class MessageStyle {
    ok,             // OK button, no icon
    okInformation,  // OK button, information icon (MB_ICONINFORMATION)
    yesNoQuestion,  // Yes and No buttons, question icon (MB_YESNO | MB_ICONQUESTION)
};

enum class Answer { ok, yes, no };

struct MessageRequest {
    Text caption;  // the program's name
    Text text;
    MessageStyle style = MessageStyle::ok;
};

enum class FileDialogKind { open, save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::open;
    // "Name (*.x) |*.x|Name (*.y) |*.y||": display names and patterns separated by bars.
    Text filter;
    // As the program gives it, a pattern such as "*.cpx".
    Text defaultExtension;
    Text defaultFileName;
    bool overwritePrompt = false;  // OFN_OVERWRITEPROMPT
    bool hideReadOnly = false;     // OFN_HIDEREADONLY
};

struct PopupMenuItem {
    Text text;
    int commandId = 0;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer ShowMessage(const MessageRequest& request) = 0;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<Text> ShowFileDialog(const FileDialogRequest& request) = 0;
    // The command of the chosen item, or 0 when the menu was dismissed.
    virtual int TrackPopupMenu(const std::vector<PopupMenuItem>& items, ScreenPoint at) = 0;
    // Shows or removes the wait cursor; calls nest.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// Keeps the wait cursor up for the lifetime of the object.
class WaitCursor {
public:
    explicit WaitCursor(Prompter& prompter) : prompter_(prompter) { prompter_.BeginWaitCursor(); }
    ~WaitCursor() { prompter_.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Prompter& prompter_;
};

}  // namespace wordtools
