/*
 * Links Complora's file dialogs to the exchange formats. The chosen path alone decides between
 * weighted and plain lines, and Export and Import ask the same function, so one path is written
 * and read as the same kind.
 */
#include "completion/CompletionExchange.h"

#include "completion/CompletionList.h"
#include "core/exchange/ExchangeFile.h"

namespace wordtools {

ExchangeDialogs CompletionExchangeDialogs() {
    return {kCompletionFilter, kCompletionExchangeExtension, kCompletionExportFileName,
            kCompletionExchangeExtension};
}

namespace {

// The exchange list a path names, as Complora reads and writes it.
const ExchangeListFormat& ExchangeFormatOf(const Text& path) {
    // Any path that is not weighted falls to the plain format.
    return LineKindOfPath(path) == LineKind::weighted ? WeightedExchangeFormat()
                                                      : CompletionPlainExchangeFormat();
}

}  // namespace

ExportResult ExportWordList(Platform& platform, const RowStore& rows) {
    // The bytes are made in a callback because the format depends on the path the user picks.
    return ExportToChosenFile(
        platform, ExportDialogRequest(CompletionExchangeDialogs()), [&](const Text& path) {
            std::string bytes;
            (void)ExchangeFormatOf(path).Write(rows, FormatContext{platform.codePage}, &bytes);
            return bytes;
        });
}

ImportResult ImportWordList(Platform& platform, RowStore& rows) {
    std::string bytes;
    const ImportResult result =
        ImportChosenFile(platform, ImportDialogRequest(CompletionExchangeDialogs()), &bytes);
    if (result.outcome != ImportOutcome::imported)
        return result;
    FileRows read;
    (void)ExchangeFormatOf(result.path)
        .Read(std::move(bytes), FormatContext{platform.codePage}, ReadDetail::rows, read);
    // Reached only after a successful import, so the caller's rows survive the other outcomes.
    rows = std::move(read.rows);
    return result;
}

}  // namespace wordtools
