#pragma once
// Lexidock's fixed table of the six tools it starts, and the launch of one of them from the
// launcher's own program folder. The index of an entry is the tool's tab, everywhere in the
// launcher: tab order, icon order, text order. Does not draw.

#include <array>

#include "core/shell/Platform.h"
#include "core/text/Text.h"

namespace wordtools {

struct ToolEntry {
    // At once the tab's text, the Launch menu item's text and the program file's name without
    // its extension.
    Text name;
    // The sentence the launcher shows for the tool.
    Text description;
    int iconId = 0;     // the tool's icon among the launcher's own resources
    int commandId = 0;  // the tool's item in the Launch menu
};

constexpr int kToolCount = 6;
using ToolCatalogue = std::array<ToolEntry, kToolCount>;

// The six tools with their full descriptions: name + " is a program that allows you to " +
// the tool's purpose.
ToolCatalogue BuildToolCatalogue();

// programFolder + "\" + name + ".exe".
Text ToolProgramPath(const Text& programFolder, const ToolEntry& tool);

// Starts tool index of the catalogue from programFolder, detached and without arguments, and
// does not wait for it. A program file that is not there (anything found under the name, a
// folder included, counts as there) is reported as name + " cannot be found!", one that is
// there but does not start as name + " cannot be started!", each in an OK box captioned
// caption. An index outside the catalogue (no tab selected) does nothing.
void LaunchTool(Platform& platform, const Text& caption, const ToolCatalogue& catalogue,
                const Text& programFolder, int index);

}  // namespace wordtools
