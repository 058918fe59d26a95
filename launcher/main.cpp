// Lexidock: the launcher of the six word tools.
#include "launcher/LauncherDialog.h"
#include "qt/RunTool.h"

int main(int argc, char** argv) {
    return wordtools::RunTool(argc, argv, "Lexidock", [](wordtools::Platform& platform) {
        return std::make_unique<wordtools::LauncherDialog>(platform);
    });
}
