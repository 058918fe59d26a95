#pragma once
// The command flow of Import and Export: the file-dialog requests made from what the tool
// supplies (its filter, default extensions and default file name), the chosen path, and the
// whole-file write or read of the chosen file. What the bytes hold is the tool's (an exchange
// file through ExchangeFile, or a format of its own). It touches no list and no flag, and it
// shows no message: a failure comes back as a Status for the dialog to report.

#include <functional>
#include <optional>
#include <string>

#include "core/shell/Platform.h"
#include "core/shell/Status.h"
#include "core/text/Text.h"

namespace wordtools {

// What a tool gives its two file dialogs.
struct ExchangeDialogs {
    // "Name (*.x) |*.x|Name (*.y) |*.y||": display names and patterns separated by bars.
    Text filter;
    // Default extensions as the programs give them, a pattern such as "*.cpx".
    Text exportExtension;
    Text exportFileName;
    Text importExtension;
};

// The save-file dialog: the filter, the export extension and file name, and the prompt before
// an existing file is replaced.
FileDialogRequest ExportDialogRequest(const ExchangeDialogs& dialogs);
// The open-file dialog: the filter, the import extension, no file name, no read-only box.
FileDialogRequest ImportDialogRequest(const ExchangeDialogs& dialogs);

// The path the user chose in the dialog; nothing when the user cancelled or chose an empty path.
std::optional<Text> AskForPath(Prompter& prompter, const FileDialogRequest& request);

enum class ExportOutcome { cancelled, written, failed };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::cancelled;
    Text path;      // the chosen path (empty when cancelled)
    Status status;  // why the file could not be written (failed only)
};

// Asks for a path in the save-file dialog and writes bytesFor(path) to it as a whole. A failed
// write leaves any old file unchanged and returns failed with the Status.
ExportResult ExportToChosenFile(Platform& platform, const FileDialogRequest& request,
                                const std::function<std::string(const Text& path)>& bytesFor);

enum class ImportOutcome { cancelled, imported, unreadable };

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::cancelled;
    Text path;      // the chosen path (empty when cancelled)
    Status status;  // why the file could not be read (unreadable only)
};

// Asks for a path in the open-file dialog and reads the file whole into *bytes. imported: the
// bytes are the file's; cancelled or unreadable: *bytes is left empty.
ImportResult ImportChosenFile(Platform& platform, const FileDialogRequest& request,
                              std::string* bytes);

}  // namespace wordtools
