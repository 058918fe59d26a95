// Keyweave: the TouchPal user dictionary editor.
#include "qt/RunTool.h"
#include "touchpal/TouchPalEditorDialog.h"

int main(int argc, char** argv) {
    return wordtools::RunTool(argc, argv, "Keyweave", [](wordtools::Platform& platform) {
        return std::make_unique<wordtools::TouchPalEditorDialog>(platform);
    });
}
