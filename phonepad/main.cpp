// Padlore: the Phone Pad user dictionary editor.
#include "phonepad/PhonePadEditorDialog.h"
#include "qt/RunTool.h"

int main(int argc, char** argv) {
    return wordtools::RunTool(argc, argv, "Padlore", [](wordtools::Platform& platform) {
        return std::make_unique<wordtools::PhonePadEditorDialog>(platform);
    });
}
