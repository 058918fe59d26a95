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

namespace {

// The exchange list a path names, as Complora reads and writes it.
const ExchangeListFormat& ExchangeFormatOf(const Text& path) {
    return LineKindOfPath(path) == LineKind::weighted ? WeightedExchangeFormat()
                                                      : CompletionPlainExchangeFormat();
}

}  // namespace

ExportResult ExportWordList(Platform& platform, const RowStore& rows) {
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
    rows = std::move(read.rows);
    return result;
}

}  // namespace wordtools
