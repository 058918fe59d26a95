#include "completion/CompletionExchange.h"

#include "completion/CompletionList.h"
#include "core/exchange/ExchangeFile.h"

namespace wordtools {

ExchangeDialogs CompletionExchangeDialogs() {
    return {kCompletionFilter, kCompletionExchangeExtension, kCompletionExportFileName,
            kCompletionExchangeExtension};
}

ExportResult ExportWordList(Platform& platform, const PairBuffer& buffer) {
    return ExportToChosenFile(
        platform, ExportDialogRequest(CompletionExchangeDialogs()), [&](const Text& path) {
            if (LineKindOfPath(path) == LineKind::weighted)
                return FormatWeightedLines(buffer.first(), buffer.second(), platform.codePage);
            return FormatPlainLines(buffer.first(), platform.codePage);
        });
}

ImportResult ImportWordList(Platform& platform, PairBuffer& buffer) {
    std::string bytes;
    const ImportResult result =
        ImportChosenFile(platform, ImportDialogRequest(CompletionExchangeDialogs()), &bytes);
    if (result.outcome != ImportOutcome::imported)
        return result;
    const Text text = DecodeExchangeText(bytes, platform.codePage);
    const std::vector<ExchangeEntry> entries =
        ReadExchangeEntries(text, LineKindOfPath(result.path), IsValidCompletionWord);
    buffer.Clear();
    buffer.Reserve(entries.size());
    for (const ExchangeEntry& entry : entries) {
        buffer.Append(Text(entry.word),
                      entry.hasWeight ? Text(entry.weight) : Text(kImportDefaultWeight));
    }
    return result;
}

}  // namespace wordtools
