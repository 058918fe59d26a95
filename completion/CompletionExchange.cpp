#include "completion/CompletionExchange.h"

#include <functional>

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

namespace {

// Reads the chosen file and hands each entry it takes to take(word, weight).
template <class Take>
ImportResult ImportEntries(Platform& platform, Take take,
                           const std::function<void(std::size_t entries)>& reserve) {
    std::string bytes;
    const ImportResult result =
        ImportChosenFile(platform, ImportDialogRequest(CompletionExchangeDialogs()), &bytes);
    if (result.outcome != ImportOutcome::imported)
        return result;
    const Text text = DecodeExchangeText(bytes, platform.codePage);
    bytes = std::string();
    const std::vector<ExchangeEntry> entries =
        ReadExchangeEntries(text, LineKindOfPath(result.path), IsValidCompletionWord);
    reserve(entries.size());
    for (const ExchangeEntry& entry : entries)
        take(entry.word, entry.hasWeight ? entry.weight : TextView(kImportDefaultWeight));
    return result;
}

}  // namespace

ImportResult ImportWordList(Platform& platform, PairBuffer& buffer) {
    return ImportEntries(
        platform, [&](TextView word, TextView weight) { buffer.Append(Text(word), Text(weight)); },
        [&](std::size_t entries) {
            buffer.Clear();
            buffer.Reserve(entries);
        });
}

ExportResult ExportWordList(Platform& platform, const RowStore& rows) {
    return ExportToChosenFile(
        platform, ExportDialogRequest(CompletionExchangeDialogs()), [&](const Text& path) {
            const auto wordOf = [&](std::size_t i) { return rows.View(static_cast<int>(i), 0); };
            if (LineKindOfPath(path) == LineKind::weighted) {
                return FormatWeightedLines(
                    rows.size(), wordOf,
                    [&](std::size_t i) { return rows.View(static_cast<int>(i), 1); },
                    platform.codePage);
            }
            return FormatPlainLines(rows.size(), wordOf, platform.codePage);
        });
}

ImportResult ImportWordList(Platform& platform, RowStore& rows) {
    RowStore read;
    const ImportResult result = ImportEntries(
        platform, [&](TextView word, TextView weight) { read.AppendRow(word, weight); },
        [&](std::size_t entries) { read.Reserve(entries, 0); });
    if (result.outcome == ImportOutcome::imported)
        rows = std::move(read);
    return result;
}

}  // namespace wordtools
