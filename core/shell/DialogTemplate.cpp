/*
 * Builds control templates and menu items by value from the caller's texts, which are moved in.
 * TemplateControl leaves verticallyCentered and iconId at their defaults, so a caller that needs
 * them sets them on the result.
 */
#include "core/shell/DialogTemplate.h"

namespace wordtools {

ControlTemplate TemplateControl(int id, ControlKind kind, Text text, DluRect rect,
                                TextAlignment alignment, Text accessibleName) {
    ControlTemplate t;
    t.id = id;
    t.kind = kind;
    t.text = std::move(text);
    t.rect = rect;
    t.alignment = alignment;
    t.accessibleName = std::move(accessibleName);
    return t;
}

MenuItem MenuCommand(Text text, int commandId) {
    return MenuItem{MenuItem::Kind::command, std::move(text), commandId, true};
}

MenuItem MenuSeparator() {
    return MenuItem{MenuItem::Kind::separator, Text(), 0, true};
}

}  // namespace wordtools
