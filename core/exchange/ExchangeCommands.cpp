/*
 * Asks the user for a file and then writes or reads it whole, handing the outcome back without
 * showing a failure itself. A tool builds a request from its ExchangeDialogs and passes it to
 * ExportToChosenFile or ImportChosenFile, which both get their path through AskForPath.
 */
#include "core/exchange/ExchangeCommands.h"

namespace wordtools {

FileDialogRequest ExportDialogRequest(const ExchangeDialogs& dialogs) {
    FileDialogRequest request;
    request.kind = FileDialogKind::save;
    request.filter = dialogs.filter;
    request.defaultExtension = dialogs.exportExtension;
    request.defaultFileName = dialogs.exportFileName;
    request.overwritePrompt = true;
    return request;
}

FileDialogRequest ImportDialogRequest(const ExchangeDialogs& dialogs) {
    FileDialogRequest request;
    request.kind = FileDialogKind::open;
    request.filter = dialogs.filter;
    request.defaultExtension = dialogs.importExtension;
    request.hideReadOnly = true;
    return request;
}

std::optional<Text> AskForPath(Prompter& prompter, const FileDialogRequest& request) {
    std::optional<Text> chosen = prompter.ShowFileDialog(request);
    // An empty path counts as a cancel, so callers never pass one to the file system.
    if (!chosen || chosen->empty())
        return std::nullopt;
    return chosen;
}

ExportResult ExportToChosenFile(Platform& platform, const FileDialogRequest& request,
                                const std::function<std::string(const Text& path)>& bytesFor) {
    ExportResult result;
    const std::optional<Text> chosen = AskForPath(platform.prompter, request);
    if (!chosen)
        return result;
    result.path = *chosen;
    // bytesFor runs only once a path is chosen, so a cancel costs no formatting and the path can
    // decide the format.
    result.status = platform.files.WriteFile(result.path, bytesFor(result.path));
    result.outcome = result.status.ok() ? ExportOutcome::written : ExportOutcome::failed;
    return result;
}

ImportResult ImportChosenFile(Platform& platform, const FileDialogRequest& request,
                              std::string* bytes) {
    // Cleared before the dialog, so a cancel cannot leave the caller with bytes from an earlier
    // import.
    bytes->clear();
    ImportResult result;
    const std::optional<Text> chosen = AskForPath(platform.prompter, request);
    if (!chosen)
        return result;
    result.path = *chosen;
    result.status = platform.files.ReadFile(result.path, bytes);
    if (!result.status.ok()) {
        // Drops whatever a failed read may have left, so part of a file is never taken for a list.
        bytes->clear();
        result.outcome = ImportOutcome::unreadable;
        return result;
    }
    result.outcome = ImportOutcome::imported;
    return result;
}

}  // namespace wordtools
