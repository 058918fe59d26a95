#pragma once
// A dialog template and its menu bar as the programs use them: controls with ids and
// rectangles in dialog units, and the two pop-ups of the soft-key bar. The dialog itself fills
// the screen, so it carries no size of its own.

#include <optional>
#include <vector>

#include "core/controls/Control.h"
#include "core/text/Text.h"

namespace wordtools {

// Standard command numbers.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

struct DluRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ControlTemplate {
    int id = 0;  // 0 for a label without an id of its own
    ControlKind kind = ControlKind::label;
    Text text;
    DluRect rect;
    TextAlignment alignment = TextAlignment::left;
    bool verticallyCentered = false;  // labels
    int iconId = 0;                   // icon controls
    Text accessibleName;
};

struct DialogTemplate {
    Text caption;
    bool captionOkButton = true;  // WS_EX_CAPTIONOKBTN
    std::vector<ControlTemplate> controls;
};

struct MenuItem {
    enum class Kind { command, separator };
    Kind kind = Kind::command;
    Text text;  // empty text with a command is drawn as a divider
    int commandId = 0;
    bool enabled = true;
    bool IsDivider() const { return kind == Kind::command && text.empty(); }
};

struct MenuPopup {
    Text label;           // the bar button's text
    int buttonCommandId;  // the bar button's own command
    std::vector<MenuItem> items;
    // A soft key without items is a plain command: pressing it sends buttonCommandId.
    bool IsPlainCommand() const { return items.empty(); }
};

struct MenuBar {
    std::vector<MenuPopup> popups;  // two: the left and the right soft key
};

// A template entry; labels without an id of their own take id 0.
ControlTemplate TemplateControl(int id, ControlKind kind, Text text, DluRect rect,
                                TextAlignment alignment = TextAlignment::left,
                                Text accessibleName = Text());

MenuItem MenuCommand(Text text, int commandId);
MenuItem MenuSeparator();

}  // namespace wordtools
