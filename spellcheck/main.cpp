// Orthex: the spell checker's custom dictionary editor.
#include "qt/RunTool.h"
#include "spellcheck/SpellCheckEditorDialog.h"

int main(int argc, char** argv) {
    return wordtools::RunTool(argc, argv, "Orthex", [](wordtools::Platform& platform) {
        return std::make_unique<wordtools::SpellCheckEditorDialog>(platform);
    });
}
