// Rectina: the auto-correction dictionary editor.
#include "autocorrect/AutoCorrectEditorDialog.h"
#include "qt/RunTool.h"

// Gives RunTool a callback that builds the dialog on the platform it is passed; RunTool's result
// becomes the exit code.
int main(int argc, char** argv) {
    return wordtools::RunTool(argc, argv, "Rectina", [](wordtools::Platform& platform) {
        return std::make_unique<wordtools::AutoCorrectEditorDialog>(platform);
    });
}
