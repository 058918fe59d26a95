// Lexidock: the launcher of the six word tools.
#include "launcher/LauncherDialog.h"
#include "qt/RunTool.h"

int main(int argc, char** argv) {
    // The launcher's tool icons are the tools' own.
    std::vector<wordtools::IconResourceOf> toolIcons;
    for (const wordtools::ToolEntry& tool : wordtools::BuildToolCatalogue())
        toolIcons.push_back({tool.iconId, wordtools::ToUtf8(tool.name)});
    return wordtools::RunTool(
        argc, argv, "Lexidock",
        [](wordtools::Platform& platform) {
            return std::make_unique<wordtools::LauncherDialog>(platform);
        },
        toolIcons, wordtools::DeviceAccess::readOnly);
}
