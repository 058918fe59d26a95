#pragma once
// Complora's Import and Export of exchange word-list files: its file-dialog texts, the word rule
// of the completion list for every word it takes, and the weight a line without one gets. The
// file format and the dialog flow are core/exchange's; this holds what is Complora's own.

#include "completion/CompletionFormat.h"
#include "core/controls/RowStore.h"
#include "core/exchange/ExchangeCommands.h"
#include "core/shell/Platform.h"

namespace wordtools {

// The filter of Complora's open-file and save-file dialogs (see the format document for the
// meaning of the bars and the space that ends each display name).
inline constexpr char16_t kCompletionFilter[] =
    u"Complora File (*.cpx) |*.cpx|Padlore File (*.pdl) |*.pdl|Dictionary File (*.dic) |*.dic||";
// Both dialogs are given the default extension as a pattern, as the device programs give it.
inline constexpr char16_t kCompletionExchangeExtension[] = u"*.cpx";
inline constexpr char16_t kCompletionExportFileName[] = u"dyncompdict";

// Complora's two file dialogs.
ExchangeDialogs CompletionExchangeDialogs();

// Asks for a path in the save-file dialog and writes the rows (word, weight text) to it as a
// whole, in row order: weighted lines when IsWeightedListPath holds, plain lines otherwise. An
// empty path counts as cancelled. A failed write leaves any old file unchanged and returns
// failed with the Status. The rows are not changed.
//
// Import asks for a path in the open-file dialog and reads the file. imported: rows are
// replaced by the file's valid completion words with their weights ("3" where a line has
// none), possibly none (Import replaces the list). cancelled or unreadable: rows are
// untouched.
ExportResult ExportWordList(Platform& platform, const RowStore& rows);
ImportResult ImportWordList(Platform& platform, RowStore& rows);

}  // namespace wordtools
