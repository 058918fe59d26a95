// Glossly: the acronym viewer.
#include "acronyms/AcronymViewerDialog.h"
#include "qt/RunTool.h"

int main(int argc, char** argv) {
    // Glossly only reads: it runs on a device folder that cannot hold its lock file.
    return wordtools::RunTool(
        argc, argv, "Glossly",
        [](wordtools::Platform& platform) {
            return std::make_unique<wordtools::AcronymViewerDialog>(platform);
        },
        {}, wordtools::DeviceAccess::readOnly);
}
