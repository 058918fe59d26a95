// Complora: the word completion list editor.
#include "completion/CompletionEditorDialog.h"
#include "qt/RunTool.h"

int main(int argc, char** argv) {
    return wordtools::RunTool(argc, argv, "Complora", [](wordtools::Platform& platform) {
        return std::make_unique<wordtools::CompletionEditorDialog>(platform);
    });
}
