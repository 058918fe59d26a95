/*
 * Keeps the tools as a constant table, turns it into catalogue entries on request and starts a
 * tool by its index. A launch checks the index, builds the program's path from the folder and the
 * tool's name, tests that the file exists and only then starts it, so the two failures get
 * different messages.
 */
#include "launcher/ToolCatalogue.h"

#include "core/shell/ShellOperations.h"

namespace wordtools {

namespace {

struct ToolRow {
    const char16_t* name;
    const char16_t* purpose;
    int iconId;
    int commandId;
};

// Row order is behaviour: it sets the tabs and the menu, whose separator stands before the last
// row. A row too many fails to compile, but one too few compiles and leaves null names, so
// kToolCount must change with the table.
constexpr ToolRow kTools[kToolCount] = {
    {u"Complora",
     u"modify the built-in word completion list which is used by several SIPs (Soft Input "
     u"Panel) such as Keyboard, Block Recogniser and Letter Recogniser.",
     132, 1002},
    {u"Padlore",
     u"modify the T9 dictionary for PhonePad which is preinstalled in several HTC devices.", 133,
     1003},
    {u"Rectina", u"modify the auto-correction dictionary that is used in most text-based programs.",
     130, 1000},
    {u"Orthex",
     u"modify the spell-checker dictionary that is used in several word-processing applications.",
     137, 1008},
    {u"Keyweave", u"modify the dictionary that is used by CooTek's TouchPal.", 145, 32784},
    {u"Glossly", u"check out the meaning of some commonly used acronyms.", 131, 1001},
};

constexpr char16_t kDescriptionMiddle[] = u" is a program that allows you to ";
constexpr char16_t kMissing[] = u" cannot be found!";
constexpr char16_t kNotStarted[] = u" cannot be started!";

}  // namespace

ToolCatalogue BuildToolCatalogue() {
    ToolCatalogue catalogue;
    for (int i = 0; i < kToolCount; ++i) {
        const ToolRow& row = kTools[i];
        // Wrapping the name in Text makes this a string concatenation; two bare character pointers
        // cannot be added. The spaces at both ends of the middle part separate the words.
        catalogue[i] = ToolEntry{row.name, Text(row.name) + kDescriptionMiddle + row.purpose,
                                 row.iconId, row.commandId};
    }
    return catalogue;
}

Text ToolProgramPath(const Text& programFolder, const ToolEntry& tool) {
    // The separator is added unconditionally, so programFolder is expected without a trailing
    // backslash.
    return programFolder + u"\\" + tool.name + u".exe";
}

void LaunchTool(Platform& platform, const Text& caption, const ToolCatalogue& catalogue,
                const Text& programFolder, int index) {
    // No selected tab reads as -1; it names no tool.
    if (index < 0 || index >= kToolCount)
        return;
    const ToolEntry& tool = catalogue[index];
    const Text path = ToolProgramPath(programFolder, tool);
    if (!FileExists(platform.files, path)) {
        platform.prompter.ShowMessage({caption, tool.name + kMissing, MessageStyle::ok});
        return;
    }
    // The device leaves a failed start unreported; here the user learns of it.
    if (!platform.system.StartProgram(path))
        platform.prompter.ShowMessage({caption, tool.name + kNotStarted, MessageStyle::ok});
}

}  // namespace wordtools
